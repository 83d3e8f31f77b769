#pragma once
// The pieces of a tag text: name and attribute tokens, and the readers of attribute values.

#include <cstdint>
#include <string>

#include "core/markup.h"
#include "toolkit/text/unicode_string.h"

namespace richtext {

inline constexpr int32_t kTokenCount = 15;
inline constexpr char16_t kLiteralMark = Processor::kLiteralMarkupMark;

struct TagTokens {
  FXUnicodeString tokens[kTokenCount];
  // The index of the last token.
  int32_t last = 0;
  bool opening = true;
  // Units were left over after the last token.
  bool overflow = false;
};

// Splits a tag text (the units between "<" and ">") into tokens; `out` is a default one or one
// that this function filled before.
void SplitTag(const char16_t* units, int32_t length, TagTokens& out);

// An unsigned number in C notation (decimal, 0x hexadecimal, leading 0 octal); white space
// inside is skipped; empty or unreadable text gives 0.
uint32_t ReadNumber(const FXUnicodeString& text);

// The text as UTF-8, for 8-bit lookups.
std::string ToUtf8(const FXUnicodeString& text);

}  // namespace richtext
