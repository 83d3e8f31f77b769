#pragma once
// The F11 recovery loader: installs the loader files, the safehold's boot sector and the first
// BIOS disk's master-boot-record hook, and the tests the wizards ask before they queue anything.

#include <cstdint>

#include "core/messenger.h"
#include "core/progress.h"
#include "core/string.h"

namespace wizards {

enum RecoveryLoaderFlags : uint32_t {
  InstallBootSide = 0x1,
  CopyLoaderFilesAlways = 0x2,
  FindSafeholdByLabel = 0x4,
};

// Returns 1 on success, 0 on failure (one error sent to errors when given).
int installRecoveryLoader(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors,
                          const Processor::String& markerText);
bool canInstallRecoveryLoader();
// The engine handle of the first FAT partition labelled "VELMORA SVC"; 0 when none.
uint32_t findSafeholdByLabel();
bool isRecoveryLoaderInstalled();

}  // namespace wizards
