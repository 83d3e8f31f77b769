// The archive file pages over a browser of the test's folder: the chosen file and the browser's
// history outlive the wizard and bring the next wizard back to that file; a typed name without an
// extension becomes the archive of that name; the create-image page's tip shows once per run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "appframe/wizard/wizard_button.h"
#include "toolkit/io/registry.h"
#include "wizards/imagefile/create_image_file_page.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using filepagetest::Archive;
using filepagetest::ArchiveFile;
using wizardtest::Text;

// The check-image wizard's options: the last file selected, an existing file only.
constexpr uint32_t kCheckOptions = 0x609;
// A page for a new archive: the last file selected, no analysis, no source check.
constexpr uint32_t kNewArchiveOptions = 0x605;
constexpr uint32_t kCentred = 5;

class BackupFilePageTest : public filepagetest::ArchiveFilePageTest {};

FXUnicodeString currentName(FXVFileBrowser* browser) {
  const FXVFileBrowserItem* item = browser->currentFileItem();
  return item != nullptr ? item->text() : FXUnicodeString();
}

TEST_F(BackupFilePageTest, LastFileAndHistoryLastIntoTheNextWizard) {
  nametest::MakeTree(folder.path(), {ArchiveFile("first"), ArchiveFile("second")});
  makeWizard(kCheckOptions, &FXVBackupFilePage::classSlot);
  script({[this](FXWindow&) { page()->selectPath(Text(pathOf(ArchiveFile("second")).c_str())); },
          clickNext(), clickNext()});
  EXPECT_EQ(wizard->execute(kCentred), 1);
  EXPECT_EQ(setting(u"SETTINGS", u"LastFile"), Text(pathOf(ArchiveFile("second")).c_str()));
  EXPECT_EQ(setting(u"FileHistory", u"0"), Text(pathOf(ArchiveFile("second")).c_str()));
  dropWizard();

  // A new wizard with a new browser: the page goes back to the file.
  newBrowser();
  makeWizard(kCheckOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(currentName(browser), Text(Archive(u"second").c_str()));
  EXPECT_TRUE(wizard->getNextButton()->isEnabled());
  EXPECT_FALSE(browser->getHistory().empty());
  EXPECT_EQ(browser->getHistory().front(), Text(pathOf(ArchiveFile("second")).c_str()));
}

TEST_F(BackupFilePageTest, MissingLastFileLeavesTheBrowserWhereItWas) {
  app->getRegistry()->writeStringEntry(Text(u"SETTINGS"), Text(u"LastFile"),
                                       Text(pathOf("gone/" + ArchiveFile("away")).c_str()));
  makeWizard(kCheckOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  // Nothing chosen: at most the selector's location, which Next does not take.
  const FXVFileBrowserItem* current = browser->currentFileItem();
  EXPECT_TRUE(current == nullptr || current->isContainer());
  EXPECT_FALSE(wizard->getNextButton()->isEnabled());
}

// A typed name without an extension chooses the archive of that name; one with an extension, or
// a number after a dot, stays as typed.
TEST_F(BackupFilePageTest, TypedNameGetsTheArchiveExtension) {
  struct Case {
    std::u16string typed;
    std::u16string chosen;
  };
  const Case cases[] = {{u"monday", Archive(u"monday")},
                        {u"monday.img", u"monday.img"},
                        {u"week.2", u"week.2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    makeWizard(kNewArchiveOptions, &FXVBackupFilePage::classSlot);
    const std::u16string typed = pathOf("") + c.typed;
    script({[this, &typed](FXWindow&) { page()->selectPath(Text(typed.c_str())); }, clickNext(),
            clickNext()});
    EXPECT_EQ(wizard->execute(kCentred), 1);
    EXPECT_EQ(currentName(browser), Text(c.chosen.c_str()));
    EXPECT_EQ(setting(u"SETTINGS", u"LastFile"), Text((pathOf("") + c.chosen).c_str()));
    dropWizard();
    newBrowser();
  }
}

class CreateImageFilePageTest : public filepagetest::ArchiveFilePageTest {
 protected:
  void SetUp() override {
    ArchiveFilePageTest::SetUp();
    FXVCreateImageFilePage::setTipShown(false);
  }
  void TearDown() override {
    ArchiveFilePageTest::TearDown();
    FXVCreateImageFilePage::setTipShown(false);
  }
  // One create-image wizard: the page is entered, a name typed, then on to the end.
  void runWizard(std::vector<msgtest::Step> boxSteps) {
    makeWizard(kNewArchiveOptions, &FXVCreateImageFilePage::classSlot);
    const std::u16string typed = pathOf("tip");
    boxSteps.push_back([this, &typed](FXWindow&) {
      EXPECT_EQ(wizard->getCurrentPageId(), 0);
      page()->selectPath(Text(typed.c_str()));
    });
    boxSteps.push_back(clickNext());
    boxSteps.push_back(clickNext());
    script(std::move(boxSteps));
    EXPECT_EQ(wizard->execute(kCentred), 1);
    dropWizard();
    newBrowser();
  }
};

TEST_F(CreateImageFilePageTest, TipShowsOncePerRun) {
  runWizard({answerBox(msgtest::kReturn)});
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(FXVCreateImageFilePage::tipShown());
  // A second wizard in the same run shows none.
  runWizard({});
  EXPECT_EQ(boxes, 1);
}

TEST_F(CreateImageFilePageTest, TipTickedAwayInAnEarlierRunStaysAway) {
  app->getRegistry()->writeIntEntry(Text(u"DontShow"), Text(u"IncrementalTip"), 1);
  runWizard({});
  EXPECT_EQ(boxes, 0);
  EXPECT_TRUE(FXVCreateImageFilePage::tipShown());
}

}  // namespace VELMORA_TEST_FILE
