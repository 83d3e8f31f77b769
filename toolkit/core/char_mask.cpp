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

void fxcharset(FXCharMask& mask, const char16_t* text) { mask.assign(text); }
