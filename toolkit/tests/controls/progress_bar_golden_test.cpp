// The progress bar's three forms in the plain look, each with its percentage where the bar's end
// cuts through the text (two colours) and drawn with the shipped font.

#include <gtest/gtest.h>

#include "toolkit/controls/progress_bar.h"
#include "toolkit/tests/controls/controls_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;

class ProgressBarGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    reopenWithShippedFont();
  }
  ::testing::AssertionResult looksLike(const FXWindow* window, const char* name) {
    int16_t x = 0;
    int16_t y = 0;
    window->translateToScreen(x, y);
    return screenMatches(name, x, y, window->getWidth(), window->getHeight());
  }
  FXProgressBar* bar(uint32_t options, int32_t width, int32_t height, uint32_t progress) {
    auto* made = new FXProgressBar(top, nullptr, 0, options | ProgressBarPercentage | FrameInset,
                                   10, 10, width, height, 2, 2, 2, 2);
    made->setProgress(progress);
    return made;
  }
};

TEST_F(ProgressBarGolden, Horizontal) {
  FXProgressBar* made = bar(0, 102, 22, 47);
  showShell();
  EXPECT_TRUE(looksLike(made, "progress_horizontal"));
}

TEST_F(ProgressBarGolden, Vertical) {
  FXProgressBar* made = bar(ProgressBarVertical, 34, 80, 50);
  showShell();
  EXPECT_TRUE(looksLike(made, "progress_vertical"));
}

TEST_F(ProgressBarGolden, Dial) {
  FXProgressBar* made = bar(ProgressBarDial, 70, 70, 30);
  showShell();
  EXPECT_TRUE(looksLike(made, "progress_dial"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
