// Child rectangles from a table per container: the container's options, size, pads and spacing
// and each child's hints and default sizes in, every child's rectangle out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::SizedChild;

enum class Kind { Packer, Horizontal, Vertical };

struct ChildSetup {
  uint32_t hints;
  int32_t defaultWidth;
  int32_t defaultHeight;
  Rect before;  // the rectangle the child has before the layout (kept hints read it)
  bool shown = true;
};

struct LayoutCase {
  const char* name;
  Kind kind;
  uint32_t options;
  int32_t width, height;
  int32_t padLeft, padRight, padTop, padBottom;
  int32_t hSpacing, vSpacing;
  std::vector<ChildSetup> children;
  std::vector<Rect> expected;  // of the shown children, in list order
};

class LayoutTable : public wintest::WindowTest {
 protected:
  FXPacker* build(const LayoutCase& c) {
    auto* top = topLevel(0, 0, 400, 400);
    FXPacker* packer = nullptr;
    switch (c.kind) {
      case Kind::Packer:
        packer = new FXPacker(top, c.options, 0, 0, c.width, c.height, c.padLeft, c.padRight,
                              c.padTop, c.padBottom, c.hSpacing, c.vSpacing);
        break;
      case Kind::Horizontal:
        packer = new FXHorizontalFrame(top, c.options, 0, 0, c.width, c.height, c.padLeft,
                                       c.padRight, c.padTop, c.padBottom, c.hSpacing, c.vSpacing);
        break;
      case Kind::Vertical:
        packer = new FXVerticalFrame(top, c.options, 0, 0, c.width, c.height, c.padLeft, c.padRight,
                                     c.padTop, c.padBottom, c.hSpacing, c.vSpacing);
        break;
    }
    for (const ChildSetup& setup : c.children) {
      auto* child = new SizedChild(packer, setup.hints, setup.defaultWidth, setup.defaultHeight);
      child->position(setup.before.x, setup.before.y, setup.before.w, setup.before.h);
      if (!setup.shown) child->hide();
    }
    return packer;
  }
};

TEST_F(LayoutTable, ChildRectangles) {
  const uint32_t stretch = LayoutStretchX | LayoutStretchY;
  const uint32_t left = LayoutHorizontalSide;
  const uint32_t right = LayoutHorizontalSide | LayoutFarSide;
  const LayoutCase cases[] = {
      {"packer example",
       Kind::Packer,
       0,
       100,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{LayoutStretchX, 5, 10, {}}, {left | LayoutStretchY, 20, 5, {}}, {stretch, 1, 1, {}}},
       {{0, 0, 100, 10}, {0, 10, 20, 90}, {20, 10, 80, 90}}},
      {"middle x on a left-packed child uses up no width",
       Kind::Packer,
       0,
       100,
       50,
       0,
       0,
       0,
       0,
       0,
       0,
       {{left | LayoutMiddleX, 20, 10, {}}, {left, 10, 10, {}}, {right, 10, 10, {}}},
       {{40, 0, 20, 10}, {0, 0, 10, 10}, {90, 0, 10, 10}}},
      {"spacing after each packed child, hidden ones take none",
       Kind::Packer,
       0,
       100,
       100,
       0,
       0,
       0,
       0,
       4,
       5,
       {{0, 10, 10, {}},
        {0, 10, 10, {}, false},
        {LayoutFarSide, 10, 10, {}},
        {left, 10, 10, {}},
        {stretch, 1, 1, {}}},
       {{0, 0, 10, 10}, {0, 90, 10, 10}, {0, 15, 10, 10}, {14, 15, 86, 70}}},
      {"keep x and y are two bits, not right plus centre",
       Kind::Packer,
       0,
       100,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{LayoutKeepX | LayoutKeepY | LayoutKeepWidth | LayoutKeepHeight, 1, 1, {33, 44, 7, 8}},
        {LayoutAlignRight | LayoutAlignBottom, 10, 10, {}}},
       {{33, 44, 7, 8}, {90, 0, 10, 10}}},
      {"border and pads shrink the inner rectangle",
       Kind::Packer,
       FrameDoubleInset,
       100,
       100,
       1,
       2,
       3,
       4,
       0,
       0,
       {{stretch, 1, 1, {}}},
       {{3, 5, 93, 89}}},
      {"uniform width and height",
       Kind::Packer,
       PackUniformWidth | PackUniformHeight,
       100,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{left, 10, 5, {}}, {left, 30, 8, {}}, {left | LayoutKeepWidth, 1, 2, {0, 0, 40, 2}}},
       {{0, 0, 40, 8}, {40, 0, 40, 8}, {80, 0, 40, 8}}},
      {"horizontal share 21 and 64",
       Kind::Horizontal,
       0,
       105,
       20,
       0,
       0,
       0,
       0,
       5,
       0,
       {{0, 10, 8, {}}, {LayoutStretchX, 10, 8, {}}, {LayoutStretchX, 30, 8, {}}},
       {{0, 0, 10, 8}, {15, 0, 21, 8}, {41, 0, 64, 8}}},
      {"horizontal align right packs from the right edge",
       Kind::Horizontal,
       0,
       100,
       20,
       0,
       0,
       0,
       0,
       2,
       0,
       {{LayoutAlignRight, 10, 8, {}},
        {LayoutAlignRight | LayoutAlignBottom, 20, 8, {}},
        {LayoutStretchY, 5, 8, {}}},
       {{90, 0, 10, 8}, {68, 12, 20, 8}, {0, 0, 5, 20}}},
      {"horizontal middle x centres in its share",
       Kind::Horizontal,
       0,
       100,
       20,
       0,
       0,
       0,
       0,
       0,
       0,
       {{LayoutMiddleX | LayoutMiddleY, 20, 8, {}}},
       {{40, 6, 20, 8}}},
      {"vertical bottom-aligned children stack upwards",
       Kind::Vertical,
       0,
       50,
       100,
       0,
       0,
       0,
       0,
       0,
       4,
       {{LayoutAlignBottom, 10, 10, {}},
        {0, 10, 5, {}},
        {LayoutAlignBottom | LayoutStretchX, 10, 20, {}}},
       {{0, 90, 10, 10}, {0, 0, 10, 5}, {0, 66, 50, 20}}},
      {"vertical share with carry",
       Kind::Vertical,
       0,
       20,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{0, 10, 10, {}}, {LayoutStretchY, 10, 10, {}}, {LayoutStretchY, 10, 30, {}}},
       {{0, 0, 10, 10}, {0, 10, 10, 22}, {0, 32, 10, 68}}},
      {"vertical middle y centres in its share",
       Kind::Vertical,
       0,
       20,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{LayoutMiddleY, 10, 10, {}}, {0, 10, 20, {}}},
       {{0, 35, 10, 10}, {0, 80, 10, 20}}},
      {"vertical uniform sizes and middle x",
       Kind::Vertical,
       PackUniformWidth | PackUniformHeight,
       50,
       100,
       0,
       0,
       0,
       0,
       0,
       0,
       {{LayoutMiddleX, 10, 5, {}}, {LayoutAlignRight, 30, 8, {}}},
       {{10, 0, 30, 8}, {20, 8, 30, 8}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    FXPacker* packer = build(c);
    packer->layout();
    std::vector<Rect> got;
    for (FXWindow* child = packer->getFirst(); child; child = child->getNext())
      if (child->isShown()) got.push_back(layouttest::rectOf(child));
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(packer->getFlags() & FXWindow::FlagNeedsLayout);
    delete packer->getParent();
  }
}

struct DefaultSizeCase {
  const char* name;
  Kind kind;
  uint32_t options;
  int32_t pads;  // each of the four
  int32_t hSpacing, vSpacing;
  std::vector<ChildSetup> children;
  int32_t defaultWidth;
  int32_t heightFor;  // the width offered to getDefaultHeight
  int32_t defaultHeight;
};

TEST_F(LayoutTable, DefaultSizes) {
  const uint32_t left = LayoutHorizontalSide;
  const DefaultSizeCase cases[] = {
      {"packer spacing only before a later sibling, hidden or not",
       Kind::Packer,
       0,
       0,
       3,
       4,
       {{left, 10, 5, {}}, {left, 20, 6, {}}, {0, 30, 10, {}, false}},
       10 + 3 + 20 + 3,
       100,
       6},
      {"packer rows add heights and spacing",
       Kind::Packer,
       FrameInset,
       2,
       3,
       4,
       {{0, 10, 5, {}}, {LayoutFarSide, 20, 6, {}}},
       2 * 2 + 2 + 20,
       100,
       2 * 2 + 2 + 5 + 4 + 6},
      {"no default width counts 0, a kept width still counts",
       Kind::Packer,
       0,
       0,
       0,
       0,
       {{LayoutNoDefaultWidth, 50, 5, {}},
        {LayoutNoDefaultWidth | LayoutKeepWidth, 50, 5, {0, 0, 40, 5}},
        {0, 10, 5, {}}},
       40,
       100,
       15},
      {"no default width yields to uniform widths",
       Kind::Horizontal,
       PackUniformWidth,
       0,
       1,
       0,
       {{LayoutNoDefaultWidth, 50, 5, {}}, {0, 10, 5, {}}},
       50 + 1 + 50,
       200,
       5},
      {"kept positions count their far edge",
       Kind::Packer,
       0,
       0,
       0,
       0,
       {{LayoutKeepX | LayoutKeepY, 10, 5, {70, 80, 0, 0}}, {0, 20, 6, {}}},
       80,
       100,
       85},
      {"horizontal frame sums widths with spacing between",
       Kind::Horizontal,
       0,
       1,
       5,
       0,
       {{0, 10, 5, {}}, {0, 20, 7, {}}, {0, 99, 99, {}, false}},
       2 + 10 + 5 + 20,
       100,
       2 + 7},
      {"horizontal frame without a shown child has height 0",
       Kind::Horizontal,
       FrameInset,
       5,
       0,
       0,
       {{0, 10, 5, {}, false}},
       12,
       100,
       0},
      {"vertical frame takes the widest and sums heights",
       Kind::Vertical,
       0,
       1,
       0,
       2,
       {{0, 10, 5, {}}, {0, 20, 7, {}}},
       2 + 20,
       100,
       2 + 5 + 2 + 7},
      {"vertical frame height for width 1 is 0",
       Kind::Vertical,
       0,
       0,
       0,
       0,
       {{0, 10, 5, {}}},
       10,
       1,
       0},
      {"vertical frame height for width 0 is 0",
       Kind::Vertical,
       0,
       0,
       0,
       0,
       {{0, 10, 5, {}}},
       10,
       0,
       0},
  };
  for (const DefaultSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutCase shape{c.name, c.kind, c.options,  100,        100,        c.pads, c.pads,
                     c.pads, c.pads, c.hSpacing, c.vSpacing, c.children, {}};
    FXPacker* packer = build(shape);
    EXPECT_EQ(packer->getDefaultWidth(), c.defaultWidth);
    EXPECT_EQ(packer->getDefaultHeight(c.heightFor), c.defaultHeight);
    delete packer->getParent();
  }
}

TEST_F(LayoutTable, NoDefaultWidthChildIsStillAskedInLayout) {
  LayoutCase shape{
      "", Kind::Packer, 0, 100, 100, 0, 0, 0, 0, 0, 0, {{LayoutNoDefaultWidth, 50, 5, {}}}, {}};
  FXPacker* packer = build(shape);
  packer->layout();
  EXPECT_EQ(layouttest::rectOf(packer->getFirst()), (Rect{0, 0, 50, 5}));
}

// Text that wraps: the narrower, the taller.
class WrappingChild : public SizedChild {
 public:
  WrappingChild(FXWindow* parent, uint32_t hints, int32_t defaultWidth)
      : SizedChild(parent, hints, defaultWidth, 0) {}
  int32_t getDefaultHeight(int32_t width) override {
    ++heightsAsked;
    return 600 / std::max(width, 1);
  }
  int32_t heightsAsked = 0;
};

TEST_F(LayoutTable, HorizontalDefaultHeightSharesTheWidthOutFirst) {
  auto* top = topLevel(0, 0, 400, 400);
  auto* row = new FXHorizontalFrame(top, 0, 0, 0, 105, 20, 0, 0, 0, 0, 5, 0);
  new SizedChild(row, 0, 10, 8);
  auto* narrow = new WrappingChild(row, LayoutStretchX, 10);
  auto* wide = new WrappingChild(row, LayoutStretchX, 30);
  row->requestLayout();
  EXPECT_EQ(row->getDefaultHeight(105), 600 / 21);
  EXPECT_EQ(narrow->allotWidth, 21);
  EXPECT_EQ(wide->allotWidth, 64);
  // Laid out, the frame asks with the widths of the last share-out.
  row->layout();
  EXPECT_EQ(row->getDefaultHeight(205), 600 / 21);
}

// A column lays a row out right after asking its default height: the row's share-out for that
// width stands, and it is made afresh for another width or outside a column's layout.
struct SharedRowCase {
  const char* name;
  uint32_t rowHints;
  std::vector<Rect> expected;  // the row's three children, within the row
  int32_t heightsAsked;        // of each wrapping child, in the column's layout
};

TEST_F(LayoutTable, RowSharesItsWidthOutOncePerPlacing) {
  const SharedRowCase cases[] = {
      // Stretched to the column's 105: measured and placed at the same width.
      // Each child's height is asked once: the row's layout takes what its default height asked.
      {"same width", LayoutStretchX, {{0, 0, 10, 8}, {15, 0, 21, 28}, {41, 0, 64, 9}}, 1},
      // Placed at its default width, 60, after being measured at 105: asked again for 60.
      {"other width", 0, {{0, 0, 10, 8}, {15, 0, 10, 60}, {30, 0, 30, 20}}, 2},
  };
  for (const SharedRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* top = topLevel(0, 0, 400, 400);
    auto* column = new FXVerticalFrame(top, 0, 0, 0, 105, 200, 0, 0, 0, 0, 0, 0);
    auto* row = new FXHorizontalFrame(column, c.rowHints, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0);
    new SizedChild(row, 0, 10, 8);
    auto* narrow = new WrappingChild(row, LayoutStretchX, 10);
    auto* wide = new WrappingChild(row, LayoutStretchX, 30);
    // Created, so that placing the row lays it out.
    top->create();
    narrow->heightsAsked = wide->heightsAsked = 0;
    column->layout();
    std::vector<Rect> placed;
    for (FXWindow* child = row->getFirst(); child; child = child->getNext())
      placed.push_back(layouttest::rectOf(child));
    EXPECT_EQ(placed, c.expected);
    EXPECT_EQ(narrow->heightsAsked, c.heightsAsked);
    EXPECT_EQ(wide->heightsAsked, c.heightsAsked);
  }
  // Measured outside any layout, then changed: the layout shares out again.
  auto* top = topLevel(0, 0, 400, 400);
  auto* row = new FXHorizontalFrame(top, 0, 0, 0, 105, 30, 0, 0, 0, 0, 5, 0);
  new SizedChild(row, 0, 10, 8);
  new WrappingChild(row, LayoutStretchX, 10);
  auto* wide = new WrappingChild(row, LayoutStretchX, 30);
  row->requestLayout();
  row->getDefaultHeight(105);
  wide->setLayoutHints(0);
  wide->heightsAsked = 0;
  row->layout();
  EXPECT_EQ(layouttest::rectOf(wide), (Rect{75, 0, 30, 20}));
  EXPECT_EQ(wide->heightsAsked, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
