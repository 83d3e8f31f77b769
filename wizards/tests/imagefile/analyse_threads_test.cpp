// The archive file page's analysis on entering: a worker thread works out a free archive name in
// the location while the GUI thread keeps dispatching, and a chore selects it on the GUI thread.
#include <gtest/gtest.h>

#include "app/files/file_browser.h"
#include "wizards/tests/imagefile/file_page_fixture.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

// Analysis on entering, nothing selected from before.
constexpr uint32_t kAnalyseOptions = 0x640;

class AnalyseTest : public filepagetest::ArchiveFilePageTest {};

TEST_F(AnalyseTest, EnteringProposesAFreeArchiveNameInTheLocation) {
  nametest::MakeTree(folder.path(), {"Backup.vov", "Backup(1).vov"});
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kAnalyseOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  // The chore arrives on a later turn of the loop.
  for (int turns = 0; turns < 20 && browser->currentFileItem() == nullptr; ++turns) turn();
  const FXVFileBrowserItem* proposed = browser->currentFileItem();
  ASSERT_NE(proposed, nullptr);
  EXPECT_EQ(proposed->text(), Text(u"Backup(2).vov"));
  ASSERT_NE(browser->getRememberedItem(), nullptr);
  EXPECT_EQ(browser->getRememberedItem()->text(), Text(u"Backup(2).vov"));
}

TEST_F(AnalyseTest, AChoreLeftForADroppedPageIsDropped) {
  browser->setLocationDir(folderDir.get(), false);
  makeWizard(kAnalyseOptions, &FXVBackupFilePage::classSlot);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  // The wizard goes before the loop delivers the chore: nothing reaches the deleted page.
  dropWizard();
  for (int turns = 0; turns < 5; ++turns) turn();
  SUCCEED();
}

}  // namespace VELMORA_TEST_FILE
