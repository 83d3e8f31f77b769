// The slider's look: its styles in one golden picture, the tick marks counted on the screen
// (a step of 0 or less draws none, and a range at the top of 32 bits ends), and the theme's hook
// under the themed paint operation.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "toolkit/controls/slider.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/controls/value_pixels.h"
#include "toolkit/tests/recording_theme.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

class SliderPaintTest : public controlstest::PixelReading<ControlTest> {
 protected:
  FXSlider* slider(uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height) {
    return new FXSlider(top, nullptr, 0, options, x, y, width, height, 0, 0, 0, 0);
  }
  // Black pixels of a row of the window.
  int32_t blackInRow(const FXWindow* window, int32_t row) {
    int16_t x = 0;
    int16_t y = int16_t(row);
    window->translateToScreen(x, y);
    int32_t count = 0;
    for (int32_t i = 0; i < window->getWidth(); ++i)
      if (screenColour(x + i, y) == 0) ++count;
    return count;
  }
};

TEST_F(SliderPaintTest, Styles) {
  slider(SliderTickMarksTop | SliderTickMarksBottom, 10, 10, 120, 24)->setTickDelta(25);
  FXSlider* down = slider(SliderArrowDown | SliderTickMarksTop, 10, 40, 120, 24);
  down->setValue(20);
  down->setTickDelta(10);
  FXSlider* up = slider(SliderArrowUp | SliderTickMarksBottom, 10, 70, 120, 24);
  up->setValue(80);
  up->setTickDelta(10);
  slider(SliderInside | FrameInset, 10, 100, 120, 18)->setValue(0);
  slider(FrameInset, 10, 124, 120, 16)->disable();
  slider(SliderVertical, 150, 10, 20, 110)->setValue(100);
  slider(SliderVertical | SliderArrowRight, 180, 10, 24, 110);
  slider(SliderVertical | SliderInside, 214, 10, 16, 110)->setValue(25);
  showShell();
  int16_t x = 0;
  int16_t y = 0;
  top->translateToScreen(x, y);
  EXPECT_TRUE(screenMatches("slider_styles", x, y, 240, 150));
}

struct TickCase {
  int32_t low;
  int32_t high;
  int32_t increment;
  int32_t tickDelta;
  int32_t marks;
};

// Without border or pads the top marks fill row 0, the bottom ones row 19 of a 20-pixel slider.
const TickCase tickCases[] = {
    {0, 100, 10, 0, 11},
    {0, 100, 1, 25, 5},
    {0, 100, 0, 0, 0},
    {0, 100, -3, 0, 0},
    {0, 100, -3, -5, 0},
    {5, 5, 1, 0, 0},
    {kInt32Max - 10, kInt32Max, 1, 4, 3},
    {kInt32Min, kInt32Max, 1, 1 << 30, 4},
};

TEST_F(SliderPaintTest, TickMarksStepByDeltaOrIncrementAndEndAtTheTopOfTheRange) {
  std::vector<FXSlider*> sliders;
  int32_t y = 0;
  for (const TickCase& ticks : tickCases) {
    FXSlider* made = slider(SliderTickMarksTop | SliderTickMarksBottom, 0, y, 120, 20);
    made->setRange(ticks.low, ticks.high);
    made->setIncrement(ticks.increment);
    made->setTickDelta(ticks.tickDelta);
    sliders.push_back(made);
    y += 22;
  }
  top->resize(130, y);
  showShell();
  for (size_t i = 0; i < sliders.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(blackInRow(sliders[i], 0), tickCases[i].marks);
    EXPECT_EQ(blackInRow(sliders[i], 19), tickCases[i].marks);
  }
}

class SliderTheme : public fxtest::RecordingTheme {
 public:
  bool paintSlider(FXPaintDevice*, const FXRectangle&, FXSlider* slider) override {
    asked.push_back(slider);
    return paints;
  }
  std::vector<FXSlider*> asked;
  bool paints = true;
};

TEST_F(SliderPaintTest, UnderTheThemedLookTheThemeIsOfferedThePainting) {
  const FXPaintChoice previous = fxpaintchoice();
  fxsetpaintchoice(FXPaintChoice::PaintEvent);
  SliderTheme theme;
  {
    fxtest::InstalledTheme installed(application(), theme);
    FXSlider* made = slider(SliderHorizontal, 10, 10, 120, 20);
    showShell();
    EXPECT_EQ(theme.asked, (std::vector<FXSlider*>{made}));
    // The theme drew nothing here; declining, it leaves the slider to draw its own look.
    const std::vector<uint32_t> themed = pixels(made);
    theme.paints = false;
    made->update();
    walk();
    EXPECT_EQ(theme.asked.size(), 2u);
    EXPECT_NE(pixels(made), themed);
  }
  fxsetpaintchoice(previous);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
