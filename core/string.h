#pragma once
// The core library's string: 16-bit Unicode text on ICU's UnicodeString, used for names, paths and
// messages outside the GUI.

#include <unicode/unistr.h>

namespace Processor {

using String = icu::UnicodeString;

}  // namespace Processor
