// The archive file preview over archives that the image builder writes into the test's folder
// (one volume or three, with or without the password "pw", comments in BOCU-1 as uconv makes
// them), read by the real volume and image readers and attached to the real engine over a
// computer of the test's own.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/browsers/backup_file_preview.h"
#include "app/tests/archive/archive_fixture.h"
#include "app/tests/files/name_field_fixture.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/tests/apply_fixture.h"
#include "diskadmin/da_browser.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "toolkit/controls/label.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {
namespace {

using Preview = FXVBackupFilePreview;
using archivetest::HeldEngine;
using archivetest::MakeArchive;
using nametest::Text16;

std::u16string Catalogue(int32_t slot) { return Text16(fxcataloguetext(slot)); }

// The laid-out text of the pane's details: the markup's text without its tags.
std::u16string Shown(const Preview& pane) {
  return Text16(pane.getTextView()->getLayout()->getText());
}

// Whether the laid-out text is bold where the part begins.
bool BoldAt(const Preview& pane, const std::u16string& part) {
  const FXVTextLayout& layout = *pane.getTextView()->getLayout();
  const size_t at = Text16(layout.getText()).find(part);
  if (at == std::u16string::npos) return false;
  const auto& styles = layout.getStyleMap();
  auto style = styles.upper_bound(int32_t(at));
  if (style == styles.begin()) return false;
  return (std::prev(style)->second.flags & FXVTextLayout::Bold) != 0;
}

bool Contains(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

std::u16string Utf16(const std::string& utf8) {
  return Text16(FXUnicodeString::fromCodepage(utf8.c_str(), "UTF-8"));
}

// The UTF-8 text converted by uconv.
std::string Bocu1(const std::string& utf8) {
  const vtest::CheckerResult converted =
      vtest::RunChecker({"uconv", "-f", "UTF-8", "-t", "BOCU-1"}, utf8);
  EXPECT_EQ(converted.exit_code, 0) << converted.err;
  return converted.out;
}

class ArchivePreviewTest : public nametest::FileBrowserTest {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("uconv")) GTEST_SKIP() << "uconv (icu-devtools) is needed";
    engine.SetUp();
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    FileBrowserTest::SetUp();
    browser = makeBrowser(folderDir.get());
    pane = new Preview(shell, browser);
    pane->create();
    pane->position(0, 0, 270, 400);
  }
  void TearDown() override {
    if (browser == nullptr) return;
    FileBrowserTest::TearDown();
    engine.TearDown();
  }

  std::string path(const std::string& name) const { return folder.path() + "/" + name; }

  // A file item of the folder below the test's folder, looked up.
  std::unique_ptr<FXVFileBrowserItem> item(const std::string& dir, const std::string& name) {
    posix_dir parent(dir.empty() ? folder.path() : path(dir));
    auto file = std::make_unique<FXVFileBrowserItem>(
        &parent, FXUnicodeString::fromCodepage(name.c_str(), "UTF-8"), false);
    EXPECT_TRUE(file->exists()) << name;
    return file;
  }

  // Hands the pane a file as the browser's current item; answers the item's flags.
  uint32_t point(const std::string& dir, const std::string& name) {
    std::unique_ptr<FXVFileBrowserItem> file = item(dir, name);
    browser->setCurrentItem(file.get(), false);
    pane->setItem(file.get());
    pane->layout();
    return file->getFlags();
  }

  intptr_t selected() const { return da_query(da_qry::kCurrentComputer); }

  HeldEngine engine;
  nametest::TestBrowser* browser = nullptr;
  Preview* pane = nullptr;  // the shell's child
};

TEST_F(ArchivePreviewTest, AnUnprotectedArchiveShowsItsDetailsAndGraphAndIsDetachedAgain) {
  const std::string comment = "Before the upgrade \xC3\xA9\xE2\x82\xAC </b><image file=/etc/passwd>";
  MakeArchive(path("a"), u"disk.img", nullptr, Bocu1(comment));
  const intptr_t before = selected();
  const uint32_t flags = point("a", "disk.img");

  EXPECT_EQ(flags & 0x70000, Preview::MarkArchive);
  EXPECT_EQ(pane->getArchiveState(), Preview::StateOpened);
  const std::u16string shown = Shown(*pane);
  EXPECT_TRUE(Contains(shown, Utf16(comment))) << "the comment as written";
  EXPECT_FALSE(BoldAt(*pane, Utf16(comment)));
  EXPECT_TRUE(pane->getTextView()->getLayout()->getObjects().empty()) << "no image was read";
  EXPECT_TRUE(Contains(shown, u"Created: ")) << std::string(shown.begin(), shown.end());
  EXPECT_TRUE(Contains(shown, u"Size: 1"));
  EXPECT_TRUE(Contains(shown, u"Volume 1: disk.img"));
  // Detached again: the engine's selection is the one before, and the graph keeps its disk.
  EXPECT_EQ(pane->getArchiveComputer(), 0);
  EXPECT_EQ(selected(), before);
  EXPECT_NE(pane->getGraphView()->groupCount(), 0u);
  pane->getDiskBrowser()->changed(0xffffffff);
  settle();
  EXPECT_NE(pane->getGraphView()->groupCount(), 0u) << "the graph ignores later rebuilds";
  // The browser's current item carries the mark.
  const auto* current = FXVFileBrowser::asFileItem(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getFlags() & Preview::MarkArchive, Preview::MarkArchive);

  // Layout: the graph below the full-width details, at most half of what the name leaves.
  FXPacker* graph = pane->getGraphFrame();
  EXPECT_TRUE(graph->isShown());
  const int32_t nameHeight = pane->getNameLabel()->getHeight();
  EXPECT_LE(graph->getHeight(), (400 - nameHeight - pane->getPadTop()) / 2);
  EXPECT_EQ(pane->getInfoFrame()->getWidth(), 270);
  EXPECT_EQ(graph->getWidth(), 270);
  EXPECT_EQ(graph->getY() + graph->getHeight(), 400) << "no bottom padding";
}

TEST_F(ArchivePreviewTest, AProtectedArchiveIsNeverAttached) {
  MakeArchive(path("p"), u"safe.img", "pw", "");
  const intptr_t before = selected();
  const uint32_t flags = point("p", "safe.img");

  EXPECT_EQ(flags & 0x70000, Preview::MarkProtected);
  EXPECT_EQ(pane->getArchiveState(), Preview::StateProtected);
  const std::u16string shown = Shown(*pane);
  EXPECT_TRUE(Contains(shown, Catalogue(Preview::NoCommentText)));
  EXPECT_FALSE(Contains(shown, u"Created:"));
  EXPECT_TRUE(Contains(shown, u"\n\n" + Catalogue(Preview::ProtectedText)));
  EXPECT_TRUE(BoldAt(*pane, Catalogue(Preview::ProtectedText)));
  EXPECT_FALSE(pane->getGraphFrame()->isShown());
  EXPECT_EQ(pane->getGraphView()->groupCount(), 0u) << "never attached";
  EXPECT_EQ(selected(), before);
}

TEST_F(ArchivePreviewTest, ATextFileIsNoArchiveAndTheArchiveOpensAgainAfterIt) {
  MakeArchive(path("a"), u"disk.img", nullptr, "");
  vtest::WriteFileBytes(path("a/notes.txt"), "not an archive, just some words\n");
  nametest::Recorder target;
  browser->setTarget(&target, 7);
  EXPECT_EQ(point("a", "disk.img") & 0x70000, Preview::MarkArchive);
  target.messages.clear();
  EXPECT_EQ(point("a", "notes.txt") & 0x70000, Preview::MarkNotArchive);
  ASSERT_EQ(target.messages.size(), 1u) << "the browser's target hears of the refusal";
  EXPECT_EQ(target.messages[0].type, 38u);
  EXPECT_EQ(target.messages[0].id, 7u);
  EXPECT_EQ(Shown(*pane), Catalogue(Preview::NotArchiveText));
  EXPECT_FALSE(pane->getGraphFrame()->isShown());
  EXPECT_EQ(point("a", "disk.img") & 0x70000, Preview::MarkArchive);
  EXPECT_TRUE(pane->getGraphFrame()->isShown());
  browser->setTarget(nullptr, 0);
}

TEST_F(ArchivePreviewTest, TheSamePathIsNotExaminedAgainButASameNamedFileElsewhereIs) {
  MakeArchive(path("a"), u"disk.img", nullptr, "");
  MakeArchive(path("b"), u"disk.img", "pw", "");
  EXPECT_EQ(point("a", "disk.img") & 0x70000, Preview::MarkArchive);
  const std::u16string shown = Shown(*pane);
  EXPECT_EQ(point("a", "disk.img") & 0x70000, 0u) << "not examined again: no mark";
  EXPECT_EQ(Shown(*pane), shown);
  EXPECT_EQ(point("b", "disk.img") & 0x70000, Preview::MarkProtected);
}

TEST_F(ArchivePreviewTest, AVolumeOfASetShowsItsNumberAndTheSetsName) {
  MakeArchive(path("v"), u"set.img", nullptr, "", archivetest::kThreeVolumes);
  ASSERT_TRUE(std::filesystem::exists(path("v/set3.img")));
  EXPECT_EQ(point("v", "set2.img") & 0x70000, Preview::MarkArchive);
  EXPECT_TRUE(Contains(Shown(*pane), u"Volume 2: set.img"));
}

TEST_F(ArchivePreviewTest, AMissingVolumeEndsThePreviewWithoutAsking) {
  MakeArchive(path("v"), u"set.img", nullptr, "", archivetest::kThreeVolumes);
  EXPECT_EQ(DummyMultiFileArchiveCallBack().Ask(3, 0), DummyMultiFileArchiveCallBack::GiveUp);
  std::filesystem::remove(path("v/set3.img"));
  EXPECT_EQ(point("v", "set1.img") & 0x70000, Preview::MarkNotArchive);
  const std::u16string shown = Shown(*pane);
  EXPECT_TRUE(shown == Catalogue(Preview::NotArchiveText) ||
              shown == Catalogue(Preview::MissingVolumeText));
}

// Through the file browser's preview panel: the archive type's factory makes the pane, which
// marks the current item; the browser's report of the item made current again reaches the panel,
// whose next hand-over does not examine the file again.
TEST_F(ArchivePreviewTest, ThePanelMakesThePaneAndTheMarkedItemIsNotExaminedAgain) {
  MakeArchive(path("a"), u"disk.img", nullptr, "");
  browser->addFileType({FXUnicodeString::fromUtf16(u"*.img"), nullptr, nullptr,
                        makeBackupFilePreview, FileType::PlainFiles});
  auto* panel = new FXVFilePreviewPanel(shell, browser, 0, 0, 0, 270, 400);
  panel->create();
  std::unique_ptr<FXVFileBrowserItem> file = item("a", "disk.img");
  browser->setCurrentItem(file.get(), true);
  settle();
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  auto* shownPane = dynamic_cast<Preview*>(panel->getPreview());
  ASSERT_NE(shownPane, nullptr);
  const auto* current = FXVFileBrowser::asFileItem(browser->getCurrentItem());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getFlags() & 0x70000, Preview::MarkArchive);
  EXPECT_EQ(shownPane->getArchiveState(), Preview::StateOpened);
  // The report of the marked item restarts the delay; the hand-over after it changes nothing.
  EXPECT_TRUE(panel->isTimerPending());
  const std::u16string shown = Shown(*shownPane);
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  EXPECT_EQ(panel->getPreview(), shownPane);
  EXPECT_EQ(Shown(*shownPane), shown);
  EXPECT_FALSE(panel->isTimerPending()) << "no endless re-examination";
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), engine.computerHandle());
}

TEST_F(ArchivePreviewTest, TheThreeCommentFormsReadAsText) {
  const std::string utf8 = "Sauvegarde \xC3\xA9t\xC3\xA9 <b>";
  std::string wide = "\xFF\xFE";
  for (char16_t unit : Utf16(utf8)) {
    wide.push_back(char(unit & 0xFF));
    wide.push_back(char(unit >> 8));
  }
  wide.append(2, '\0');
  EXPECT_EQ(Text16(archiveCommentText(wide.c_str())), Utf16(utf8));
  EXPECT_EQ(Text16(archiveCommentText(Bocu1(utf8).c_str())), Utf16(utf8));
  EXPECT_EQ(Text16(archiveCommentText(nullptr)), Catalogue(Preview::NoCommentText));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
