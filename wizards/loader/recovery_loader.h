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

// The catalogue slots of the installer's progress steps and errors.
enum RecoveryLoaderText : int {
  kInstallStartText = 912,
  kCopyFilesText = 2480,
  kBootSideText = 1913,
  kNoSafeholdText = 849,
  kFilesFailedText = 761,
  kNoFirstBiosDiskText = 820,
  kBootSectorUnreadableText = 835,
  kBootSideWriteFailedText = 862,
};

// The volume label of a partition that the F11 wizard activates in place of a safehold.
inline constexpr char kActivatedLabel[] = "VELMORA SVC";

// Returns 1 on success, 0 on failure (one error sent to errors when given). Runs on the commit's
// worker after the journal's replay; moves the engine's selection.
int installRecoveryLoader(uint32_t flags, Processor::Progress* progress, Processor::Messenger* errors,
                          const Processor::String& markerText);
bool canInstallRecoveryLoader();
// The engine handle of the first FAT partition labelled "VELMORA SVC"; 0 when none.
uint32_t findSafeholdByLabel();
// A loader owns the first BIOS disk's hook: the hook's partition holds "loadmgr.sys" and
// "loadmgr/bootsect.sys" or "loadmgr/x.bin". The MBR is only read.
bool isRecoveryLoaderInstalled();

}  // namespace wizards
