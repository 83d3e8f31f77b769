// The main window's "check_image" verb: the program's window on the headless screen over the
// scripted engine opens the check-image wizard modally over itself, on its welcome page, and
// deletes it when it ends. And the check's report in the program, whose archive callback raises
// the archive-event flag when the user stopped the reading.

#include <gtest/gtest.h>

#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/check/check_image_verb.h"
#include "wizards/check/check_image_wizard.h"
#include "wizards/check/check_run.h"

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

// An archive event the user answered during the run ends the check silently, whatever the commit
// answered, and clears the flag; without it the result is reported.
TEST_F(CheckVerbTest, AnAnsweredArchiveEventEndsTheReportSilently) {
  start();
  struct Case {
    bool event;
    int32_t result;
    int32_t answer;
    size_t boxes;
  };
  const Case cases[] = {{true, 0, 0, 0}, {true, 5, 0, 0}, {false, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " result " << c.result);
    boxes.clear();
    program().setArchiveEventFlag(c.event);
    checkimage::CheckOutcome outcome;
    outcome.result = c.result;
    EXPECT_EQ(checkimage::reportCheck(program(), program().getRootWindow(), outcome), c.answer);
    EXPECT_FALSE(program().getArchiveEventFlag());
    EXPECT_EQ(boxes.size(), c.boxes);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
