#pragma once
// What the processor benchmarks share: image files as sector devices of 512-byte sectors, empty
// images, a tree of mixed files to fill a volume with, and the record of a whole image.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"

namespace bench {

constexpr uint32_t kVolumeSectorSize = 512;

// An image file as a sector device, read (and, unless read-only, written) with positioned I/O.
class ImageFileDisk : public simpledisk {
 public:
  explicit ImageFileDisk(const std::filesystem::path& path, bool readOnly = false)
      : fd_(::open(path.c_str(), readOnly ? O_RDONLY : O_RDWR)), readOnly_(readOnly) {
    sector_size = kVolumeSectorSize;
    const off_t size = fd_ < 0 ? 0 : ::lseek(fd_, 0, SEEK_END);
    last_sector = size > 0 ? uint32_t(size / kVolumeSectorSize - 1) : 0;
  }
  ~ImageFileDisk() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copies, formats and restores make their target durable, as the Debian tools beside them are
  // made to with sync.
  bool flush() override { return readOnly_ || ::fsync(fd_) == 0; }
  bool IsOpen() const { return fd_ >= 0; }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    const bool write = op == kSectorWrite && !readOnly_;
    if ((op != kSectorRead && !write) || uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    auto* bytes = static_cast<char*>(buffer);
    const size_t length = size_t(count) * kVolumeSectorSize;
    const off_t offset = off_t(first) * kVolumeSectorSize;
    for (size_t moved = 0; moved < length;) {
      char* const at = bytes + moved;
      const off_t position = offset + off_t(moved);
      const ssize_t step = write ? ::pwrite(fd_, at, length - moved, position)
                                 : ::pread(fd_, at, length - moved, position);
      if (step <= 0) return false;
      moved += size_t(step);
    }
    done = count;
    return true;
  }

 private:
  int fd_;
  bool readOnly_;
};

inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline bool MakeEmptyImage(const std::filesystem::path& path, uint64_t bytes) {
  std::filesystem::remove(path);
  return Run("truncate -s " + std::to_string(bytes) + " " + Quoted(path));
}

// Files of mixed sizes (many small, some medium, a few large) until filledBytes, spread over a
// few folders, with bytes that are neither zero nor repeating.
inline bool WriteSourceFiles(const std::filesystem::path& root, uint64_t filledBytes) {
  static constexpr uint64_t kSizes[] = {3000,   12000,   40000,   150000,
                                        700000, 2500000, 9000000, 33000000};
  std::mt19937_64 random(2024);
  std::vector<uint8_t> bytes(33000000);
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  uint64_t written = 0;
  for (uint32_t index = 0; written < filledBytes; ++index) {
    const uint64_t size = std::min(kSizes[index % std::size(kSizes)], filledBytes - written);
    const std::filesystem::path folder = root / ("dir" + std::to_string(index % 5));
    std::filesystem::create_directories(folder);
    const size_t from = size_t(random() % (bytes.size() - size + 1));
    if (!WriteFile(folder / ("file" + std::to_string(index) + ".bin"), &bytes[from], size_t(size)))
      return false;
    written += size;
  }
  return true;
}

// The partition record of a whole image.
inline resizer::PartitionParameters WholeDisk(simpledisk& disk) {
  resizer::PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = kVolumeSectorSize;
  record.startSector = 0;
  record.regionSectors = disk.last_sector + 1;
  return record;
}

// The whole copy of the file system of type in the source image into the target image: the
// source opened and loaded, the target laid out, the used blocks copied, the target flushed. An
// empty text on success, else what failed. blockSectors asks for other clusters (0: the source's).
inline std::string CopyWholeImage(const std::filesystem::path& sourceImage,
                                  const std::filesystem::path& targetImage, uint32_t type,
                                  uint8_t blockSectors = 0) {
  ImageFileDisk sourceDisk(sourceImage, true);
  ImageFileDisk targetDisk(targetImage);
  resizer::PartitionParameters from = WholeDisk(sourceDisk);
  from.fsType = type;
  if (resizer::ErrorText failed = resizer::GetPartitionParameters(from))
    return resizer::ErrorDescription(failed);
  resizer::PartitionParameters to = WholeDisk(targetDisk);
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = type;
  format.blockSectorsWanted = blockSectors;
  uint8_t changed = 0;
  resizer::ErrorText failed = resizer::CopyPartition(to, from, format, &changed);
  return failed ? resizer::ErrorDescription(failed) : "";
}

}  // namespace bench
