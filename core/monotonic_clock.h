#pragma once
// The one clock of the event loop and the input records: microseconds on CLOCK_MONOTONIC, so that
// a clock set by DHCP or hwclock neither fires timers early nor holds them back. Tests put a fake
// source in its place; any thread may read it.

#include <cstdint>

namespace Processor {

using MonotonicSource = uint64_t (*)();

uint64_t MonotonicMicroseconds();
// The same clock in milliseconds, cut to 32 bits as the input records carry it.
uint32_t MonotonicMilliseconds();
// Test seam: replaces the source (none restores CLOCK_MONOTONIC); answers the one it replaced.
MonotonicSource SetMonotonicSource(MonotonicSource source);

}  // namespace Processor
