#include "toolkit/core/char_mask.h"

void FXCharMask::assign(const char16_t* text) {
  clear();
  add(text);
}

void FXCharMask::add(const char16_t* text) {
  for (; *text != 0; ++text) words[wordOf(*text)] |= bitOf(*text);
}

void FXCharMask::remove(const char16_t* text) {
  for (; *text != 0; ++text) words[wordOf(*text)] &= ~bitOf(*text);
}

void FXCharMask::clear() {
  for (uint32_t& word : words) word = 0;
}

int32_t FXCharMask::toString(char16_t* text) const {
  int32_t count = 0;
  for (char16_t unit = 1; unit < 256; ++unit) {
    if (has(unit)) text[count++] = unit;
  }
  text[count] = 0;
  return count;
}

void fxcharset(FXCharMask& mask, const char16_t* text) { mask.assign(text); }
