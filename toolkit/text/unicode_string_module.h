#pragma once
// The string module's own data beside the empty record: the number-style formats and the default
// locale's number format. Internal to the string's source files.

#include <unicode/numfmt.h>

#include "toolkit/text/unicode_string.h"

namespace fxtext {

// Made by the start-up step, released at exit (in reverse order).
void makeStyleFormats();
void releaseStyleFormats();
// "%.*f", "%.*G" or "%.*E" by style.
const FXUnicodeString& styleFormat(int32_t style);

// The default locale's number format, made on first use and kept for the life of the process;
// null when ICU cannot make one.
const icu::NumberFormat* numberFormat();

}  // namespace fxtext
