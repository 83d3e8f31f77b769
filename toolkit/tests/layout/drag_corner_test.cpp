// The drag corner resizing its main window: scripted presses, motions and releases handed to its
// handlers, the inverted band read back from the screen, and drags through the input dispatcher in
// the plain and the XP look.

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/input_event.h"
#include "toolkit/app/app_core.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/tests/layout/status_fixture.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;

// Where the corner is held, inside its 17 x 17 square: 7 left of and 5 above the window's
// bottom-right corner (the bar has no pads).
constexpr int32_t HoldX = 10;
constexpr int32_t HoldY = 12;
// The outline takes in one column and one row beyond the rectangle's width and height.
constexpr int32_t OutlineOverhang = 1;

int32_t press(FXWindow* corner, int32_t x, int32_t y) {
  FXEvent event = statustest::pointerAt(x, y);
  return corner->handle(nullptr, fxsel(MsgLeftButtonPress, 0), &event);
}
int32_t motion(FXWindow* corner, int32_t x, int32_t y) {
  FXEvent event = statustest::pointerAt(x, y);
  return corner->handle(nullptr, fxsel(MsgMotion, 0), &event);
}
int32_t release(FXWindow* corner, int32_t x, int32_t y) {
  FXEvent event = statustest::pointerAt(x, y);
  return corner->handle(nullptr, fxsel(MsgLeftButtonRelease, 0), &event);
}

class DragCornerTest : public statustest::StatusTest {
 protected:
  void SetUp() override {
    StatusTest::SetUp();
    buildMainWindow();
    showMainWindow();
    corner = bar->getDragCorner();
    findHold();
  }
  // Where the corner is held now.
  void findHold() {
    screenOrigin(corner, holdX, holdY);
    holdX += HoldX;
    holdY += HoldY;
  }

  FXDragCorner* corner = nullptr;
  int32_t holdX = 0;
  int32_t holdY = 0;
};

struct DragScript {
  const char* name;
  int32_t moveX, moveY;
  int32_t bandWidth, bandHeight;
  int32_t releaseX, releaseY;
  int32_t finalWidth, finalHeight;
};

// Moves and releases relative to the press point; the window is 300 x 200.
constexpr DragScript kScripts[] = {
    {"grow", 30, 20, 330, 220, 40, 25, 340, 225},
    {"shrink", -100, -50, 200, 150, -90, -60, 210, 140},
    {"left of and above the minimum", -400, -400, 50, 20, -400, -400, 50, 20},
    {"left of the minimum only", -290, 10, 50, 210, -290, 10, 50, 210},
};

TEST_F(DragCornerTest, TheBandFollowsThePointerAndTheReleaseKeepsTheCornerOffset) {
  for (const DragScript& script : kScripts) {
    SCOPED_TRACE(script.name);
    window->resize(statustest::kWindowWidth, statustest::kWindowHeight);
    settle();
    findHold();
    int32_t windowX = 0;
    int32_t windowY = 0;
    screenOrigin(window, windowX, windowY);
    const statustest::Snapshot before = snapshot();
    EXPECT_EQ(press(corner, holdX, holdY), 1);
    EXPECT_EQ(core().mouseGrabWindow, corner);
    EXPECT_EQ(motion(corner, holdX + script.moveX, holdY + script.moveY), 1);
    EXPECT_EQ(changedSince(before),
              (Rect{windowX, windowY, script.bandWidth + OutlineOverhang, script.bandHeight + OutlineOverhang}));
    EXPECT_EQ(release(corner, holdX + script.releaseX, holdY + script.releaseY), 1);
    EXPECT_EQ(core().mouseGrabWindow, nullptr);
    EXPECT_EQ(window->getWidth(), script.finalWidth);
    EXPECT_EQ(window->getHeight(), script.finalHeight);
  }
}

TEST_F(DragCornerTest, APointerDragThroughTheDispatcherResizesTheWindow) {
  layouttest::postPointer(application(), GrEventLeftPress, holdX, holdY);
  EXPECT_EQ(core().mouseGrabWindow, corner);
  layouttest::postPointer(application(), GrEventMotion, holdX + 25, holdY + 15);
  layouttest::postPointer(application(), GrEventMotion, holdX + 50, holdY + 30);
  layouttest::postPointer(application(), GrEventLeftRelease, holdX + 50, holdY + 30);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  EXPECT_EQ(window->getWidth(), statustest::kWindowWidth + 50);
  EXPECT_EQ(window->getHeight(), statustest::kWindowHeight + 30);
}

TEST_F(DragCornerTest, ABandDrawnAndMovedLeavesNoTraceOnTheScreen) {
  const statustest::Snapshot before = snapshot();
  ASSERT_EQ(press(corner, holdX, holdY), 1);
  for (int32_t step = 1; step <= 5; ++step) motion(corner, holdX + 9 * step, holdY - 7 * step);
  motion(corner, holdX, holdY);
  EXPECT_EQ(release(corner, holdX, holdY), 1);
  EXPECT_EQ(changedSince(before).w, 0);
  EXPECT_EQ(window->getWidth(), statustest::kWindowWidth);
  EXPECT_EQ(window->getHeight(), statustest::kWindowHeight);
}

TEST_F(DragCornerTest, MotionWithoutAPressIsLeftToOthers) {
  const statustest::Snapshot before = snapshot();
  EXPECT_EQ(motion(corner, holdX + 20, holdY + 20), 0);
  EXPECT_EQ(release(corner, holdX + 20, holdY + 20), 0);
  EXPECT_EQ(changedSince(before).w, 0);
  EXPECT_EQ(window->getWidth(), statustest::kWindowWidth);
}

TEST_F(DragCornerTest, AMaximisedWindowOrAPopupIsNotResized) {
  auto* popup = new FXPopup(window, 0, 10, 10, 80, 60);
  auto* popupCorner = new FXDragCorner(popup);
  popup->create();
  window->maximize();
  settle();
  const int32_t maximisedWidth = window->getWidth();
  struct Refusal {
    const char* name;
    FXDragCorner* corner;
  };
  for (const Refusal& refusal : {Refusal{"maximised", corner}, Refusal{"pop-up", popupCorner}}) {
    SCOPED_TRACE(refusal.name);
    const statustest::Snapshot before = snapshot();
    EXPECT_EQ(press(refusal.corner, holdX, holdY), 1);
    EXPECT_EQ(core().mouseGrabWindow, nullptr);
    EXPECT_EQ(motion(refusal.corner, holdX - 50, holdY - 50), 0);
    EXPECT_EQ(release(refusal.corner, holdX - 50, holdY - 50), 0);
    EXPECT_EQ(changedSince(before).w, 0);
    EXPECT_EQ(window->getWidth(), maximisedWidth);
  }
}

// The XP look: the frame's placeholder content holds the main window's platform window, and the
// status bar's children, the corner among them, are windowless, so a press handed over without a
// window of its own is found by searching down from the root through the frame.
class XPDragCornerTest : public DragCornerTest {
 protected:
  XPDragCornerTest() { look = "1"; }
  void SetUp() override {
    DragCornerTest::SetUp();
    screenOrigin(corner, holdX, holdY);
    holdX += corner->getWidth() / 2;
    holdY += corner->getHeight() / 2;
  }
};

TEST_F(XPDragCornerTest, TheSearchFromTheRootGoesThroughTheFrameIntoTheWindow) {
  ASSERT_NE(window->getFrame(), nullptr);
  ASSERT_EQ(corner->platformWindow(), nullptr);
  EXPECT_EQ(application().getRootWindow()->childAtPoint(holdX, holdY), corner);
  EXPECT_EQ(application().getWindowAt(holdX, holdY), corner);
}

TEST_F(XPDragCornerTest, APointerDragThroughTheDispatcherResizesTheWindow) {
  layouttest::postPointer(application(), GrEventMotion, holdX, holdY);
  layouttest::postPointer(application(), GrEventLeftPress, holdX, holdY);
  EXPECT_EQ(core().mouseGrabWindow, corner);
  layouttest::postPointer(application(), GrEventMotion, holdX + 25, holdY + 15);
  layouttest::postPointer(application(), GrEventMotion, holdX + 50, holdY + 30);
  layouttest::postPointer(application(), GrEventLeftRelease, holdX + 50, holdY + 30);
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  EXPECT_EQ(window->getWidth(), statustest::kWindowWidth + 50);
  EXPECT_EQ(window->getHeight(), statustest::kWindowHeight + 30);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
