#pragma once
// The boot side of the recovery loader: the safehold's boot sector rewritten to start the
// loader, and the first BIOS disk's MBR hook pointed at the safehold. Engine thread.

#include <cstdint>

class stddisk;

namespace wizards {

// Where the safehold lies, as the engine gave it.
struct SafeholdFacts {
  int32_t handle = 0;
  uint32_t start = 0;
  uint8_t biosDrive = 0;
  stddisk* disk = nullptr;
};

// 0 when done, else the catalogue slot of the failure. The partition is locked for the rewrite
// and unlocked on every return; a refused lock is a failure.
int installBootSide(const SafeholdFacts& safehold, stddisk& firstBiosDisk);

}  // namespace wizards
