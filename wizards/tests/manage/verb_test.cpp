// The main window's "manage_hidden" verb: the program's window on the headless screen over the
// scripted engine opens the safehold management wizard modally over itself, alone, on its welcome
// page, and deletes it when it ends.

#include <gtest/gtest.h>

#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/manage/manage_hidden_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

class ManageVerbTest : public programtest::ProgramTest {
 protected:
  void TearDown() override {
    clearWizards();
    ProgramTest::TearDown();
  }
};

TEST_F(ManageVerbTest, OpensTheWizardAloneOverTheMainWindow) {
  registerManageHiddenWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    bool seen = false;
    int32_t page = -2;
    uint32_t flags = 1;
    bool nested = true;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    programtest::Actor closer;
    closer.action = [&] {
      auto* wizard = dynamic_cast<FXVManageHiddenWizard*>(program().getModalWindow());
      if (wizard == nullptr || !wizard->isShown()) {
        program().addTimeout(20, &closer, 1);
        return true;
      }
      seen = true;
      page = wizard->getCurrentPageId();
      flags = wizard->getSubwizardFlags();
      nested = wizard->isNestedWizard();
      owner = wizard->getOwner();
      title = wizard->getTitle();
      wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
      return true;
    };
    program().addChore(&closer, 1, nullptr, nullptr, false);
    const int32_t verb = window.findVerbId("manage_hidden");
    ASSERT_GT(verb, 0);
    window.handle(&window, fxsel(MsgCommand, uint32_t(verb)), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(page, FXVManageHiddenWizard::PageWelcome);
    EXPECT_EQ(flags, 0u);
    EXPECT_FALSE(nested);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(title, fxcataloguetext(2607));
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
