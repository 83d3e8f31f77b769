// The file page in a wizard over the real file selector and a browser of the test's own folder:
// Next goes on only when the selector accepts its current entry (an existing image that the user
// refuses to overwrite holds the page; the same image accepted moves on), and the selector
// drives the wizard's Next button with the entry's acceptability.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/files/file_browser.h"
#include "app/files/file_selector.h"
#include "app/tests/files/name_field_fixture.h"
#include "appframe/tests/wizard/wizard_pages_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"
#include "files/posix_dir.h"
#include "testing/temp_dir.h"
#include "wizards/framework/wizard_file_page.h"
#include "wizards/framework/wizard_file_selector.h"

namespace VELMORA_TEST_FILE {

using wizardtest::Text;

// The final checks with the overwrite question, no must-exist.
constexpr uint32_t kCheckedSave = 0x616;
constexpr uint32_t kCentred = 5;

// Counts the selector's reports of its accept state.
class CountingFilePage : public FXVWizardFilePage {
  FX_CLASS(CountingFilePage)

 public:
  void onSelectionChanged(const FXVBrowserItem*) override { ++selectionChanges; }
  int32_t selectionChanges = 0;
};

FX_REGISTER_CLASS(CountingFilePage, FXVWizardFilePage, nullptr);

class FilePageTest : public wizardtest::WizardPagesTest {
 protected:
  void SetUp() override {
    WizardPagesTest::SetUp();
    folderDir = std::make_unique<posix_dir>(folder.path());
    browser = new nametest::TestBrowser(folderDir.get(), &*app);
  }
  void TearDown() override {
    WizardPagesTest::TearDown();
    browser->Release();
    EXPECT_TRUE(browser->awaitGone());
    delete browser;
    folderDir.reset();
  }
  // Page 0 the file page over the folder, page 1 an empty choice page.
  void makeWizard(uint32_t options) {
    wizard = new wizardtest::RecordingWizard(owner);
    FXVWizardItemInfo filePage;
    filePage.id = 0;
    filePage.caption = Text(u"Where to");
    filePage.setFileUserData(browser, options, &CountingFilePage::classSlot);
    wizard->appendPage(filePage);
    FXVWizardItemInfo last;
    last.id = 1;
    wizard->appendPage(last);
  }
  CountingFilePage* page() { return dynamic_cast<CountingFilePage*>(wizard->currentPage()); }
  std::u16string pathOf(const std::string& name) const {
    const std::string local = folder / name;
    return std::u16string(local.begin(), local.end());
  }
  msgtest::Step clickNext() {
    return [this](FXWindow&) { mouseClick(wizard->getNextButton()); };
  }
  msgtest::Step answerBox(int keysym) {
    return [this, keysym](FXWindow& box) {
      ++boxes;
      EXPECT_NE(&box, wizard);
      key(keysym);
    };
  }

  vtest::TempDir folder;
  std::unique_ptr<posix_dir> folderDir;
  nametest::TestBrowser* browser = nullptr;
  int32_t boxes = 0;
};

TEST_F(FilePageTest, NextGoesOnOnlyForAnAcceptedEntry) {
  nametest::MakeTree(folder.path(), {"backup.vov"});
  makeWizard(kCheckedSave);
  std::vector<msgtest::Step> steps = {
      [this](FXWindow&) {
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->getFileBrowser(), browser);
        EXPECT_EQ(page()->getSelectorOptions(), kCheckedSave);
        EXPECT_EQ(page()->getFileSelector()->getAcceptButton(), wizard->getNextButton());
        page()->selectPath(Text(pathOf("backup.vov").c_str()));
      },
      [this](FXWindow&) {
        // The selector enabled Next for the acceptable entry and told the page.
        EXPECT_TRUE(wizard->getNextButton()->isEnabled());
        EXPECT_GT(page()->selectionChanges, 0);
      },
      // "No" to the overwrite question: the selector answers 0 and the page stays.
      clickNext(), answerBox(msgtest::kEscape),
      [this](FXWindow&) { EXPECT_EQ(wizard->getCurrentPageId(), 0); },
      // "Yes": the selector answers 1 and the wizard moves on, then finishes.
      clickNext(), answerBox(msgtest::kReturn),
      [this](FXWindow&) { EXPECT_EQ(wizard->getCurrentPageId(), 1); }, clickNext()};
  script(std::move(steps));
  EXPECT_EQ(wizard->execute(kCentred), 1);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(boxScript.done, 8u);
}

// An entry the selector does not accept (a folder, where only files may be chosen) leaves Next
// disabled, and Next sent anyway is refused without a question.
TEST_F(FilePageTest, NoAcceptableEntryHoldsNext) {
  nametest::MakeTree(folder.path(), {"sub/"});
  makeWizard(FXVWizardFilePage::DefaultSelectorOptions);
  start(wizard);
  ASSERT_NE(page(), nullptr);
  page()->selectPath(Text(pathOf("sub").c_str()));
  turn();
  EXPECT_FALSE(wizard->getNextButton()->isEnabled());
  EXPECT_EQ(page()->canGoForward(), 0);
  wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
  turn();
  EXPECT_EQ(wizard->getCurrentPageId(), 0);
}

}  // namespace VELMORA_TEST_FILE
