// The string's stream form: a 32-bit unit count, then the UTF-16 units, in the writer's byte
// order.
#include <algorithm>

#include "toolkit/io/stream.h"
#include "toolkit/text/unicode_string.h"

void FXUnicodeString::save(FXStream& stream, const FXUnicodeString& string) {
  const char16_t* units = string.array();
  const uint32_t count = units ? uint32_t(string.length()) : 0;
  stream.save32(count);
  if (count > 0) stream.save16(units, count);
}

void FXUnicodeString::load(FXStream& stream, FXUnicodeString& string) {
  uint32_t count = 0;
  stream.load32(count);
  if (stream.status() != StreamGood || count == 0) return;
  if (uint64_t(count) * sizeof(char16_t) > stream.bytesLeft()) {
    stream.setError(StreamShortRead);
    return;
  }
  // Slices: a medium of unknown length (a pipe) bounds nothing, and a false count must cost no
  // more than the data behind it.
  char16_t slice[2048];
  while (count > 0) {
    const uint32_t take = std::min<uint32_t>(count, std::size(slice));
    stream.load16(slice, take);
    if (stream.status() != StreamGood) return;
    string.appendUtf16N(slice, int32_t(take));
    count -= take;
  }
}
