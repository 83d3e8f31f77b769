// The progress bar: the shares it shows (fill, percentage and dial angle, rounded half to even),
// the setters' caps, the value commands and the default sizes.

#include "toolkit/controls/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/controls/value_pixels.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;

class ProgressBarTest : public controlstest::PixelReading<ControlTest> {
 protected:
  // 102 wide with a one-pixel border: 100 pixels inside.
  FXProgressBar* bar(uint32_t options = 0) {
    return new FXProgressBar(top, nullptr, 0, options | FrameInset, 10, 10, 102, 20, 0, 0, 0, 0);
  }
  // How many pixels of the bar's middle row, inside the border, have the bar colour.
  int32_t filledPixels(const FXProgressBar* shown) {
    int16_t x = 1;
    int16_t y = int16_t(shown->getHeight() / 2);
    shown->translateToScreen(x, y);
    const uint32_t filled = screenColour(x, y);
    int32_t count = 0;
    while (count < shown->getWidth() - 2 && screenColour(x + count, y) == filled) ++count;
    return count;
  }
};

struct Share {
  uint32_t total;
  uint32_t progress;
  int32_t fill;  // of 100 pixels
  int32_t percent;
  int32_t angle;
};

// Halves go to the even neighbour: 12.5 -> 12, 37.5 -> 38, and 0.5 and 1.5 64ths of a degree.
const Share shares[] = {
    {3, 1, 33, 33, 7680},     {3, 2, 67, 67, 15360},   {0, 0, 100, 100, 23040},
    {8, 1, 12, 12, 2880},     {8, 3, 38, 38, 8640},    {100, 100, 100, 100, 23040},
    {46080, 1, 0, 0, 0},      {46080, 3, 0, 0, 2},     {200, 1, 0, 0, 115},
};

TEST_F(ProgressBarTest, FillPercentAndDialAngleRoundHalvesToEven) {
  FXProgressBar* made = bar();
  for (const Share& share : shares) {
    made->setTotal(share.total);
    made->setProgress(share.progress);
    SCOPED_TRACE(testing::Message() << share.progress << " of " << share.total);
    EXPECT_EQ(made->filledExtent(100), share.fill);
    EXPECT_EQ(made->percent(), share.percent);
    EXPECT_EQ(made->dialAngle(), share.angle);
  }
}

TEST_F(ProgressBarTest, OneThirdOfAHundredPixelsIsThirtyThreeOnTheScreen) {
  FXProgressBar* made = bar();
  made->setTotal(3);
  made->setProgress(1);
  showShell();
  EXPECT_EQ(filledPixels(made), 33);
  made->setTotal(0);
  walk();
  EXPECT_EQ(filledPixels(made), 100);
  EXPECT_EQ(made->percent(), 100);
}

TEST_F(ProgressBarTest, SettersCapAtTheTotal) {
  FXProgressBar* made = bar();
  made->setProgress(150);
  EXPECT_EQ(made->getProgress(), 100u);
  made->setProgress(90);
  // Adding past the total stops there, however large the step (no wrap below the total).
  made->increment(UINT32_MAX - 5);
  EXPECT_EQ(made->getProgress(), 100u);
  made->setProgress(10);
  made->increment(5);
  EXPECT_EQ(made->getProgress(), 15u);
  // A smaller total lowers the progress; a larger one raises the stored range's high end.
  made->setTotal(12);
  EXPECT_EQ(made->getProgress(), 12u);
  made->setTotal(500);
  EXPECT_EQ(made->getRangeHigh(), 500);
  EXPECT_EQ(made->getProgress(), 12u);
}

TEST_F(ProgressBarTest, ValueCommandsSetReadAndStoreTheRange) {
  FXProgressBar* made = bar();
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(40));
  EXPECT_EQ(made->getProgress(), 40u);
  uint32_t value = 70;
  made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(made->getProgress(), 70u);
  uint32_t read = 0;
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &read), 1);
  EXPECT_EQ(read, 70u);
  // The range is only kept: neither the progress nor the total follows it.
  int32_t range[2] = {5, 50};
  EXPECT_EQ(made->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntRange), range), 1);
  EXPECT_EQ(made->getRangeLow(), 5);
  EXPECT_EQ(made->getRangeHigh(), 50);
  EXPECT_EQ(made->getProgress(), 70u);
  EXPECT_EQ(made->getTotal(), 100u);
}

// 30 pixels leave a diameter of 27: "100%" (24 wide) is above 27 x 11 / 16, so no text shows.
TEST_F(ProgressBarTest, ADialTooSmallForTheTextShowsNone) {
  std::vector<FXProgressBar*> dials;
  for (uint32_t options : {0u, uint32_t(ProgressBarPercentage)}) {
    dials.push_back(new FXProgressBar(top, nullptr, 0, options | ProgressBarDial | FrameInset,
                                      10 + int32_t(dials.size()) * 40, 10, 30, 30, 0, 0, 0, 0));
    dials.back()->setProgress(60);
  }
  showShell();
  EXPECT_EQ(pixels(dials[0]), pixels(dials[1]));
}

struct DefaultSize {
  uint32_t options;
  int32_t width;
  int32_t height;
};

// Border 1 on every side; the test font's "100%" is 24 wide and its line 13 high.
const DefaultSize defaultSizes[] = {
    {0, 3, 7},
    {ProgressBarPercentage, 3, 21},
    {ProgressBarVertical, 7, 3},
    {ProgressBarVertical | ProgressBarPercentage, 26, 3},
    {ProgressBarDial, 62, 62},
    {ProgressBarDial | ProgressBarPercentage, 62, 62},
};

TEST_F(ProgressBarTest, DefaultSizeFollowsTheStyleBarSizeAndText) {
  std::vector<FXProgressBar*> bars;
  for (const DefaultSize& expected : defaultSizes) bars.push_back(bar(expected.options));
  showShell();
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << defaultSizes[i].options);
    EXPECT_EQ(bars[i]->getDefaultWidth(), defaultSizes[i].width);
    EXPECT_EQ(bars[i]->getDefaultHeight(-1), defaultSizes[i].height);
  }
}

using ProgressBarDeathTest = ProgressBarTest;

TEST_F(ProgressBarDeathTest, ZeroBarSizeAndNullFontAreMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXProgressBar* made = bar();
  EXPECT_DEATH(made->setBarSize(0), "FXProgressBar::setBarSize: zero or negative barsize");
  EXPECT_DEATH(made->setFont(nullptr), "FXProgressBar::setFont: NULL font specified\\.");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
