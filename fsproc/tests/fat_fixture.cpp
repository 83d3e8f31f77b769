#include "fsproc/tests/fat_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/byte_order.h"
#include "testing/checker.h"

namespace fat_test {
namespace {

constexpr uint32_t kSector = 512;

// mtools refuses plain image files whose geometry it cannot check unless told not to.
void PrepareMtools() { ::setenv("MTOOLS_SKIP_CHECK", "1", 1); }

bool RunTool(const std::vector<std::string>& argv, std::string* out = nullptr) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  if (result.exit_code != 0) {
    std::string line;
    for (const auto& arg : argv) line += arg + " ";
    ADD_FAILURE() << line << "failed (" << result.exit_code << "): " << result.err << result.out;
    return false;
  }
  if (out != nullptr) *out = result.out;
  return true;
}

uint64_t FileSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  return file ? static_cast<uint64_t>(file.tellg()) : 0;
}

bool CreateSizedFile(const std::string& path, uint64_t bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  if (bytes > 0) {
    file.seekp(static_cast<std::streamoff>(bytes - 1));
    file.put('\0');
  }
  return static_cast<bool>(file);
}

void ReadBootFields(FatImage& image) {
  const std::vector<uint8_t> boot = ReadImageBytes(image, image.SectorOffset(0), kSector);
  if (boot.size() != kSector) return;
  using Processor::LoadLe;
  image.sectorsPerCluster = boot[13];
  image.reservedSectors = LoadLe<uint16_t>(&boot[14]);
  image.fatCount = boot[16];
  image.rootEntries = LoadLe<uint16_t>(&boot[17]);
  const uint16_t small = LoadLe<uint16_t>(&boot[19]);
  image.totalSectors = small != 0 ? small : LoadLe<uint32_t>(&boot[32]);
  const uint16_t fat16Size = LoadLe<uint16_t>(&boot[22]);
  image.sectorsPerFAT = fat16Size != 0 ? fat16Size : LoadLe<uint32_t>(&boot[36]);
  image.rootCluster = image.fatBits == 32 ? LoadLe<uint32_t>(&boot[44]) : 0;
  const uint32_t rootSectors = (image.rootEntries * 32 + kSector - 1) / kSector;
  image.firstDataSector =
      image.reservedSectors + image.fatCount * image.sectorsPerFAT + rootSectors;
  if (image.sectorsPerCluster != 0 && image.totalSectors > image.firstDataSector) {
    image.clusterCount = (image.totalSectors - image.firstDataSector) / image.sectorsPerCluster;
  }
}

// Byte offset of a FAT entry in one copy; for FAT12 the entry's 16-bit word holds it.
uint64_t FatEntryOffset(const FatImage& image, uint32_t cluster, uint32_t copy) {
  const uint64_t fatStart = image.SectorOffset(image.reservedSectors + copy * image.sectorsPerFAT);
  switch (image.fatBits) {
    case 12:
      return fatStart + cluster + cluster / 2;
    case 16:
      return fatStart + uint64_t{cluster} * 2;
    default:
      return fatStart + uint64_t{cluster} * 4;
  }
}

}  // namespace

std::string FatImage::MtoolsImage() const {
  return path + "@@" + std::to_string(uint64_t{offsetSectors} * kSector);
}

uint64_t FatImage::SectorOffset(uint32_t sector) const {
  return (uint64_t{offsetSectors} + sector) * kSector;
}

uint32_t FatImage::ClusterSector(uint32_t cluster) const {
  return firstDataSector + (cluster - 2) * sectorsPerCluster;
}

bool HaveFatTools() {
  for (const char* tool : {"mkfs.fat", "mcopy", "mmd", "mdel", "mattrib", "mshowfat", "mdir"}) {
    if (!vtest::HaveTool(tool)) return false;
  }
  return true;
}

FatImage MakeFatImage(const vtest::TempDir& dir, const FatImageLayout& layout,
                      const std::string& name) {
  FatImage image;
  image.fatBits = layout.fatBits;
  image.offsetSectors = layout.offsetSectors;
  const std::string path = dir / name;
  const uint64_t fileSectors =
      uint64_t{layout.offsetSectors} + layout.sectors + layout.trailingSectors;
  if (!CreateSizedFile(path, fileSectors * kSector)) {
    ADD_FAILURE() << "cannot create " << path;
    return image;
  }
  char volumeId[16];
  std::snprintf(volumeId, sizeof volumeId, "%08x", layout.volumeId);
  std::vector<std::string> argv = {
      "mkfs.fat", "-F",    std::to_string(layout.fatBits), "-f", std::to_string(layout.fatCount),
      "-i",       volumeId};
  if (layout.sectorsPerCluster != 0) {
    argv.insert(argv.end(), {"-s", std::to_string(layout.sectorsPerCluster)});
  }
  if (layout.reservedSectors != 0) {
    argv.insert(argv.end(), {"-R", std::to_string(layout.reservedSectors)});
  }
  if (layout.rootEntries != 0) argv.insert(argv.end(), {"-r", std::to_string(layout.rootEntries)});
  if (!layout.label.empty()) argv.insert(argv.end(), {"-n", layout.label});
  if (layout.offsetSectors != 0) {
    argv.insert(argv.end(), {"--offset=" + std::to_string(layout.offsetSectors), "-h",
                             std::to_string(layout.offsetSectors)});
  }
  argv.push_back(path);
  // mkfs.fat counts in KiB blocks: the volume gets sectors rounded down to an even number.
  argv.push_back(std::to_string(layout.sectors / 2));
  if (!RunTool(argv)) return image;
  image.path = path;
  image.regionSectors = static_cast<uint32_t>(FileSize(path) / kSector - layout.offsetSectors);
  ReadBootFields(image);
  return image;
}

void AddFile(const FatImage& image, const std::string& dosPath, const std::string& bytes) {
  const std::string host = image.path + ".add";
  vtest::WriteFileBytes(host, bytes);
  PrepareMtools();
  RunTool({"mcopy", "-o", "-i", image.MtoolsImage(), host, "::" + dosPath});
  std::remove(host.c_str());
}

void AddPatternFile(const FatImage& image, const std::string& dosPath, uint64_t size,
                    uint32_t seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  AddFile(image, dosPath, bytes);
}

void MakeDirectory(const FatImage& image, const std::string& dosPath) {
  PrepareMtools();
  RunTool({"mmd", "-i", image.MtoolsImage(), "::" + dosPath});
}

void DeleteFile(const FatImage& image, const std::string& dosPath) {
  PrepareMtools();
  RunTool({"mdel", "-i", image.MtoolsImage(), "::" + dosPath});
}

void SetAttributes(const FatImage& image, const std::string& dosPath,
                   const std::string& attributes) {
  PrepareMtools();
  std::vector<std::string> argv = {"mattrib", "-i", image.MtoolsImage()};
  std::istringstream words(attributes);
  for (std::string word; words >> word;) argv.push_back(word);
  argv.push_back("::" + dosPath);
  RunTool(argv);
}

std::vector<uint32_t> ClusterChain(const FatImage& image, const std::string& dosPath) {
  PrepareMtools();
  std::string out;
  std::vector<uint32_t> chain;
  if (!RunTool({"mshowfat", "-i", image.MtoolsImage(), "::" + dosPath}, &out)) return chain;
  // "::/NAME <2-4> <9>": runs of clusters in angle brackets.
  size_t at = 0;
  while ((at = out.find('<', at)) != std::string::npos) {
    const size_t end = out.find('>', at);
    if (end == std::string::npos) break;
    const std::string run = out.substr(at + 1, end - at - 1);
    const size_t dash = run.find('-');
    const uint32_t first = static_cast<uint32_t>(std::stoul(run.substr(0, dash)));
    const uint32_t last =
        dash == std::string::npos ? first : static_cast<uint32_t>(std::stoul(run.substr(dash + 1)));
    for (uint32_t cluster = first; cluster <= last; ++cluster) chain.push_back(cluster);
    at = end + 1;
  }
  return chain;
}

std::string RunMtools(const FatImage& image, const std::string& program,
                      const std::vector<std::string>& args) {
  PrepareMtools();
  std::vector<std::string> argv = {program, "-i", image.MtoolsImage()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  RunTool(argv, &out);
  return out;
}

std::vector<uint8_t> ReadImageBytes(const FatImage& image, uint64_t offset, size_t count) {
  std::ifstream file(image.path, std::ios::binary);
  std::vector<uint8_t> bytes(count);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

void PatchImageBytes(const FatImage& image, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(image.path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) ADD_FAILURE() << "cannot patch " << image.path << " at " << offset;
}

void PatchLe16(const FatImage& image, uint64_t offset, uint16_t value) {
  std::vector<uint8_t> bytes(2);
  Processor::StoreLe(bytes.data(), value);
  PatchImageBytes(image, offset, bytes);
}

void PatchLe32(const FatImage& image, uint64_t offset, uint32_t value) {
  std::vector<uint8_t> bytes(4);
  Processor::StoreLe(bytes.data(), value);
  PatchImageBytes(image, offset, bytes);
}

void PatchBootLe16(const FatImage& image, uint32_t field, uint16_t value) {
  PatchLe16(image, image.SectorOffset(0) + field, value);
}

void PatchBootLe32(const FatImage& image, uint32_t field, uint32_t value) {
  PatchLe32(image, image.SectorOffset(0) + field, value);
}

uint32_t FatEntry(const FatImage& image, uint32_t cluster, uint32_t copy) {
  const uint64_t offset = FatEntryOffset(image, cluster, copy);
  const std::vector<uint8_t> bytes = ReadImageBytes(image, offset, 4);
  if (bytes.size() < 4) return 0;
  switch (image.fatBits) {
    case 12: {
      const uint16_t word = Processor::LoadLe<uint16_t>(bytes.data());
      return cluster % 2 == 0 ? word & 0xFFFu : word >> 4;
    }
    case 16:
      return Processor::LoadLe<uint16_t>(bytes.data());
    default:
      return Processor::LoadLe<uint32_t>(bytes.data()) & 0x0FFFFFFFu;
  }
}

void SetFatEntry(const FatImage& image, uint32_t cluster, uint32_t value, uint32_t copy) {
  for (uint32_t c = 0; c < image.fatCount; ++c) {
    if (copy != kAllCopies && c != copy) continue;
    const uint64_t offset = FatEntryOffset(image, cluster, c);
    std::vector<uint8_t> bytes = ReadImageBytes(image, offset, 4);
    if (bytes.size() < 4) {
      ADD_FAILURE() << "FAT entry " << cluster << " outside the image";
      return;
    }
    switch (image.fatBits) {
      case 12: {
        uint16_t word = Processor::LoadLe<uint16_t>(bytes.data());
        word = cluster % 2 == 0 ? uint16_t((word & 0xF000) | (value & 0xFFF))
                                : uint16_t((word & 0x000F) | (value & 0xFFF) << 4);
        PatchLe16(image, offset, word);
        break;
      }
      case 16:
        PatchLe16(image, offset, static_cast<uint16_t>(value));
        break;
      default:
        PatchLe32(image, offset, value);
    }
  }
}

std::unique_ptr<vtest::FileDisk> OpenDisk(const FatImage& image, bool readOnly) {
  auto disk = vtest::FileDisk::OpenImage(image.path, kSector, readOnly);
  if (!disk) ADD_FAILURE() << "cannot open " << image.path;
  return disk;
}

std::unique_ptr<resizer::FATProcessor> NewProcessor(uint32_t fsType) {
  if (fsType == resizer::kFsFat32) return std::make_unique<resizer::FAT32Processor>();
  return std::make_unique<resizer::FAT16Processor>();
}

std::unique_ptr<resizer::FATProcessor> PlaceFat(vtest::FileDisk& disk, const FatImage& image) {
  std::unique_ptr<resizer::FATProcessor> processor =
      NewProcessor(image.fatBits == 32 ? resizer::kFsFat32 : resizer::kFsFat16);
  processor->SetPlacement(&disk, 0, image.offsetSectors, image.regionSectors, nullptr, nullptr,
                          nullptr);
  return processor;
}

std::unique_ptr<resizer::FATProcessor> OpenFat(vtest::FileDisk& disk, const FatImage& image) {
  auto processor = PlaceFat(disk, image);
  processor->ReadSuperblock();
  return processor;
}

FatImage DescribeFatImage(const std::string& path, uint32_t offsetSectors, uint32_t fatBits) {
  FatImage image;
  image.path = path;
  image.fatBits = fatBits;
  image.offsetSectors = offsetSectors;
  image.regionSectors = static_cast<uint32_t>(FileSize(path) / kSector - offsetSectors);
  ReadBootFields(image);
  return image;
}

}  // namespace fat_test
