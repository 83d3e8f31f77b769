#include "widgets/dialogs/message_arg.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/timezone.h>

namespace VELMORA_TEST_FILE {

std::string utf8(const FXUnicodeString& text) {
  std::string out;
  text.unicodeString().toUTF8String(out);
  return out;
}

FXUnicodeString pattern(const char* text) {
  return FXUnicodeString::fromUnicodeString(icu::UnicodeString::fromUTF8(text));
}

struct Case {
  const char* name;
  const char* pattern;
  std::vector<MessageArg> arguments;
  const char* expected;
};

// Date fields read the default time zone; the table's date is written for UTC.
class UtcZone : public testing::Test {
 protected:
  UtcZone() : saved_(icu::TimeZone::createDefault()) {
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Etc/UTC"));
  }
  ~UtcZone() override { icu::TimeZone::adoptDefault(saved_); }

 private:
  icu::TimeZone* saved_;
};

TEST_F(UtcZone, FormatMessageFillsFieldsFromTheArgumentCells) {
  const double may2024 = 1715000000000.0;  // 2024-05-06 12:53:20 UTC
  const std::vector<Case> cases = {
      {"no arguments", "Nothing to fill.", {}, "Nothing to fill."},
      {"reused argument", "{0} of {0}", {MessageArg(7)}, "7 of 7"},
      {"two kinds", "{1}: {0,number}", {MessageArg(2.5), MessageArg(u"disk")}, "disk: 2.5"},
      {"unsigned at 2^31 keeps its bits", "{0}", {MessageArg(0x80000000u)}, "-2,147,483,648"},
      {"16-bit values extend", "{0} {1}", {MessageArg(int16_t(-2)), MessageArg(uint16_t(65535))},
       "-2 65,535"},
      {"size over 4 GiB", "{0}", {MessageArg(5000000000ul)}, "5000000000"},
      {"date and time from one cell", "{0,date} {0,time}", {MessageArg::date(may2024)},
       "5/6/24 12:53\u202fPM"},
      {"missing argument", "{0} {1}", {MessageArg(1)}, "1 {1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FXUnicodeString result =
        formatMessage(pattern(c.pattern), c.arguments.data(), int(c.arguments.size()));
    EXPECT_EQ(utf8(result), c.expected);
  }
}

TEST(FormatMessage, LeavesTheCallersArgumentsAsTheyWere) {
  const MessageArg arguments[] = {MessageArg(u"kept"), MessageArg(3)};
  formatMessage(pattern("{0} {1}"), arguments, 2);
  ASSERT_NE(arguments[0].cell()->AsString(), nullptr);
  EXPECT_EQ(*arguments[0].cell()->AsString(), icu::UnicodeString(u"kept"));
  EXPECT_EQ(arguments[1].cell()->AsInt32(), 3);
}

// Run under ASan: the copy must own its own string once the source is gone.
TEST(MessageArgument, StringCopyOutlivesItsSource) {
  auto source = std::make_unique<MessageArg>(FXUnicodeString::fromUtf16(u"volume"));
  MessageArg copy(*source);
  MessageArg assigned;
  assigned = *source;
  EXPECT_NE(copy.cell()->AsString(), source->cell()->AsString());
  source.reset();
  const MessageArg both[] = {copy, assigned};
  EXPECT_EQ(utf8(formatMessage(pattern("{0}/{1}"), both, 2)), "volume/volume");
}

TEST(MessageArgument, NullHandleCopiesAndDestroysToNothing) {
  MessageArg empty;
  MessageArg copy(empty);
  EXPECT_EQ(copy.cell(), nullptr);
  EXPECT_EQ(utf8(formatMessage(pattern("[{0}]"), &copy, 1)), "[]");
}

}  // namespace VELMORA_TEST_FILE
