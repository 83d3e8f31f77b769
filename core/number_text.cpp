#include "core/number_text.h"

namespace Processor {
namespace {

// Every call keeps its cursor and digit flag on its own stack, so writers may run on any thread.
char16_t* WriteDecimal(char16_t* out, uint32_t value, uint32_t options, int width,
                       uint32_t largest_divisor) {
  if (options & kDecFillField) {
    for (int i = 0; i < width; ++i) out[i] = u' ';
  }
  char16_t* cursor = out;
  bool digit_written = false;
  for (uint32_t divisor = largest_divisor; divisor >= 10; divisor /= 10) {
    const uint32_t digit = value / divisor;
    value %= divisor;
    if (digit != 0 || digit_written) {
      *cursor++ = static_cast<char16_t>(u'0' + digit);
      digit_written = true;
    } else if (options & kDecPadZeros) {
      *cursor++ = u' ';
    }
  }
  *cursor++ = static_cast<char16_t>(u'0' + value % 10);
  if (options & kNumberTerminate) *cursor = 0;
  return cursor;
}

char16_t* WriteHexPrefix(char16_t* cursor, uint32_t options) {
  const bool upper = options & kHexUpperMarks;
  if (options & kHexPrefix0x) {
    *cursor++ = u'0';
    *cursor++ = upper ? u'X' : u'x';
  }
  if (options & kHexSuffixH) *cursor++ = u'0';
  return cursor;
}

char16_t* WriteHexSuffix(char16_t* cursor, uint32_t options) {
  if (options & kHexSuffixH) *cursor++ = (options & kHexUpperMarks) ? u'H' : u'h';
  if (options & kNumberTerminate) *cursor = 0;
  return cursor;
}

// The value of a digit or letter, or -1 for a unit that is neither.
int DigitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return -1;
}

// Radix 10 reads "…h" as hexadecimal when 'h' is the last unit before trailing blanks. The first
// unit is never taken for the marker, so "h" alone stays decimal (and fails).
bool EndsWithHexMark(const char16_t* text) {
  size_t end = TextLength16(text);
  while (end > 1 && text[end - 1] == u' ') --end;
  return end > 1 && (text[end - 1] == u'h' || text[end - 1] == u'H');
}

}  // namespace

char16_t* Dec8(char16_t* out, uint32_t value, uint32_t options) {
  return WriteDecimal(out, value & 0xFF, options, 3, 100);
}

char16_t* Dec16(char16_t* out, uint32_t value, uint32_t options) {
  return WriteDecimal(out, value & 0xFFFF, options, 5, 10000);
}

char16_t* Dec32(char16_t* out, uint32_t value, uint32_t options) {
  return WriteDecimal(out, value, options, 10, 1000000000);
}

char16_t HexDigit(uint32_t value) { return u"0123456789ABCDEF"[value & 0xF]; }

char16_t* Hex8(char16_t* out, uint32_t value, uint32_t options) {
  char16_t* cursor = WriteHexPrefix(out, options);
  *cursor++ = HexDigit(value >> 4);
  *cursor++ = HexDigit(value);
  return WriteHexSuffix(cursor, options);
}

char16_t* Hex16(char16_t* out, uint32_t value, uint32_t options) {
  char16_t* cursor = WriteHexPrefix(out, options);
  cursor = Hex8(cursor, (value >> 8) & 0xFF, 0);
  cursor = Hex8(cursor, value & 0xFF, 0);
  return WriteHexSuffix(cursor, options);
}

char16_t* Hex32(char16_t* out, uint32_t value, uint32_t options) {
  char16_t* cursor = WriteHexPrefix(out, options);
  cursor = Hex16(cursor, value >> 16, 0);
  cursor = Hex16(cursor, value & 0xFFFF, 0);
  return WriteHexSuffix(cursor, options);
}

bool ParseNumber(uint64_t& out, const char16_t* text, uint32_t radix) {
  const bool hex_forms = radix == 10;
  if (hex_forms && EndsWithHexMark(text)) radix = 16;
  while (*text == u' ') ++text;
  out = 0;
  bool digit_read = false;
  bool only_blanks_left = false;  // after a trailing blank or the 'h' mark
  bool x_taken = false;
  for (; *text != 0; ++text) {
    const char16_t unit = *text;
    if (unit == u' ') {
      only_blanks_left = true;
      continue;
    }
    if (only_blanks_left || unit < u'0') return false;
    if (hex_forms && (unit == u'h' || unit == u'H')) {
      only_blanks_left = true;
      continue;
    }
    if (hex_forms && (unit == u'x' || unit == u'X')) {
      if (x_taken || !digit_read || out != 0) return false;
      x_taken = true;
      radix = 16;
      digit_read = false;
      continue;
    }
    const int value = DigitValue(unit);
    if (value < 0 || static_cast<uint32_t>(value) >= radix) return false;
    if (__builtin_mul_overflow(out, radix, &out) || __builtin_add_overflow(out, value, &out)) {
      return false;
    }
    digit_read = true;
  }
  return digit_read;
}

size_t TextLength16(const char16_t* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace Processor
