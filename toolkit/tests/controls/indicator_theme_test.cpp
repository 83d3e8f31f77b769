// The theme's hooks for the check and radio buttons, through a theme that records them: the
// indicator size it answers takes the icon's place, and under the themed paint operation it is
// asked to paint the whole button with the button's kind and value.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/controls/check_button.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/tests/controls/input_fixture.h"
#include "toolkit/tests/recording_theme.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::MarkCall;

class IndicatorThemeTest : public controlstest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    themed.emplace(application(), theme);
  }
  void TearDown() override {
    themed.reset();
    InputTest::TearDown();
  }
  // The calls about one button.
  std::vector<MarkCall> callsFor(const FXWindow* button) const {
    std::vector<MarkCall> result;
    for (const MarkCall& call : theme.marks)
      if (call.button == button) result.push_back(call);
    return result;
  }

  fxtest::RecordingTheme theme;
  std::optional<fxtest::ThemedPainting> themed;
};

TEST_F(IndicatorThemeTest, TheThemesIndicatorSizeTakesTheIconsPlace) {
  auto* check = new FXCheckButton(top, FXUnicodeString(), nullptr, 0, 0, 0, 0, 30, 20, 0, 0, 0, 0);
  auto* radio = new FXRadioButton(top, FXUnicodeString(), nullptr, 0, 0, 0, 30, 30, 20, 0, 0, 0, 0);
  EXPECT_EQ(check->getIconWidth(), 15);
  EXPECT_EQ(check->getIconHeight(), 15);
  EXPECT_EQ(radio->getIconWidth(), 11);
  EXPECT_EQ(radio->getIconSize(), 11);
}

TEST_F(IndicatorThemeTest, TheThemePaintsTheWholeButtonWithItsKindAndValue) {
  auto* check =
      new FXCheckButton(top, FXUnicodeString(), nullptr, 0, 0, 10, 10, 30, 20, 0, 0, 0, 0);
  auto* radio =
      new FXRadioButton(top, FXUnicodeString(), nullptr, 0, 0, 10, 40, 30, 20, 0, 0, 0, 0);
  check->changeCheck(CheckUnknown);
  radio->setCheck(CheckOn);
  showShell();
  ASSERT_FALSE(callsFor(check).empty());
  ASSERT_FALSE(callsFor(radio).empty());
  EXPECT_EQ(callsFor(check).back(), (MarkCall{check, 1, CheckUnknown}));
  EXPECT_EQ(callsFor(radio).back(), (MarkCall{radio, 0, CheckOn}));

  // A theme that tracks hover is asked again when the pointer comes over the button.
  const size_t before = callsFor(check).size();
  moveTo(check, 3, 3);
  EXPECT_GT(callsFor(check).size(), before);
  click(check);
  EXPECT_EQ(callsFor(check).back(), (MarkCall{check, 1, CheckOff}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
