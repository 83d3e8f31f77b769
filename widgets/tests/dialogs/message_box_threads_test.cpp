// showMessageBox from a worker thread: the box runs in a loop on the worker, holding the GUI, and
// the worker stays in the call until the user answers.
//
// The script that answers is a chore turned down until a box is shown. A loop that is offered a
// turned-down chore runs again at once without sleeping, so a GUI thread running its own loop
// here would never give up the GUI lock the worker waits for. The test's GUI thread therefore
// waits for the worker with the GUI released, as a GUI thread blocked on a job does; the worker's
// box loop is the only one that takes the script.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "appframe/velmora_app.h"
#include "toolkit/controls/button.h"
#include "widgets/tests/dialogs/message_fixture.h"

namespace VELMORA_TEST_FILE {

using msgtest::messageBox;

class MessageBoxThreadsTest : public msgtest::MessageTest {
 protected:
  // The answer of showMessageBox called on a worker while the script acts on the box.
  uint32_t askFromWorker(FXVMessageBoxParams& request, std::vector<msgtest::Step> steps) {
    script(std::move(steps));
    returned = false;
    uint32_t answer = 0;
    std::thread worker([&] {
      answer = showMessageBox(request);
      returned = true;
    });
    FXVelmoraApp::unlockGui(false);
    worker.join();
    FXVelmoraApp::lockGui();
    return answer;
  }

  std::atomic<bool> returned{false};
};

TEST_F(MessageBoxThreadsTest, WorkerWaitsInTheCallUntilTheBoxIsAnswered) {
  FXVMessageBoxParams asked = request(3);
  std::thread::id shownOn;
  const uint32_t answer = askFromWorker(asked, {[&](FXWindow&) { shownOn = std::this_thread::get_id(); },
                                                [&](FXWindow& box) {
                                                  EXPECT_FALSE(returned.load());
                                                  mouseClick(messageBox(box).buttonFor(0x8));
                                                }});
  EXPECT_TRUE(returned.load());
  EXPECT_EQ(answer, 0x8u);
  EXPECT_NE(shownOn, std::this_thread::get_id()) << "the box ran on the GUI thread";
}

TEST_F(MessageBoxThreadsTest, WorkerRemembersAndIsThenAnsweredUnshown) {
  FXVMessageBoxParams asked = request(12, 0x10000003);
  asked.settingKey = FXUnicodeString::fromUtf16(u"wipe_warning");
  EXPECT_EQ(askFromWorker(asked,
                          {[](FXWindow& box) { click(msgtest::findChild(&box, "FXCheckButton")); },
                           [](FXWindow& box) { mouseClick(messageBox(box).buttonFor(0x1)); }}),
            0x2001u);
  EXPECT_NE(settingsText().find("[DONTSHOW]\nWIPE_WARNING=1\n"), std::string::npos);
  EXPECT_EQ(askFromWorker(asked, {[](FXWindow&) { key(msgtest::kEscape); }}), 1u);
  EXPECT_EQ(boxScript.done.load(), 0u) << "the box was shown";
}

}  // namespace VELMORA_TEST_FILE
