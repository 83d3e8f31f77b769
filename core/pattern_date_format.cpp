#include "core/pattern_date_format.h"

#include <algorithm>
#include <cmath>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace Processor {

struct DateFormatPattern::Piece {
  char16_t field = 0;  // 0 for literal text
  int32_t count = 0;
  String text;
};

namespace {

constexpr double kMillisPerDay = 86400000.0;
// Years 1700 to 9999: well after the Gregorian change, and four digits at most.
constexpr double kFirstOwnDate = -8520336000000.0;
constexpr double kLastOwnDate = 253402300799000.0;

struct Broken {
  int32_t year, month, day, weekday, hour, minute, second;  // month 1-12, weekday 0 = Sunday
};

// Days since 1970-01-01 as a proleptic Gregorian date.
void CivilFromDays(int64_t days, Broken& out) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  out.day = int32_t(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  out.month = int32_t(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  out.year = int32_t(year_of_era + era * 400 + (out.month <= 2 ? 1 : 0));
}

void AppendPaddedNumber(String& out, int32_t value, int32_t width) {
  char16_t digits[12];
  int32_t length = 0;
  do {
    digits[length++] = char16_t(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int32_t pad = length; pad < width; ++pad) out.append(u'0');
  while (length > 0) out.append(digits[--length]);
}

std::vector<String> Names(const String* names, int32_t count) {
  return std::vector<String>(names, names + std::max(count, 0));
}

bool IsPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The fields written here, with the widths ICU gives the same meaning.
bool Supported(char16_t field, int32_t count) {
  switch (field) {
    case u'y':
      return count <= 4;
    case u'M':
      return count <= 4;
    case u'E':
      return count <= 4;
    case u'a':
      return count <= 3;
    case u'd':
    case u'H':
    case u'h':
    case u'm':
    case u's':
      return count <= 2;
    default:
      return false;
  }
}

}  // namespace

DateFormatPattern::DateFormatPattern(std::unique_ptr<icu::DateFormat> format)
    : format_(format.get()), icu_(std::move(format)) {
  if (!ReadPattern() || !MatchesIcu()) pieces_.clear();
}

DateFormatPattern::~DateFormatPattern() = default;

bool DateFormatPattern::ReadPattern() {
  const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format_);
  if (simple == nullptr) return false;
  const icu::Calendar* calendar = simple->getCalendar();
  if (calendar == nullptr || dynamic_cast<const icu::GregorianCalendar*>(calendar) == nullptr ||
      std::string(calendar->getType()) != "gregorian")
    return false;
  String pattern;
  simple->toPattern(pattern);
  const int32_t length = pattern.length();
  for (int32_t i = 0; i < length;) {
    const char16_t c = pattern.charAt(i);
    if (IsPatternLetter(c)) {
      int32_t count = 1;
      while (i + count < length && pattern.charAt(i + count) == c) ++count;
      if (!Supported(c, count)) return false;
      pieces_.push_back(Piece{c, count, String()});
      i += count;
      continue;
    }
    if (pieces_.empty() || pieces_.back().field != 0) pieces_.push_back(Piece{});
    String& text = pieces_.back().text;
    if (c != u'\'') {
      text.append(c);
      ++i;
    } else if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
      text.append(u'\'');
      i += 2;
    } else {
      // Quoted text up to the closing quote; two quotes inside stand for one.
      for (++i; i < length; ++i) {
        if (pattern.charAt(i) != u'\'') {
          text.append(pattern.charAt(i));
        } else if (i + 1 < length && pattern.charAt(i + 1) == u'\'') {
          text.append(u'\'');
          ++i;
        } else {
          break;
        }
      }
      ++i;
    }
  }
  const icu::DateFormatSymbols* symbols = simple->getDateFormatSymbols();
  if (symbols == nullptr) return false;
  using S = icu::DateFormatSymbols;
  int32_t count = 0;
  const String* names = symbols->getMonths(count, S::FORMAT, S::ABBREVIATED);
  short_months_ = Names(names, count);
  names = symbols->getMonths(count, S::FORMAT, S::WIDE);
  long_months_ = Names(names, count);
  names = symbols->getWeekdays(count, S::FORMAT, S::ABBREVIATED);
  short_weekdays_ = Names(names, count);
  names = symbols->getWeekdays(count, S::FORMAT, S::WIDE);
  long_weekdays_ = Names(names, count);
  names = symbols->getAmPmStrings(count);
  am_pm_ = Names(names, count);
  return short_months_.size() >= 12 && long_months_.size() >= 12 && short_weekdays_.size() >= 8 &&
         long_weekdays_.size() >= 8 && am_pm_.size() >= 2;
}

// A few dates with one- and two-digit fields in both halves of the day: enough to catch digits,
// numbering overrides or names that differ from ICU's, at the cost of three ICU texts per format.
bool DateFormatPattern::MatchesIcu() const {
  static constexpr double kSamples[] = {1078045507000.0, 1640476798000.0, 1600000000000.0};
  for (double date : kSamples) {
    String own;
    String icu;
    AppendOwn(own, date);
    icu_.FormatDate(icu, date);
    if (own != icu) return false;
  }
  return true;
}

void DateFormatPattern::AppendOwn(String& out, double date) const {
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0;
  int32_t dst = 0;
  format_->getTimeZone().getOffset(date, false, raw, dst, status);
  const double local = std::floor((date + raw + dst) / 1000.0) * 1000.0;
  const int64_t days = int64_t(std::floor(local / kMillisPerDay));
  const int64_t seconds_of_day = int64_t(local - double(days) * kMillisPerDay) / 1000;
  Broken when{};
  CivilFromDays(days, when);
  when.weekday = int32_t(((days % 7) + 7 + 4) % 7);
  when.hour = int32_t(seconds_of_day / 3600);
  when.minute = int32_t(seconds_of_day / 60 % 60);
  when.second = int32_t(seconds_of_day % 60);
  for (const Piece& piece : pieces_) {
    const int32_t n = piece.count;
    switch (piece.field) {
      case 0:
        out.append(piece.text);
        break;
      case u'y':
        if (n == 2)
          AppendPaddedNumber(out, when.year % 100, 2);
        else
          AppendPaddedNumber(out, when.year, n);
        break;
      case u'M':
        if (n <= 2)
          AppendPaddedNumber(out, when.month, n);
        else
          out.append((n == 3 ? short_months_ : long_months_)[size_t(when.month - 1)]);
        break;
      case u'E':
        out.append((n <= 3 ? short_weekdays_ : long_weekdays_)[size_t(when.weekday + 1)]);
        break;
      case u'a':
        out.append(am_pm_[when.hour < 12 ? 0 : 1]);
        break;
      case u'd':
        AppendPaddedNumber(out, when.day, n);
        break;
      case u'H':
        AppendPaddedNumber(out, when.hour, n);
        break;
      case u'h':
        AppendPaddedNumber(out, when.hour % 12 == 0 ? 12 : when.hour % 12, n);
        break;
      case u'm':
        AppendPaddedNumber(out, when.minute, n);
        break;
      default:  // u's'
        AppendPaddedNumber(out, when.second, n);
        break;
    }
  }
}

// The seconds are the instant itself: the C library's round trip through local time, which
// re-reads the zone file on every call, gives the same instant for every unambiguous local time.
int32_t DateFormatPattern::FormatSeconds(char16_t* buffer, uint32_t capacity,
                                         int32_t seconds) const {
  return FormatDate(buffer, capacity, seconds * 1000.0);
}

int32_t DateFormatPattern::FormatSeconds(String& out, int32_t seconds) const {
  return FormatDate(out, seconds * 1000.0);
}

int32_t DateFormatPattern::FormatDate(char16_t* buffer, uint32_t capacity, double date) const {
  String text;
  FormatDate(text, date);
  return CopyDateText(text, buffer, capacity);
}

int32_t DateFormatPattern::FormatDate(String& out, double date) const {
  if (pieces_.empty() || !(date >= kFirstOwnDate && date <= kLastOwnDate))
    return icu_.FormatDate(out, date);
  AppendOwn(out, date);
  return out.length();
}

std::unique_ptr<DateFormat> CreatePatternDateFormat(int32_t style) {
  return std::make_unique<DateFormatPattern>(CreateIcuDateTimeFormat(style));
}

}  // namespace Processor
