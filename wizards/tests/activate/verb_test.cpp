// The main window's "activate_F11" verb: the program's window on the headless screen over the
// scripted engine opens the F11 activation wizard modally over itself, on its first page, with
// its title, pictures and settings section, and deletes it when it ends.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/activate/activate_f11_verb.h"
#include "wizards/activate/activate_f11_wizard.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using ActivateVerbTest = verbtest::WizardVerbTest;

TEST_F(ActivateVerbTest, OpensTheWizardOverTheMainWindow) {
  registerActivateF11Wizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    int32_t page = 0;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    std::u16string section;
    bool nested = false;
    const bool seen =
        openWizard<FXVActivateF11Wizard>(window, "activate_F11", [&](FXVActivateF11Wizard& wizard) {
          page = wizard.getCurrentPageId();
          owner = wizard.getOwner();
          title = wizard.getTitle();
          if (const char16_t* name = wizard.getSettingsName()) section = name;
          nested = wizard.getManageWizard() != nullptr &&
                   wizard.getManageWizard()->getParentWizard() == &wizard;
        });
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
