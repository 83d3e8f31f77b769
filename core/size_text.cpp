#include "core/size_text.h"

#include <cmath>

#include "core/message_catalogue.h"
#include "core/size_formats.h"

namespace Processor {
namespace {

constexpr double kUnitFactors[kSizeUnitCount] = {1.0, 1024.0, 1048576.0, 1073741824.0,
                                                 1099511627776.0};

bool IsUnit(int32_t unit) { return unit >= 0 && unit < kSizeUnitCount; }

// The trimmed unit name, case-mapped in the default locale. Made on each call: the lookups keep
// no shared scratch text, so sizes are parsed on worker threads and the GUI thread at once.
UChar32 UnitLetter(int32_t unit, bool upper) {
  const char16_t* name = GetUnitName(unit);
  if (name == nullptr) return kNoUnitLetter;
  String text(name);
  text.trim();
  if (text.isEmpty()) return kNoUnitLetter;
  if (upper) {
    text.toUpper();
  } else {
    text.toLower();
  }
  return text.char32At(0);
}

bool ContainsLetter(const String& text, UChar32 letter) {
  return letter != kNoUnitLetter && text.indexOf(letter) >= 0;
}

// A unit that is not 0 to 4 is chosen from the byte count, as kAutoSizeUnit asks.
int32_t ResolveUnit(double bytes, int32_t unit) {
  return IsUnit(unit) ? unit : ChooseSizeUnit(bytes, 0);
}

}  // namespace

double GetUnitFactor(int32_t unit) { return IsUnit(unit) ? kUnitFactors[unit] : 0; }

double GetUnitLimit(int32_t unit) { return 999.0 * GetUnitFactor(unit); }

// The catalogue is the cache: its texts live for the run and are read without a lock.
const char16_t* GetUnitName(int32_t unit) {
  return IsUnit(unit) ? CatalogText(kUnitNameSlots[unit]) : nullptr;
}

UChar32 GetUnitLetterUpper(int32_t unit) { return UnitLetter(unit, true); }

UChar32 GetUnitLetterLower(int32_t unit) { return UnitLetter(unit, false); }

int32_t ChooseSizeUnit(double bytes, int32_t minimum_unit) {
  int32_t unit = 0;
  // Written as "not within the limit" so that a NaN climbs to the largest unit.
  while (unit < kSizeUnitCount - 1 && !(bytes <= GetUnitLimit(unit))) ++unit;
  return unit > minimum_unit ? unit : minimum_unit;
}

int32_t ChooseSizeDecimals(double bytes, int32_t unit, uint32_t maximum) {
  const double units = bytes / GetUnitFactor(ResolveUnit(bytes, unit));
  uint32_t decimals = 3;
  if (units >= 1000) {
    decimals = 0;
  } else if (units >= 100) {
    decimals = 1;
  } else if (units >= 10) {
    decimals = 2;
  }
  return static_cast<int32_t>(decimals < maximum ? decimals : maximum);
}

String FormatSize(double bytes, int32_t unit, int32_t decimals) {
  unit = ResolveUnit(bytes, unit);
  if (decimals < 0) decimals = ChooseSizeDecimals(bytes, unit, 1000);
  if (decimals >= kSizeDecimalsCount) decimals = kSizeDecimalsCount - 1;
  String text = FormatDouble(bytes / GetUnitFactor(unit), GetSizeNumberFormat(decimals));
  // The catalogue's unit name carries its own separator.
  if (const char16_t* name = GetUnitName(unit)) text.append(String(name));
  return text;
}

double ParseSize(const String& text) {
  int32_t unit = 0;
  for (int32_t candidate = kSizeUnitCount - 1; candidate >= 0; --candidate) {
    if (ContainsLetter(text, GetUnitLetterUpper(candidate)) ||
        ContainsLetter(text, GetUnitLetterLower(candidate))) {
      unit = candidate;
      break;
    }
  }
  return ParseNumber(text) * GetUnitFactor(unit);
}

double ParseSizeOrPercent(const String& text, double total) {
  const double percent = ParsePercent(text);
  if (percent != 0 || std::isnan(percent)) return percent * total;
  return ParseSize(text);
}

}  // namespace Processor
