#pragma once
// The chain of file-system probes that mounts a volume: each registered driver family offers a
// probe that recognises its volumes and builds a driver on them; the probes are tried in rank
// order (the FAT driver registers rank 0, the NTFS driver rank 1) and the first driver made wins.

#include <cstdint>
#include <exception>
#include <new>

#include "files/file_error.h"
#include "files/fs_driver.h"

// A new driver over sector first to first + count - 1 of the volume, or null when the volume is
// not of this family. A volume that cannot be read, or memory that runs out, raises its
// file_error: a damaged disk is not an unknown volume.
using FileSystemProbe = FileSystemDriver* (*)(volume_device* volume, uint32_t first, uint32_t count,
                                              const uint8_t* boot_sector);

// A probe's body: builds the driver, whose constructor raises fe_corrupted for a volume of another
// family. That is null, and so is a structure the constructor could not take in (a standard
// exception); every other file_error is passed on, and running out of memory is fe_no_memory.
template <typename Driver>
FileSystemDriver* ProbeDriver(volume_device* volume, uint32_t first, uint32_t count,
                              const uint8_t* boot_sector) {
  try {
    return new Driver(volume, first, count, boot_sector);
  } catch (file_error code) {
    if (code == fe_corrupted) return nullptr;
    throw;
  } catch (const std::bad_alloc&) {
    throw fe_no_memory;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Registering a probe again changes its rank.
void RegisterFileSystemProbe(int32_t rank, FileSystemProbe probe);
void UnregisterFileSystemProbe(FileSystemProbe probe);

// The driver of the first probe that recognises the volume, or null when none does. Without a
// boot sector the first sector of the volume is read; a failed read raises fe_read, and a probe's
// error ends the chain with it. The caller owns the driver.
FileSystemDriver* OpenFileSystemDriver(volume_device* volume, uint32_t first, uint32_t count,
                                       const uint8_t* boot_sector);
