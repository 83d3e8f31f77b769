#pragma once
// Mounting a volume with the drivers of this folder: the probe chain's FAT family (rank 0), the
// NTFS family's place (rank 1, filled by the NTFS driver), and three openers of one signature
// that give a volume's root directory, for the volume opener (disk/volume_root.h).

#include <cstdint>
#include <memory>

#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"

namespace fsdrivers {

// Rank of each family in the probe chain.
inline constexpr int32_t kFatProbeRank = 0;
inline constexpr int32_t kNtfsProbeRank = 1;

// Registers the FAT probe and the NTFS probe (the NTFS driver's unless another was set); repeated
// calls change nothing.
void RegisterProbes();
// Replaces the NTFS probe that RegisterProbes takes into the chain.
void SetNtfsProbe(FileSystemProbe probe);

using RootReference = std::unique_ptr<FileSystemDriver::RootDirReference>;

// The root of the volume's file system, or null when the family does not recognise it; a volume
// that cannot be read raises its file_error (FileSystemProbe).
RootReference OpenFatVolume(volume_device* volume, uint32_t first, uint32_t count);
RootReference OpenNtfsVolume(volume_device* volume, uint32_t first, uint32_t count);
// FAT, then NTFS.
RootReference OpenProbedVolume(volume_device* volume, uint32_t first, uint32_t count);

}  // namespace fsdrivers
