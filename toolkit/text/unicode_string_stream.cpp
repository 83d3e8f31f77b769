// The string's stream form: a 32-bit unit count, then the UTF-16 units, in the writer's byte
// order.
#include <algorithm>

#include "toolkit/text/byte_stream.h"
#include "toolkit/text/unicode_string.h"

void FXUnicodeString::save(FXByteSink& sink, const FXUnicodeString& string) {
  const char16_t* units = string.array();
  const uint32_t count = units ? uint32_t(string.length()) : 0;
  sink.saveItems(&count, sizeof count);
  if (count) sink.saveItems(units, count * sizeof(char16_t));
}

void FXUnicodeString::load(FXByteSource& source, FXUnicodeString& string) {
  uint32_t count = 0;
  if (!source.loadItems(&count, sizeof count)) return;
  const bool swap = source.swapsBytes();
  if (swap) count = __builtin_bswap32(count);
  // The count comes from outside: read the units in slices, so that a count larger than the data
  // costs no more than the data.
  char16_t slice[2048];
  while (count > 0) {
    const uint32_t take = std::min<uint32_t>(count, std::size(slice));
    if (!source.loadItems(slice, take * sizeof(char16_t))) return;
    if (swap) {
      for (uint32_t i = 0; i < take; ++i) slice[i] = char16_t(__builtin_bswap16(slice[i]));
    }
    string.appendUtf16N(slice, int32_t(take));
    count -= take;
  }
}
