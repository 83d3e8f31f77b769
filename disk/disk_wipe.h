#pragma once
// Overwriting a run of a disk's sectors: every pass fills the run with one byte, alternating
// between 0x00 and 0xFF so that the last pass always leaves zeros. Engine thread (the commit's
// worker at commit); polls the engine's cancel request before every piece.

#include <cstdint>

class stddisk;

// Bytes written per device call.
constexpr uint32_t kWipeBufferBytes = 0x40000;

// Overwrites count sectors from first, passes times, reporting progress through hook_progress
// with halved counts. True when done or cancelled (the cancel request then stops the commit);
// false without a disk, on a failed write, or when the device skipped a sector it could not
// write (the run would otherwise look wiped while it is not).
bool wipe_sectors(stddisk* disk, uint32_t first, uint64_t count, uint32_t passes);
