#pragma once
// Command 3: the archive behind the current computer checks itself. The command front has found
// an archive computer; while the view is replayed only the step's weight is recorded, and at
// commit the check runs with the engine's cancel request and progress hook. Engine thread only.

#include <cstdint>

class da_computer;

void verify_archive_computer();
// The weight of the check in the operation list: the archive's size against the read speed of
// the computer's first disk.
uint32_t verify_weight(da_computer* computer);
