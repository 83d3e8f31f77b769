#include "disk/wide_text.h"

size_t copy_wide_text(char16_t* destination, const char16_t* source, size_t length) {
  if (!source) return 0;
  size_t copied = 0;
  while (copied < length && source[copied]) {
    destination[copied] = source[copied];
    ++copied;
  }
  destination[copied] = 0;
  return copied;
}

size_t wide_text_length(const char16_t* text) {
  size_t length = 0;
  if (text) {
    while (text[length]) ++length;
  }
  return length;
}
