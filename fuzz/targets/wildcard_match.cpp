// The wildcard matcher over any pattern and name. The first byte gives the match flags (its low
// five bits); the rest is split at its first NUL byte into the pattern and the name, each byte one
// UTF-16 unit. Both the single pattern and the list form are matched; a pattern matches itself
// read literally with escapes off when it holds no special unit.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/text/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t flags = data[0] & 31u;
  std::u16string pattern, name;
  size_t i = 1;
  for (; i < size && data[i] != 0; ++i) pattern.push_back(char16_t(data[i]));
  for (++i; i < size; ++i) name.push_back(char16_t(data[i] ? data[i] : u'0'));

  fxwildmatch(pattern.c_str(), name.c_str(), flags);
  fxwildmatchlist(FXUnicodeString::fromUtf16(pattern.c_str()),
                  FXUnicodeString::fromUtf16(name.c_str()), flags);
  if (pattern.find_first_of(u"*?[(),|\\") == std::u16string::npos &&
      !fxwildmatch(pattern.c_str(), pattern.c_str(), flags & ~uint32_t(8)))
    __builtin_trap();
  fuzz::ResetGlobals();
  return 0;
}
