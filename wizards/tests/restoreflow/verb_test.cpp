// The main window's restore item: with the wizards registered as the program registers them, the
// "start" verb on the "restore_image" item opens the restore-image wizard over the window, on its
// welcome page, under its title.

#include <gtest/gtest.h>

#include "app/program/program_wizards.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using RestoreVerbTest = verbtest::WizardVerbTest;

TEST_F(RestoreVerbTest, StartOnTheRestoreItemOpensTheWizardOverTheWindow) {
  registerProgramWizards();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    expectStartOpensOverWindow<FXVRestoreImageWizard>(window, "restore_image",
                                                      FXVRestoreImageWizard::PageWelcome,
                                                      FXVRestoreImageWizard::TitleText);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
