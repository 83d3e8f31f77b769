#include "core/date_format.h"

#include <algorithm>
#include <ctime>

namespace Processor {
namespace {

icu::DateFormat::EStyle StyleOfCode(int32_t style) {
  switch (style) {
    case 1:
      return icu::DateFormat::kMedium;
    case 2:
      return icu::DateFormat::kLong;
    case 3:
      return icu::DateFormat::kFull;
    default:
      return icu::DateFormat::kShort;
  }
}

std::unique_ptr<DateFormat> MakeDateFormat(icu::DateFormat* format) {
  return std::make_unique<DateFormatICU>(std::unique_ptr<icu::DateFormat>(format));
}

}  // namespace

double SecondsToDate(int32_t seconds) {
  const time_t time = seconds;
  struct tm local {};
  if (localtime_r(&time, &local) == nullptr) return time * 1000.0;
  return static_cast<double>(mktime(&local)) * 1000.0;
}

DateFormatICU::DateFormatICU(std::unique_ptr<icu::DateFormat> format)
    : format_(std::move(format)) {}

int32_t DateFormatICU::FormatSeconds(char16_t* buffer, uint32_t capacity, int32_t seconds) const {
  return FormatDate(buffer, capacity, SecondsToDate(seconds));
}

int32_t DateFormatICU::FormatSeconds(String& out, int32_t seconds) const {
  return FormatDate(out, SecondsToDate(seconds));
}

int32_t DateFormatICU::FormatDate(char16_t* buffer, uint32_t capacity, double date) const {
  String text;
  FormatDate(text, date);
  return CopyDateText(text, buffer, capacity);
}

int32_t CopyDateText(const String& text, char16_t* buffer, uint32_t capacity) {
  if (buffer == nullptr) return text.length();
  const int32_t copied =
      static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(text.length()), capacity));
  text.extract(0, copied, buffer);
  return text.length();
}

int32_t DateFormatICU::FormatDate(String& out, double date) const {
  if (format_) format_->format(date, out);
  return out.length();
}

std::unique_ptr<icu::DateFormat> CreateIcuDateTimeFormat(int32_t style) {
  return std::unique_ptr<icu::DateFormat>(
      icu::DateFormat::createDateTimeInstance(StyleOfCode(style), icu::DateFormat::kMedium));
}

std::unique_ptr<DateFormat> CreateDateFormat(int32_t style) {
  return std::make_unique<DateFormatICU>(CreateIcuDateTimeFormat(style));
}

std::unique_ptr<DateFormat> CreateDateOnlyFormat(int32_t style) {
  return MakeDateFormat(icu::DateFormat::createDateInstance(StyleOfCode(style)));
}

std::unique_ptr<DateFormat> CreateTimeFormat(int32_t style) {
  return MakeDateFormat(icu::DateFormat::createTimeInstance(StyleOfCode(style)));
}

}  // namespace Processor
