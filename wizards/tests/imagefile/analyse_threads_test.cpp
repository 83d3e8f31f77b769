// The archive file page's analysis on entering: a worker thread works out a free archive name in
// the location while the GUI thread keeps dispatching, and a chore selects it on the GUI thread.
#include <gtest/gtest.h>

#include <memory>

#include "app/files/file_browser.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

// Analysis on entering, nothing selected from before.
constexpr uint32_t kAnalyseOptions = 0x640;

class AnalyseTest : public filepagetest::ArchiveFilePageTest {};

TEST_F(AnalyseTest, EnteringProposesAFreeArchiveNameInTheLocation) {
  using filepagetest::ArchiveFile;
  nametest::MakeTree(folder.path(), {ArchiveFile("Backup"), ArchiveFile("Backup(1)")});
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kAnalyseOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  const FXVFileBrowserItem* proposed = browser->currentFileItem();
  ASSERT_NE(proposed, nullptr);
  EXPECT_EQ(proposed->text(), Text(filepagetest::Archive(u"Backup(2)").c_str()));
}

// A folder handed to the page for analysis: the worker proposes a free name in it, and the chore
// remembers and selects it on the GUI thread.
TEST_F(AnalyseTest, AFolderIsAnalysedOnAWorkerAndItsProposalSelected) {
  using filepagetest::ArchiveFile;
  nametest::MakeTree(folder.path(), {"sub/", "sub/" + ArchiveFile("Backup")});
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kAnalyseOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  std::unique_ptr<FXVBrowserItem> sub(browser->lookupChild(browser->getLocation(), Text(u"sub")));
  ASSERT_NE(sub, nullptr);
  app->addChore(page(), FXVBackupFilePage::IdAnalyseRequest, nullptr, sub.get(), false);
  for (int turns = 0; turns < 20 && browser->getRememberedItem() == nullptr; ++turns) turn();
  const FXVFileBrowserItem* remembered = browser->getRememberedItem();
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(remembered->text(), Text(filepagetest::Archive(u"Backup(1)").c_str()));
  const FXVFileBrowserItem* current = browser->currentFileItem();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->equals(remembered));
}

TEST_F(AnalyseTest, AChoreLeftForADroppedPageIsDropped) {
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kAnalyseOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  app->addChore(page(), FXVBackupFilePage::IdAnalyseRequest, nullptr, nullptr, false);
  // The wizard goes before the loop delivers the chore: the page's destructor drops it, so
  // nothing reaches the deleted page (the sanitiser would see it).
  dropWizard();
  for (int turns = 0; turns < 5; ++turns) turn();
  EXPECT_EQ(browser, nullptr);
}

}  // namespace VELMORA_TEST_FILE
