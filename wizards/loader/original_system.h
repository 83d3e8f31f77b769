#pragma once
// The safehold's loader files and its "original" boot entry: the loader files copied from the
// rescue medium, and, when a FAT volume of the machine's own disks carries the original system's
// recovery images, those images copied beside the loader's with a menu section that starts them.

#include <cstdint>

#include "files/dir_object.h"

namespace DaProcessor {
class BackupPlace;
}

namespace wizards {

// The root entry that marks a volume holding the original system's recovery images.
inline constexpr char16_t kOriginalSystemMarker[] = u"7BD6132B_A80E_4891_B380_33AF0F372972";
inline constexpr uint32_t kConfigReadBytes = 65536;

// 0 when the place has no directory, no medium holds the loader folder or a copy fails; else 1,
// whether or not the original system's entry could be added.
int writeOriginalSystemEntry(DaProcessor::BackupPlace* place);
// Appends the "original" section to f11.cfg in the folder when the file holds at least one
// byte; false when it was left alone or the write failed.
bool appendOriginalSection(rio_dir& loaderFolder);

}  // namespace wizards
