#include "core/message_format.h"

#include <gtest/gtest.h>

#include <unicode/datefmt.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/date_format.h"
#include "core/message_catalogue.h"
#include "core/plural_rule.h"
#include "core/tests/pinned_locale.h"
#include "core/thread_message_format.h"
#include "files/catalogue_stream.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::FormatArgument;
using Processor::String;

// An argument as a table row writes it; made into a cell when the row runs.
struct Arg {
  uint32_t kind;
  double real = 0;
  int64_t integer = 0;
  std::u16string text;

  FormatArgument Cell() const {
    switch (kind) {
      case Processor::kArgumentDate:
        return FormatArgument::Date(real);
      case Processor::kArgumentReal:
        return FormatArgument::Real(real);
      case Processor::kArgumentInt32:
        return FormatArgument::Int32(int32_t(integer));
      case Processor::kArgumentString:
        return FormatArgument::Text(String(text.c_str()));
      case Processor::kArgumentInt64:
        return FormatArgument::Int64(integer);
      default:
        return FormatArgument::OfKind(kind);
    }
  }
};

Arg I32(int64_t value) { return {Processor::kArgumentInt32, 0, value, {}}; }
Arg I64(int64_t value) { return {Processor::kArgumentInt64, 0, value, {}}; }
Arg Real(double value) { return {Processor::kArgumentReal, value, 0, {}}; }
Arg Date(double milliseconds) { return {Processor::kArgumentDate, milliseconds, 0, {}}; }
Arg Text(std::u16string text) { return {Processor::kArgumentString, 0, 0, std::move(text)}; }

std::u16string Utf16(const String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

std::u16string Format(Processor::MessageFormat& format, const std::u16string& pattern,
                      const std::vector<Arg>& args) {
  std::vector<FormatArgument> cells;
  for (const Arg& arg : args) cells.push_back(arg.Cell());
  String out;
  format.Format(out, String(pattern.c_str()), cells.data(), int32_t(cells.size()));
  return Utf16(out);
}

// ICU's own text for a date, the reference for the date fields.
std::u16string IcuDate(icu::DateFormat* format, double milliseconds) {
  std::unique_ptr<icu::DateFormat> owned(format);
  icu::UnicodeString text;
  owned->format(milliseconds, text);
  return Utf16(text);
}

enum class Rule { kTwoForm, kThreeForm };

// Makes the catalogue's plural-rule slot select the rule, loading a catalogue whose other slots
// are empty when it does not yet.
void LoadPluralRule(Rule rule) {
  if ((CatalogNumber() != 0) == (rule == Rule::kTwoForm)) return;
  constexpr uint32_t kRuleOffset = 2;
  std::vector<uint8_t> bytes(8 + 4 * size_t(kCatalogSlots));
  const std::string block = std::string(2, '\0') + (rule == Rule::kTwoForm ? "1" : "0") + '\0';
  Processor::StoreLe<uint32_t>(bytes.data(), kCatalogSlots);
  Processor::StoreLe<uint32_t>(bytes.data() + 4, uint32_t(block.size()));
  Processor::StoreLe<uint32_t>(bytes.data() + 8 + 4 * size_t(kPluralRuleSlot), kRuleOffset);
  bytes.insert(bytes.end(), block.begin(), block.end());
  vtest::MemFile stream(bytes);
  ASSERT_TRUE(LoadMessageCatalog(stream));
}

// Every test runs in en_US and under the two-form rule unless it says otherwise; the locale and
// the build's own catalogue come back afterwards.
class MessageFormatTest : public testing::Test {
 protected:
  void SetUp() override { LoadPluralRule(Rule::kTwoForm); }
  void TearDown() override { LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE); }

  core_test::PinnedLocale locale_{"en_US"};
  std::unique_ptr<Processor::MessageFormat> format_ = Processor::CreateMessageFormat();
};

TEST_F(MessageFormatTest, FormatsEveryKindOfField) {
  constexpr double kMoment = 1623758400000.0;  // 2021-06-15 12:00 UTC
  const std::u16string long_date =
      IcuDate(icu::DateFormat::createDateInstance(icu::DateFormat::kLong), kMoment);
  ASSERT_FALSE(long_date.empty());
  struct Case {
    std::u16string pattern;
    std::vector<Arg> args;
    std::u16string expected;
    Rule rule = Rule::kTwoForm;
  };
  const std::u16string choice = u"{0,choice,0#no files|1#one file|1<{0} files}";
  const std::u16string three = u"{0,concord,0#A|1#B|2#C}";
  const Case cases[] = {
      {u"Copied {0} of {1} files", {I32(5), I32(7)}, u"Copied 5 of 7 files"},
      {u"{1} before {0}", {I32(5), I32(7)}, u"7 before 5"},
      {u"{0} left", {I32(3)}, u"3 left"},
      {u"{0}{0}", {Text(u"ab"), I32(1)}, u"abab"},
      // Missing arguments show their own number; the number is read like strtol.
      {u"Disk {2}", {I32(5), I32(7)}, u"Disk {2}"},
      {u"{-1}", {I32(5)}, u"{-1}"},
      {u"{2,number}", {I32(5)}, u"{2}"},
      {u"{99999999999999999999}", {I32(5)}, u"{99999999999999999999}"},
      {u"{ 1}", {I32(5), I32(7)}, u"7"},
      {u"{x}", {I32(5), I32(7)}, u"5"},
      // Quotes: dropped outside fields, kept for the style's own grammar inside them.
      {u"\uF800{0}\uF800", {I32(5)}, u"{0}"},
      {u"a, b} c", {}, u"a, b} c"},
      {u"{0,choice,0#\uF800a|b\uF800}", {I32(0)}, u"a|b"},
      {u"{0,choice,0#a\uF800,\uF800 b}", {I32(0)}, u"a, b"},
      {u"{0,choice,0#a, b}", {I32(0)}, u"a b"},
      // Numbers.
      {u"{0,number}", {I32(1234567)}, u"1,234,567"},
      {u"{0,number}", {I64(1234567)}, u"1234567"},
      {u"{0}", {Real(1234.5)}, u"1,234.5"},
      {u"{0, number ,integer}", {Real(1234.6)}, u"1,235"},
      {u"[{0,number}]", {Text(u"x")}, u"[]"},
      {u"[{0}]", {Arg{7, 0, 0, {}}}, u"[]"},
      // Choice: '#' and '≤' equal, '<' above the limit, '>' below it.
      {choice, {I32(0)}, u"no files"},
      {choice, {I32(1)}, u"one file"},
      {choice, {I32(5)}, u"5 files"},
      {choice, {I32(-1)}, u""},
      {u"{0,choice,1>less|1#one}", {I32(0)}, u"less"},
      {u"{0,choice,1>less|1#one}", {I32(1)}, u"one"},
      {u"{0,choice,1#>at most one|1<more}", {I32(0)}, u"at most one"},
      {u"{0,choice,1#>at most one|1<more}", {I32(1)}, u"at most one"},
      {u"{0,choice,1#>at most one|1<more}", {I32(2)}, u"more"},
      {u"{0,choice,2\u2264two|2<many}", {I32(2)}, u"two"},
      {u"{0,choice,2\u2264two|2<many}", {I32(1)}, u""},
      {u"{0,choice,1\uF800,\uF800000<big|0<small}", {I32(500)}, u"small"},
      {u"{0,choice,2#two|0<some}", {Text(u"ab")}, u"two"},
      // Concord under both rules; the last entry is the fallback.
      {three, {I32(1)}, u"A", Rule::kThreeForm},
      {three, {I32(21)}, u"A", Rule::kThreeForm},
      {three, {I32(101)}, u"A", Rule::kThreeForm},
      {three, {I32(2)}, u"B", Rule::kThreeForm},
      {three, {I32(4)}, u"B", Rule::kThreeForm},
      {three, {I32(22)}, u"B", Rule::kThreeForm},
      {three, {Real(1.5)}, u"B", Rule::kThreeForm},
      {three, {I32(0)}, u"C", Rule::kThreeForm},
      {three, {I32(5)}, u"C", Rule::kThreeForm},
      {three, {I32(11)}, u"C", Rule::kThreeForm},
      {three, {I32(12)}, u"C", Rule::kThreeForm},
      {three, {I32(25)}, u"C", Rule::kThreeForm},
      {u"{0,concord,1#A|2#B}", {I32(1)}, u"A"},
      {u"{0,concord,1#A|2#B}", {I32(0)}, u"B"},
      {u"{0,concord,1#A|2#B}", {I32(3)}, u"B"},
      {u"{0,concord,1#file}", {I32(3)}, u"file"},
      {u"{0,concord,5#first|6#last}", {I32(1)}, u"last"},
      // Dates: kind 2 counts seconds, kinds 0 and 4 milliseconds.
      {u"{0,date,long}", {I32(int64_t(kMoment / 1000))}, long_date},
      {u"{0,date,long}", {Date(kMoment)}, long_date},
      {u"{0,date,long}", {I64(int64_t(kMoment))}, long_date},
      {u"{0,date,long}", {Text(u"today")}, u"today"},
      // Unknown type words add nothing.
      {u"{0,bogus}", {I32(5)}, u""},
      {u"Size: {0,bogus}", {I32(5)}, u"Size: "},
  };
  for (const Case& c : cases) {
    LoadPluralRule(c.rule);
    EXPECT_EQ(Format(*format_, c.pattern, c.args), c.expected)
        << std::string(c.pattern.begin(), c.pattern.end());
  }
}

TEST_F(MessageFormatTest, DateFieldsFollowIcuAndSwitchStyles) {
  constexpr double kMoment = 1623758400000.0;
  using icu::DateFormat;
  auto icu_date = [&](DateFormat* format) { return IcuDate(format, kMoment); };
  const std::u16string short_date_medium_time =
      icu_date(DateFormat::createDateTimeInstance(DateFormat::kShort, DateFormat::kMedium));
  const std::u16string full_date = icu_date(DateFormat::createDateInstance(DateFormat::kFull));
  const std::u16string short_date = icu_date(DateFormat::createDateInstance(DateFormat::kShort));
  const std::u16string long_time = icu_date(DateFormat::createTimeInstance(DateFormat::kLong));
  const std::u16string medium_both =
      icu_date(DateFormat::createDateTimeInstance(DateFormat::kMedium, DateFormat::kMedium));
  ASSERT_FALSE(long_time.empty());
  // One formatter, so each field finds the date subformat still holding the previous style.
  EXPECT_EQ(Format(*format_, u"{0}", {Date(kMoment)}), short_date_medium_time);
  EXPECT_EQ(Format(*format_, u"{0,date,full}|{0,date}|{0,date,bogus}", {Date(kMoment)}),
            full_date + u"|" + short_date + u"|" + short_date);
  EXPECT_EQ(Format(*format_, u"{0,time,long}", {Date(kMoment)}), long_time);
  EXPECT_EQ(Format(*format_, u"{0,date_time,medium}", {Date(kMoment)}), medium_both);
}

TEST_F(MessageFormatTest, BufferFormTakesTheExtractRule) {
  const FormatArgument cells[] = {FormatArgument::Int32(5)};
  // The pattern's length limits it: the text after it is not read.
  const char16_t pattern[] = u"{0} left, and more";
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(format_->Format(buffer, 6, pattern, 8, cells, 1), 6);
  EXPECT_EQ(std::u16string(buffer, 7), u"5 left#");  // fits exactly: no room for a zero
  EXPECT_EQ(format_->Format(buffer, 8, pattern, 8, cells, 1), 6);
  EXPECT_EQ(std::u16string(buffer, 7), std::u16string(u"5 left\0", 7));
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(format_->Format(buffer, 5, pattern, -1, cells, 1), 16);
  EXPECT_EQ(buffer[0], u'#');  // too small: nothing copied
}

// An unclosed field keeps the text before it and shows itself as written.
TEST_F(MessageFormatTest, UnclosedFieldIsShownAsWritten) {
  EXPECT_EQ(Format(*format_, u"Hello {0", {I32(5)}), u"Hello {0");
  EXPECT_EQ(Format(*format_, u"{0} of {1,choice,1#one {0", {I32(5), I32(1)}),
            u"5 of {1,choice,1#one {0");
  EXPECT_EQ(Format(*format_, u"a {0,\uF800x\uF800", {I32(5)}), u"a {0,x");
}

// An entry that matches with an empty text is the answer, even while nothing is written yet.
TEST_F(MessageFormatTest, MatchingEmptyAlternativeEndsTheChoice) {
  const std::u16string files = u"{0,choice,0#none|0<{0} file{0,concord,1#|2#s}}";
  EXPECT_EQ(Format(*format_, files, {I32(1)}), u"1 file");
  EXPECT_EQ(Format(*format_, files, {I32(2)}), u"2 files");
  EXPECT_EQ(Format(*format_, u"{0,concord,1#|2#s}", {I32(1)}), u"");
  EXPECT_EQ(Format(*format_, u"{0,choice,5>|10>few}", {I32(3)}), u"");
}

// The thread's kept formatter gives what a new one gives, call after call, and follows a change of
// the default locale in its number fields.
TEST_F(MessageFormatTest, ThreadFormatterMatchesANewOneAndFollowsTheLocale) {
  const std::u16string pattern = u"{0} of {1,number} ({2,choice,0#none|1#one|1<{2} of them})";
  const std::vector<Arg> args = {Text(u"sda"), Real(1234.5), I32(2)};
  const auto threadFormat = [&] {
    std::vector<FormatArgument> cells;
    for (const Arg& arg : args) cells.push_back(arg.Cell());
    String out;
    Processor::FormatWithThreadFormatter(out, String(pattern.c_str()), cells.data(),
                                         int32_t(cells.size()));
    return Utf16(out);
  };
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(threadFormat(), Format(*format_, pattern, args)) << round;
  EXPECT_EQ(threadFormat(), u"sda of 1,234.5 (2 of them)");
  const core_test::PinnedLocale german{"de_DE"};
  EXPECT_EQ(threadFormat(), u"sda of 1.234,5 (2 of them)");
  EXPECT_EQ(threadFormat(), Format(*Processor::CreateMessageFormat(), pattern, args));
}

TEST(PluralRuleTest, CategoriesOfBothRules) {
  struct Case {
    double value;
    int three_form;
    int two_form;
  };
  const Case cases[] = {
      {1, 0, 1},   {21, 0, 2},  {101, 0, 2},          {2, 1, 2},
      {3, 1, 2},   {4, 1, 2},   {22, 1, 2},           {34, 1, 2},
      {0, 2, 2},   {5, 2, 2},   {11, 2, 2},           {20, 2, 2},
      {25, 2, 2},  {111, 2, 2}, {112, 2, 2},          {1.5, 1, 2},
      {-21, 0, 2}, {-2, 1, 2},  {4294967301.0, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Processor::PluralCategory(c.value, false), c.three_form) << c.value;
    EXPECT_EQ(Processor::PluralCategory(c.value, true), c.two_form) << c.value;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
