#pragma once
// A FAT volume made by mkfs.fat in an image file of a temporary directory, opened as a test disk
// with the image's sector size and mounted by the FAT driver. The checker tools run on the file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/fs_dir_reference.h"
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
  // The volume's root through the FAT opener and the framework's adapters, or null.
  std::unique_ptr<FileSystemDriver::RootDirReference> MountRoot();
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

// A file's whole contents, or "<code>" of the error that stopped the open or the read.
std::string ReadAll(i_dir& directory, const char16_t* name);
// Creates (or empties) the file and writes bytes; the error code, 0 when all were written.
int32_t WriteAll(rio_dir& directory, const char16_t* name, const std::string& bytes);
// Seeded random bytes.
std::string RandomBytes(size_t count, uint32_t seed);

// Whether mkfs.fat, fsck.fat and mtools are there; tests skip without them.
bool HaveFatTools();

}  // namespace vtest
