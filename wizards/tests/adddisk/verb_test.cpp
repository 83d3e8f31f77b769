// The main window's add-disk item: with the wizards registered as the program registers them, the
// "start" verb on the "clone_additional" item opens the add-disk wizard over the window, on its
// welcome page; Cancel there closes it without asking the engine for anything.

#include <gtest/gtest.h>

#include <string>

#include "core/message_catalogue.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using AddDiskVerbTest = verbtest::WizardVerbTest;

TEST_F(AddDiskVerbTest, StartOnTheAddDiskItemOpensTheWizardOverTheWindow) {
  registerAddDiskWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    selectItem(window, "clone_additional");
    FXWindow* owner = nullptr;
    int32_t pageShown = -2;
    std::u16string title;
    const bool seen = openWizard<FXVAddDiskWizard>(window, "start", [&](FXVAddDiskWizard& wizard) {
      owner = wizard.getOwner();
      pageShown = wizard.getCurrentPageId();
      const FXUnicodeString& text = wizard.getTitle();
      title.assign(text.array(), size_t(text.length()));
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(pageShown, FXVAddDiskWizard::StepWelcome);
    EXPECT_EQ(title, std::u16string(CatalogText(FXVAddDiskWizard::TitleText)));
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
