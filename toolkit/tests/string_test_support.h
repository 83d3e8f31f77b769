#pragma once
// Helpers of the string type's tests: texts as UTF-8 for readable comparisons, and a view of the
// records behind the handles.

#include <string>

#include "toolkit/text/unicode_string.h"

class FXUnicodeStringProbe {
 public:
  static const FXUnicodeStringData* record(const FXUnicodeString& string) { return string.data_; }
  static const FXUnicodeStringData* emptyRecord() { return &FXUnicodeString::emptyRecord; }
  static int32_t count(const FXUnicodeString& string) {
    return string.data_->count.load();
  }
};

namespace fxtest {

// The text as UTF-8; "<invalid>" for an invalid text.
inline std::string utf8(const FXUnicodeString& string) {
  if (string.unicodeString().isBogus()) return "<invalid>";
  std::string bytes;
  string.unicodeString().toUTF8String(bytes);
  return bytes;
}

inline FXUnicodeString text(const char* utf8Text) {
  return FXUnicodeString::fromCodepage(utf8Text, "UTF-8");
}

}  // namespace fxtest
