#include "toolkit/core/char_mask.h"
#include "toolkit/text/unicode_string.h"

FXUnicodeString FXCharMask::toString() const {
  char16_t units[255];
  int32_t count = 0;
  for (char16_t unit = 1; unit < 256; ++unit) {
    if (has(unit)) units[count++] = unit;
  }
  return FXUnicodeString::fromUtf16N(units, count);
}
