#pragma once
// The controls fixture on a fake clock, with pointer helpers in a window's own coordinates:
// timers fall due only when the test moves the clock on, so counts of repeat steps are exact.
//
//   class MyTest : public controlstest::InputTest {};
//   TEST_F(MyTest, ...) { auto* b = new FXArrowButton(top, ...); showShell();
//                         pressAt(b, 5, 5); advanceMs(600); EXPECT_EQ(commands(target), ...); }

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/loop_fixture.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace controlstest {

class InputTest : public ControlTest {
 protected:
  void SetUp() override {
    previousClock = Processor::SetMonotonicSource(&looptest::FakeClock);
    looptest::fakeMicroseconds = 1'000'000;
    ControlTest::SetUp();
  }
  void TearDown() override {
    ControlTest::TearDown();
    Processor::SetMonotonicSource(previousClock);
  }

 public:
  // The user's hands at a point of `window`, in its own coordinates; public so that tables of
  // scripts can drive them.
  void moveTo(const FXWindow* window, int32_t x, int32_t y) {
    toScreen(window, x, y);
    pointerTo(x, y);
  }
  void pressAt(const FXWindow* window, int32_t x, int32_t y) {
    moveTo(window, x, y);
    toScreen(window, x, y);
    leftPress(x, y);
  }
  void releaseAt(const FXWindow* window, int32_t x, int32_t y) {
    moveTo(window, x, y);
    toScreen(window, x, y);
    leftRelease(x, y);
  }
  // Press and release in the middle of the window.
  void click(const FXWindow* window) {
    pressAt(window, window->getWidth() / 2, window->getHeight() / 2);
    releaseAt(window, window->getWidth() / 2, window->getHeight() / 2);
  }
  void tap(int keysym, int modifiers = 0) { typeKey(keysym, modifiers); }

  // Moves the fake clock on and runs the timers that fell due.
  void advanceMs(uint64_t milliseconds) {
    looptest::fakeMicroseconds += milliseconds * 1000;
    app->handleTimeouts();
  }

  // The data of the commands a target received, in order.
  static std::vector<intptr_t> commands(const wintest::RecordingTarget& target) {
    std::vector<intptr_t> values;
    for (const wintest::Received& record : target.ofType(MsgCommand))
      values.push_back(reinterpret_cast<intptr_t>(record.data));
    return values;
  }

 protected:
  static void toScreen(const FXWindow* window, int32_t& x, int32_t& y) {
    int16_t screenX = int16_t(x);
    int16_t screenY = int16_t(y);
    window->translateToScreen(screenX, screenY);
    x = screenX;
    y = screenY;
  }

  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace controlstest
