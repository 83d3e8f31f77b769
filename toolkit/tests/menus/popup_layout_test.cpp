// The pop-up's size and its children's rectangles from a table: the options, the size asked of
// `popup` and each child's hints and default sizes in; the pop-up's rectangle on the 640x480
// screen and every shown child's rectangle out. And its border, drawn in its own colours.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/window.h"
#include "toolkit/layout/frame.h"
#include "toolkit/layout/packer.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::SizedChild;

struct ChildSetup {
  uint32_t hints;
  int32_t defaultWidth;
  int32_t defaultHeight;
  Rect before = {};  // the rectangle before the layout (kept sizes read it)
  bool shown = true;
};

struct PopupCase {
  const char* name;
  uint32_t options;
  Rect asked;  // the place and size handed to popup
  std::vector<ChildSetup> children;
  Rect expected;
  std::vector<Rect> expectedChildren;  // of the shown children, in list order
};

class PopupLayout : public wintest::WindowTest {
 protected:
  FXPopup* openPopup(const PopupCase& c) {
    auto* owner = topLevel(0, 0, 100, 100);
    owner->create();
    auto* popup = new FXPopup(owner, c.options, 0, 0, 0, 0);
    for (const ChildSetup& setup : c.children) {
      auto* child = new SizedChild(popup, setup.hints, setup.defaultWidth, setup.defaultHeight);
      child->position(setup.before.x, setup.before.y, setup.before.w, setup.before.h);
      if (!setup.shown) child->hide();
    }
    popup->create();
    popup->popup(nullptr, c.asked.x, c.asked.y, c.asked.w, c.asked.h);
    return popup;
  }
};

TEST_F(PopupLayout, SizesAndChildRectangles) {
  const PopupCase cases[] = {
      {"0 x 0 takes the default size; a hidden child takes no room",
       FrameOutline,
       {100, 50, 0, 0},
       {{0, 40, 10}, {0, 99, 99, {}, false}, {0, 30, 20}},
       {100, 50, 42, 32},
       {{1, 1, 40, 10}, {1, 11, 40, 20}}},
      {"shrink-wrap ignores the size asked",
       FrameOutline | PopupShrinkWrap,
       {100, 50, 200, 300},
       {{0, 40, 10}, {0, 30, 20}},
       {100, 50, 42, 32},
       {{1, 1, 40, 10}, {1, 11, 40, 20}}},
      {"a size asked is kept",
       FrameOutline,
       {100, 50, 200, 100},
       {{0, 40, 10}, {0, 30, 20}},
       {100, 50, 200, 100},
       {{1, 1, 198, 10}, {1, 11, 198, 20}}},
      {"larger than the screen: the screen's size at its origin",
       0,
       {50, 60, 700, 500},
       {{0, 40, 10}},
       {0, 0, 640, 480},
       {{0, 0, 640, 10}}},
      {"past the bottom-right corner: moved inside",
       FrameOutline,
       {620, 470, 0, 0},
       {{0, 40, 10}, {0, 30, 20}},
       {598, 448, 42, 32},
       {{1, 1, 40, 10}, {1, 11, 40, 20}}},
      {"stretch children of 10 and 20 share 31: the carry goes to the second",
       0,
       {0, 0, 50, 36},
       {{LayoutStretchY, 20, 10}, {LayoutStretchY, 20, 20}, {0, 20, 5}},
       {0, 0, 50, 36},
       {{0, 0, 50, 10}, {0, 10, 50, 21}, {0, 31, 50, 5}}},
      {"stretch children of height 0 share equally",
       FrameInset,
       {0, 0, 20, 9},
       {{LayoutStretchY, 5, 0}, {LayoutStretchY, 5, 0}},
       {0, 0, 20, 9},
       {{1, 1, 18, 3}, {1, 4, 18, 4}}},
      {"a kept height does not stretch",
       0,
       {0, 0, 30, 40},
       {{LayoutStretchY | LayoutKeepHeight, 10, 10, {0, 0, 10, 7}}, {LayoutStretchY, 10, 10}},
       {0, 0, 30, 40},
       {{0, 0, 30, 7}, {0, 7, 30, 33}}},
      {"column with uniform height: the tallest for every child",
       PackUniformHeight,
       {0, 0, 0, 0},
       {{0, 40, 10}, {0, 30, 16}},
       {0, 0, 40, 32},
       {{0, 0, 40, 16}, {0, 16, 40, 16}}},
      {"no default width: counts 0 in the default, the child still spans the column",
       0,
       {0, 0, 0, 0},
       {{LayoutNoDefaultWidth, 100, 10}, {0, 30, 10}},
       {0, 0, 30, 20},
       {{0, 0, 30, 10}, {0, 10, 30, 10}}},
      {"row with uniform width: the widest for every child but a kept one",
       PopupHorizontal | PackUniformWidth,
       {0, 0, 0, 0},
       {{0, 20, 10}, {0, 35, 12}, {LayoutKeepWidth, 1, 8, {0, 0, 12, 8}}},
       {0, 0, 105, 12},
       {{0, 0, 35, 12}, {35, 0, 35, 12}, {70, 0, 12, 12}}},
      {"row: widths add up, stretch children take the free width",
       PopupHorizontal | FrameInset,
       {0, 0, 0, 0},
       {{LayoutStretchX, 10, 5}, {0, 20, 7}},
       {0, 0, 32, 9},
       {{1, 1, 10, 7}, {11, 1, 20, 7}}},
      {"row asked wider: the stretch child takes the rest",
       PopupHorizontal | FrameInset,
       {0, 0, 60, 9},
       {{LayoutStretchX, 10, 5}, {0, 20, 7}},
       {0, 0, 60, 9},
       {{1, 1, 38, 7}, {39, 1, 20, 7}}},
  };
  for (const PopupCase& c : cases) {
    FXPopup* popup = openPopup(c);
    EXPECT_EQ(layouttest::rectOf(popup), c.expected) << c.name;
    std::vector<Rect> rects;
    for (FXWindow* child = popup->getFirst(); child != nullptr; child = child->getNext())
      if (child->isShown()) rects.push_back(layouttest::rectOf(child));
    EXPECT_EQ(rects, c.expectedChildren) << c.name;
    popup->popdown();
  }
}

// The pop-up's platform window stands where it was asked to, from the first pop-up on.
TEST_F(PopupLayout, TheFirstPopupShowsWhereItWasAsked) {
  FXPopup* popup = openPopup({"", 0, {120, 70, 50, 40}, {{0, 20, 10}}, {}, {}});
  walk();
  ASSERT_NE(popup->platformWindow(), nullptr);
  EXPECT_TRUE(popup->platformWindow()->visible());
  EXPECT_EQ(popup->platformWindow()->rect().x1, 120);
  EXPECT_EQ(popup->platformWindow()->rect().y1, 70);
  popup->popdown();
  popup->popup(nullptr, 30, 20, 50, 40);
  walk();
  EXPECT_EQ(popup->platformWindow()->rect().x1, 30);
  EXPECT_EQ(popup->platformWindow()->rect().y1, 20);
}

TEST_F(PopupLayout, AFrameStyleChangeMovesTheChildrenInsideTheNewBorder) {
  FXPopup* popup = openPopup({"", 0, {10, 10, 50, 40}, {{0, 20, 10}}, {}, {}});
  popup->setFrameStyle(FrameDoubleInset);
  EXPECT_EQ(popup->getBorderWidth(), 2);
  EXPECT_EQ(popup->getFrameStyle(), FrameDoubleInset);
  walk();
  EXPECT_EQ(layouttest::rectOf(popup->getFirst()), (Rect{2, 2, 46, 10}));
  popup->setOrientation(PopupHorizontal);
  walk();
  EXPECT_EQ(layouttest::rectOf(popup->getFirst()), (Rect{2, 2, 20, 36}));
}

// The double raised border is the one whose colours differ from the frame's: base outside,
// hilite inside.
TEST_F(PopupLayout, TheDoubleRaisedBorderHasTheBaseColourOutsideAndTheHiliteInside) {
  WindowTest::open(wintest::kScreen640x32);
  FXPopup* popup = openPopup({"", FrameDoubleOutset, {100, 100, 40, 30}, {}, {}, {}});
  popup->setBackColor(FXColorValue(0x808080));
  popup->setBaseColor(0x0000FF);
  popup->setHiliteColor(0x00FF00);
  popup->setShadowColor(0xFF0000);
  popup->setBorderColor(0x00FFFF);
  walk();
  struct Pixel {
    int32_t x, y;
    uint32_t colour;
  };
  const Pixel pixels[] = {
      {100, 100, 0x0000FF}, {101, 101, 0x00FF00}, {138, 128, 0xFF0000},
      {139, 129, 0x00FFFF}, {120, 115, 0x808080},
  };
  for (const Pixel& pixel : pixels)
    EXPECT_EQ(screenColour(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
