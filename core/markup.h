#pragma once
// Plain text from the rich-text markup of message boxes, for logs and text consoles.

#include "core/string.h"

namespace Processor {

// Removes each span from the last "<" seen to the next ">", both included, and doubles each TAB
// met while at most 7 characters have been scanned since the start of the text or the last line
// feed (the line feed itself and removed markup count as scanned), so the columns of a table
// that markup laid out still line up.
String StripMarkup(const String& text);

}  // namespace Processor
