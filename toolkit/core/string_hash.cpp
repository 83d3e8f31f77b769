#include "toolkit/core/string_hash.h"

uint32_t fxstrhash(const char16_t* text) {
  uint32_t h = 0;
  for (; *text != 0; ++text) {
    h = (h << 4) + *text;
    uint32_t g = h & 0xF0000000u;
    // The shift repeats the sign bit, so a set top bit flips bits 8 to 27: the dictionaries'
    // bucket order depends on exactly this fold.
    if (g != 0) h ^= static_cast<uint32_t>(static_cast<int32_t>(g) >> 24);
    h &= 0x0FFFFFFFu;
  }
  return h;
}
