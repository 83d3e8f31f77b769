#pragma once
// The texts of a backup point's time: the engine panel's date format and the service panel's
// local date and time. Both answer an empty text when nothing could be made. Any thread.

#include <cstdint>
#include <memory>

#include "toolkit/text/unicode_string.h"

namespace Processor {
class DateFormat;
}

// The core library's medium date format, made once for a list of points (written from the
// locale's pattern where it can be, since a list formats many); null when none can be made.
std::unique_ptr<Processor::DateFormat> pointDateFormat();
// Seconds since 1970 in that format (an empty text without one).
FXUnicodeString pointDateText(const Processor::DateFormat* format, intptr_t seconds);
FXUnicodeString pointDateText(intptr_t seconds);

// Seconds since 1970 broken down as local time and formatted as "{0,date} {0,time}" in the
// default locale.
FXUnicodeString formatPointTime(uint32_t seconds);
