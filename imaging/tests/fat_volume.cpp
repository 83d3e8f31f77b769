#include "imaging/tests/fat_volume.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"

namespace vtest {

namespace {

void MakeSizedFile(const std::string& path, uint64_t bytes) {
  std::ofstream(path, std::ios::binary).close();
  if (::truncate(path.c_str(), off_t(bytes)) != 0) throw std::runtime_error("truncate " + path);
}

}  // namespace

void RunTool(const std::vector<std::string>& argv) {
  const CheckerResult result = RunChecker(argv);
  if (result.exit_code != 0) throw std::runtime_error(argv[0] + " failed: " + result.err);
}

FatVolume::FatVolume(uint32_t megabytes, int fatBits)
    : image_(dir_ / "fat.img"), sectors_(megabytes * ((1u << 20) / kSectorSize)) {
  MakeSizedFile(image_, uint64_t(sectors_) * kSectorSize);
  RunTool({"mkfs.fat", "-F", std::to_string(fatBits), "-s", std::to_string(kClusterSectors), "-n",
           "VELMORA", image_});
  std::mt19937 random(5);
  std::string text, noise(2 << 20, '\0');
  while (text.size() < (1 << 20)) text += "the volume " + std::to_string(random() % 1000) + "\n";
  for (char& byte : noise) byte = char(random());
  Copy("README.TXT", "A small file.\n");
  Copy("WORDS.TXT", text);
  Copy("NOISE.BIN", noise);
}

void FatVolume::Copy(const std::string& name, const std::string& bytes) {
  WriteFileBytes(dir_ / name, bytes);
  RunTool({"mcopy", "-o", "-i", image_, dir_ / name, "::/" + name});
}

std::unique_ptr<FileDisk> FatVolume::Disk() const {
  auto disk = FileDisk::OpenImage(image_, kSectorSize, true);
  if (!disk) throw std::runtime_error("image not opened");
  return disk;
}

resizer::PartitionParameters FatVolume::Block(simpledisk* disk, uint32_t type) const {
  return TestPartitionBlock(disk, kSectorSize, sectors_, type, kClusterSectors);
}

void FatVolume::Restore(BackupImageReader& reader, uint32_t index, const std::string& path) const {
  MakeSizedFile(path, uint64_t(sectors_) * kSectorSize);
  auto disk = FileDisk::OpenImage(path, kSectorSize);
  ASSERT_TRUE(disk);
  resizer::PartitionParameters region = Block(disk.get(), resizer::kFsNone);
  resizer::FormatParameters format{};
  resizer::InitFormatParameters(format);
  ASSERT_EQ(Text(reader.RestorePartition(index, region, format)), Text(nullptr));
}

void FatVolume::Extract(const std::string& image, const std::string& out) {
  std::filesystem::create_directories(out);
  RunTool({"mcopy", "-s", "-n", "-i", image, "::/*", out});
}

}  // namespace vtest
