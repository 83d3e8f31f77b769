// The file previews over folders of the test's own: the panel hands the current item to its
// pane 500 ms after the change, and the folder pane's space comes from a worker as a chore;
// a folder double holds its worker to show that a stopped calculation's result never shows.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/files/file_preview.h"
#include "app/tests/files/name_field_fixture.h"
#include "testing/checker.h"
#include "toolkit/controls/label.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"

namespace VELMORA_TEST_FILE {
namespace {

using nametest::Text16;

// The space line as the pane writes it for these byte counts.
std::u16string SpaceLine(uint64_t available, uint64_t total) {
  const MessageArg arguments[] = {MessageArg(previewSizeText(available)),
                                  MessageArg(previewSizeText(total))};
  return Text16(formatMessage(fxcataloguetext(FXVFileDirPreview::SpaceText), arguments, 2));
}

// df's available and total bytes of the file system holding the path.
std::u16string DfSpaceLine(const std::string& path) {
  const vtest::CheckerResult df = vtest::RunChecker({"df", "-B1", "--output=avail,size", path});
  EXPECT_EQ(df.exit_code, 0) << df.err;
  std::istringstream lines(df.out);
  std::string heading;
  std::getline(lines, heading);
  uint64_t available = 0;
  uint64_t total = 0;
  lines >> available >> total;
  return SpaceLine(available, total);
}

// A folder whose space question waits at the controls' gate and answers sizes of its own.
class GatedSpaceDir : public posix_dir {
 public:
  static constexpr uint64_t kTotal = 3ull << 30;
  static constexpr uint64_t kAvailable = 7ull << 20;

  GatedSpaceDir(std::string path, std::shared_ptr<nametest::DirControls> controls)
      : posix_dir(path), local_(std::move(path)), controls_(std::move(controls)) {}
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override {
    if (std::u16string_view(name) != u".") return posix_dir::open_dir(name);
    return std::make_unique<GatedSpaceDir>(local_, controls_);
  }
  void get_space(uint64_t& total, uint64_t& free, uint64_t& available) override {
    controls_->pass();
    total = kTotal;
    free = kAvailable;
    available = kAvailable;
  }

 private:
  std::string local_;
  std::shared_ptr<nametest::DirControls> controls_;
};

// A folder of its own on a tmpfs (/dev/shm) where there is one: its free space holds still while
// builds write to the disk, so the pane's text can be compared with df's. Removed with it.
class QuietFolder {
 public:
  QuietFolder() {
    std::string pattern = "/dev/shm/velmora-preview-XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~QuietFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  // Empty when there is no tmpfs to use.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class FilePreviewTest : public nametest::FileBrowserTest {
 protected:
  void SetUp() override {
    FileBrowserTest::SetUp();
    root = quiet.path().empty() ? folder.path() : quiet.path();
    nametest::MakeTree(root, {"docs/", "docs/letter.txt", "other/"});
    browser = makeBrowser(folderDir.get());
    // Text files preview as their folder does: their own details and their volume's space.
    browser->addFileType({FXUnicodeString::fromUtf16(u"*.txt"), nullptr, nullptr, makeDirPreview,
                          FileType::PlainFiles});
    panel = new FXVFilePreviewPanel(shell, browser, 0, 0, 0, 270, 400);
    panel->create();
  }

  // Makes the item current and tells the panel, as the browser's change notice does.
  void choose(const FXVFileBrowserItem& item) {
    browser->setCurrentItem(&item, false);
    panel->updateFromTarget(0x20);
  }
  FXVFileDirPreview* pane() const { return dynamic_cast<FXVFileDirPreview*>(panel->getPreview()); }
  std::unique_ptr<FXVFileBrowserItem> entry(const std::string& dir, const char16_t* name,
                                            bool lookup = true) {
    posix_dir parent(root + "/" + dir);
    return std::make_unique<FXVFileBrowserItem>(&parent, FXUnicodeString::fromUtf16(name),
                                                !lookup);
  }
  bool spaceShown() {
    return runUntil([&] { return pane()->getSpaceLabel()->isShown(); });
  }

  QuietFolder quiet;
  std::string root;
  nametest::TestBrowser* browser = nullptr;
  FXVFilePreviewPanel* panel = nullptr;  // the shell's child
};

TEST_F(FilePreviewTest, APlainFileShowsAfterTheDelayThenItsVolumesSpace) {
  EXPECT_EQ(panel->getDefaultWidth(), 270);
  EXPECT_EQ(panel->getDefaultHeight(0), 400);
  EXPECT_EQ(panel->getFlags() & (FXVFilePreviewPanel::KeptFlags | FXVFilePreviewPanel::DroppedFlags),
            FXVFilePreviewPanel::KeptFlags);
  std::unique_ptr<FXVFileBrowserItem> letter = entry("docs", u"letter.txt");
  choose(*letter);
  ASSERT_NE(pane(), nullptr);
  settle();
  EXPECT_FALSE(pane()->isShown()) << "nothing before the delay";
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  ASSERT_TRUE(pane()->isShown());
  EXPECT_EQ(Text16(pane()->getNameLabel()->getText()), Text16(browser->itemText(letter.get())));
  EXPECT_NE(pane()->getNameLabel()->getIcon(), nullptr);
  EXPECT_EQ(Text16(pane()->getTypeLabel()->getText()), Text16(browser->typeText(letter.get())));
  ASSERT_TRUE(spaceShown());
  EXPECT_EQ(Text16(pane()->getSpaceLabel()->getText()), DfSpaceLine(root + "/docs"));

  // Other files get the default pane: details and the fixed caption, no space line.
  nametest::MakeTree(root, {"docs/photo.dat"});
  std::unique_ptr<FXVFileBrowserItem> photo = entry("docs", u"photo.dat");
  choose(*photo);
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  auto* plain = dynamic_cast<FXVFileDefaultPreview*>(panel->getPreview());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(pane(), nullptr);
  EXPECT_EQ(Text16(plain->getNameLabel()->getText()), Text16(browser->itemText(photo.get())));
  EXPECT_EQ(Text16(plain->getTypeLabel()->getText()), Text16(browser->typeText(photo.get())));
}

TEST_F(FilePreviewTest, ASecondChoiceBeforeTheResultShowsOnlyTheSecond) {
  auto controls = std::make_shared<nametest::DirControls>();
  controls->close();
  GatedSpaceDir slow(root + "/other", controls);
  FXVFileBrowserItem slowItem(&slow);
  choose(slowItem);
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  ASSERT_TRUE(controls->awaitWaiter()) << "the first calculation runs";
  std::unique_ptr<FXVFileBrowserItem> docs = entry("", u"docs");
  choose(*docs);
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  ASSERT_TRUE(spaceShown());
  const std::u16string second = DfSpaceLine(root + "/docs");
  EXPECT_EQ(Text16(pane()->getSpaceLabel()->getText()), second);
  controls->open();
  ASSERT_TRUE(controls->awaitFinished(1));
  for (int turn = 0; turn < 20; ++turn) settle();
  EXPECT_EQ(Text16(pane()->getSpaceLabel()->getText()), second)
      << "the stopped calculation posted nothing";
  EXPECT_NE(SpaceLine(GatedSpaceDir::kAvailable, GatedSpaceDir::kTotal), second);
}

TEST_F(FilePreviewTest, ATypedMissingNameShowsItsFolder) {
  std::unique_ptr<FXVFileBrowserItem> missing = entry("docs", u"not-yet.txt", false);
  ASSERT_FALSE(missing->exists());
  choose(*missing);
  advanceMs(FXVFilePreviewPanel::DelayMs);
  settle();
  ASSERT_NE(pane(), nullptr);
  posix_dir docsDir(root + "/docs");
  FXVFileBrowserItem docs(&docsDir);
  EXPECT_EQ(Text16(pane()->getNameLabel()->getText()), Text16(browser->itemText(&docs)));
  ASSERT_TRUE(spaceShown());
  EXPECT_EQ(Text16(pane()->getSpaceLabel()->getText()), DfSpaceLine(root + "/docs"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
