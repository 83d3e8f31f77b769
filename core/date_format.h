#pragma once
// Date and time formatters over ICU's default locale. Made by the factories below and owned by
// the caller. A formatter is used by one thread at a time; separate objects may serve separate
// threads.

#include <cstdint>
#include <memory>

#include <unicode/datefmt.h>

#include "core/string.h"

namespace Processor {

class DateFormat {
 public:
  virtual ~DateFormat() = default;

  // Seconds since 1970, converted with SecondsToDate and formatted as FormatDate does.
  virtual int32_t FormatSeconds(char16_t* buffer, uint32_t capacity, int32_t seconds) const = 0;
  virtual int32_t FormatSeconds(String& out, int32_t seconds) const = 0;
  // Copies the first min(length, capacity) units of the text, without a terminating zero, and
  // returns the full length of the text.
  virtual int32_t FormatDate(char16_t* buffer, uint32_t capacity, double date) const = 0;
  // Appends the text to out; returns out's length.
  virtual int32_t FormatDate(String& out, double date) const = 0;
};

class DateFormatICU : public DateFormat {
 public:
  explicit DateFormatICU(std::unique_ptr<icu::DateFormat> format);

  int32_t FormatSeconds(char16_t* buffer, uint32_t capacity, int32_t seconds) const override;
  int32_t FormatSeconds(String& out, int32_t seconds) const override;
  int32_t FormatDate(char16_t* buffer, uint32_t capacity, double date) const override;
  int32_t FormatDate(String& out, double date) const override;

 private:
  std::unique_ptr<icu::DateFormat> format_;
};

// Style codes: 0 short, 1 medium, 2 long, 3 full; any other code is short.
// Date and time: the date in the given style, the time always medium.
std::unique_ptr<DateFormat> CreateDateFormat(int32_t style);
// ICU's own format behind CreateDateFormat.
std::unique_ptr<icu::DateFormat> CreateIcuDateTimeFormat(int32_t style);
std::unique_ptr<DateFormat> CreateDateOnlyFormat(int32_t style);
std::unique_ptr<DateFormat> CreateTimeFormat(int32_t style);

// The buffer forms' copy: the first min(length, capacity) units of text, no terminating zero
// (none with a null buffer); answers the text's length.
int32_t CopyDateText(const String& text, char16_t* buffer, uint32_t capacity);

// Seconds since 1970 as an ICU date (milliseconds), passed through the local-time conversion.
double SecondsToDate(int32_t seconds);

}  // namespace Processor
