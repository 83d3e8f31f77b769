#include "fsdrivers/tests/fat_image.h"

#include <cstdlib>
#include <fstream>

namespace vtest {

FatImage::FatImage(const std::vector<std::string>& mkfs_args, uint32_t kib, uint32_t sector_size)
    : path(dir / "fat.img"), sector_size(sector_size) {
  std::vector<std::string> argv{"mkfs.fat", "-C", "-S", std::to_string(sector_size)};
  argv.insert(argv.end(), mkfs_args.begin(), mkfs_args.end());
  argv.insert(argv.end(), {"-i", "12345678", path, std::to_string(kib)});
  CheckerResult made = RunChecker(argv);
  EXPECT_EQ(made.exit_code, 0) << made.err;
  Open();
}

void FatImage::Open(bool read_only) {
  Close();
  disk = FileDisk::OpenImage(path, sector_size, read_only);
  ASSERT_NE(disk, nullptr);
  volume = std::make_unique<DiskVolume>(*disk, 0, disk->last_sector + 1);
}

std::unique_ptr<FATDriver> FatImage::Mount() {
  if (!volume) Open();
  return std::unique_ptr<FATDriver>(static_cast<FATDriver*>(
      FATDriver::Probe(volume.get(), 0, volume->volume_sector_count(), nullptr)));
}

void FatImage::Close() {
  volume.reset();
  disk.reset();
}

std::string FatImage::Fsck() {
  CheckerResult checked = RunChecker({"fsck.fat", "-n", "-v", path});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  return checked.out;
}

CheckerResult FatImage::Mtools(std::vector<std::string> argv) {
  // Small FAT32 test volumes have fewer clusters than mtools wants to see.
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  argv.insert(argv.begin() + 1, {"-i", path});
  return RunChecker(argv);
}

std::vector<uint8_t> FatImage::ReadBytes(uint64_t offset, uint32_t length) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(std::streamoff(offset));
  std::vector<uint8_t> bytes(length);
  file.read(reinterpret_cast<char*>(bytes.data()), length);
  return bytes;
}

void FatImage::WriteBytes(uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(std::streamoff(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool HaveFatTools() {
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mdir"}) {
    if (!HaveTool(tool)) return false;
  }
  return true;
}

}  // namespace vtest
