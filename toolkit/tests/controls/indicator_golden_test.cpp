// The pictures of the check box, the radio circle and the arrow triangle in this program's look,
// against small golden crops: bare indicators in each state, a caption, a disabled caption, and
// arrows in each direction, pressed, disabled and in tool-bar style.

#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/controls/arrow_button.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/tests/controls/input_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kCell = 17;
constexpr int32_t kStep = kCell + 2;
// Captions follow the indicator, as in a dialog.
constexpr uint32_t kCaptionAfter = IconBeforeText | JustifyLeft;

class IndicatorGolden : public controlstest::InputTest {
 protected:
  void SetUp() override {
    testFont = false;
    InputTest::SetUp();
  }
  FXCheckButton* checkAt(int32_t x, int32_t y, const char16_t* text, int32_t width) {
    return new FXCheckButton(top, FXUnicodeString::fromUtf16(text), nullptr, 0, kCaptionAfter, x, y,
                             width, kCell, 0, 0, 0, 0);
  }
  FXRadioButton* radioAt(int32_t x, int32_t y, const char16_t* text, int32_t width) {
    return new FXRadioButton(top, FXUnicodeString::fromUtf16(text), nullptr, 0, kCaptionAfter, x, y,
                             width, kCell, 0, 0, 0, 0);
  }
};

TEST_F(IndicatorGolden, CheckBoxesAndRadioCircles) {
  const uint8_t checkStates[] = {CheckOff, CheckOn, CheckUnknown, CheckOn};
  for (int i = 0; i < 4; ++i) checkAt(2 + i * kStep, 2, u"", kCell)->changeCheck(checkStates[i]);
  top->childAtIndex(3)->disable();
  checkAt(2 + 4 * kStep, 2, u"Yes", 44)->changeCheck(CheckOn);
  checkAt(2 + 4 * kStep + 46, 2, u"No", 40)->disable();
  const uint8_t radioStates[] = {CheckOff, CheckOn, CheckOn};
  for (int i = 0; i < 3; ++i)
    radioAt(2 + i * kStep, 2 + kStep, u"", kCell)->setCheck(radioStates[i]);
  top->childAtIndex(8)->disable();
  radioAt(2 + 3 * kStep, 2 + kStep, u"Yes", 44)->setCheck(CheckOn);
  showShell();
  EXPECT_TRUE(screenMatches("indicators", 10, 10, 2 + 4 * kStep + 88, 2 + 2 * kStep));
}

TEST_F(IndicatorGolden, ArrowTriangles) {
  const uint32_t styles[] = {
      ArrowUp, ArrowDown, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, ArrowLeft | ArrowToolbar};
  FXArrowButton* arrows[7];
  for (int i = 0; i < 7; ++i) {
    arrows[i] = new FXArrowButton(top, nullptr, 0, styles[i] | FrameOutset, 2 + i * kStep, 2, kCell,
                                  kCell, 1, 1, 1, 1);
  }
  arrows[4]->setState(true);
  arrows[5]->disable();
  showShell();
  EXPECT_TRUE(screenMatches("arrows", 10, 10, 2 + 7 * kStep, 2 + kStep));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
