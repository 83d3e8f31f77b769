// The spinner: stepping in plain, cyclic and unbounded ranges (to the ends of 32 bits), typed
// text, the arrows' update requests, notifications and the children's layout.

#include "toolkit/controls/spinner.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "toolkit/controls/arrow_button.h"
#include "toolkit/tests/controls/text_field_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::TextFieldTest;

class SpinnerTest : public TextFieldTest {
 protected:
  FXSpinner* spinner(uint32_t options = 0x1000) {
    return new FXSpinner(top, 8, &target, 9, options, 10, 10, 80, 24);
  }
  // The values the target's commands carried, in order.
  std::vector<int32_t> commandValues() const {
    std::vector<int32_t> values;
    for (const wintest::Received& r : target.ofType(MsgCommand))
      values.push_back(int32_t(reinterpret_cast<intptr_t>(r.data)));
    return values;
  }
};

TEST_F(SpinnerTest, StepsWrapOrStopAtTheEndsEvenAtTheLimitsOf32Bits) {
  struct Case {
    const char* name;
    uint32_t style;
    int32_t low, high, increment, start;
    bool up;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"cyclic up from the high", SpinnerCyclic, 0, 9, 1, 9, true, 0},
      {"cyclic down from the low", SpinnerCyclic, 0, 9, 1, 0, false, 9},
      {"cyclic 8 + 3", SpinnerCyclic, 0, 9, 3, 8, true, 1},
      {"cyclic 1 - 3", SpinnerCyclic, 0, 9, 3, 1, false, 8},
      {"cyclic step beyond the range clamps", SpinnerCyclic, 0, 9, 25, 0, false, 0},
      {"plain stops at the high", 0, 0, 100, 7, 98, true, 100},
      {"plain stops at the low", 0, 0, 100, 7, 3, false, 0},
      {"equal ends stay", SpinnerCyclic, 5, 5, 1, 5, true, 5},
      {"full range wraps up", SpinnerCyclic, INT_MIN, INT_MAX, 1, INT_MAX, true, INT_MIN},
      {"full range wraps down", SpinnerCyclic, INT_MIN, INT_MAX, 1, INT_MIN, false, INT_MAX},
      {"full range big step", SpinnerCyclic, INT_MIN, INT_MAX, INT_MAX, INT_MAX, true, -2},
      {"cyclic to INT_MAX", SpinnerCyclic, 0, INT_MAX, 2, INT_MAX - 1, true, 0},
      {"cyclic from INT_MIN", SpinnerCyclic, INT_MIN, 0, 1, INT_MIN, false, 0},
      {"unbounded up", SpinnerNoMin | SpinnerNoMax, INT_MIN, INT_MAX, 5, INT_MAX - 1, true,
       INT_MAX},
      {"unbounded down", SpinnerNoMin | SpinnerNoMax, INT_MIN, INT_MAX, INT_MAX, INT_MIN + 1,
       false, INT_MIN},
  };
  FXSpinner* spin = spinner();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    spin->setSpinnerStyle(test.style);
    spin->setRange(test.low, test.high);
    spin->setIncrement(test.increment);
    spin->setValue(test.start);
    ASSERT_EQ(spin->getValue(), test.start);
    test.up ? spin->increment() : spin->decrement();
    EXPECT_EQ(spin->getValue(), test.expected);
    EXPECT_EQ(spin->getTextField()->getText(), FXSpinner::valueText(test.expected));
  }
}

TEST_F(SpinnerTest, UnboundedStylesOpenTheRange) {
  FXSpinner* spin = spinner(0x1000 | SpinnerNoMin | SpinnerNoMax);
  int32_t low = 0, high = 0;
  spin->getRange(low, high);
  EXPECT_EQ(low, INT_MIN);
  EXPECT_EQ(high, INT_MAX);
  FXSpinner* plain = spinner();
  plain->getRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  plain->setSpinnerStyle(SpinnerNoMax);
  plain->getRange(low, high);
  EXPECT_EQ(high, INT_MAX);
}

TEST_F(SpinnerTest, ArrowsAndKeysSendTheCommandEvenWhenTheValueStays) {
  FXSpinner* spin = spinner();
  showShell();
  spin->setValue(99);
  pressAt(spin->getUpArrow(), 5, 3);
  releaseAt(spin->getUpArrow(), 5, 3);
  // At the high the update walk has disabled the up arrow; a command that still arrives is
  // answered with the unchanged value.
  EXPECT_FALSE(spin->getUpArrow()->isEnabled());
  spin->handle(spin->getUpArrow(), fxsel(MsgCommand, FXSpinner::IdIncrement), nullptr);
  pressAt(spin->getDownArrow(), 5, 3);
  releaseAt(spin->getDownArrow(), 5, 3);
  EXPECT_EQ(commandValues(), (std::vector<int32_t>{100, 100, 99}));
  EXPECT_TRUE(spin->getUpArrow()->isEnabled());

  target.received.clear();
  clickAt(spin->getTextField(), 5, 5);
  key(controlstest::kUp);
  key(controlstest::kDown);
  key(controlstest::kDown);
  EXPECT_EQ(commandValues(), (std::vector<int32_t>{100, 99, 98}));
  EXPECT_EQ(spin->getValue(), 98);
}

TEST_F(SpinnerTest, TypedDigitsSetTheClampedValueWhileTheFieldKeepsThem) {
  FXSpinner* spin = spinner();
  showShell();
  clickAt(spin->getTextField(), 5, 5);
  key('a', controlstest::kControlModifier, u'\x01');
  type(u"250");
  EXPECT_EQ(spin->getValue(), 100);
  EXPECT_EQ(text(spin->getTextField()), u"250");
  const std::vector<wintest::Received> changes = target.ofType(MsgChanged);
  std::vector<int32_t> changed;
  for (const wintest::Received& r : changes)
    changed.push_back(int32_t(reinterpret_cast<intptr_t>(r.data)));
  // "2" changes the value from 0, "25" too, "250" clamps to 100.
  EXPECT_EQ(changed, (std::vector<int32_t>{2, 25, 100}));
  key(controlstest::kReturn);
  EXPECT_EQ(commandValues(), (std::vector<int32_t>{100}));
  // Letters never reach the integer field.
  EXPECT_EQ(bellsDuring([&] { type(u"x"); }), 1u);
}

TEST_F(SpinnerTest, UpdateRequestsEnableAndDisableTheArrows) {
  FXSpinner* spin = spinner();
  showShell();
  FXArrowButton* up = spin->getUpArrow();
  FXArrowButton* down = spin->getDownArrow();
  auto refresh = [&] {
    spin->handle(up, fxsel(MsgUpdate, FXSpinner::IdIncrement), nullptr);
    spin->handle(down, fxsel(MsgUpdate, FXSpinner::IdDecrement), nullptr);
  };
  spin->setValue(0);
  refresh();
  EXPECT_TRUE(up->isEnabled());
  EXPECT_FALSE(down->isEnabled());
  spin->setValue(100);
  refresh();
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  spin->setCyclic(true);
  refresh();
  EXPECT_TRUE(up->isEnabled());
  spin->disable();
  refresh();
  EXPECT_FALSE(up->isEnabled());
  EXPECT_FALSE(down->isEnabled());
}

TEST_F(SpinnerTest, TheFieldTakesTheWidthLessTheArrowsColumn) {
  FXSpinner* spin = spinner(0x1000);
  showShell();
  spin->layout();
  const int32_t b = spin->getBorderWidth();
  ASSERT_EQ(b, 1);
  EXPECT_EQ(spin->getTextField()->getWidth(), 80 - 2 * b - 13);
  EXPECT_EQ(spin->getTextField()->getHeight(), 24 - 2 * b);
  EXPECT_EQ(spin->getUpArrow()->getX(), b + 80 - 2 * b - 13);
  EXPECT_EQ(spin->getUpArrow()->getWidth(), 13);
  EXPECT_EQ(spin->getUpArrow()->getHeight(), 11);
  EXPECT_EQ(spin->getDownArrow()->getY(), 24 - 11 - b);
  EXPECT_EQ(spin->getDefaultWidth(), spin->getTextField()->getDefaultWidth() + 2 * b + 13);

  spin->setTextVisible(false);
  spin->layout();
  EXPECT_EQ(spin->getUpArrow()->getX(), b);
  EXPECT_EQ(spin->getUpArrow()->getWidth(), 80 - 2 * b);
  EXPECT_EQ(spin->getDefaultWidth(), 2 * b + 13);
}

TEST_F(SpinnerTest, SettingTheSameValueLeavesTheTypedText) {
  FXSpinner* spin = spinner();
  spin->setValue(5);
  spin->getTextField()->setText(FXUnicodeString::fromUtf16(u"05"));
  spin->setValue(5);
  EXPECT_EQ(text(spin->getTextField()), u"05");
  spin->setRange(10, 20);
  EXPECT_EQ(spin->getValue(), 10);
  EXPECT_EQ(text(spin->getTextField()), u"10");
}

// Run in a process of its own: the number format follows the default locale of its first use.
TEST_F(SpinnerTest, GermanGroupingNeverReachesTheField) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("de", "DE"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  if (FXUnicodeString::fromInt(1234567) != FXUnicodeString::fromUtf16(u"1.234.567")) {
    icu::Locale::setDefault(icu::Locale("en", "US"), status);
    GTEST_SKIP() << "the number format was made before; ctest runs this case alone";
  }
  FXSpinner* spin = spinner(0x1000 | SpinnerNoMax);
  showShell();
  spin->setValue(1234567);
  EXPECT_EQ(text(spin->getTextField()), u"1234567");
  clickAt(spin->getTextField(), 60, 5);
  key(controlstest::kEnd);
  type(u"8");
  EXPECT_EQ(text(spin->getTextField()), u"12345678");
  EXPECT_EQ(spin->getValue(), 12345678);
  key(controlstest::kUp);
  EXPECT_EQ(text(spin->getTextField()), u"12345679");
  icu::Locale::setDefault(icu::Locale("en", "US"), status);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
