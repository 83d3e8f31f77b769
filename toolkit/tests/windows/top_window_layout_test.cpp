// The top-level window packs its children against its sides inside its pads, as a packer does,
// and sizes itself from them.

#include <gtest/gtest.h>

#include "toolkit/layout/packer.h"
#include "toolkit/tests/windows/top_window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;

class TopWindowLayout : public toptest::TopWindowTest {};

TEST_F(TopWindowLayout, ChildrenArePackedInsideThePadsWithTheSpacings) {
  // Pads: left 4, right 6, top 3, bottom 5; spacings 2 across and 7 down.
  auto* window = new toptest::ProbeWindow(&application(), FXUnicodeString(), nullptr, nullptr, 0,
                                          0, 0, 200, 100, 4, 6, 3, 5, 2, 7);
  auto* top = new SizedChild(window, 0, 50, 10);
  auto* left = new SizedChild(window, LayoutHorizontalSide, 30, 20);
  auto* right =
      new SizedChild(window, LayoutHorizontalSide | LayoutFarSide | LayoutStretchY, 40, 20);
  auto* bottom = new SizedChild(window, LayoutFarSide | LayoutStretchX, 60, 10);
  auto* centred = new SizedChild(window, LayoutMiddleX | LayoutMiddleY, 20, 8);
  window->layout();
  EXPECT_EQ(rectOf(top), (Rect{4, 3, 50, 10}));
  EXPECT_EQ(rectOf(left), (Rect{4, 20, 30, 20}));
  EXPECT_EQ(rectOf(right), (Rect{154, 20, 40, 75}));
  EXPECT_EQ(rectOf(bottom), (Rect{36, 85, 116, 10}));
  // Centred in what is left: x 36 to 152, y 20 to 78.
  EXPECT_EQ(rectOf(centred), (Rect{84, 45, 20, 8}));
  // In list order: side-packed children add their width and a spacing to the running sum, the
  // others only raise it (heights the other way round).
  EXPECT_EQ(window->getDefaultWidth(), 4 + 6 + 50 + 30 + 2 + 40 + 2);
  EXPECT_EQ(window->getDefaultHeight(200), 3 + 5 + 20 + 10 + 7 + 8);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
