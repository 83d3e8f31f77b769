// The main window's "check_image" verb: the program's window on the headless screen over the
// scripted engine opens the check-image wizard modally over itself, on its welcome page, and
// deletes it when it ends. And the check's report in the program, whose archive callback raises
// the archive-event flag when the user stopped the reading.

#include <gtest/gtest.h>

#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "wizards/check/check_image_verb.h"
#include "wizards/check/check_image_wizard.h"
#include "wizards/check/check_run.h"
#include "wizards/tests/support/verb_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using CheckVerbTest = verbtest::WizardVerbTest;

TEST_F(CheckVerbTest, OpensTheWizardOverTheMainWindow) {
  registerCheckImageWizard();
  start();
  runProgram([&](FXVSBShellWindow& window) {
    int32_t page = 0;
    FXWindow* owner = nullptr;
    FXUnicodeString title;
    const bool seen =
        openWizard<FXVCheckImageWizard>(window, "check_image", [&](FXVCheckImageWizard& wizard) {
          page = wizard.getCurrentPageId();
          owner = wizard.getOwner();
          title = wizard.getTitle();
        });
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
