// The main window's clone item: with the wizards registered as the program registers them, the
// "start" verb on the "clone_bootable" item opens the clone wizard over the window, on its
// welcome page, under its title.

#include <gtest/gtest.h>

#include <string>

#include "app/program/program_wizards.h"
#include "core/message_catalogue.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using CloneVerbTest = verbtest::WizardVerbTest;

TEST_F(CloneVerbTest, StartOnTheCloneItemOpensTheWizardOverTheWindow) {
  registerProgramWizards();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    selectItem(window, "clone_bootable");
    FXWindow* owner = nullptr;
    int32_t pageShown = -2;
    std::u16string title;
    const bool seen = openWizard<FXVCloneWizard>(window, "start", [&](FXVCloneWizard& wizard) {
      owner = wizard.getOwner();
      pageShown = wizard.getCurrentPageId();
      const FXUnicodeString& text = wizard.getTitle();
      title.assign(text.array(), size_t(text.length()));
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(pageShown, FXVCloneWizard::StepWelcome);
    EXPECT_EQ(title, std::u16string(CatalogText(FXVCloneWizard::TitleText)));
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
