#include "app/browsers/point_time.h"

#include <ctime>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/msgfmt.h>

#include "core/pattern_date_format.h"

namespace {

constexpr int32_t kPointTimeMediumStyle = 1;
constexpr int32_t kPointTimeFirstYear = 1900;

}  // namespace

std::unique_ptr<Processor::DateFormat> pointDateFormat() {
  return Processor::CreatePatternDateFormat(kPointTimeMediumStyle);
}

FXUnicodeString pointDateText(intptr_t seconds) {
  return pointDateText(pointDateFormat().get(), seconds);
}

FXUnicodeString pointDateText(const Processor::DateFormat* format, intptr_t seconds) {
  if (format == nullptr) return FXUnicodeString();
  Processor::String text;
  format->FormatSeconds(text, int32_t(seconds));
  return FXUnicodeString::fromUnicodeString(text);
}

FXUnicodeString formatPointTime(uint32_t seconds) {
  const time_t when = time_t(seconds);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return FXUnicodeString();
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(local.tm_year + kPointTimeFirstYear, local.tm_mon, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec, status);
  const UDate date = calendar.getTime(status);
  icu::MessageFormat pattern(icu::UnicodeString(u"{0,date} {0,time}"), status);
  if (U_FAILURE(status)) return FXUnicodeString();
  const icu::Formattable argument(date, icu::Formattable::kIsDate);
  icu::UnicodeString text;
  icu::FieldPosition position;
  pattern.format(&argument, 1, text, position, status);
  if (U_FAILURE(status)) return FXUnicodeString();
  return FXUnicodeString::fromUnicodeString(text);
}
