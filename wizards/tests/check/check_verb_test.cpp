// The main window's "check_image" verb: the program's window on the headless screen over the
// scripted engine opens the check-image wizard modally over itself, on its welcome page, and
// deletes it when it ends.

#include <gtest/gtest.h>

#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "toolkit/text/catalogue_text.h"
#include "wizards/check/check_image_verb.h"
#include "wizards/check/check_image_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

class CheckVerbTest : public programtest::ProgramTest {
 protected:
  void TearDown() override {
    clearWizards();
    ProgramTest::TearDown();
  }
};

TEST_F(CheckVerbTest, OpensTheWizardOverTheMainWindow) {
  registerCheckImageWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    bool seen = false;
    int32_t page = 0;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    programtest::Actor closer;
    closer.action = [&] {
      auto* wizard = dynamic_cast<FXVCheckImageWizard*>(program().getModalWindow());
      if (wizard == nullptr || !wizard->isShown()) {
        program().addTimeout(20, &closer, 1);
        return true;
      }
      seen = true;
      page = wizard->getCurrentPageId();
      owner = wizard->getOwner();
      title = wizard->getTitle();
      wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
      return true;
    };
    program().addChore(&closer, 1, nullptr, nullptr, false);
    const int32_t verb = window.findVerbId("check_image");
    ASSERT_GT(verb, 0);
    window.handle(&window, fxsel(MsgCommand, uint32_t(verb)), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(page, FXVCheckImageWizard::PageWelcome);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(title, fxcataloguetext(2586));
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
