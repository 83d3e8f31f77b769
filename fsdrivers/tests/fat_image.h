#pragma once
// A FAT volume made by mkfs.fat in an image file of a temporary directory, opened as a test disk
// with the image's sector size and mounted by the FAT driver. The checker tools run on the file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsdrivers/fat/fat_driver.h"
#include "testing/checker.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace vtest {

struct FatImage {
  // mkfs_args: what mkfs.fat gets before the file name (-F, -S, -s, -f, -n ...); kib: the size.
  FatImage(const std::vector<std::string>& mkfs_args, uint32_t kib, uint32_t sector_size = 512);

  // Opens the disk (again) over the image file.
  void Open(bool read_only = false);
  // The driver on the whole image, or null when it refuses it.
  std::unique_ptr<FATDriver> Mount();
  // Unmounts: the driver writes its blocks and the disk lets the file go.
  void Close();

  // fsck.fat -n -v on the image; fails the test when it reports a fault.
  std::string Fsck();
  // An mtools command on the image (":: " paths): {"mdir", "-a", "::/"}.
  CheckerResult Mtools(std::vector<std::string> argv);

  std::vector<uint8_t> ReadBytes(uint64_t offset, uint32_t length);
  void WriteBytes(uint64_t offset, const std::vector<uint8_t>& bytes);

  TempDir dir;
  std::string path;
  uint32_t sector_size;
  std::unique_ptr<FileDisk> disk;
  std::unique_ptr<DiskVolume> volume;
};

// Whether mkfs.fat, fsck.fat and mtools are there; tests skip without them.
bool HaveFatTools();

}  // namespace vtest
