#pragma once
// The process-wide ICU number formats of the default locale that size, number and percent texts
// use. InitSizeFormats makes them at start-up, FreeSizeFormats deletes them at exit; between the
// two any thread may format and parse with them, as they are only read. Outside that span the
// getters give null, formats give empty texts and parses give 0.

#include <cstdint>

#include <unicode/numfmt.h>

#include "core/string.h"

namespace Processor {

inline constexpr int32_t kSizeDecimalsCount = 4;  // size number formats 0 to 3

// Frees and makes every format, sets the system locale from the environment and names the code
// pages (core/code_page_converters.h). True only when all six formats were made.
bool InitSizeFormats();
// Deletes the formats and closes the cached code-page converters.
void FreeSizeFormats();

const icu::NumberFormat* GetNumberFormat();
const icu::NumberFormat* GetPercentFormat();
// At most `decimals` fraction digits and no trailing zeros; null for a count outside 0 to 3.
const icu::NumberFormat* GetSizeNumberFormat(int32_t decimals);

// Empty when format is null.
String FormatDouble(double value, const icu::NumberFormat* format);
String FormatNumber(double value);
String FormatPercent(double value);

// Reads a number from the start of text; 0 when nothing was read or format is null.
double ParseWithFormat(const String& text, const icu::NumberFormat* format);
double ParseNumber(const String& text);
double ParsePercent(const String& text);  // "50%" is 0.5

// Hexadecimal digits in order, skipping units up to '/' and the letters 'X' and 'x'; ends at
// any other unit. 32 bits, wrapping around.
uint32_t ParseHex(const String& text);
// The first of 'X', 'x', 'H', 'h' found marks hexadecimal; otherwise the locale's number.
double ParseNumberOrHex(const String& text);

}  // namespace Processor
