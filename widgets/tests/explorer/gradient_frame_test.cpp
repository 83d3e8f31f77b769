// The banner's ground: in the skinned look it runs from the gradient colour at the left edge to
// the back colour at the right; in the classic look it is a plain packer.

#include "widgets/controls/gradient_frame.h"

#include <gtest/gtest.h>

#include "toolkit/draw/theme.h"
#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::ExplorerTest;

constexpr uint32_t kRed = 0xff0000ff;
constexpr uint32_t kBlue = 0xffff0000;

class GradientFrameTest : public ExplorerTest {
 protected:
  FXVGradientFrame* shownFrame() {
    makeTop(300, 100);
    auto* frame = new FXVGradientFrame(top, 0, 0, 0, 256, 40);
    frame->setBackColor(FXColorValue(kBlue));
    frame->setGradientColor(kRed);
    showTop();
    return frame;
  }
  // The screen's colour at a point of the top shell, as a toolkit colour without alpha.
  uint32_t at(int32_t x, int32_t y) { return screenColour(top->getX() + x, top->getY() + y); }
  // Each channel within two steps: the stripes interpolate from their left edge.
  static bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t d = int32_t((a >> shift) & 0xff) - int32_t((b >> shift) & 0xff);
      if (d < -2 || d > 2) return false;
    }
    return true;
  }
};

TEST_F(GradientFrameTest, SkinnedItRunsFromTheGradientColourToTheBackColour) {
  ASSERT_EQ(fxpaintchoice(), FXPaintChoice::PaintEvent);
  auto* frame = shownFrame();
  EXPECT_EQ(frame->getGradientColor(), kRed);
  EXPECT_TRUE(near(at(0, 20), kRed)) << std::hex << at(0, 20);
  EXPECT_TRUE(near(at(255, 20), kBlue)) << std::hex << at(255, 20);
  const uint32_t middle = at(128, 20);
  EXPECT_GT(middle & 0xff, 0x40u);
  EXPECT_GT((middle >> 16) & 0xff, 0x40u);
}

TEST_F(GradientFrameTest, ClassicItIsAPlainPacker) {
  themeOption = "2";
  open(wintest::kScreen640x32);
  shownFrame();
  EXPECT_EQ(at(0, 20), kBlue & 0xffffff);
  EXPECT_EQ(at(255, 20), kBlue & 0xffffff);
}

}  // namespace VELMORA_TEST_FILE
