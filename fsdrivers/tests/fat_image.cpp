#include "fsdrivers/tests/fat_image.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "core/message_catalogue.h"
#include "fsdrivers/volume_openers.h"

namespace vtest {

FatImage::FatImage(const std::vector<std::string>& mkfs_args, uint32_t kib, uint32_t sector_size)
    : path(dir / "fat.img"), sector_size(sector_size) {
  // The disk-name converter's code page comes with the catalogue.
  static const bool loaded = LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  EXPECT_TRUE(loaded);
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

std::unique_ptr<FileSystemDriver::RootDirReference> FatImage::MountRoot() {
  if (!volume) Open();
  return fsdrivers::OpenFatVolume(volume.get(), 0, volume->volume_sector_count());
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

std::string ReadAll(i_dir& directory, const char16_t* name) {
  auto file = directory.open_file(name, true);
  if (!file) return "<" + std::to_string(directory.last_error) + ">";
  std::string bytes;
  char buffer[65536];
  for (;;) {
    uint32_t done = 0;
    file->read(buffer, sizeof buffer, done);
    bytes.append(buffer, done);
    if (file->last_error) return "<" + std::to_string(file->last_error) + ">";
    if (done < sizeof buffer) return bytes;
  }
}

int32_t WriteAll(rio_dir& directory, const char16_t* name, const std::string& bytes) {
  auto file = directory.create_file(name, false, nullptr);
  if (!file) return directory.last_error;
  uint32_t done = 0;
  file->write(bytes.data(), uint32_t(bytes.size()), done);
  if (file->last_error) return file->last_error;
  file->flush();
  return file->last_error;
}

std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = char(random());
  return bytes;
}

bool HaveFatTools() {
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mdir"}) {
    if (!HaveTool(tool)) return false;
  }
  return true;
}

}  // namespace vtest
