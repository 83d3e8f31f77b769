#include "fsdrivers/volume_openers.h"

#include <atomic>

#include "fsdrivers/fat/fat_driver.h"
#include "fsdrivers/ntfs/ntfs_driver.h"

namespace fsdrivers {

namespace {

std::atomic<FileSystemProbe> ntfs_probe{ntfs::NTFSDriver::Probe};

// A program that links the openers mounts FAT volumes through the probe chain from the start.
const bool probes_registered = (RegisterProbes(), true);

RootReference RootOf(FileSystemDriver* driver) {
  return driver ? FileSystemDriver::MakeRoot(driver) : nullptr;
}

}  // namespace

void RegisterProbes() {
  RegisterFileSystemProbe(kFatProbeRank, FATDriver::Probe);
  if (FileSystemProbe ntfs = ntfs_probe.load()) RegisterFileSystemProbe(kNtfsProbeRank, ntfs);
}

void SetNtfsProbe(FileSystemProbe probe) { ntfs_probe.store(probe); }

RootReference OpenFatVolume(volume_device* volume, uint32_t first, uint32_t count) {
  return RootOf(FATDriver::Probe(volume, first, count, nullptr));
}

RootReference OpenNtfsVolume(volume_device* volume, uint32_t first, uint32_t count) {
  FileSystemProbe probe = ntfs_probe.load();
  if (!probe) return nullptr;
  return RootOf(probe(volume, first, count, nullptr));
}

RootReference OpenProbedVolume(volume_device* volume, uint32_t first, uint32_t count) {
  RegisterProbes();
  return RootOf(OpenFileSystemDriver(volume, first, count, nullptr));
}

}  // namespace fsdrivers
