// The main window's "activate_F11" verb: the program's window on the headless screen over the
// scripted engine opens the F11 activation wizard modally over itself, on its first page, with
// its title, pictures and settings section, and deletes it when it ends.

#include <gtest/gtest.h>

#include <string>

#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/activate/activate_f11_verb.h"
#include "wizards/activate/activate_f11_wizard.h"
#include "wizards/manage/manage_hidden_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

class ActivateVerbTest : public programtest::ProgramTest {
 protected:
  void TearDown() override {
    clearWizards();
    ProgramTest::TearDown();
  }
};

TEST_F(ActivateVerbTest, OpensTheWizardOverTheMainWindow) {
  registerActivateF11Wizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    bool seen = false;
    int32_t page = 0;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    std::u16string section;
    bool nested = false;
    programtest::Actor closer;
    closer.action = [&] {
      auto* wizard = dynamic_cast<FXVActivateF11Wizard*>(program().getModalWindow());
      if (wizard == nullptr || !wizard->isShown()) {
        program().addTimeout(20, &closer, 1);
        return true;
      }
      seen = true;
      page = wizard->getCurrentPageId();
      owner = wizard->getOwner();
      title = wizard->getTitle();
      if (const char16_t* name = wizard->getSettingsName()) section = name;
      nested = wizard->getManageWizard() != nullptr &&
                 wizard->getManageWizard()->getParentWizard() == wizard;
      wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
      return true;
    };
    program().addChore(&closer, 1, nullptr, nullptr, false);
    const int32_t verb = window.findVerbId("activate_F11");
    ASSERT_GT(verb, 0);
    window.handle(&window, fxsel(MsgCommand, uint32_t(verb)), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(page, FXVActivateF11Wizard::PageIntroduction);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(title, fxcataloguetext(2571));
    EXPECT_EQ(section, u"ActivateWizard");
    EXPECT_TRUE(nested);
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
