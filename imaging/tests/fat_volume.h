#pragma once
// A FAT volume made by mkfs.fat in an image file of a temporary directory, filled with mcopy: a
// small text file, a megabyte of words and two of random bytes (seeded). Restores of its
// archives go into files of the same size beside it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/backup/backup_image_reader.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace vtest {

class FatVolume {
 public:
  static constexpr uint32_t kSectorSize = 512;
  static constexpr uint32_t kClusterSectors = 8;

  // A volume of megabytes MiB with the given FAT width (12, 16 or 32); throws when a tool fails.
  explicit FatVolume(uint32_t megabytes = 32, int fatBits = 16);

  uint32_t Sectors() const { return sectors_; }
  const std::string& image() const { return image_; }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  // Replaces a file of the volume, as mcopy -o does.
  void Copy(const std::string& name, const std::string& bytes);
  std::unique_ptr<FileDisk> Disk() const;
  // The partition block of the whole volume, of file-system type type.
  resizer::PartitionParameters Block(simpledisk* disk, uint32_t type) const;

  // Restores a partition item of the archive into a new file at path.
  void Restore(BackupImageReader& reader, uint32_t index, const std::string& path) const;
  // The files of the volume image at path, copied out with mcopy into the directory out.
  static void Extract(const std::string& image, const std::string& out);

 private:
  TempDir dir_;
  std::string image_;
  uint32_t sectors_;
};

// Runs a tool and throws with its error output when it fails.
void RunTool(const std::vector<std::string>& argv);

}  // namespace vtest
