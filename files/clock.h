#pragma once
// The millisecond clock of file times and time-outs. Callable from any thread.

#include <cstdint>

// Milliseconds since 1970 from the system clock.
uint64_t CurrentTimeMs();

// The local zone's offset in milliseconds, positive west of UTC, daylight saving included.
int64_t TimeZoneOffsetMs();
