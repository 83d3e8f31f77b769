// Formatted texts and number texts.
#include <unicode/fmtable.h>
#include <unicode/locid.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>
#include <vector>

#include "toolkit/core/diagnostics.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/text/unicode_string_module.h"

namespace {

// The formatter's limit, in 32-bit units, of one formatted text.
constexpr size_t kFormatLimit = 32767;

FXUnicodeString* styleFormats = nullptr;  // three, by style

// The UTF-16 format as the C library's wide formatter reads it: every unit zero-extended, and each
// plain "%s" conversion written "%ls" so that it takes a wide text. "%%" is a literal percent sign,
// so the "s" of "%%s" stays a letter.
std::vector<wchar_t> widenFormat(const char16_t* format) {
  size_t length = 0;
  while (format[length]) ++length;
  std::vector<wchar_t> wide;
  wide.reserve(2 * length + 1);
  for (size_t i = 0; i < length; ++i) {
    wide.push_back(wchar_t(format[i]));
    if (format[i] != u'%') continue;
    if (format[i + 1] == u'%') {
      wide.push_back(L'%');
      ++i;
    } else if (format[i + 1] == u's') {
      wide.push_back(L'l');
    }
  }
  wide.push_back(0);
  return wide;
}

}  // namespace

namespace fxtext {

void makeStyleFormats() {
  styleFormats = new FXUnicodeString[3];
  styleFormats[FXUnicodeString::FormatFixed] = FXUnicodeString::fromWide(L"%.*f");
  styleFormats[FXUnicodeString::FormatGeneral] = FXUnicodeString::fromWide(L"%.*G");
  styleFormats[FXUnicodeString::FormatExponent] = FXUnicodeString::fromWide(L"%.*E");
}

void releaseStyleFormats() {
  if (!styleFormats) return;
  for (int style = 2; style >= 0; --style) styleFormats[style] = FXUnicodeString();
  delete[] styleFormats;
  styleFormats = nullptr;
}

const FXUnicodeString& styleFormat(int32_t style) { return styleFormats[style]; }

// Made on first use rather than at start-up: the program pins its locale (and installs ICU's data)
// in main, after the static initialisers have run.
const icu::NumberFormat* numberFormat() {
  static const icu::NumberFormat* format = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::NumberFormat* made = icu::NumberFormat::createInstance(status);
    if (U_FAILURE(status)) {
      delete made;
      return static_cast<icu::NumberFormat*>(nullptr);
    }
    return made;
  }();
  return format;
}

}  // namespace fxtext

// Formatting.

// Runs the wide formatter into a temporary of the formatter's limit and stores the result as
// 16-bit units; a failure of the formatter leaves the string valid and empty.
static void storeFormatted(FXUnicodeString& string, const wchar_t* format, va_list arguments) {
  std::unique_ptr<wchar_t[]> buffer(new wchar_t[kFormatLimit]);
  const int written = std::vswprintf(buffer.get(), kFormatLimit, format, arguments);
  const int32_t count = written < 0 ? 0 : written;
  char16_t* units = string.getBuffer(count);
  for (int32_t i = 0; i < count; ++i) units[i] = char16_t(buffer[i]);
  string.releaseBuffer(count);
}

FXUnicodeString& FXUnicodeString::format(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vformat(format, arguments);
  va_end(arguments);
  return *this;
}

FXUnicodeString& FXUnicodeString::vformat(const char16_t* format, va_list arguments) {
  const std::vector<wchar_t> wide = widenFormat(format ? format : u"");
  clear();
  storeFormatted(*this, wide.data(), arguments);
  return *this;
}

FXUnicodeString& FXUnicodeString::formatWide(const wchar_t* format, ...) {
  detach(1);
  va_list arguments;
  va_start(arguments, format);
  storeFormatted(*this, format ? format : L"", arguments);
  va_end(arguments);
  return *this;
}

// Numbers to text.

static FXUnicodeString localeNumber(int64_t value) {
  icu::UnicodeString text;
  if (const icu::NumberFormat* format = fxtext::numberFormat()) {
    format->format(value, text);
  } else {
    text = icu::UnicodeString::fromUTF8(std::to_string(value));
  }
  return FXUnicodeString::fromUnicodeString(text);
}

FXUnicodeString FXUnicodeString::fromInt(int32_t value, int32_t base) {
  if (base == 10) return localeNumber(value);
  return fromUnsigned(uint32_t(value), base);
}

FXUnicodeString FXUnicodeString::fromUnsigned(uint32_t value, int32_t base) {
  if (base < 2 || base > 16) fxfatal("FXUnicodeString::fromUnsigned: base %d out of range.\n", base);
  if (base == 10) return localeNumber(value);
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  char16_t digits[32];
  int32_t count = 0;
  do {
    digits[31 - count++] = kDigits[value % uint32_t(base)];
    value /= uint32_t(base);
  } while (value != 0);
  return fromUtf16N(digits + 32 - count, count);
}

FXUnicodeString FXUnicodeString::fromFloat(float value, int32_t precision, int32_t style) {
  return fromDouble(value, precision, style);
}

FXUnicodeString FXUnicodeString::fromDouble(double value, int32_t precision, int32_t style) {
  if (style < FormatFixed || style > FormatExponent)
    fxfatal("FXUnicodeString::fromDouble: unknown style %d.\n", style);
  FXUnicodeString result;
  result.format(fxtext::styleFormat(style).text(), precision, value);
  return result;
}

// Text to numbers.

namespace {

// The number the whole text holds by the default locale's number format; false when none.
bool parseNumber(const icu::UnicodeString& text, icu::Formattable& number) {
  const icu::NumberFormat* format = fxtext::numberFormat();
  if (!format || text.isBogus()) return false;
  UErrorCode status = U_ZERO_ERROR;
  format->parse(text, number, status);
  return U_SUCCESS(status);
}

// The parsed value cut towards zero and pinned to the 64-bit range.
int64_t wholeValue(const icu::Formattable& number) {
  UErrorCode status = U_ZERO_ERROR;
  if (number.getType() != icu::Formattable::kDouble) {
    const int64_t value = number.getInt64(status);
    if (U_SUCCESS(status)) return value;
  }
  status = U_ZERO_ERROR;
  const double value = std::trunc(number.getDouble(status));
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(value);
}

}  // namespace

int32_t FXUnicodeString::toInt() const {
  icu::Formattable number;
  if (!parseNumber(view(), number)) return 0;
  const int64_t value = wholeValue(number);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

uint32_t FXUnicodeString::toUnsigned() const {
  icu::Formattable number;
  if (!parseNumber(view(), number)) return 0;
  return uint32_t(uint64_t(wholeValue(number)));
}

double FXUnicodeString::toDouble() const {
  icu::Formattable number;
  if (!parseNumber(view(), number)) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const double value = number.getDouble(status);
  return U_SUCCESS(status) ? value : 0;
}

float FXUnicodeString::toFloat() const {
  const double value = toDouble();
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return float(value);
}

namespace {

// The text as the C library's number conversion reads it: white space (by the process's locale)
// dropped; false when a unit lies above 255 or the text is empty.
bool cNumberText(const icu::UnicodeString& text, std::string& bytes) {
  if (text.length() == 0) return false;
  bytes.clear();
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.charAt(i);
    if (unit > 255) return false;
    if (std::isspace(unit)) continue;
    bytes.push_back(char(unit));
  }
  return true;
}

template <typename Number>
Number convertC(const icu::UnicodeString& text, int32_t base, bool* ok,
                Number (*convert)(const char*, char**, int)) {
  std::string bytes;
  if (!cNumberText(text, bytes)) {
    if (ok) *ok = false;
    return 0;
  }
  char* end = nullptr;
  const Number value = convert(bytes.c_str(), &end, base);
  if (ok) *ok = end - bytes.c_str() == text.length();
  return value;
}

}  // namespace

long FXUnicodeString::toLong(int32_t base, bool* ok) const {
  return convertC<long>(view(), base, ok, std::strtol);
}

unsigned long FXUnicodeString::toULong(int32_t base, bool* ok) const {
  return convertC<unsigned long>(view(), base, ok, std::strtoul);
}
