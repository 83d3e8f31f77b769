#pragma once
// Names handed to and taken from the C library: toolkit texts in the default code page. Shared by
// the file, environment and path functions. GUI thread (the converter cache is not locked).

#include <cstddef>
#include <string>

class FXUnicodeString;

namespace fxnative {

// The text in the default code page; an invalid text, or one that cannot be converted, gives an
// empty name, which every C call refuses.
std::string encode(const FXUnicodeString& text);
// The bytes read back from the C library as a toolkit text.
FXUnicodeString decode(const char* bytes, std::size_t count);
FXUnicodeString decode(const std::string& bytes);

}  // namespace fxnative
