#include "toolkit/io/file_native.h"

#include "toolkit/core/memory.h"
#include "toolkit/text/converters.h"
#include "toolkit/text/unicode_string.h"

namespace fxnative {

std::string encode(const FXUnicodeString& text) {
  const char16_t* units = text.text();
  if (!units) return {};
  char* bytes = nullptr;
  const int32_t count = fxutf16tomb(&bytes, units, nullptr);
  std::string result = count > 0 && bytes ? std::string(bytes) : std::string();
  fxfree(&bytes);
  return result;
}

FXUnicodeString decode(const char* bytes, std::size_t count) {
  return FXUnicodeString::fromCodepageN(bytes, int32_t(count), nullptr);
}

FXUnicodeString decode(const std::string& bytes) { return decode(bytes.data(), bytes.size()); }

}  // namespace fxnative
