#pragma once
// The core library's string: 16-bit Unicode text on ICU's UnicodeString, used for names, paths and
// messages outside the GUI.

#include <string>

#include <unicode/unistr.h>

namespace Processor {

using String = icu::UnicodeString;

// The text as a standard UTF-16 string, for the interfaces that take zero-terminated names.
inline std::u16string ToU16String(const String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

}  // namespace Processor
