#include "core/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/date_format.h"
#include "core/tests/pinned_locale.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

std::u16string Text(const String& text) {
  return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

class NumberFormatTest : public ::testing::Test {
 protected:
  core_test::PinnedLocale locale_{"en_US"};
};

TEST_F(NumberFormatTest, PlainDigitsInBothFormsAndBases) {
  struct Case {
    uint32_t base;
    FormatArgument (*make)();
    int32_t minimum;
    std::u16string expected;
  } cases[] = {
      {16, [] { return FormatArgument::Int32(255); }, 4, u"00FF"},
      {16, [] { return FormatArgument::Int32(-1); }, 0, u"FFFFFFFF"},
      {10, [] { return FormatArgument::Int64(-1); }, 0, u"18446744073709551615"},
      {10, [] { return FormatArgument::Int32(0); }, 0, u"0"},
      {10, [] { return FormatArgument::Int32(7); }, 3, u"007"},
      {16, [] { return FormatArgument::Int64(0x123456789ABCDEF0); }, 0, u"123456789ABCDEF0"},
      {10, [] { return FormatArgument::Real(3.5); }, 0, u""},
      {10, [] { return FormatArgument::Date(1000.0); }, 0, u""},
      {16, [] { return FormatArgument::Text(String(u"12")); }, 0, u""},
      {16, [] { return FormatArgument::OfKind(9); }, 0, u""},
  };
  for (const Case& c : cases) {
    const NumberFormatHEX format(c.base);
    const FormatArgument argument = c.make();
    char16_t buffer[40];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    const int32_t length = format.Format(buffer, 38, argument, c.minimum);
    EXPECT_EQ(std::u16string(buffer, length), c.expected);
    EXPECT_EQ(std::u16string(buffer + 38, 2), u"xx") << "nothing past the capacity";

    String out(u"old content");
    EXPECT_EQ(format.Format(out, argument, c.minimum), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Text(out), c.expected);
  }
}

TEST_F(NumberFormatTest, PlainDigitsInAShortBufferKeepTheLowDigits) {
  const NumberFormatHEX hex(16);
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(hex.Format(buffer, 2, FormatArgument::Int32(0x123), 0), 2);
  EXPECT_EQ(std::u16string(buffer, 4), u"23xx");
  // Padding stops at the buffer's end too.
  EXPECT_EQ(hex.Format(buffer, 3, FormatArgument::Int32(0xA), 8), 3);
  EXPECT_EQ(std::u16string(buffer, 4), u"00Ax");
  EXPECT_EQ(hex.Format(buffer, 0, FormatArgument::Int32(1), 0), 0);
  EXPECT_EQ(buffer[0], u'0');
}

TEST_F(NumberFormatTest, PlainDigitsParseAsCNumbers) {
  const NumberFormatHEX hex(16);
  int32_t end = -1;
  EXPECT_EQ(hex.Parse(String(u"12.5xyz"), &end), 12.5);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(hex.Parse(String(u"zz"), &end), 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(hex.Parse(String(u"  -3"), nullptr), -3);
}

TEST_F(NumberFormatTest, LocaleFormatGroupsAllButSixtyFourBitValues) {
  const std::unique_ptr<NumberFormat> format = CreateNumberFormat(0);
  struct Case {
    FormatArgument (*make)();
    int32_t minimum;
    std::u16string expected;
  } cases[] = {
      {[] { return FormatArgument::Int32(1234567); }, 0, u"1,234,567"},
      {[] { return FormatArgument::Int32(-42); }, 5, u"-42"},  // minimum digits: kind 4 only
      {[] { return FormatArgument::Real(1234.5); }, 0, u"1,234.5"},
      {[] { return FormatArgument::Int64(1234567); }, 0, u"1234567"},
      {[] { return FormatArgument::Int64(1234567); }, 10, u"0001234567"},
      {[] { return FormatArgument::Date(1.6e12); }, 0, u""},
      {[] { return FormatArgument::Text(String(u"12")); }, 0, u""},
      {[] { return FormatArgument::OfKind(5); }, 0, u""},
  };
  for (const Case& c : cases) {
    const FormatArgument argument = c.make();
    String out(u"old");
    EXPECT_EQ(format->Format(out, argument, c.minimum), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Text(out), c.expected);
    char16_t buffer[24];
    EXPECT_EQ(format->Format(buffer, 24, argument, c.minimum),
              static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(std::u16string(buffer), c.expected) << "terminated when there is room";
  }
}

TEST_F(NumberFormatTest, LocaleFormatCopiesOnlyAWholeText) {
  const std::unique_ptr<NumberFormat> format = CreateNumberFormat(0);
  for (const FormatArgument& argument :
       {FormatArgument::Int32(1234567), FormatArgument::Int64(123456789)}) {
    char16_t buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    const int32_t length = format->Format(buffer, 4, argument, 0);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(std::u16string(buffer, 12), std::u16string(12, u'x')) << "nothing copied";
    // An exact fit is copied without a terminator.
    EXPECT_EQ(format->Format(buffer, 9, argument, 0), 9);
    EXPECT_EQ(buffer[9], u'x');
    EXPECT_NE(buffer[8], u'x');
  }
}

TEST_F(NumberFormatTest, LocaleParseReadsBeyondThirtyTwoBits) {
  const std::unique_ptr<NumberFormat> format = CreateNumberFormat(0);
  struct Case {
    const char16_t* text;
    double value;
    int32_t end;
  } cases[] = {
      {u"5,000,000,000", 5e9, 13},
      {u"1,234.5", 1234.5, 7},
      {u"12abc", 12, 2},
      {u"abc", 0, 0},
      {u"", 0, 0},
  };
  for (const Case& c : cases) {
    int32_t end = -1;
    EXPECT_EQ(format->Parse(String(c.text), &end), c.value);
    EXPECT_EQ(end, c.end);
  }
  EXPECT_EQ(format->Parse(String(u"7"), nullptr), 7);
}

TEST_F(NumberFormatTest, FactoriesChooseTheFormatterByType) {
  EXPECT_NE(dynamic_cast<NumberFormatICU*>(CreateNumberFormat(0).get()), nullptr);
  for (const auto& [type, base] : {std::pair{1, 16u}, {2, 10u}, {-1, 10u}}) {
    const std::unique_ptr<NumberFormat> format = CreateNumberFormat(type);
    const auto* hex = dynamic_cast<NumberFormatHEX*>(format.get());
    ASSERT_NE(hex, nullptr) << type;
    EXPECT_EQ(hex->base(), base);
  }
}

TEST_F(NumberFormatTest, PatternFormats) {
  String out;
  CreatePatternNumberFormat(String(u"#,##0.00"))->Format(out, FormatArgument::Real(1234.5), 0);
  EXPECT_EQ(Text(out), u"1,234.50");
  CreatePatternNumberFormat(String(u"0000"))->Format(out, FormatArgument::Int32(42), 0);
  EXPECT_EQ(Text(out), u"0042");
  // A pattern ICU refuses still gives a formatter, one that writes and reads nothing.
  const std::unique_ptr<NumberFormat> bad = CreatePatternNumberFormat(String(u"0#"));
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Format(out, FormatArgument::Int32(42), 0), 0);
  EXPECT_EQ(bad->Parse(String(u"42"), nullptr), 0);
}

TEST_F(NumberFormatTest, ToFormattableByKind) {
  using F = icu::Formattable;
  EXPECT_EQ(ToFormattable(FormatArgument::Date(5.0))->getType(), F::kDate);
  EXPECT_EQ(ToFormattable(FormatArgument::Real(2.5))->getType(), F::kDouble);
  EXPECT_EQ(ToFormattable(FormatArgument::Int32(3))->getLong(), 3);
  String text;
  EXPECT_EQ(Text(ToFormattable(FormatArgument::Text(String(u"abc")))->getString(text)), u"abc");
  EXPECT_EQ(Text(ToFormattable(FormatArgument::Int64(9000000000))->getString(text)), u"9000000000");
  EXPECT_FALSE(ToFormattable(FormatArgument::OfKind(8)).has_value());
}

// Date texts are compared with what ICU itself makes of the same styles, since its patterns
// change between releases.
class DateFormatTest : public NumberFormatTest {
 protected:
  static String Expected(icu::DateFormat* format, double date) {
    std::unique_ptr<icu::DateFormat> owned(format);
    String text;
    owned->format(date, text);
    return text;
  }
  static constexpr double kDate = 1.6e12;  // 2020-09-13
};

TEST_F(DateFormatTest, FactoriesFollowTheStyleCodes) {
  using D = icu::DateFormat;
  const struct {
    int32_t code;
    D::EStyle style;
  } styles[] = {{0, D::kShort}, {1, D::kMedium}, {2, D::kLong}, {3, D::kFull}, {9, D::kShort}};
  for (const auto& s : styles) {
    String out;
    CreateDateFormat(s.code)->FormatDate(out, kDate);
    EXPECT_EQ(out, Expected(D::createDateTimeInstance(s.style, D::kMedium), kDate)) << s.code;
    out.remove();
    CreateDateOnlyFormat(s.code)->FormatDate(out, kDate);
    EXPECT_EQ(out, Expected(D::createDateInstance(s.style), kDate)) << s.code;
    out.remove();
    CreateTimeFormat(s.code)->FormatDate(out, kDate);
    EXPECT_EQ(out, Expected(D::createTimeInstance(s.style), kDate)) << s.code;
  }
}

TEST_F(DateFormatTest, StringFormAppendsAndBufferFormCopiesWhatFits) {
  const std::unique_ptr<DateFormat> format = CreateDateFormat(0);
  const String expected = Expected(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium),
      kDate);
  String out(u"at ");
  EXPECT_EQ(format->FormatDate(out, kDate), 3 + expected.length());
  EXPECT_EQ(out, String(u"at ") + expected);

  ASSERT_GT(expected.length(), 5);
  char16_t buffer[64];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  EXPECT_EQ(format->FormatDate(buffer, 5, kDate), expected.length());
  EXPECT_EQ(String(buffer, 5), expected.tempSubString(0, 5));
  EXPECT_EQ(buffer[5], u'x');
  EXPECT_EQ(format->FormatDate(buffer, 64, kDate), expected.length());
  EXPECT_EQ(String(buffer, expected.length()), expected);
  EXPECT_EQ(buffer[expected.length()], u'x') << "no terminator is written";
}

TEST_F(DateFormatTest, SecondsGoThroughLocalTime) {
  EXPECT_EQ(SecondsToDate(1600000000), 1.6e12);
  const std::unique_ptr<DateFormat> format = CreateTimeFormat(1);
  String by_seconds;
  String by_date;
  format->FormatSeconds(by_seconds, 1600000000);
  format->FormatDate(by_date, SecondsToDate(1600000000));
  EXPECT_EQ(by_seconds, by_date);
  char16_t buffer[64];
  const int32_t length = format->FormatSeconds(buffer, 64, 1600000000);
  EXPECT_EQ(String(buffer, length), by_date);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
