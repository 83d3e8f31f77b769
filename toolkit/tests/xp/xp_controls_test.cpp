// The XP look of the controls on a 32-bit headless screen with "-theme 1": real check and radio
// buttons, progress bars, sliders and headers drawn through the theme's hooks, checked against
// the skins' own opaque pixels and the colours the hooks must paint.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/header.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

// A skin's decoded pixels, as the program carries them.
class SkinPixels {
 public:
  explicit SkinPixels(int32_t index) : image(fxmakexpskin(nullptr, index)) {}
  int32_t width() const { return image->getWidth(); }
  uint8_t alpha(int32_t x, int32_t y) const { return at(x, y)[3]; }
  // A colour word without alpha.
  uint32_t colour(int32_t x, int32_t y) const {
    const uint8_t* p = at(x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  }

 private:
  const uint8_t* at(int32_t x, int32_t y) const {
    return image->getData() + (size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4;
  }
  std::unique_ptr<FXImage> image;
};

// Equal but for the last bit of each channel, which compositing through an alpha plane may round
// away.
bool sameColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = int((a >> shift) & 0xffu) - int((b >> shift) & 0xffu);
    if (difference < -1 || difference > 1) return false;
  }
  return true;
}

class XPControlsTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    themeOption = "1";
    open(wintest::kScreen640x32);
    top = topLevel(10, 10, 400, 300);
  }
  void show() {
    top->create();
    showTree(top);
    walk();
  }
  FXThemeXP& theme() { return *dynamic_cast<FXThemeXP*>(application().getTheme()); }
  uint32_t colourAt(const FXWindow* window, int32_t x, int32_t y) {
    int16_t sx = int16_t(x);
    int16_t sy = int16_t(y);
    window->translateToScreen(sx, sy);
    return screenColour(sx, sy);
  }
  // How many opaque pixels of a skin frame differ from the window's pixels at (x, y).
  int32_t differences(const FXWindow* window, int32_t x, int32_t y, int32_t index, int32_t frame) {
    const SkinPixels skin(index);
    const int32_t frameHeight = fxxpskinframeheight(index);
    int32_t count = 0;
    for (int32_t row = 0; row < frameHeight; ++row)
      for (int32_t column = 0; column < skin.width(); ++column) {
        const int32_t sy = frame * frameHeight + row;
        if (skin.alpha(column, sy) == 255 &&
            !sameColour(skin.colour(column, sy), colourAt(window, x + column, y + row)))
          ++count;
      }
    return count;
  }
  void press(FXWindow* window) {
    FXEvent event;
    window->handle(window, fxsel(MsgLeftButtonPress, 0), &event);
    walk();
  }

  wintest::TestContainer* top = nullptr;
};

// The marks.

TEST_F(XPControlsTest, MarkBoxesAreTheSkinsWidth) {
  int32_t size = 0;
  ASSERT_TRUE(theme().markBoxSize(size, 0));
  EXPECT_EQ(size, 16);
  ASSERT_TRUE(theme().markBoxSize(size, 1));
  EXPECT_EQ(size, 16);
  auto* box = new FXCheckButton(top, FXUnicodeString(), nullptr, 0, 0, 10, 10, 40, 24, 0, 0, 0, 0);
  EXPECT_EQ(box->getIconWidth(), 16);
}

struct MarkCase {
  const char* name;
  bool check;
  uint8_t initial;
  bool pressed;
  bool enabled;
  int32_t frame;
};

class XPMarkFrames : public XPControlsTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(XPMarkFrames, TheBoxShowsTheFrameOfItsState) {
  const MarkCase& mark = GetParam();
  FXIndicatorLabel* button =
      mark.check
          ? static_cast<FXIndicatorLabel*>(new FXCheckButton(top, FXUnicodeString(), nullptr, 0, 0,
                                                             10, 10, 40, 24, 0, 0, 0, 0))
          : new FXRadioButton(top, FXUnicodeString(), nullptr, 0, 0, 10, 10, 40, 24, 0, 0, 0, 0);
  if (mark.check)
    static_cast<FXCheckButton*>(button)->changeCheck(mark.initial);
  else
    static_cast<FXRadioButton*>(button)->setCheck(mark.initial);
  show();
  if (mark.pressed) press(button);
  if (!mark.enabled) button->disable();
  walk();
  const int32_t index = mark.check ? XPSkinCheck : XPSkinRadio;
  const int32_t x = button->getIconX();
  const int32_t y = button->getIconY();
  EXPECT_EQ(differences(button, x, y, index, mark.frame), 0);
  // Another frame of the same strip would not pass.
  EXPECT_GT(differences(button, x, y, index, mark.frame ^ 4), 0);
}

const MarkCase kMarks[] = {
    {"CheckUnset", true, CheckOff, false, true, 0},
    {"CheckSet", true, CheckOn, false, true, 4},
    {"CheckPressedAndSet", true, CheckOff, true, true, 6},
    {"CheckPressedAndUnset", true, CheckOn, true, true, 2},
    {"CheckDisabled", true, CheckOff, false, false, 3},
    {"CheckDisabledAndSet", true, CheckOn, false, false, 7},
    {"RadioSet", false, CheckOn, false, true, 4},
    {"RadioPressed", false, CheckOff, true, true, 6},
};

INSTANTIATE_TEST_SUITE_P(States, XPMarkFrames, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// The progress bar.

class XPProgressTest : public XPControlsTest {
 protected:
  // A 58 x 20 bar: its trough leaves 50 pixels, room for five blocks of 10 from x = 4.
  FXProgressBar* makeBar() {
    bar = new FXProgressBar(top, nullptr, 0, 0, 10, 40, 58, 20, 0, 0, 0, 0);
    return bar;
  }
  // Which of the five blocks show the block skin.
  std::vector<bool> blocksShown() {
    const SkinPixels block(XPSkinProgressBlock);
    std::vector<bool> shown;
    for (int32_t i = 0; i < 5; ++i)
      shown.push_back(sameColour(colourAt(bar, 4 + 10 * i + 3, 4 + 6), block.colour(3, 6)) &&
                      sameColour(colourAt(bar, 4 + 10 * i + 6, 4 + 2), block.colour(6, 2)));
    return shown;
  }

  FXProgressBar* bar = nullptr;
};

TEST_F(XPProgressTest, AHalfFullBarOfFiftyEightPixelsFillsTwoOfFiveBlocks) {
  makeBar()->setProgress(50);
  show();
  EXPECT_EQ(blocksShown(), (std::vector<bool>{true, true, false, false, false}));
}

// The bar repaints nothing itself under this theme: each step must repaint whole blocks.
TEST_F(XPProgressTest, EachStepRepaintsTheBlocksItAddsOrTakesAway) {
  makeBar();
  show();
  struct Step {
    uint32_t progress;
    std::vector<bool> shown;
  };
  const Step steps[] = {
      {40, {true, true, false, false, false}},   {50, {true, true, false, false, false}},
      {100, {true, true, true, true, true}},     {61, {true, true, true, false, false}},
      {10, {false, false, false, false, false}},
  };
  for (const Step& step : steps) {
    bar->setProgress(step.progress);
    walk();
    EXPECT_EQ(blocksShown(), step.shown) << step.progress;
  }
}

TEST_F(XPProgressTest, LargeTotalsCountInSixtyFourBits) {
  makeBar()->setTotal(0xffffffffu);
  bar->setProgress(0x80000000u);
  show();
  EXPECT_EQ(blocksShown(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(XPProgressTest, AnUnknownTotalShowsNoBlocksAndTheUpdateStillAnswers) {
  makeBar()->setTotal(0);
  show();
  EXPECT_TRUE(theme().updateProgress(bar, 7, 0));
  EXPECT_EQ(blocksShown(), (std::vector<bool>(5, false)));
}

TEST_F(XPProgressTest, ABarWithThePercentageDrawsItself) {
  makeBar()->showNumber();
  bar->setProgress(50);
  show();
  EXPECT_EQ(blocksShown(), (std::vector<bool>(5, false)));
}

// The slider.

TEST_F(XPControlsTest, AVerticalSliderIsGroovedWithoutTickMarks) {
  auto* slider =
      new FXSlider(top, nullptr, 0, SliderVertical | SliderTickMarksLeft | SliderTickMarksRight, 10,
                   10, 30, 120, 0, 0, 0, 0);
  slider->setSlotColor(0xff0000ffu);
  show();
  const uint32_t back = slider->getBackColor().getColor() & 0xffffffu;
  const int32_t b = slider->getBorderWidth();
  // The tick bands at both sides stay in the back colour from top to bottom.
  for (int32_t y = b; y < slider->getHeight() - b; ++y) {
    for (int32_t x = b; x < b + 4; ++x) ASSERT_EQ(colourAt(slider, x, y), back) << x << "," << y;
    for (int32_t x = slider->getWidth() - b - 4; x < slider->getWidth() - b; ++x)
      ASSERT_EQ(colourAt(slider, x, y), back) << x << "," << y;
  }
  // The groove's inside, in the slot colour, centred in what the bands leave.
  const int32_t innerWidth = slider->getWidth() - 2 * b - 8;
  const int32_t groove = b + 4 + (innerWidth - slider->getSlotSize()) / 2;
  const int32_t clearOfHead = slider->getHeadPosition() > 60 ? 20 : 100;
  EXPECT_EQ(colourAt(slider, groove + 2, clearOfHead), 0x0000ffu);
  // Beside the groove, the back colour again.
  EXPECT_EQ(colourAt(slider, b + 4, clearOfHead), back);
  EXPECT_EQ(colourAt(slider, groove + slider->getSlotSize() + 1, clearOfHead), back);
}

TEST_F(XPControlsTest, AHorizontalSliderShowsItsHeadSkinAndItsTickMarks) {
  auto* slider = new FXSlider(top, nullptr, 0, SliderArrowUp | SliderTickMarksBottom, 10, 10, 120,
                              40, 0, 0, 0, 0);
  show();
  const int32_t b = slider->getBorderWidth();
  const int32_t headTop = b;
  // The head's top corners are copied unstretched from frame 0 of the upward head (the slider
  // has no focus and no pointer); its middle column is a stretched edge.
  const SkinPixels head(XPSkinSliderHeadUp);
  int32_t differing = 0;
  for (int32_t row = 0; row < 10; ++row)
    for (int32_t column = 0; column < 11; ++column)
      if (column != 5 && head.alpha(column, row) == 255 &&
          !sameColour(head.colour(column, row),
                      colourAt(slider, slider->getHeadPosition() + column, headTop + row)))
        ++differing;
  EXPECT_EQ(differing, 0);
  // Something other than the back colour lies in the bottom tick band.
  const uint32_t back = slider->getBackColor().getColor() & 0xffffffu;
  bool marked = false;
  for (int32_t x = b; x < slider->getWidth() - b && !marked; ++x)
    for (int32_t y = slider->getHeight() - b - 4; y < slider->getHeight() - b; ++y)
      marked = marked || colourAt(slider, x, y) != back;
  EXPECT_TRUE(marked);
}

// The header.

TEST_F(XPControlsTest, AVerticalHeaderIsLeftToItself) {
  auto* header = new FXHeader(top, nullptr, 0, HeaderVertical, 10, 10, 60, 100);
  EXPECT_FALSE(theme().paintHeader(nullptr, header));
}

TEST_F(XPControlsTest, HeaderCellsAreDrawnOnTheirSkinFaces) {
  auto* header = new FXHeader(top, nullptr, 0, HeaderButton, 10, 10, 200, 18);
  header->appendItem(FXUnicodeString(), nullptr, 60);
  header->appendItem(FXUnicodeString(), nullptr, 60);
  show();
  // The faces' bottom rows: cells of 60 stretch the 18-wide frame, keeping its corners.
  const SkinPixels faces(XPSkinHeaderItem);
  EXPECT_EQ(colourAt(header, 2, 17), faces.colour(2, 17));
  EXPECT_EQ(colourAt(header, 62, 17), faces.colour(2, 17));
  // Right of the last cell: the end piece, its bottom rows kept.
  const SkinPixels end(XPSkinHeaderEnd);
  EXPECT_EQ(colourAt(header, 150, 16), end.colour(2, 15));
  // A pressed cell of a button header takes the pressed face; its neighbour keeps the normal one.
  FXEvent event;
  event.winX = 30;
  event.winY = 9;
  header->handle(header, fxsel(MsgLeftButtonPress, 0), &event);
  walk();
  ASSERT_TRUE(header->isActivePressed());
  EXPECT_EQ(colourAt(header, 2, 17), faces.colour(2, 2 * 18 + 17));
  EXPECT_EQ(colourAt(header, 62, 17), faces.colour(2, 17));
}

// The outlines.

TEST_F(XPControlsTest, TextFieldsAndComboBoxesShowTheOutlineColour) {
  auto* field = new FXTextField(top, 10, nullptr, 0, FrameInset | TextFieldLeft, 10, 10, 100, 22);
  auto* combo = new FXComboBox(top, 10, 5, nullptr, 0, FrameDoubleInset, 10, 50, 120, 22);
  show();
  for (const FXWindow* window :
       {static_cast<const FXWindow*>(field), static_cast<const FXWindow*>(combo)}) {
    SCOPED_TRACE(window->getClassName());
    EXPECT_EQ(colourAt(window, 0, 0), 0xb99d7fu);
    EXPECT_EQ(colourAt(window, window->getWidth() - 1, window->getHeight() - 1), 0xb99d7fu);
  }
}

TEST_F(XPControlsTest, OutlinesAndComboFramesTakeTheirColours) {
  struct Case {
    bool enabled;
    uint32_t outline;
    uint32_t inside;
  };
  auto* frame = new FXFrame(top, 0, 10, 10, 30, 20, 0, 0, 0, 0);
  frame->setBackColor(FXColorValue(0xff102030u));
  frame->setShadowColor(0xff405060u);
  frame->setBaseColor(0xff708090u);
  show();
  const Case cases[] = {{true, 0xb99d7fu, 0x102030u}, {false, 0x405060u, 0x708090u}};
  for (const Case& c : cases) {
    if (c.enabled)
      frame->enable();
    else
      frame->disable();
    auto dc = FXPaintDevice::forWindow(frame);
    ASSERT_TRUE(theme().paintComboFrame(dc.get(), frame));
    dc.reset();
    EXPECT_EQ(colourAt(frame, 0, 0), c.outline);
    EXPECT_EQ(colourAt(frame, 29, 19), c.outline);
    EXPECT_EQ(colourAt(frame, 5, 5), c.inside);
  }
  auto dc = FXPaintDevice::forWindow(frame);
  ASSERT_TRUE(theme().paintTextFieldFrame(dc.get(), FXRectangle{2, 2, 10, 8}));
  dc.reset();
  EXPECT_EQ(colourAt(frame, 2, 2), 0xb99d7fu);
  EXPECT_EQ(colourAt(frame, 11, 9), 0xb99d7fu);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
