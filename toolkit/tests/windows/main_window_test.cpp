// The main window: the application core's link to it, and closing it, which ends the
// application's loop unless its target objects.

#include "toolkit/windows/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "toolkit/app/app_core.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

// Runs the step its chore names, in the order the chores were added.
class Steps : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    steps.at(fxselid(selector))();
    return 1;
  }
  std::vector<std::function<void()>> steps;
};

class MainWindowTest : public wintest::WindowTest {
 protected:
  FXMainWindow* mainWindow() {
    return new FXMainWindow(&application(), FXUnicodeString::fromUtf16(u"Main"), nullptr, nullptr,
                            0, 10, 10, 200, 100, 0, 0, 0, 0, 0, 0);
  }
  // Closes the window from inside the loop, then ends the loop with 7 if it still runs.
  int32_t runClosing(FXMainWindow* window) {
    chores.steps = {[window] { window->handle(window, fxsel(MsgClose, 0), nullptr); },
                    [this] { application().exit(7); }};
    application().addChore(&chores, 0);
    application().addChore(&chores, 1);
    return application().run();
  }
  FXAppCore& core() { return *application().getCore(); }
  // A created top-level window goes before the application: its frame lives in the root's
  // client, which the application deletes first.
  static void dispose(FXMainWindow* window) {
    window->destroy();
    delete window;
  }
  // Outlives the loops: a chore left queued when the loop ended still names it.
  Steps chores;
};

TEST_F(MainWindowTest, TheCoreLinksToItWhileItLives) {
  FXMainWindow* first = mainWindow();
  EXPECT_EQ(core().getMainWindow(), first);
  FXMainWindow* second = mainWindow();
  EXPECT_EQ(core().getMainWindow(), second);
  // Deleting either clears the link, whatever window it names.
  delete first;
  EXPECT_EQ(core().getMainWindow(), nullptr);
  delete second;
  EXPECT_EQ(core().getMainWindow(), nullptr);
}

TEST_F(MainWindowTest, ClosingWithoutTargetEndsTheLoopWithZero) {
  FXMainWindow* window = mainWindow();
  window->create();
  window->show();
  EXPECT_EQ(runClosing(window), 0);
  dispose(window);
}

TEST_F(MainWindowTest, ATargetThatTakesTheCloseKeepsTheApplicationRunning) {
  struct Case {
    int32_t answer;
    int32_t code;
  };
  for (const Case c : {Case{1, 7}, Case{0, 0}}) {
    SCOPED_TRACE(c.answer);
    FXMainWindow* window = mainWindow();
    RecordingTarget target;
    target.answer = c.answer;
    window->setTarget(&target);
    window->setSelector(5);
    window->create();
    window->show();
    EXPECT_EQ(runClosing(window), c.code);
    ASSERT_EQ(target.ofType(MsgClose).size(), 1u);
    EXPECT_EQ(target.ofType(MsgClose)[0].identifier, 5u);
    dispose(window);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
