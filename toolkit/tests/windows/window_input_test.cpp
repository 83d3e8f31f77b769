// Grabs, the pointer's shape, and the standard pointer, button, key and crossing handlers.

#include <gtest/gtest.h>

#include <string>

#include "graphics/cursor.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/crossing.h"
#include "toolkit/windows/help_request.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace wintest;

class WindowInput : public WindowEventsTest {
 protected:
  // A created child of the shell; shown unless asked otherwise.
  FXWindow* createdChild(bool shown = true) {
    auto* child = new FXWindow(shell, 0, 0, 0, 50, 40);
    shell->create();
    child->create();
    if (shown) showTree(child);
    return child;
  }
  int32_t send(FXWindow* window, uint32_t type, FXEvent* event) {
    return window->handle(nullptr, fxsel(type, 0), event);
  }
};

TEST_F(WindowInput, GrabOfAHiddenWindowWarnsAndStillGrabs) {
  FXWindow* hidden = createdChild(false);
  testing::internal::CaptureStderr();
  hidden->grab();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FXWindow::grab: Window is not visible.\n");
  EXPECT_TRUE(hidden->grabbed());
  EXPECT_EQ(core().mouseGrabWindow, hidden);

  testing::internal::CaptureStderr();
  hidden->grabKeyboard();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "FXWindow::ungrabKeyboard: Window is not visible.\n");
  EXPECT_TRUE(hidden->grabbedKeyboard());
  hidden->ungrabKeyboard();
  EXPECT_FALSE(hidden->grabbedKeyboard());
}

TEST_F(WindowInput, ASecondGrabSendsTheFirstHolderUngrabbed) {
  FXWindow* first = createdChild();
  FXWindow* second = createdChild();
  RecordingTarget firstTarget;
  first->setTarget(&firstTarget);
  first->grab();
  EXPECT_EQ(count(firstTarget, MsgUngrabbed), 0u);
  second->grab();
  ASSERT_EQ(count(firstTarget, MsgUngrabbed), 1u);
  EXPECT_EQ(firstTarget.received.back().sender, first);
  EXPECT_FALSE(first->grabbed());
  EXPECT_TRUE(second->grabbed());
  second->ungrab();
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
}

TEST_F(WindowInput, WindowNotCreatedGrabsNothing) {
  auto* loose = new FXWindow(shell, 0, 0, 0, 5, 5);
  loose->grab();
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
}

TEST_F(WindowInput, PointerShowsTheDragCursorDuringTheGrabUnlessTheWaitCursorIsUp) {
  FXWindow* window = createdChild();
  FXCursor* drag = app->getCursor(1);
  FXCursor* normal = app->getCursor(0);
  ASSERT_NE(drag, nullptr);
  window->setDragCursor(drag);
  window->setDefaultCursor(normal);

  app->beginWaitCursor();
  GrCursor* waiting = GrCurrentCursor();
  ASSERT_NE(waiting, nullptr);
  window->grab();
  EXPECT_EQ(GrCurrentCursor(), waiting);
  window->ungrab();
  EXPECT_EQ(GrCurrentCursor(), waiting);
  app->endWaitCursor();

  window->grab();
  EXPECT_EQ(GrCurrentCursor(), drag->getShape());
  window->ungrab();
  EXPECT_EQ(GrCurrentCursor(), normal->getShape());
}

TEST_F(WindowInput, DefaultCursorChangesThePointerOnlyForTheWindowUnderIt) {
  FXWindow* under = createdChild();
  FXWindow* elsewhere = createdChild();
  FXEvent event;
  send(under, MsgEnter, &event);
  app->getCursor(0)->showAsPointer();
  elsewhere->setDefaultCursor(app->getCursor(2));
  EXPECT_EQ(GrCurrentCursor(), app->getCursor(0)->getShape());
  under->setDefaultCursor(app->getCursor(1));
  EXPECT_EQ(GrCurrentCursor(), app->getCursor(1)->getShape());
  EXPECT_EQ(under->getDefaultCursor(), app->getCursor(1));
}

TEST(WindowInputDeathTest, NullCursorsAreMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((new FXWindow)->setDefaultCursor(nullptr),
               "FXWindow::setDefaultCursor: NULL cursor argument\\.");
  EXPECT_DEATH((new FXWindow)->setDragCursor(nullptr),
               "FXWindow::setDragCursor: NULL cursor argument\\.");
}

TEST_F(WindowInput, PressGrabsAndReleaseUngrabsOnlyOnAnEnabledWindow) {
  FXWindow* window = createdChild();
  RecordingTarget target;
  window->setTarget(&target);
  FXEvent event;
  event.code = 1;
  target.answer = 0;
  EXPECT_EQ(send(window, MsgLeftButtonPress, &event), 0);
  EXPECT_TRUE(window->grabbed());
  target.answer = 7;
  EXPECT_EQ(send(window, MsgLeftButtonRelease, &event), 1);
  EXPECT_FALSE(window->grabbed());
  EXPECT_EQ(count(target, MsgLeftButtonPress), 1u);
  EXPECT_EQ(count(target, MsgLeftButtonRelease), 1u);

  event.code = 0;
  send(window, MsgEnter, &event);
  ASSERT_TRUE(window->getFlags() & FXWindow::FlagTip);
  window->disable();
  for (uint32_t type : {MsgLeftButtonPress, MsgMiddleButtonPress, MsgRightButtonPress}) {
    EXPECT_EQ(send(window, type, &event), 0);
    EXPECT_EQ(core().mouseGrabWindow, nullptr);
  }
  // The press still clears the tip.
  EXPECT_FALSE(window->getFlags() & FXWindow::FlagTip);
  EXPECT_EQ(count(target, MsgLeftButtonPress), 1u);
}

TEST_F(WindowInput, EnterAndLeaveKeepTheCursorWindowAndTheTipAndHelpFlags) {
  FXWindow* window = createdChild();
  RecordingTarget target;
  window->setTarget(&target);
  struct Case {
    uint32_t code;
    uint32_t state;
    bool becomesCursorWindow;
    bool tip;
  } cases[] = {
      {0, 0, true, true},
      {0, FXStateCapsLock | FXStateNumLock | FXStateAlt, true, true},
      {0, FXStateShift, true, false},
      {0, FXStateControl, true, false},
      {0, FXStateLeftButton, true, false},
      {0, FXStateMiddleButton, true, false},
      {0, FXStateRightButton, true, false},
      {2, 0, true, true},
      {1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " state " << c.state);
    core().cursorWindow = nullptr;
    window->handle(nullptr, fxsel(MsgLeave, 0), nullptr);
    FXEvent event;
    event.code = c.code;
    event.state = c.state;
    size_t told = count(target, MsgEnter);
    EXPECT_EQ(send(window, MsgEnter, &event), 1);
    EXPECT_EQ(core().cursorWindow == window, c.becomesCursorWindow);
    EXPECT_EQ((window->getFlags() & FXWindow::FlagTip) != 0, c.tip);
    EXPECT_EQ((window->getFlags() & FXWindow::FlagHelp) != 0, c.becomesCursorWindow);
    EXPECT_EQ(count(target, MsgEnter), told + 1);
  }

  // An ungrab's leave keeps the window under the pointer; a plain one hands it to the parent.
  FXEvent event;
  send(window, MsgEnter, &event);
  event.code = 2;
  send(window, MsgLeave, &event);
  EXPECT_EQ(core().cursorWindow, window);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagHelp);
  event.code = 0;
  send(window, MsgLeave, &event);
  EXPECT_EQ(core().cursorWindow, shell);
  EXPECT_FALSE(window->getFlags() & (FXWindow::FlagHelp | FXWindow::FlagTip));

  // A disabled window keeps its target out of it.
  window->disable();
  size_t told = count(target, MsgEnter);
  send(window, MsgEnter, &event);
  EXPECT_EQ(count(target, MsgEnter), told);
  EXPECT_EQ(core().cursorWindow, window);
}

TEST_F(WindowInput, KeysAndTheWheelReachTheTargetOnlyWhileEnabledAndShown) {
  FXWindow* window = createdChild();
  RecordingTarget target;
  target.answer = 5;
  window->setTarget(&target);
  FXEvent event;
  event.code = 'a';
  for (uint32_t type : {MsgKeyPress, MsgKeyRelease, MsgMouseWheel}) {
    SCOPED_TRACE(type);
    window->enable();
    window->show();
    EXPECT_EQ(send(window, type, &event), 5);
    window->disable();
    EXPECT_EQ(send(window, type, &event), 0);
    window->enable();
    window->hide();
    EXPECT_EQ(send(window, type, &event), 0);
    EXPECT_EQ(count(target, type), 1u);
  }
  EXPECT_EQ(send(window, MsgUngrabbed, &event), 1);
  EXPECT_EQ(count(target, MsgUngrabbed), 1u);
}

TEST_F(WindowInput, HotKeysNeedAnAcceleratorTableUpTheParents) {
  FXWindow* window = createdChild();
  EXPECT_EQ(window->addHotKey('s'), 0u);
  window->removeHotKey('s');
}

// An application that keeps the help requests its windows hand it.
class HelpApp : public FXApp {
 public:
  bool showHelp(void* request) override {
    requests.push_back(*static_cast<FXHelpRequest*>(request));
    return true;
  }
  std::vector<FXHelpRequest> requests;
};

TEST(WindowContextHelp, AWindowWithAShellValueAsksAtItsScreenPlaceOthersClimbToTheShell) {
  grtest::PrepareHeadlessScreen(kScreen640x8);
  {
    HelpApp app;
    openDisplayWithDefaults(app);
    app.create();
    auto* shell = new FXShell(&app, 0, 40, 30, 200, 100);
    auto* holder = new FXComposite(shell, 0, 10, 5, 100, 50);
    auto* valued = new FXWindow(holder, 0, 20, 10, 30, 20);
    auto* plain = new FXWindow(holder, 0, 60, 10, 30, 20);
    shell->addShellValue(7, valued, 42);
    shell->create();
    const uint32_t contextHelp = fxsel(MsgCommand, FXWindow::IdContextHelp);

    EXPECT_EQ(valued->handle(nullptr, contextHelp, nullptr), 1);
    ASSERT_EQ(app.requests.size(), 1u);
    const FXHelpRequest& request = app.requests[0];
    EXPECT_TRUE(request.text.empty());
    EXPECT_EQ(request.kind, FXHelpRequest::KindValue);
    EXPECT_EQ(request.shell, shell);
    EXPECT_EQ(request.value, 42);
    EXPECT_EQ(request.x, 40 + 10 + 20);
    EXPECT_EQ(request.y, 30 + 5 + 10);

    // Without a value of its own the request climbs the parents and stops at the shell.
    EXPECT_EQ(plain->handle(nullptr, contextHelp, nullptr), 0);
    EXPECT_EQ(app.requests.size(), 1u);
  }
  grtest::CloseHeadlessScreen();
}

// A pointer moving between nested windows: leave up to the deepest common ancestor, then enter
// down from it.
TEST_F(WindowInput, CrossingLeavesAndEntersFromTheDeepestCommonAncestor) {
  auto* leftBox = container(shell, 0, 0, 100, 100);
  auto* button = child(leftBox, 5, 5, 20, 20);
  auto* rightBox = container(shell, 150, 0, 100, 100);
  auto* label = child(rightBox, 5, 5, 20, 20);
  shell->create();
  showTree(shell);

  RecordingTarget witness;
  for (FXWindow* window : {static_cast<FXWindow*>(shell), static_cast<FXWindow*>(leftBox), button,
                           static_cast<FXWindow*>(rightBox), label})
    window->setTarget(&witness);
  using Crossing = std::pair<FXObject*, uint32_t>;
  auto order = [&witness] {
    std::vector<Crossing> seen;
    for (const Received& record : witness.received) seen.push_back({record.sender, record.type});
    witness.received.clear();
    return seen;
  };

  FXEvent event;
  event.code = 1;
  fxsendcrossing(button, label, &event);
  std::vector<Crossing> expected = {
      {button, MsgLeave}, {leftBox, MsgLeave}, {rightBox, MsgEnter}, {label, MsgEnter}};
  EXPECT_EQ(order(), expected);
  EXPECT_EQ(event.code, 0u);
  EXPECT_EQ(core().cursorWindow, label);

  // From nothing: every window below the root, outermost first.
  fxsendcrossing(nullptr, button, &event);
  expected = {{shell, MsgEnter}, {leftBox, MsgEnter}, {button, MsgEnter}};
  EXPECT_EQ(order(), expected);

  // Into a child of the window under the pointer: no leave at all.
  fxsendcrossing(leftBox, button, &event);
  expected = {{button, MsgEnter}};
  EXPECT_EQ(order(), expected);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
