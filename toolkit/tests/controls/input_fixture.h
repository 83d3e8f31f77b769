#pragma once
// The controls fixture with a user's hands and a fake clock: pointer and key records go through
// the graphics layer's input queue and the event loop takes them, as a real session's do; timers
// fall due only when the test moves the clock on.
//
//   class MyTest : public controlstest::InputTest {};
//   TEST_F(MyTest, ...) { auto* b = new FXCheckButton(shell, ...); start();
//                         click(b); EXPECT_EQ(commands(target), ...); }

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/monotonic_clock.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/shell.h"

namespace controlstest {

inline constexpr int kAltModifier = 0x8;
inline constexpr int kControlModifier = 0x4;

class InputTest : public ControlTest {
 protected:
  void SetUp() override {
    previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
    looptest::fakeMicroseconds = 1'000'000;
    ControlTest::SetUp();
    shell = new FXShell(&*app, 0, 20, 20, 300, 200);
    shell->setAccelTable(&accelerators);
  }
  void TearDown() override {
    GrDropPostedEvents();
    ControlTest::TearDown();
    Processor::SetMonotonicSource(previousClock);
  }

  // Creates, lays out and shows the shell and its subtree, gives it the focus (as the active
  // top-level window) and paints.
  void start() {
    shell->create();
    showTree(shell);
    shell->setFocus();
    shell->handle(shell, fxsel(MsgFocusIn, 0), nullptr);
    walk();
  }

  static void showTree(FXWindow* window) {
    window->layout();
    window->show();
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
      showTree(child);
  }

 public:
  // The user's hands, public so that tables of scripts can drive them.

  // Runs the loop until it has taken every posted record.
  void pump() {
    for (int turn = 0; turn < 1000 && GrEventPending(); ++turn) app->runOneEvent();
    paintExposes();
  }
  void post(GrInputEvent record) {
    GrPostInputEvent(record);
    pump();
  }
  // Pointer records at a point of `window`, in its own coordinates.
  void pointer(int code, FXWindow* window, int32_t x, int32_t y) {
    int16_t screenX = int16_t(x);
    int16_t screenY = int16_t(y);
    window->translateToScreen(screenX, screenY);
    GrInputEvent record;
    record.code = code;
    record.x = screenX;
    record.y = screenY;
    record.time = uint32_t(looptest::fakeMicroseconds / 1000);
    post(record);
  }
  void moveTo(FXWindow* window, int32_t x, int32_t y) { pointer(GrEventMotion, window, x, y); }
  void pressAt(FXWindow* window, int32_t x, int32_t y) {
    moveTo(window, x, y);
    pointer(GrEventLeftPress, window, x, y);
  }
  void releaseAt(FXWindow* window, int32_t x, int32_t y) {
    moveTo(window, x, y);
    pointer(GrEventLeftRelease, window, x, y);
  }
  // Press and release in the middle of the window.
  void click(FXWindow* window) {
    pressAt(window, window->getWidth() / 2, window->getHeight() / 2);
    releaseAt(window, window->getWidth() / 2, window->getHeight() / 2);
  }
  // A key record: keypad keys in the layouts' range (the toolkit's code + 0x8000).
  void key(int code, uint32_t keysym, int modifiers = 0) {
    GrInputEvent record;
    record.code = code;
    record.keysym = int(keysym);
    record.modifiers = modifiers;
    record.time = uint32_t(looptest::fakeMicroseconds / 1000);
    post(record);
  }
  void tap(uint32_t keysym, int modifiers = 0) {
    key(GrEventKeyPress, keysym, modifiers);
    key(GrEventKeyRelease, keysym, modifiers);
  }

  // Moves the fake clock on and runs the timers that fell due.
  void advanceMs(uint64_t milliseconds) {
    looptest::fakeMicroseconds += milliseconds * 1000;
    app->handleTimeouts();
  }

 protected:
  // The data of the commands a target received, in order.
  static std::vector<intptr_t> commands(const wintest::RecordingTarget& target) {
    std::vector<intptr_t> values;
    for (const wintest::Received& record : target.ofType(MsgCommand))
      values.push_back(reinterpret_cast<intptr_t>(record.data));
    return values;
  }

  // The shell's table, where labels register their hot keys.
  FXAccelTable accelerators;
  FXShell* shell = nullptr;
  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace controlstest
