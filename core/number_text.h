#pragma once
// Unsigned numbers as UTF-16 text in a caller's buffer, and back, without ICU or the C library.
// The buffer must hold the widest result: prefix, digits, suffix and terminator. Every writer
// returns the position just after the last unit of its text (the terminator, when asked for,
// sits there). Safe on any thread.

#include <cstddef>
#include <cstdint>

namespace Processor {

// Options of the decimal writers.
inline constexpr uint32_t kDecPadZeros = 1;      // a space for each leading zero: right-aligned
inline constexpr uint32_t kDecFillField = 2;     // spaces over the field's full width first
inline constexpr uint32_t kNumberTerminate = 4;  // a zero unit after the text (both families)
// Options of the hexadecimal writers.
inline constexpr uint32_t kHexUpperMarks = 0x10;  // "0X" and "H" instead of "0x" and "h"
inline constexpr uint32_t kHexPrefix0x = 0x20;
inline constexpr uint32_t kHexSuffixH = 0x40;  // "0" before the digits, "h" after

// Decimal, in fields of 3, 5 and 10 digits (of the low 8, low 16 and all 32 bits of value).
char16_t* Dec8(char16_t* out, uint32_t value, uint32_t options);
char16_t* Dec16(char16_t* out, uint32_t value, uint32_t options);
char16_t* Dec32(char16_t* out, uint32_t value, uint32_t options);

// Upper-case hexadecimal, always 2, 4 and 8 digits.
char16_t* Hex8(char16_t* out, uint32_t value, uint32_t options);
char16_t* Hex16(char16_t* out, uint32_t value, uint32_t options);
char16_t* Hex32(char16_t* out, uint32_t value, uint32_t options);
char16_t HexDigit(uint32_t value);

// Reads a zero-terminated text: blanks around the number, digits and letters up to the radix.
// Radix 10 also takes "0x1F" and "1Fh" as hexadecimal. False on anything else, on no digits and
// on a value beyond 64 bits; out then holds what was read so far.
bool ParseNumber(uint64_t& out, const char16_t* text, uint32_t radix);

// Units before the terminator.
size_t TextLength16(const char16_t* text);

}  // namespace Processor
