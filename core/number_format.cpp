#include "core/number_format.h"

#include <cwchar>
#include <string>
#include <vector>

#include <unicode/decimfmt.h>
#include <unicode/parsepos.h>

namespace Processor {
namespace {

// Room for the widest value: 2^64 - 1 in base 10 has 20 digits, 32-bit values in base 16 have 8.
constexpr uint32_t kStringDigitRoom = 33;

bool IsIntegerKind(uint32_t kind) { return kind == kArgumentInt32 || kind == kArgumentInt64; }

// Kind 2 is read as an unsigned 32-bit value, so -1 is 4294967295; kind 4 takes all 64 bits.
uint64_t UnsignedValue(const FormatArgument& argument) {
  if (argument.kind() == kArgumentInt32) return static_cast<uint32_t>(argument.AsInt32());
  return static_cast<uint64_t>(argument.AsInt64());
}

// Writes the digits from the end of the buffer backwards, so a short buffer keeps the least
// significant ones, then moves them to its start. Returns the number of digits.
int32_t WriteDigits(char16_t* buffer, uint32_t capacity, uint64_t value, uint32_t base,
                    int32_t minimum_digits) {
  if (buffer == nullptr || capacity == 0) return 0;
  char16_t* const end = buffer + capacity;
  char16_t* first = end;
  do {
    *--first = u"0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0 && first > buffer);
  while (end - first < minimum_digits && first > buffer) *--first = u'0';
  const int32_t count = static_cast<int32_t>(end - first);
  std::char_traits<char16_t>::move(buffer, first, count);
  return count;
}

String DigitString(const FormatArgument& argument, uint32_t base, int32_t minimum_digits) {
  char16_t digits[kStringDigitRoom];
  const int32_t count =
      WriteDigits(digits, kStringDigitRoom, UnsignedValue(argument), base, minimum_digits);
  return String(digits, count);
}

// The locale format's text of a non-64-bit argument; empty for dates, strings and unknown kinds,
// which a number format refuses.
String FormatWithICU(const icu::NumberFormat* format, const FormatArgument& argument) {
  String text;
  const std::optional<icu::Formattable> value = ToFormattable(argument);
  if (format == nullptr || !value) return text;
  UErrorCode status = U_ZERO_ERROR;
  format->format(*value, text, status);
  if (U_FAILURE(status)) text.remove();
  return text;
}

}  // namespace

std::optional<icu::Formattable> ToFormattable(const FormatArgument& argument) {
  switch (argument.kind()) {
    case kArgumentDate:
      return icu::Formattable(argument.AsDouble(), icu::Formattable::kIsDate);
    case kArgumentReal:
      return icu::Formattable(argument.AsDouble());
    case kArgumentInt32:
      return icu::Formattable(argument.AsInt32());
    case kArgumentString:
      return icu::Formattable(*argument.AsString());
    case kArgumentInt64:
      return icu::Formattable(DigitString(argument, 10, 0));
    default:
      return std::nullopt;
  }
}

double ParsedNumber(const icu::Formattable& result) {
  switch (result.getType()) {
    case icu::Formattable::kLong:
    case icu::Formattable::kInt64:
    case icu::Formattable::kDouble: {
      UErrorCode status = U_ZERO_ERROR;
      const double value = result.getDouble(status);
      return U_SUCCESS(status) ? value : 0;
    }
    default:
      return 0;
  }
}

NumberFormatICU::NumberFormatICU(std::unique_ptr<icu::NumberFormat> format)
    : format_(std::move(format)) {}

int32_t NumberFormatICU::Format(char16_t* buffer, uint32_t capacity, const FormatArgument& argument,
                                int32_t minimum_digits) const {
  String text;
  Format(text, argument, minimum_digits);
  return ExtractText(text, buffer, capacity);
}

int32_t NumberFormatICU::Format(String& out, const FormatArgument& argument,
                                int32_t minimum_digits) const {
  // 64-bit values are written as plain digits: the locale format would group them.
  if (argument.kind() == kArgumentInt64) {
    out = DigitString(argument, 10, minimum_digits);
  } else {
    out = FormatWithICU(format_.get(), argument);
  }
  return out.length();
}

double NumberFormatICU::Parse(const String& text, int32_t* end) const {
  icu::Formattable result;
  icu::ParsePosition position(0);
  if (format_) format_->parse(text, result, position);
  if (end) *end = position.getIndex();
  return ParsedNumber(result);
}

int32_t NumberFormatHEX::Format(char16_t* buffer, uint32_t capacity, const FormatArgument& argument,
                                int32_t minimum_digits) const {
  if (!IsIntegerKind(argument.kind())) return 0;
  return WriteDigits(buffer, capacity, UnsignedValue(argument), base_, minimum_digits);
}

int32_t NumberFormatHEX::Format(String& out, const FormatArgument& argument,
                                int32_t minimum_digits) const {
  out.remove();
  if (IsIntegerKind(argument.kind())) out = DigitString(argument, base_, minimum_digits);
  return out.length();
}

// Reads a C-library double from the start whatever the base; end counts the units it consumed.
double NumberFormatHEX::Parse(const String& text, int32_t* end) const {
  std::vector<wchar_t> wide(static_cast<size_t>(text.length()) + 1, L'\0');
  for (int32_t i = 0; i < text.length(); ++i) wide[i] = static_cast<wchar_t>(text.charAt(i));
  wchar_t* stop = nullptr;
  const double value = std::wcstod(wide.data(), &stop);
  if (end) *end = static_cast<int32_t>(stop - wide.data());
  return value;
}

std::unique_ptr<NumberFormat> CreateNumberFormat(int32_t type) {
  if (type == 1) return std::make_unique<NumberFormatHEX>(16);
  if (type != 0) return std::make_unique<NumberFormatHEX>(10);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(status));
  if (U_FAILURE(status)) format.reset();
  return std::make_unique<NumberFormatICU>(std::move(format));
}

std::unique_ptr<NumberFormat> CreatePatternNumberFormat(const String& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::DecimalFormat>(pattern, status);
  // A pattern ICU refuses leaves a formatter that writes nothing and reads nothing.
  if (U_FAILURE(status)) format.reset();
  return std::make_unique<NumberFormatICU>(std::move(format));
}

}  // namespace Processor
