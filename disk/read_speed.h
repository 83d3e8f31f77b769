#pragma once
// The read speed of a disk, sampled in windows: the caller opens a window, the disk counts the
// sectors read meanwhile, and closing or sampling the window folds it into the disk's running
// average when it was long and large enough to mean something. Engine thread only.

#include <cstdint>

class stddisk;

// Wall-clock milliseconds (seconds x 1000 + milliseconds, kept to 32 bits).
using speed_clock_fn = uint32_t (*)();
// Replaces the clock of the speed windows; null restores the wall clock.
void set_speed_clock(speed_clock_fn clock);

void speed_start(stddisk& disk);
// True when the window was folded into the speed (or none was open); false while it is too short
// (under 550 ms) or too small (under 100 sectors). last closes the window.
bool speed_update(stddisk& disk, bool last);
