#include "core/markup.h"

namespace Processor {
namespace {

// A TAB this close to the start of its line is doubled.
constexpr int32_t kTabColumns = 7;

}  // namespace

String LiteralMarkup(const String& text) {
  String literal;
  literal.append(kLiteralMarkupMark);
  for (int32_t i = 0; i < text.length(); ++i)
    if (text.charAt(i) != kLiteralMarkupMark) literal.append(text.charAt(i));
  literal.append(kLiteralMarkupMark);
  return literal;
}

String StripMarkup(const String& text) {
  String plain;
  int32_t open_at = -1;  // where the pending "<" went in plain; -1 when none
  int32_t scanned = 0;   // characters scanned since the start or the last line feed
  bool literal = false;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.charAt(i);
    if (unit == kLiteralMarkupMark) {
      literal = !literal;
    } else if (unit == u'>' && open_at >= 0 && !literal) {
      plain.truncate(open_at);
      open_at = -1;
    } else {
      if (unit == u'<' && !literal) open_at = plain.length();
      plain.append(unit);
      if (unit == u'\t' && scanned <= kTabColumns) plain.append(unit);
    }
    scanned = unit == u'\n' ? 1 : scanned + 1;
  }
  return plain;
}

}  // namespace Processor
