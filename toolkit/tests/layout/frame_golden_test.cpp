// The seven frame styles drawn as frames (top row) and as packers (bottom row, where the double
// styles are two-tone), against a golden picture per screen depth.

#include <gtest/gtest.h>

#include "graphics/testing/headless_screen.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kCardWidth = 172;
constexpr int32_t kCardHeight = 38;

class FrameStylesGolden : public wintest::WindowEventsTest,
                          public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    // The plain look at every depth.
    themeOption = "2";
    open(GetParam());
    shell = topLevel(0, 0, kCardWidth, kCardHeight);
  }
};

TEST_P(FrameStylesGolden, SevenStylesAsFramesAndAsPackers) {
  const uint32_t styles[] = {FrameInset,       FrameOutset,       FrameOutline, FrameEtched,
                             FrameDoubleInset, FrameDoubleOutset, FrameEmbossed};
  int32_t x = 2;
  for (uint32_t style : styles) {
    new FXFrame(shell, style, x, 2, 20, 16, 0, 0, 0, 0);
    new FXPacker(shell, style, x, 20, 20, 16, 0, 0, 0, 0, 0, 0);
    x += 24;
  }
  shell->create();
  showTree(shell);
  walk();
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), kCardWidth, kCardHeight, "frame_styles"));
}

INSTANTIATE_TEST_SUITE_P(TwoDepths, FrameStylesGolden,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
