// The main window's clone item: with the wizards registered as the program registers them, the
// "start" verb on the "clone_bootable" item opens the clone wizard over the window, on its
// welcome page, under its title.

#include <gtest/gtest.h>

#include <string>

#include "app/program/program_wizards.h"
#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "appframe/shell/verb_record.h"
#include "core/message_catalogue.h"
#include "wizards/clone/clone_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

class CloneVerbTest : public programtest::ProgramTest {
 protected:
  void TearDown() override {
    clearWizards();
    ProgramTest::TearDown();
  }
  void selectItem(FXVSBShellWindow& window, const std::string& name) {
    FXVVerbRecord* record = nullptr;
    for (int32_t id = 0; id <= window.getLargestRecordId() && record == nullptr; ++id)
      record = window.findVerbRecord(name, id);
    ASSERT_NE(record, nullptr) << name;
    window.selectVerbRecord(record);
  }
};

TEST_F(CloneVerbTest, StartOnTheCloneItemOpensTheWizardOverTheWindow) {
  registerProgramWizards();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    selectItem(window, "clone_bootable");
    bool seen = false;
    FXWindow* owner = nullptr;
    int32_t pageShown = -2;
    std::u16string title;
    programtest::Actor closer;
    closer.action = [&] {
      auto* wizard = dynamic_cast<FXVCloneWizard*>(program().getModalWindow());
      if (wizard == nullptr || !wizard->isShown()) {
        program().addTimeout(20, &closer, 1);
        return true;
      }
      seen = true;
      owner = wizard->getOwner();
      pageShown = wizard->getCurrentPageId();
      const FXUnicodeString& text = wizard->getTitle();
      title.assign(text.array(), size_t(text.length()));
      wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
      return true;
    };
    program().addChore(&closer, 1, nullptr, nullptr, false);
    window.handle(&window, fxsel(MsgCommand, uint32_t(window.findVerbId("start"))), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(pageShown, FXVCloneWizard::StepWelcome);
    EXPECT_EQ(title, std::u16string(CatalogText(FXVCloneWizard::TitleText)));
    EXPECT_EQ(program().getModalWindow(), &window);
  });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
