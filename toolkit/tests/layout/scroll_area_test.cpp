// The scroll area and the scroll window: which bars show for a content size and a style, the
// position the bars clamp, tracking, the wheel, auto-scrolling near the edges, the page keys and
// the pixels a content shift leaves.

#include "toolkit/layout/scroll_area.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/mouse.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/scroll_corner.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/shell.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/layout/scroll_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;
using scrolltest::SizedArea;

class ScrollAreaTest : public scrolltest::ScrollTest {
 protected:
  SizedArea* area(uint32_t options, int32_t contentW, int32_t contentH) {
    return new SizedArea(shell, options, 150, 150, contentW, contentH);
  }
  // A 150 x 150 scroll window over a content window of the given size.
  FXScrollWindow* window(uint32_t options, int32_t contentW, int32_t contentH) {
    auto* made = new FXScrollWindow(shell, options, 0, 0, 150, 150);
    content = new SizedChild(made, 0, contentW, contentH);
    return made;
  }
  SizedChild* content = nullptr;
};

struct BarCase {
  const char* what;
  uint32_t options;
  int32_t contentW, contentH;
  int32_t viewportW, viewportH;
  bool horizontal, vertical, corner;
};

TEST_F(ScrollAreaTest, BarsShowAsTheContentAndTheStyleAsk) {
  const BarCase cases[] = {
      {"wide content: horizontal bar only", 0, 200, 100, 150, 135, true, false, false},
      {"content fits exactly", 0, 150, 150, 150, 150, false, false, false},
      {"forced horizontal takes room: vertical too", ScrollHBarAlways, 150, 150, 135, 135, true,
       true, true},
      {"forced vertical takes room: horizontal too", ScrollVBarAlways, 150, 150, 135, 135, true,
       true, true},
      {"forced bars over small content", ScrollHBarAlways | ScrollVBarAlways, 10, 10, 135, 135,
       true, true, true},
      {"tall content makes the width too small", 0, 145, 160, 135, 135, true, true, true},
      {"tall content, width still fits", 0, 135, 160, 135, 150, false, true, false},
      {"smaller content: no bars", 0, 140, 100, 150, 150, false, false, false},
      {"horizontal bar never", ScrollHBarNever, 300, 100, 150, 150, false, false, false},
      {"vertical bar never", ScrollVBarNever, 100, 300, 150, 150, false, false, false},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    SizedArea* made = area(c.options, c.contentW, c.contentH);
    made->layout();
    EXPECT_EQ(made->getViewportWidth(), c.viewportW);
    EXPECT_EQ(made->getViewportHeight(), c.viewportH);
    EXPECT_EQ(made->horizontalScrollbar()->isShown(), c.horizontal);
    EXPECT_EQ(made->verticalScrollbar()->isShown(), c.vertical);
    EXPECT_EQ(made->scrollCorner()->isShown(), c.corner);
    delete made;
  }
}

TEST_F(ScrollAreaTest, BarsAndCornerTakeTheRightAndBottomEdges) {
  SizedArea* made = area(0, 300, 300);
  made->layout();
  EXPECT_EQ(rectOf(made->horizontalScrollbar()), (Rect{0, 135, 135, 15}));
  EXPECT_EQ(rectOf(made->verticalScrollbar()), (Rect{135, 0, 15, 135}));
  EXPECT_EQ(rectOf(made->scrollCorner()), (Rect{135, 135, 15, 15}));
  EXPECT_EQ(made->horizontalScrollbar()->getRange(), 300);
  EXPECT_EQ(made->horizontalScrollbar()->getPage(), 135);
}

TEST_F(ScrollAreaTest, WithoutAShownBarTheContentStillScrollsByPosition) {
  SizedArea* never = area(ScrollHBarNever, 300, 100);
  never->layout();
  never->setPosition(-100, 0);
  EXPECT_EQ(never->getXPosition(), -100);
  never->setPosition(-1000, 0);
  EXPECT_EQ(never->getXPosition(), -150);
  // Both bits: the content is the viewport's width and cannot move.
  SizedArea* off = area(ScrollHBarAlways | ScrollHBarNever, 300, 100);
  off->layout();
  EXPECT_FALSE(off->isHorizontalScrollable());
  EXPECT_EQ(off->getContentWidth(), 150);
  off->setPosition(-100, 0);
  EXPECT_EQ(off->getXPosition(), 0);
}

TEST_F(ScrollAreaTest, ShrinkingTheContentPullsThePositionBackInLayout) {
  SizedArea* made = area(0, 400, 100);
  made->layout();
  made->setPosition(-200, 0);
  ASSERT_EQ(made->getXPosition(), -200);
  made->contentW = 200;
  made->layout();
  EXPECT_EQ(made->getXPosition(), -50);
  EXPECT_EQ(made->horizontalScrollbar()->getPosition(), 50);
}

TEST_F(ScrollAreaTest, WheelGoesToAShownBarAndIsRefusedWithout) {
  SizedArea* fits = area(0, 100, 100);
  SizedArea* wide = area(0, 400, 100);
  realise();
  FXEvent wheel = pointerAt(10, 10);
  wheel.code = uint32_t(-120);
  EXPECT_EQ(send(fits, MsgMouseWheel, wheel), 0);
  EXPECT_EQ(send(wide, MsgMouseWheel, wheel), 1);
  advanceMs(5);
  EXPECT_EQ(wide->horizontalScrollbar()->getPosition(), 1);
  EXPECT_EQ(wide->getXPosition(), -1);
}

TEST_F(ScrollAreaTest, DefaultSizesAddTheBarsTheStyleAsks) {
  EXPECT_EQ(area(0, 100, 80)->getDefaultWidth(), 100);
  EXPECT_EQ(area(ScrollVBarAlways, 100, 80)->getDefaultWidth(), 115);
  EXPECT_EQ(area(ScrollHBarAlways, 100, 80)->getDefaultHeight(100), 95);
  EXPECT_EQ(area(0, 0, 0)->getDefaultWidth(), 2);
  EXPECT_EQ(area(0, 0, 0)->getDefaultHeight(0), 1);
}

TEST_F(ScrollAreaTest, ContentFollowsTheThumbWhileDraggedUnlessNotTracking) {
  for (const uint32_t style : {0u, ScrollNoTracking}) {
    SCOPED_TRACE(style);
    FXScrollWindow* made = window(style, 100, 1500);
    realise();
    FXScrollbar* bar = made->verticalScrollbar();
    ASSERT_TRUE(bar->isShown());
    FXEvent press = pointerAt(5, 17);
    send(bar, MsgLeftButtonPress, press);
    FXEvent motion = pointerAt(5, 57);
    send(bar, MsgMotion, motion);
    ASSERT_GT(bar->getPosition(), 0);
    EXPECT_EQ(content->getY(), style ? 0 : -bar->getPosition());
    send(bar, MsgLeftButtonRelease, motion);
    EXPECT_EQ(content->getY(), -bar->getPosition());
    EXPECT_EQ(made->getYPosition(), -bar->getPosition());
    delete made;
  }
}

TEST_F(ScrollAreaTest, ScrollWindowPlacesItsContentAndPagesWithTheKeys) {
  FXScrollWindow* made = window(0, 100, 1000);
  realise();
  EXPECT_EQ(made->contentWindow(), content);
  EXPECT_EQ(made->getDefaultWidth(), 100);
  EXPECT_EQ(rectOf(content), (Rect{0, 0, 135, 1000}));
  FXEvent key;
  for (const uint32_t down : {0xFF56u, 0x7F9Bu}) {
    key.code = down;
    EXPECT_EQ(send(made, MsgKeyPress, key), 1);
    EXPECT_EQ(send(made, MsgKeyRelease, key), 1);
  }
  EXPECT_EQ(content->getY(), -300);
  key.code = 0xFF55;
  send(made, MsgKeyPress, key);
  EXPECT_EQ(content->getY(), -150);
  key.code = 'a';
  EXPECT_EQ(send(made, MsgKeyPress, key), 0);
}

TEST_F(ScrollAreaTest, FocusOnTheScrollWindowGoesToItsContent) {
  auto* made = new FXScrollWindow(shell, 0, 0, 0, 150, 150);
  auto* inside = new wintest::FocusableWindow(made, 0, 0, 0, 100, 100);
  inside->enable();
  inside->show();
  auto* empty = new FXScrollWindow(shell, 0, 0, 0, 150, 150);
  realise();
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr), 1);
  EXPECT_EQ(made->getFocus(), inside);
  EXPECT_EQ(empty->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr), 0);
}

struct AutoScrollCase {
  bool onlyInside;
  int32_t moved;
};

// The pointer is where the screen put it; the shell is placed so that it is 3 pixels inside the
// area's left edge.
TEST_F(ScrollAreaTest, AutoScrollStepsFurtherInOnlyInsideMode) {
  for (const AutoScrollCase c : {AutoScrollCase{true, 49}, AutoScrollCase{false, 7}}) {
    SCOPED_TRACE(c.onlyInside);
    int pointerX = 0, pointerY = 0, buttons = 0;
    GrQueryPointer(&pointerX, &pointerY, &buttons);
    shell->position(pointerX - 3, pointerY - 50, 150, 150);
    FXScrollWindow* made = window(0, 600, 600);
    realise();
    made->setPosition(-200, 0);
    EXPECT_TRUE(made->startAutoScroll(3, 50, c.onlyInside));
    advanceMs(80);
    EXPECT_EQ(made->getXPosition(), -200 + c.moved);
    EXPECT_EQ(made->getYPosition(), 0);
    made->stopAutoScroll();
    advanceMs(1000);
    EXPECT_EQ(made->getXPosition(), -200 + c.moved);
    delete made;
  }
}

TEST_F(ScrollAreaTest, AutoScrollIsNotWantedAwayFromTheEdgesOrOutsideInOnlyInsideMode) {
  FXScrollWindow* made = window(0, 600, 600);
  realise();
  made->setPosition(-200, -200);
  EXPECT_FALSE(made->startAutoScroll(60, 60, true));
  EXPECT_FALSE(made->startAutoScroll(-5, 60, true));
  EXPECT_TRUE(made->startAutoScroll(-5, 60, false));
  made->setPosition(0, 0);
  EXPECT_FALSE(made->startAutoScroll(3, 3, false));
  int64_t seconds = 0;
  int64_t microseconds = 0;
  EXPECT_FALSE(app->getCore()->getRemainingTime(seconds, microseconds));
}

// Content whose every pixel tells where it lies: a checker of 9 x 7 cells in four colours,
// starting at colour `first`. Counts the pixels it paints.
class Checker : public FXComposite {
 public:
  Checker(FXComposite* parent, int32_t first, int32_t width, int32_t height)
      : FXComposite(parent, 0, 0, 0, width, height), first(first), wide(width), tall(height) {
    flags |= FlagShown;
  }
  int32_t getDefaultWidth() override { return wide; }
  int32_t getDefaultHeight(int32_t) override { return tall; }
  // Children stay where the test put them.
  void layout() override { flags &= ~FlagNeedsLayout; }
  void paint(FXPaintDevice* device, const FXRectangle& area) override {
    static const uint32_t colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u};
    painted += int64_t(area.w) * area.h;
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
      for (int32_t x = area.x - area.x % 9; x < area.x + area.w; x += 9) {
        device->setForeColor(colours[(first + x / 9 + y / 7) % 4]);
        device->paintRect(x, y, 9, 1);
      }
    }
  }
  int32_t first;
  int32_t wide;
  int32_t tall;
  int64_t painted = 0;
};

struct ShiftCase {
  const char* what;
  int32_t dx, dy;  // in viewports when `pages`, else in pixels
  bool pages;
  bool shadowAbove;  // a shell casting its shadow over the viewport's corner
  // What the content paints: the strips that came in, the whole viewport, or not checked (an
  // expose is a rectangle: around a shadow or an L-shaped strip it takes in pixels that moved).
  enum { Strips, Viewport, Any } painting;
};

// The content holds a child that stays partly in view, so its pixels travel with the content's.
// Line steps copy what stays and paint only the strips that came in; page steps repaint; either
// way the viewport then shows what a full repaint at the new position shows.
TEST_F(ScrollAreaTest, AShiftedViewportShowsWhatAFullRepaintShowsThere) {
  auto* made = new FXScrollWindow(shell, 0, 10, 10, 150, 150);
  auto* checker = new Checker(made, 0, 300, 1000);
  auto* inner = new Checker(checker, 1, 40, 40);
  inner->position(120, 420, 40, 40);
  realise();
  FXShell* above = nullptr;
  const int32_t vw = made->getViewportWidth();
  const int32_t vh = made->getViewportHeight();
  const auto viewport = [&] {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < vh; ++y)
      for (int32_t x = 0; x < vw; ++x)
        pixels.push_back(screenColour(shell->getX() + made->getX() + x,
                                      shell->getY() + made->getY() + y));
    return pixels;
  };
  const ShiftCase cases[] = {
      {"a line down", 0, -10, false, false, ShiftCase::Strips},
      {"a line up", 0, 10, false, false, ShiftCase::Strips},
      {"a page down", 0, -1, true, false, ShiftCase::Viewport},
      {"a page up", 0, 1, true, false, ShiftCase::Viewport},
      {"a line right", -10, 0, false, false, ShiftCase::Strips},
      {"a line left and up", 10, 10, false, false, ShiftCase::Any},
      {"a line down under a shadow", 0, -10, false, true, ShiftCase::Any},
      {"a line up under a shadow", 0, 10, false, true, ShiftCase::Any},
      {"a page down under a shadow", 0, -1, true, true, ShiftCase::Any},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.shadowAbove && above == nullptr) {
      above = new FXShell(&application(), 0, shell->getX() + 100, shell->getY() + 100, 60, 40);
      above->create();
      above->show();
    }
    made->setPosition(-100, -400);
    walk();
    const int64_t before = checker->painted + inner->painted;
    const int32_t dx = c.pages ? c.dx * vw : c.dx;
    const int32_t dy = c.pages ? c.dy * vh : c.dy;
    made->setPosition(-100 + dx, -400 + dy);
    paintExposes();
    const int64_t painted = checker->painted + inner->painted - before;
    if (c.painting == ShiftCase::Viewport) {
      EXPECT_EQ(painted, int64_t(vw) * vh);
    } else if (c.painting == ShiftCase::Strips) {
      EXPECT_EQ(painted, int64_t(std::abs(dx)) * vh + int64_t(std::abs(dy)) * vw);
    }
    const std::vector<uint32_t> shifted = viewport();
    checker->update();
    inner->update();
    paintExposes();
    EXPECT_EQ(shifted, viewport());
  }
  delete above;
  delete made;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
