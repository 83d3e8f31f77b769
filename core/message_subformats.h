#pragma once
// The subformats of message fields: each turns one argument into text in the style its field
// asks for, and keeps the ICU formatters it made from first use until it is deleted. A subformat
// belongs to one message formatter and is used by one thread at a time.

#include <array>
#include <cstdint>
#include <memory>

#include "core/date_format.h"
#include "core/format_argument.h"
#include "core/number_format.h"
#include "core/string.h"

namespace Processor {

// The quote marker of message patterns: text between two markers is taken literally.
inline constexpr char16_t kPatternQuote = 0xF800;

// A field's four texts: the literal text before it, the argument number, the type word and the
// style.
using FieldParts = std::array<String, 4>;
inline constexpr int kPartArgument = 1;
inline constexpr int kPartTypeWord = 2;
inline constexpr int kPartStyle = 3;

class SubformatBase {
 public:
  virtual ~SubformatBase() = default;
  // Appends the argument's text to out. Returns out's length when text was appended, 0 when
  // nothing was.
  virtual int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) = 0;
};

// A field without a type word: dates as short date and medium time, strings as they are, numbers
// in the locale's format.
class SubformatSimple : public SubformatBase {
 public:
  int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) override;

 private:
  std::unique_ptr<NumberFormat> number_;
  std::unique_ptr<DateFormat> date_;
};

// "number": the locale's number format; the style "integer" rounds to whole numbers. Dates and
// strings give no text.
class SubformatNumber : public SubformatBase {
 public:
  int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) override;

 private:
  NumberFormat& FormatterFor(const String& style);

  std::unique_ptr<NumberFormat> number_;
  std::unique_ptr<NumberFormat> integer_;
};

// "date", "time" and "date_time" with the styles "medium", "long" and "full" (short otherwise).
// 32-bit integers are seconds since 1970, the other numbers milliseconds.
class SubformatDate : public SubformatBase {
 public:
  enum Kind : int32_t { kDate = 0, kTime = 1, kDateTime = 2 };
  explicit SubformatDate(Kind kind) : kind_(kind) {}

  int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) override;

 private:
  DateFormat& FormatterFor(const String& style);

  Kind kind_;
  std::unique_ptr<DateFormat> date_;
  int32_t style_ = 0;
};

}  // namespace Processor
