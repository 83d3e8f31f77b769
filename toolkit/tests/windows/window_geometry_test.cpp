// Geometry: when move, position and resize store, lay out, invalidate and move the platform
// window.

#include <gtest/gtest.h>

#include "graphics/mouse.h"
#include "graphics/window.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

// Counts the layouts and invalidations that geometry changes cause.
class CountingWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  void layout() override {
    ++layouts;
    FXWindow::layout();
  }
  void invalidate() override {
    ++invalidations;
    FXWindow::invalidate();
  }
  int layouts = 0;
  int invalidations = 0;
};

enum class Operation { Move, Position, Resize };

struct GeometryCase {
  const char* name;
  bool created;
  bool layoutPending;
  Operation operation;
  int32_t x, y, width, height;
  // What the window holds afterwards.
  int32_t heldX, heldY, heldWidth, heldHeight;
  int layouts;
  int invalidations;
};

// The window starts at 10, 20, 30 x 40.
const GeometryCase kCases[] = {
    {"ResizeNegativeStoresZeroWithoutLayout", false, false, Operation::Resize, 0, 0, -5, -5, 10, 20,
     0, 0, 0, 1},
    {"ResizeToWidthOneDoesNotLayOut", false, false, Operation::Resize, 0, 0, 1, 40, 10, 20, 1, 40,
     0, 1},
    {"ResizeToTwoByOneLaysOut", false, false, Operation::Resize, 0, 0, 2, 1, 10, 20, 2, 1, 1, 1},
    {"ResizeToTheSameSizeDoesNothing", true, false, Operation::Resize, 0, 0, 30, 40, 10, 20, 30, 40,
     0, 0},
    {"ResizeToTheSameSizeWithLayoutPendingLaysOut", true, true, Operation::Resize, 0, 0, 30, 40, 10,
     20, 30, 40, 1, 1},
    {"PositionToOneByOneLaysOut", true, false, Operation::Position, 10, 20, 1, 1, 10, 20, 1, 1, 1,
     1},
    {"PositionMovedOnlyIsNotInvalidated", true, false, Operation::Position, 50, 60, 30, 40, 50, 60,
     30, 40, 0, 0},
    {"PositionMovedWithLayoutPendingLaysOut", true, true, Operation::Position, 50, 60, 30, 40, 50,
     60, 30, 40, 1, 0},
    {"PositionNegativeSizeStoresZero", true, false, Operation::Position, 1, 2, -3, -4, 1, 2, 0, 0,
     0, 1},
    {"PositionOfAWindowNotCreatedDoesNotLayOut", false, true, Operation::Position, 1, 2, 5, 6, 1, 2,
     5, 6, 0, 1},
    {"MoveToTheSamePlaceDoesNothing", true, false, Operation::Move, 10, 20, 0, 0, 10, 20, 30, 40, 0,
     0},
    {"MoveToTheSamePlaceWithLayoutPendingLaysOut", true, true, Operation::Move, 10, 20, 0, 0, 10,
     20, 30, 40, 1, 0},
    {"MoveElsewhereDoesNotLayOut", true, false, Operation::Move, 70, 80, 0, 0, 70, 80, 30, 40, 0,
     0},
};

class WindowGeometry : public wintest::WindowTest,
                       public ::testing::WithParamInterface<GeometryCase> {};

// A created window is placed both hidden and shown: a hidden platform window takes its geometry
// later, by another path, and the window and its platform window end up alike.
TEST_P(WindowGeometry, StoresLaysOutAndInvalidatesByTheRules) {
  const GeometryCase& c = GetParam();
  for (const bool shown : {false, true}) {
    if (shown && !c.created) continue;
    SCOPED_TRACE(shown ? "shown" : "hidden");
    auto* top = topLevel(100, 50, 300, 200);
    auto* window = new CountingWindow(top, 0, 10, 20, 30, 40);
    if (c.created) top->create();
    if (shown) {
      top->show();
      window->show();
    }
    if (c.layoutPending)
      window->requestLayout();
    else
      window->layout();
    window->layouts = window->invalidations = 0;
    switch (c.operation) {
      case Operation::Move:
        window->move(c.x, c.y);
        break;
      case Operation::Position:
        window->position(c.x, c.y, c.width, c.height);
        break;
      case Operation::Resize:
        window->resize(c.width, c.height);
        break;
    }
    EXPECT_EQ(window->getX(), c.heldX);
    EXPECT_EQ(window->getY(), c.heldY);
    EXPECT_EQ(window->getWidth(), c.heldWidth);
    EXPECT_EQ(window->getHeight(), c.heldHeight);
    EXPECT_EQ(window->layouts, c.layouts);
    EXPECT_EQ(window->invalidations, c.invalidations);
    if (c.created) {
      // The platform window follows, in screen coordinates.
      const GrRect& rect = window->platformWindow()->rect();
      EXPECT_EQ(rect.x1, 100 + c.heldX);
      EXPECT_EQ(rect.y1, 50 + c.heldY);
      EXPECT_EQ(rect.x2 - rect.x1, c.heldWidth);
      EXPECT_EQ(rect.y2 - rect.y1, c.heldHeight);
      top->destroy();
    }
    delete top;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowGeometry, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowPlace : public wintest::WindowTest {};

// `position` to the rectangle a window already has skips the platform window's move when it
// stands in place; one moved away, hidden or shown, is brought back as by the full move.
TEST_F(WindowPlace, PositionUnchangedLeavesOrRestoresThePlatformWindow) {
  struct Case {
    bool shown;
    int32_t displaceX, displaceY;
  };
  const Case cases[] = {{false, 0, 0}, {false, 7, 3}, {true, 0, 0}, {true, 7, 3}};
  for (const Case& c : cases) {
    auto* top = topLevel(100, 50, 300, 200);
    auto* window = new CountingWindow(top, 0, 10, 20, 30, 40);
    top->create();
    window->layout();
    if (c.shown) {
      top->show();
      window->show();
    }
    GrWindow* platform = window->platformWindow();
    platform->move(platform->rect().x1 + c.displaceX, platform->rect().y1 + c.displaceY);
    window->layouts = window->invalidations = 0;
    window->position(10, 20, 30, 40);
    const GrRect& rect = window->platformWindow()->rect();
    EXPECT_EQ(rect.x1, 110) << c.shown << c.displaceX;
    EXPECT_EQ(rect.y1, 70) << c.shown << c.displaceX;
    EXPECT_EQ(rect.x2 - rect.x1, 30);
    EXPECT_EQ(window->layouts, 0);
    EXPECT_EQ(window->invalidations, 0);
    top->destroy();
    delete top;
  }
}

// What a hidden window's moves and sizes leave waiting lands when it is shown; from then on each
// change reaches the platform window at once, none of it left waiting.
TEST_F(WindowPlace, WaitingGeometryLandsAtShowAndShownChangesFollowAtOnce) {
  auto* top = topLevel(100, 50, 300, 200);
  auto* window = new CountingWindow(top, 0, 10, 20, 30, 40);
  top->create();
  window->layout();
  GrWindow* platform = window->platformWindow();
  window->position(15, 25, 35, 45);
  window->move(16, 26);
  top->show();
  window->show();
  const auto expectRect = [platform](int32_t x, int32_t y, int32_t w, int32_t h) {
    const GrRect& rect = platform->rect();
    EXPECT_EQ(rect.x1, 100 + x);
    EXPECT_EQ(rect.y1, 50 + y);
    EXPECT_EQ(rect.x2 - rect.x1, w);
    EXPECT_EQ(rect.y2 - rect.y1, h);
  };
  ASSERT_TRUE(platform->visible());
  expectRect(16, 26, 35, 45);
  window->position(5, 6, 20, 10);
  expectRect(5, 6, 20, 10);
  window->move(7, 8);
  expectRect(7, 8, 20, 10);
  window->resize(22, 12);
  expectRect(7, 8, 22, 12);
  top->destroy();
  delete top;
}

TEST_F(WindowPlace, CoordinatesTranslateThroughTheTree) {
  auto* top = topLevel(100, 50, 300, 200);
  auto* middle = container(top, 10, 20, 100, 100);
  auto* leaf = child(middle, 3, 4, 10, 10);
  int16_t x = 1, y = 2;
  leaf->translateToAncestor(x, y, top);
  EXPECT_EQ(x, 14);
  EXPECT_EQ(y, 26);
  leaf->translateFromAncestor(x, y, top);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  // Before create the screen position comes through the parents; after it, from the platform
  // window.
  for (bool created : {false, true}) {
    if (created) top->create();
    x = 1, y = 2;
    leaf->translateToScreen(x, y);
    EXPECT_EQ(x, 114) << created;
    EXPECT_EQ(y, 76) << created;
    leaf->translateFromScreen(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
  }
}

TEST_F(WindowPlace, SettersClampAndRequestLayout) {
  auto* top = topLevel(0, 0, 300, 200);
  auto* window = child(top, 0, 0, 30, 40);
  window->layout();
  top->layout();
  window->setX(7);
  EXPECT_EQ(window->getX(), 7);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagNeedsLayout);
  window->setWidth(-3);
  EXPECT_EQ(window->getWidth(), 0);
  EXPECT_EQ(window->getHeight(), 40);
  window->layout();
  window->setLayoutHints(window->getLayoutHints());
  EXPECT_FALSE(window->getFlags() & FXWindow::FlagNeedsLayout);
  window->setLayoutHints(0x1FFFF);
  EXPECT_EQ(window->getOptions(), 0x0FBFu);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagNeedsLayout);
}

TEST_F(WindowPlace, ContainsTakesTheTopLeftEdgesOnly) {
  auto* top = topLevel(0, 0, 300, 200);
  auto* window = child(top, 10, 20, 30, 40);
  EXPECT_TRUE(window->contains(10, 20));
  EXPECT_TRUE(window->contains(39, 59));
  EXPECT_FALSE(window->contains(40, 30));
  EXPECT_FALSE(window->contains(20, 60));
  EXPECT_FALSE(window->contains(9, 30));
}

TEST_F(WindowPlace, CursorPositionIsRelativeToTheWindow) {
  auto* top = topLevel(100, 50, 300, 200);
  auto* inner = child(top, 10, 20, 30, 40);
  int32_t x = 0, y = 0;
  uint32_t buttons = 7;
  EXPECT_FALSE(top->getCursorPosition(x, y, buttons));
  top->create();
  inner->makeWindowless();
  int pointerX = 0, pointerY = 0;
  GrQueryPointer(&pointerX, &pointerY, nullptr);
  ASSERT_TRUE(top->getCursorPosition(x, y, buttons));
  EXPECT_EQ(x, pointerX - 100);
  EXPECT_EQ(y, pointerY - 50);
  EXPECT_EQ(buttons, 0u);  // no mouse: nothing pressed
  ASSERT_TRUE(inner->getCursorPosition(x, y, buttons));
  EXPECT_EQ(x, pointerX - 110);
  EXPECT_EQ(y, pointerY - 70);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
