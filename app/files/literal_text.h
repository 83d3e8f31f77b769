#pragma once
// Outside text (names, paths, comments, volume names) put into rich-text markup: shown exactly
// as written, never read as tags.

#include "toolkit/text/unicode_string.h"

// Every U+F800 removed, the rest wrapped in U+F800 ... U+F800 (the markup's literal span).
FXUnicodeString literalMarkup(const FXUnicodeString& text);
