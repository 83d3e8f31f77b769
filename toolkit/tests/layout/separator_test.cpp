// The separators: default sizes per look and where the lines fall, on the memory screen.

#include "toolkit/layout/separator.h"

#include <gtest/gtest.h>

#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class SeparatorTest : public wintest::WindowTest {
 protected:
  void SetUp() override { open(wintest::kScreen640x32); }
};

TEST_F(SeparatorTest, DefaultSizesPerLook) {
  auto* top = topLevel(0, 0, 200, 100);
  const struct {
    uint32_t options;
    int32_t thickness;
  } cases[] = {{SeparatorNone, 1 + 3 + 1},
               {SeparatorLine, 1 + 3 + 1},
               {SeparatorEtched, 1 + 3 + 2},
               {SeparatorEmbossed, 1 + 3 + 2},
               {SeparatorEtched | FrameInset, 1 + 3 + 2 + 2}};
  for (const auto& c : cases) {
    const int32_t border = (c.options & FrameInset) ? 2 : 0;
    auto* across = new FXHorizontalSeparator(top, c.options, 0, 0, 50, 10, 2, 4, 1, 3);
    EXPECT_EQ(across->getDefaultHeight(50), c.thickness) << c.options;
    EXPECT_EQ(across->getDefaultWidth(), 2 + 4 + border) << c.options;
    auto* down = new FXVerticalSeparator(top, c.options, 0, 0, 10, 50, 1, 3, 2, 4);
    EXPECT_EQ(down->getDefaultWidth(), c.thickness) << c.options;
    EXPECT_EQ(down->getDefaultHeight(50), 2 + 4 + border) << c.options;
  }
}

// An etched separator without pads or border is two pixels thick: shadow, then hilite.
TEST_F(SeparatorTest, EtchedDrawsShadowThenHilite) {
  auto* top = topLevel(10, 10, 200, 100);
  auto* across = new FXHorizontalSeparator(top, SeparatorEtched, 0, 0, 60, 2, 0, 0, 0, 0);
  new FXVerticalSeparator(top, SeparatorEtched, 100, 0, 2, 40, 0, 0, 0, 0);
  auto* line = new FXHorizontalSeparator(top, SeparatorLine, 0, 50, 60, 5, 0, 0, 0, 0);
  top->show();
  top->create();
  walk();
  const uint32_t shadow = across->getShadowColor() & 0xffffff;
  const uint32_t hilite = across->getHiliteColor() & 0xffffff;
  EXPECT_EQ(across->getDefaultHeight(60), 2);
  EXPECT_EQ(screenColour(10 + 30, 10 + 0), shadow);
  EXPECT_EQ(screenColour(10 + 30, 10 + 1), hilite);
  EXPECT_EQ(screenColour(10 + 100, 10 + 20), shadow);
  EXPECT_EQ(screenColour(10 + 101, 10 + 20), hilite);
  // A plain line: one row in the middle, in the shadow colour.
  EXPECT_EQ(line->getBorderColor(), application().getColor(3).getColor());
  EXPECT_EQ(screenColour(10 + 30, 10 + 50 + 2), shadow);
  EXPECT_NE(screenColour(10 + 30, 10 + 50 + 1), shadow);
  EXPECT_NE(screenColour(10 + 30, 10 + 50 + 3), shadow);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
