#pragma once
// The view tests' fixture: the rich-text fixture's application (640x480, 32 bits, deterministic
// font) on the fake clock, with a top shell and input fed through the graphics layer's queue as
// the mouse and keyboard readers would feed it. Timers fall due only when a test moves the clock
// on. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/monotonic_clock.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/windows/shell.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace viewtest {

inline constexpr int kUp = 0xFF52;
inline constexpr int kDown = 0xFF54;

class ViewTest : public richtest::RichTextTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The top shell at 10, 10 of `width` x `height`, with an accelerator table; not created.
  FXShell* makeTop(int32_t width = 300, int32_t height = 200);
  // Creates the top shell, lays out and shows its tree, gives it the focus and paints.
  void showTop();

  // Moves the fake clock on and runs the timers that fell due.
  void advanceMs(uint64_t milliseconds);

  // The user's hands, at points of `window` in its own coordinates.
  void moveTo(const FXWindow* window, int32_t x, int32_t y);
  void pressAt(const FXWindow* window, int32_t x, int32_t y);
  void releaseAt(const FXWindow* window, int32_t x, int32_t y);
  void keyPress(int keysym, int modifiers = 0);
  void keyRelease(int keysym, int modifiers = 0);

  // The screen's pixels of a window, compared with widgets/tests/golden/<name>.png.
  ::testing::AssertionResult windowMatches(const FXWindow* window, const std::string& name);

  FXShell* top = nullptr;
  FXAccelTable accelerators;

 private:
  void post(int code, int x, int y, int keysym, int modifiers);

  Processor::MonotonicSource previousClock = nullptr;
};

}  // namespace viewtest
