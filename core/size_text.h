#pragma once
// Byte counts as texts: at most four significant digits and a 1024-based unit whose name comes
// from the message catalogue, and such texts parsed back. Built on the formats of
// core/size_formats.h; any thread may call these between InitSizeFormats and FreeSizeFormats.

#include <cstdint>

#include <unicode/umachine.h>

#include "core/string.h"

namespace Processor {

inline constexpr int32_t kSizeUnitCount = 5;  // bytes, then 1024 to the power 1 to 4
inline constexpr int32_t kAutoSizeUnit = 5;
inline constexpr int32_t kAutoSizeDecimals = -1;
inline constexpr UChar32 kNoUnitLetter = 0xFFFF;

// Catalogue slots of the unit names, by unit.
inline constexpr int kUnitNameSlots[kSizeUnitCount] = {628, 630, 631, 629, 632};

// 1024 to the power of the unit, and 999 times that; 0 for a unit outside 0 to 4.
double GetUnitFactor(int32_t unit);
double GetUnitLimit(int32_t unit);
// The catalogue text of the unit; null for a unit outside 0 to 4 or before the catalogue loads.
const char16_t* GetUnitName(int32_t unit);
// The first character of the trimmed unit name, case-mapped in the default locale;
// kNoUnitLetter when there is none.
UChar32 GetUnitLetterUpper(int32_t unit);
UChar32 GetUnitLetterLower(int32_t unit);

// The smallest unit whose limit holds bytes (at most 4), never below minimum_unit.
int32_t ChooseSizeUnit(double bytes, int32_t minimum_unit);
// 0 to 3 fraction digits so that four significant digits show, never above maximum.
// kAutoSizeUnit chooses the unit first.
int32_t ChooseSizeDecimals(double bytes, int32_t unit, uint32_t maximum);

// The number of units and the unit's name, with no blank between them. kAutoSizeUnit and
// kAutoSizeDecimals choose.
String FormatSize(double bytes, int32_t unit, int32_t decimals);
// The number at the start of text times the unit whose letter (either case) occurs in the text,
// the largest unit first; bytes when none does.
double ParseSize(const String& text);
// A percentage of total when text reads as a non-zero percentage, else ParseSize.
double ParseSizeOrPercent(const String& text, double total);

}  // namespace Processor
