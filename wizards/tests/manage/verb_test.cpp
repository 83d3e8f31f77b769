// The main window's "manage_hidden" verb: the program's window on the headless screen over the
// scripted engine opens the safehold management wizard modally over itself, alone, on its welcome
// page, and deletes it when it ends.

#include <gtest/gtest.h>

#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using ManageVerbTest = verbtest::WizardVerbTest;

TEST_F(ManageVerbTest, OpensTheWizardAloneOverTheMainWindow) {
  registerManageHiddenWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    int32_t page = -2;
    uint32_t flags = 1;
    bool nested = true;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    const bool seen = openWizard<FXVManageHiddenWizard>(window, "manage_hidden",
                                                        [&](FXVManageHiddenWizard& wizard) {
                                                          page = wizard.getCurrentPageId();
                                                          flags = wizard.getSubwizardFlags();
                                                          nested = wizard.isNestedWizard();
                                                          owner = wizard.getOwner();
                                                          title = wizard.getTitle();
                                                        });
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
