// The main window's add-disk item: with the wizards registered as the program registers them, the
// "start" verb on the "clone_additional" item opens the add-disk wizard over the window, on its
// welcome page; Cancel there closes it without asking the engine for anything.

#include <gtest/gtest.h>

#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using AddDiskVerbTest = verbtest::WizardVerbTest;

TEST_F(AddDiskVerbTest, StartOnTheAddDiskItemOpensTheWizardOverTheWindow) {
  registerAddDiskWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    expectStartOpensOverWindow<FXVAddDiskWizard>(
        window, "clone_additional", FXVAddDiskWizard::StepWelcome, FXVAddDiskWizard::TitleText);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
