#pragma once
// The chain of file-system probes that mounts a volume: each registered driver family offers a
// probe that recognises its volumes and builds a driver on them; the probes are tried in rank
// order (the FAT driver registers rank 0, the NTFS driver rank 1) and the first driver made wins.

#include <cstdint>

#include "files/fs_driver.h"

// A new driver over sector first to first + count - 1 of the volume, or null when the boot sector
// is not of this family. May throw; the chain turns any exception into "not recognised".
using FileSystemProbe = FileSystemDriver* (*)(volume_device* volume, uint32_t first, uint32_t count,
                                              const uint8_t* boot_sector);

// Registering a probe again changes its rank.
void RegisterFileSystemProbe(int32_t rank, FileSystemProbe probe);
void UnregisterFileSystemProbe(FileSystemProbe probe);

// The driver of the first probe that recognises the volume, or null. Without a boot sector the
// first sector of the volume is read; a failed read gives null. The caller owns the driver.
FileSystemDriver* OpenFileSystemDriver(volume_device* volume, uint32_t first, uint32_t count,
                                       const uint8_t* boot_sector);
