#include "widgets/richtext/markup_tokens.h"

#include <cstdlib>

namespace richtext {
namespace {

bool isQuote(char16_t unit) { return unit == u'\'' || unit == u'"' || unit == kLiteralMark; }

}  // namespace

void SplitTag(const char16_t* units, int32_t length, TagTokens& out) {
  // Only tokens up to the last one can hold anything: the rest are left as they are, empty. A
  // token emptied in place keeps its string, so the next tag fills it without allocating.
  for (int32_t i = 0; i <= out.last; ++i)
    if (!out.tokens[i].empty()) out.tokens[i].clear();
  out.last = 0;
  out.opening = true;
  out.overflow = false;
  if (length > 0 && units[0] == u'/') {
    out.opening = false;
    out.tokens[0].appendUtf16N(units + 1, length - 1);
    return;
  }
  if (length > 0 && units[length - 1] == u'/') --length;
  // Each token's units are gathered here first and made into a string once, not unit by unit.
  thread_local std::u16string gathered;
  gathered.clear();
  int32_t tokenStart = 0;
  const auto keep = [&](int32_t index) {
    const int32_t count = static_cast<int32_t>(gathered.size()) - tokenStart;
    if (count > 0) out.tokens[index].appendUtf16N(gathered.data() + tokenStart, count);
    tokenStart = static_cast<int32_t>(gathered.size());
  };
  int32_t index = 0;
  char16_t quote = 0;
  int32_t i = 0;
  for (; i < length && index < kTokenCount; ++i) {
    const char16_t unit = units[i];
    if (isQuote(unit)) {
      if (quote == 0) quote = unit;
      else if (quote == unit) quote = 0;
    } else if (quote == 0 && (unit == u' ' || unit == u'=')) {
      keep(index);
      ++index;
    } else {
      gathered.push_back(unit);
    }
  }
  if (index < kTokenCount) keep(index);
  out.overflow = i < length;
  // A separator at the very end leaves the index one past the tokens kept.
  out.last = index < kTokenCount ? index : kTokenCount - 1;
}

uint32_t ReadNumber(const FXUnicodeString& text) {
  std::string digits;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.charAt(i);
    if (unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r') continue;
    if (unit > 0x7F) break;
    digits.push_back(static_cast<char>(unit));
  }
  if (digits.empty() || digits[0] == '-' || digits[0] == '+') return 0;
  return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 0));
}

std::string ToUtf8(const FXUnicodeString& text) {
  std::string out;
  text.unicodeString().toUTF8String(out);
  return out;
}

}  // namespace richtext
