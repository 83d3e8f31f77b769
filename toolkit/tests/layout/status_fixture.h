#pragma once
// The status bar tests' fixture over the top-level window fixture (800 x 600, 32 bpp, plain
// look unless a fixture asks for another): the
// message catalogue loaded before any status line reads its normal text, a main window with a
// status bar (and drag corner) along its foot, pointer records for the corner's handlers, and the
// box of screen pixels that changed since a snapshot.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"
#include "toolkit/tests/windows/top_window_fixture.h"
#include "toolkit/windows/drag_corner.h"

namespace statustest {

// The main window's content size.
inline constexpr int32_t kWindowWidth = 300;
inline constexpr int32_t kWindowHeight = 200;

// The screen's pixels, to find what a drawing changed.
struct Snapshot {
  int32_t width, height, bytesPerPixel;
  std::vector<uint8_t> pixels;
};

// A pointer record at a screen point.
FXEvent pointerAt(int32_t x, int32_t y);

class StatusTest : public toptest::TopWindowTest {
 protected:
  static void SetUpTestSuite();
  // Opens the screen in the look named by `look`.
  void SetUp() override;
  // The main window (not created) with a status bar at its foot, corner asked for.
  void buildMainWindow();
  // Creates, shows and settles the main window.
  void showMainWindow();
  // A window's top-left on the screen.
  static void screenOrigin(const FXWindow* window, int32_t& x, int32_t& y);
  static Snapshot snapshot();
  // The smallest rectangle holding every pixel that differs from the snapshot; w 0 when none.
  static layouttest::Rect changedSince(const Snapshot& before);

  // The "-theme" number the screen opens with: the plain look unless a fixture asks for another.
  const char* look = "2";
  toptest::ProbeWindow* window = nullptr;
  FXStatusbar* bar = nullptr;
};

}  // namespace statustest
