// The tool bar's rows and columns from a table: the bar's side and size, its children's hints and
// default sizes in, every child's rectangle out; then its default sizes and the hints it takes
// when it moves to another side.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/layout/toolbar.h"
#include "toolkit/layout/toolbar_grip.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::SizedChild;

constexpr uint32_t Left = LayoutHorizontalSide;

struct BarChild {
  bool grip;
  uint32_t hints;
  int32_t defaultWidth, defaultHeight;
};

struct BarGeometry {
  int32_t width, height;
  int32_t hSpacing, vSpacing;
};

struct BarCase {
  const char* name;
  uint32_t options;
  BarGeometry geometry;
  std::vector<BarChild> children;
  std::vector<Rect> expected;
};

BarChild sized(uint32_t hints, int32_t w, int32_t h) { return {false, hints, w, h}; }
BarChild grip() { return {true, 0, 0, 0}; }

class ToolbarLayout : public wintest::WindowTest {
 protected:
  FXToolbar* build(uint32_t options, int32_t width, int32_t height, int32_t hSpacing,
                   int32_t vSpacing, const std::vector<BarChild>& children) {
    auto* top = topLevel(0, 0, 400, 400);
    auto* bar = new FXToolbar(top, options, 0, 0, width, height, 0, 0, 0, 0, hSpacing, vSpacing);
    for (const BarChild& child : children) {
      if (child.grip)
        new FXToolbarGrip(bar, bar, FXToolbar::IdToolbarGrip, 0, 0, 0, 0, 0);
      else
        new SizedChild(bar, child.hints, child.defaultWidth, child.defaultHeight);
    }
    return bar;
  }
};

TEST_F(ToolbarLayout, ChildRectangles) {
  const BarCase cases[] = {
      {"too narrow: a second row",
       0,
       {50, 40, 2, 0},
       {sized(0, 20, 10), sized(0, 20, 10), sized(0, 20, 10)},
       {{0, 0, 20, 10}, {22, 0, 20, 10}, {0, 10, 20, 10}}},
      {"right-packed children fill from the bottom-right corner, then the row above",
       0,
       {50, 40, 0, 0},
       {sized(LayoutAlignRight, 20, 10), sized(LayoutAlignRight, 20, 10),
        sized(LayoutAlignRight, 20, 10)},
       {{30, 30, 20, 10}, {10, 30, 20, 10}, {30, 20, 20, 10}}},
      {"children centred in the row, a grip spans it",
       0,
       {100, 20, 0, 0},
       {grip(), sized(0, 20, 10), sized(0, 10, 20)},
       {{0, 0, 3, 20}, {3, 5, 20, 10}, {23, 0, 10, 20}}},
      {"a grip keeps its default width under uniform width",
       PackUniformWidth,
       {100, 10, 0, 0},
       {grip(), sized(0, 20, 10), sized(0, 30, 10)},
       {{0, 0, 3, 10}, {3, 0, 30, 10}, {33, 0, 30, 10}}},
      {"docked left: columns",
       Left,
       {40, 50, 0, 0},
       {sized(0, 20, 20), sized(0, 20, 20), sized(0, 20, 20)},
       {{0, 0, 20, 20}, {0, 20, 20, 20}, {20, 0, 20, 20}}},
      {"docked left: a grip spans the column with its default height",
       Left,
       {30, 100, 0, 0},
       {grip(), sized(0, 20, 10), sized(0, 10, 10)},
       {{0, 0, 20, 3}, {0, 3, 20, 10}, {5, 13, 10, 10}}},
      {"bottom-aligned children go up the right-most column, then the one left of it",
       Left,
       {40, 50, 0, 0},
       {sized(LayoutAlignBottom, 20, 20), sized(LayoutAlignBottom, 20, 20),
        sized(LayoutAlignBottom, 20, 20)},
       {{20, 30, 20, 20}, {20, 10, 20, 20}, {0, 30, 20, 20}}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BarGeometry& g = c.geometry;
    FXToolbar* bar = build(c.options, g.width, g.height, g.hSpacing, g.vSpacing, c.children);
    bar->layout();
    std::vector<Rect> got;
    for (FXWindow* child = bar->getFirst(); child; child = child->getNext())
      got.push_back(layouttest::rectOf(child));
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(bar->getFlags() & FXWindow::FlagNeedsLayout);
    delete bar->getParent();
  }
}

TEST_F(ToolbarLayout, DefaultSizes) {
  const std::vector<BarChild> three = {sized(0, 20, 10), sized(0, 20, 10), sized(0, 20, 10)};
  // Horizontal: one row's width; rows for a width, one row for no width at all.
  FXToolbar* bar = build(0, 0, 0, 2, 2, three);
  EXPECT_EQ(bar->getDefaultWidth(), 64);
  EXPECT_EQ(bar->getDefaultHeight(50), 20);
  EXPECT_EQ(bar->getDefaultHeight(0), 10);
  EXPECT_EQ(bar->defaultWidthForHeight(25), 40);
  // Vertical: one column's height with the spacing between its children.
  bar = build(Left, 0, 0, 2, 2, three);
  EXPECT_EQ(bar->getDefaultWidth(), 20);
  EXPECT_EQ(bar->getDefaultHeight(20), 34);
  // Border and pads.
  auto* top = topLevel(0, 0, 100, 100);
  bar = new FXToolbar(top, FrameOutset, 0, 0, 0, 0, 2, 3, 4, 5, 0, 0);
  new SizedChild(bar, 0, 20, 10);
  EXPECT_EQ(bar->getDefaultWidth(), 27);
  EXPECT_EQ(bar->getDefaultHeight(27), 21);
}

TEST_F(ToolbarLayout, DockSideRewritesHints) {
  struct HintCase {
    uint32_t from, side, expected;
  };
  const HintCase cases[] = {
      // Top to left: stretch and right alignment turn to the vertical ones.
      {LayoutStretchX | LayoutAlignRight, FXToolbar::SideLeft,
       Left | LayoutStretchY | LayoutAlignBottom},
      {LayoutMiddleX | LayoutKeepHeight, FXToolbar::SideRight,
       Left | LayoutFarSide | LayoutMiddleY | LayoutKeepHeight},
      {LayoutKeepX, FXToolbar::SideLeft, Left | LayoutKeepY},
      // Back from a vertical side.
      {Left | LayoutStretchY | LayoutAlignBottom | LayoutKeepWidth, FXToolbar::SideTop,
       LayoutStretchX | LayoutAlignRight | LayoutKeepWidth},
      // Same orientation: only the side changes.
      {LayoutStretchX | LayoutAlignBottom, FXToolbar::SideBottom,
       LayoutFarSide | LayoutStretchX | LayoutAlignBottom},
      {Left | LayoutStretchY, FXToolbar::SideRight, Left | LayoutFarSide | LayoutStretchY},
  };
  auto* top = topLevel(0, 0, 100, 100);
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.from);
    auto* bar = new FXToolbar(top, c.from, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    bar->setDockSide(c.side);
    EXPECT_EQ(bar->getLayoutHints(), c.expected);
    EXPECT_EQ(bar->getDockSide(), c.side);
    delete bar;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
