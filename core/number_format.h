#pragma once
// Number formatters over ICU's default locale: one follows the locale's number format, the other
// writes plain base-16 or base-10 digits. Made by the factories below and owned by the caller. A
// formatter is used by one thread at a time; separate objects may serve separate threads.

#include <cstdint>
#include <memory>
#include <optional>

#include <unicode/fmtable.h>
#include <unicode/numfmt.h>

#include "core/format_argument.h"
#include "core/string.h"
#include "core/text_extract.h"

namespace Processor {

class NumberFormat {
 public:
  virtual ~NumberFormat() = default;

  // Writes the argument's text into buffer (capacity in UTF-16 units) and returns the length of
  // the text; how a short buffer is treated differs between the implementations.
  virtual int32_t Format(char16_t* buffer, uint32_t capacity, const FormatArgument& argument,
                         int32_t minimum_digits) const = 0;
  // Replaces out's content with the argument's text; returns out's length.
  virtual int32_t Format(String& out, const FormatArgument& argument,
                         int32_t minimum_digits) const = 0;
  // Parses from the start of text; stores in end (when given) the index where parsing stopped.
  virtual double Parse(const String& text, int32_t* end) const = 0;
};

// The locale's number format, or one built from a pattern. Kind-4 arguments are written as plain
// digits without grouping; buffer output follows ExtractText.
class NumberFormatICU : public NumberFormat {
 public:
  explicit NumberFormatICU(std::unique_ptr<icu::NumberFormat> format);

  int32_t Format(char16_t* buffer, uint32_t capacity, const FormatArgument& argument,
                 int32_t minimum_digits) const override;
  int32_t Format(String& out, const FormatArgument& argument,
                 int32_t minimum_digits) const override;
  double Parse(const String& text, int32_t* end) const override;

 private:
  std::unique_ptr<icu::NumberFormat> format_;
};

// Plain upper-case digits in base 16 or 10 of kinds 2 and 4, read as unsigned. A buffer that is
// too small keeps the least significant digits; no terminating zero is written.
class NumberFormatHEX : public NumberFormat {
 public:
  explicit NumberFormatHEX(uint32_t base) : base_(base == 16 ? 16 : 10) {}

  int32_t Format(char16_t* buffer, uint32_t capacity, const FormatArgument& argument,
                 int32_t minimum_digits) const override;
  int32_t Format(String& out, const FormatArgument& argument,
                 int32_t minimum_digits) const override;
  double Parse(const String& text, int32_t* end) const override;

  uint32_t base() const { return base_; }

 private:
  uint32_t base_;
};

// Type 0: the default locale's number format; 1: base 16; any other type: base 10.
std::unique_ptr<NumberFormat> CreateNumberFormat(int32_t type);
// A decimal format built from an ICU pattern with the default locale's symbols. A bad pattern is
// not reported: the formatter then writes whatever ICU makes of it.
std::unique_ptr<NumberFormat> CreatePatternNumberFormat(const String& pattern);

// The argument as ICU formats it: a date, a double, a 32-bit integer, a copy of the string, or the
// base-10 digits of a 64-bit integer as a string; nothing for an unknown kind.
std::optional<icu::Formattable> ToFormattable(const FormatArgument& argument);
// What an ICU parse gave: a 32-bit, 64-bit or real result as a double; 0 for anything else.
double ParsedNumber(const icu::Formattable& result);

}  // namespace Processor
