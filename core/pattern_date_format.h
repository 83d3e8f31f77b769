#pragma once
// A date format that writes its texts itself from the locale's pattern, read from ICU once, for
// lists that format many dates. It takes the pattern only when every field is one it writes and a
// few sample dates come out exactly as ICU writes them; otherwise (other digits, calendars or
// fields) every text comes from ICU. Dates outside the years it checks also go to ICU.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/date_format.h"

namespace Processor {

class DateFormatPattern : public DateFormat {
 public:
  explicit DateFormatPattern(std::unique_ptr<icu::DateFormat> format);
  ~DateFormatPattern() override;

  int32_t FormatSeconds(char16_t* buffer, uint32_t capacity, int32_t seconds) const override;
  int32_t FormatSeconds(String& out, int32_t seconds) const override;
  int32_t FormatDate(char16_t* buffer, uint32_t capacity, double date) const override;
  int32_t FormatDate(String& out, double date) const override;

  // False when every text comes from ICU.
  bool UsesOwnPattern() const { return !pieces_.empty(); }

  struct Piece;

 private:
  bool ReadPattern();
  bool MatchesIcu() const;
  void AppendOwn(String& out, double date) const;

  const icu::DateFormat* format_;
  DateFormatICU icu_;
  std::vector<Piece> pieces_;
  std::vector<String> short_months_;
  std::vector<String> long_months_;
  std::vector<String> short_weekdays_;
  std::vector<String> long_weekdays_;
  std::vector<String> am_pm_;
};

// CreateDateFormat's date and time format, written from its pattern where it can be.
std::unique_ptr<DateFormat> CreatePatternDateFormat(int32_t style);

}  // namespace Processor
