#include "core/pattern_date_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unicode/timezone.h>

#include "core/tests/pinned_locale.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;
using D = icu::DateFormat;

std::string Utf8(const String& text) {
  std::string out;
  return text.toUTF8String(out);
}

std::unique_ptr<icu::DateFormat> IcuFormat(D::EStyle date_style, const char* locale,
                                           const char* zone) {
  std::unique_ptr<icu::DateFormat> format(
      D::createDateTimeInstance(date_style, D::kMedium, icu::Locale(locale)));
  format->adoptTimeZone(icu::TimeZone::createTimeZone(String(zone, -1, US_INV)));
  return format;
}

// Times from 1901 to 2038 at an odd step, so that every month, weekday, hour and both halves of
// the day come up, plus the ends and a few dates either side of daylight-saving changes.
std::vector<int32_t> SampleSeconds() {
  std::vector<int32_t> seconds = {0,          -1,         INT32_MIN,  INT32_MAX, 1711846799,
                                  1711846800, 1711850400, 1729990799, 1729994400, 951782400};
  for (int64_t s = INT32_MIN; s < INT32_MAX; s += 7654321) seconds.push_back(int32_t(s));
  return seconds;
}

TEST(PatternDateFormatTest, WritesWhatIcuWritesForEveryLocaleStyleAndZone) {
  const struct {
    const char* locale;
    D::EStyle style;
    bool own;  // the pattern is written here rather than by ICU
  } cases[] = {
      {"en_US", D::kMedium, true}, {"de_DE", D::kMedium, true}, {"ja_JP", D::kMedium, true},
      {"fr_FR", D::kMedium, true}, {"en_GB", D::kMedium, true}, {"en_US", D::kShort, true},
      {"de_DE", D::kLong, true},   {"en_US", D::kFull, true},   {"fr_FR", D::kFull, true},
      // Other digits and other calendars are left to ICU.
      {"ar_EG", D::kMedium, false}, {"fa_IR", D::kMedium, false}, {"th_TH", D::kMedium, false},
      {"ja_JP@calendar=japanese", D::kMedium, false},
  };
  const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo",
                         "Australia/Lord_Howe"};
  const std::vector<int32_t> seconds = SampleSeconds();
  for (const auto& c : cases) {
    for (const char* zone : zones) {
      const DateFormatPattern format(IcuFormat(c.style, c.locale, zone));
      const std::unique_ptr<icu::DateFormat> icu = IcuFormat(c.style, c.locale, zone);
      EXPECT_EQ(format.UsesOwnPattern(), c.own) << c.locale << " " << c.style << " " << zone;
      for (int32_t s : seconds) {
        String expected;
        icu->format(s * 1000.0, expected);
        String own;
        format.FormatDate(own, s * 1000.0);
        ASSERT_EQ(Utf8(own), Utf8(expected)) << c.locale << " " << c.style << " " << zone << " " << s;
      }
    }
  }
}

TEST(PatternDateFormatTest, AppendsAndCopiesLikeTheIcuFormat) {
  core_test::PinnedLocale locale{"de_DE"};
  const std::unique_ptr<DateFormat> own = CreatePatternDateFormat(1);
  const std::unique_ptr<DateFormat> icu = CreateDateFormat(1);
  String expected;
  icu->FormatSeconds(expected, 1600000000);
  String out(u"am ");
  EXPECT_EQ(own->FormatSeconds(out, 1600000000), 3 + expected.length());
  EXPECT_EQ(Utf8(out), "am " + Utf8(expected));
  char16_t buffer[64];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  EXPECT_EQ(own->FormatSeconds(buffer, 4, 1600000000), expected.length());
  EXPECT_EQ(Utf8(String(buffer, 5)), Utf8(expected.tempSubString(0, 4) + u"x"));
  // Dates past the years checked at construction still come from ICU.
  for (double date : {-3e13, 3e14}) {
    String own_text;
    String icu_text;
    own->FormatDate(own_text, date);
    icu->FormatDate(icu_text, date);
    EXPECT_EQ(Utf8(own_text), Utf8(icu_text)) << date;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
