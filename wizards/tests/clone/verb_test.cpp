// The main window's clone item: with the wizards registered as the program registers them, the
// "start" verb on the "clone_bootable" item opens the clone wizard over the window, on its
// welcome page, under its title.

#include <gtest/gtest.h>

#include "app/program/program_wizards.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using CloneVerbTest = verbtest::WizardVerbTest;

TEST_F(CloneVerbTest, StartOnTheCloneItemOpensTheWizardOverTheWindow) {
  registerProgramWizards();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    expectStartOpensOverWindow<FXVCloneWizard>(
        window, "clone_bootable", FXVCloneWizard::StepWelcome, FXVCloneWizard::TitleText);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
