#pragma once
// Rich-text markup helpers: outside text made literal, and plain text from markup for logs and
// text consoles.

#include "core/string.h"

namespace Processor {

// Marks the start and end of a literal span: nothing inside it is read as a tag.
inline constexpr char16_t kLiteralMarkupMark = 0xF800;

// Outside text (names, paths, comments, labels, engine texts) as markup that shows it verbatim:
// every U+F800 is removed and the rest is wrapped in U+F800 ... U+F800, so no tag inside it is
// applied and it cannot end the span early.
String LiteralMarkup(const String& text);

// Removes each span from the last "<" seen to the next ">", both included, and doubles each TAB
// met while at most 7 characters have been scanned since the start of the text or the last line
// feed (the line feed itself and removed markup count as scanned), so the columns of a table
// that markup laid out still line up. Literal spans keep their content (without the marks).
String StripMarkup(const String& text);

}  // namespace Processor
