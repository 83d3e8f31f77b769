// The string type's number parsers and code-page decoding over any bytes. The first byte picks
// the code page (low three bits, one of them a name no converter bears) and the base of the C
// library's conversion (the next four bits); the rest is decoded into a string and parsed every
// way.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "toolkit/text/unicode_string.h"

namespace {

const char* const kCodepages[] = {"UTF-8",  "ISO-8859-1", "Shift_JIS",  "UTF-16LE",
                                  "BOCU-1", nullptr,      "no-such-cp", ""};
const int32_t kBases[] = {0, 2, 8, 10, 16, 36, 1, 37, 10, 10, 10, 10, 10, 10, 16, 16};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* codepage = kCodepages[data[0] & 7];
  const int32_t base = kBases[(data[0] >> 3) & 15];
  const FXUnicodeString text = FXUnicodeString::fromCodepageN(
      reinterpret_cast<const char*>(data + 1), int32_t(size - 1), codepage);
  text.toInt();
  text.toUnsigned();
  text.toFloat();
  text.toDouble();
  bool ok = false;
  text.toLong(base, &ok);
  text.toULong(base, &ok);
  fuzz::ResetGlobals();
  return 0;
}
