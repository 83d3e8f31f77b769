// Local file names as the disk gives them, any bytes up to a NUL: under UTF-8 and US-ASCII the
// direct decoding of a well-formed name answers as the converter does, and every name decodes.
#include <algorithm>
#include <cstdint>
#include <string>

#include "files/name_converter.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkUnder(const char* codePage, const std::string& bytes) {
  SetFileNameConverterName(codePage);
  std::u16string slow;
  std::u16string fast;
  // The converter's road first: it opens the converter, after which the direct one is taken.
  const bool slowDecoded = FileNameTextThroughConverter(bytes.c_str(), slow);
  const bool fastDecoded = FileNameTextOfBytes(bytes.c_str(), fast);
  if (!slowDecoded || !fastDecoded || fast != slow) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
  checkUnder("utf8", bytes);
  checkUnder("us-ascii", bytes);
  SetFileNameConverterName(nullptr);
  fuzz::ResetGlobals();
  return 0;
}
