#pragma once
// Small leftovers of the toolkit's utility set: pausing, a pseudo-random sequence and the 8-bit
// character of a key.

#include <cstdint>
#include <ctime>

// Sleeps `microseconds` in one nanosleep call.
void fxsleep(uint32_t microseconds);
// The next number of a linear congruential sequence; stores it in `seed` and returns it.
uint32_t fxnextrandom(uint32_t& seed);
// The 8-bit character that key symbol `key` types under the modifier `state` of an input event,
// 0 when it types none.
int32_t fxkeytochar(uint32_t key, uint32_t state);

namespace fxtesting {
// Replaces the nanosleep call of fxsleep (tests never sleep); returns the previous one.
using NanosleepCall = int (*)(const timespec* request, timespec* remaining);
NanosleepCall setNanosleepCall(NanosleepCall call);
}  // namespace fxtesting
