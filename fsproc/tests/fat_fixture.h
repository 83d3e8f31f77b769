#pragma once
// FAT volumes for the tests, made at test time by the real tools: mkfs.fat builds the image
// (optionally behind some sectors, as a partition sits behind its MBR track), mtools fills it
// (files, directories, long names, zero-size files, deleted entries, attributes), and the byte
// helpers damage it by hand. Images live in the caller's vtest::TempDir.
//
// Every helper fails the running test (ADD_FAILURE) when a tool fails; callers skip the test with
// GTEST_SKIP when HaveFatTools() is false.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsproc/fat/fat_processor.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace fat_test {

struct FatImageLayout {
  uint32_t fatBits = 16;           // 12, 16 or 32, passed to mkfs.fat -F
  uint32_t sectors = 16384;        // size of the volume in 512-byte sectors (mkfs.fat may round)
  uint32_t sectorsPerCluster = 0;  // 0: mkfs.fat chooses
  uint32_t fatCount = 2;
  uint32_t reservedSectors = 0;  // 0: mkfs.fat's default
  uint32_t rootEntries = 0;      // 0: mkfs.fat's default (FAT12/16)
  std::string label = "";        // empty: no label
  uint32_t offsetSectors = 0;    // sectors in front of the volume in the image file
  uint32_t trailingSectors = 0;  // sectors after the volume (a region larger than the FS)
  uint32_t volumeId = 0x12345678;
};

// Where a made volume sits and what mkfs.fat gave it (read back from its boot sector).
struct FatImage {
  std::string path;
  uint32_t fatBits = 16;
  uint32_t offsetSectors = 0;
  uint32_t regionSectors = 0;  // from offsetSectors to the end of the image file
  // The boot sector's fields.
  uint32_t totalSectors = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t reservedSectors = 0;
  uint32_t fatCount = 0;
  uint32_t rootEntries = 0;
  uint32_t sectorsPerFAT = 0;
  uint32_t rootCluster = 0;      // FAT32 only, an on-disk cluster number
  uint32_t firstDataSector = 0;  // relative to the volume
  uint32_t clusterCount = 0;

  // The -i argument of mtools for this volume ("path@@byte offset").
  std::string MtoolsImage() const;
  // Byte offset in the image file of a sector of the volume.
  uint64_t SectorOffset(uint32_t sector) const;
  // Relative first sector of an on-disk cluster number (2 and up).
  uint32_t ClusterSector(uint32_t cluster) const;
};

// Whether mkfs.fat and the mtools programs are available.
bool HaveFatTools();

// Makes name in dir with mkfs.fat. A failure fails the test and returns an image with empty path.
FatImage MakeFatImage(const vtest::TempDir& dir, const FatImageLayout& layout,
                      const std::string& name = "fat.img");

// The mtools fillers. dosPath is absolute inside the volume ("/DIR/Long file name.txt").
void AddFile(const FatImage& image, const std::string& dosPath, const std::string& bytes);
// A file of size bytes of a pattern that differs for each seed.
void AddPatternFile(const FatImage& image, const std::string& dosPath, uint64_t size,
                    uint32_t seed = 1);
void MakeDirectory(const FatImage& image, const std::string& dosPath);
// Removes a file; its directory entry stays behind marked deleted (0xE5).
void DeleteFile(const FatImage& image, const std::string& dosPath);
// attributes as mattrib takes them, e.g. "+h +s".
void SetAttributes(const FatImage& image, const std::string& dosPath,
                   const std::string& attributes);
// The on-disk cluster numbers of a file's or directory's chain, as mshowfat reports them.
std::vector<uint32_t> ClusterChain(const FatImage& image, const std::string& dosPath);
// Runs an mtools program (e.g. "mdir") with "-i image" in front of args; returns its output.
std::string RunMtools(const FatImage& image, const std::string& program,
                      const std::vector<std::string>& args);

// Raw access to the image file, offsets in bytes of the file.
std::vector<uint8_t> ReadImageBytes(const FatImage& image, uint64_t offset, size_t count);
void PatchImageBytes(const FatImage& image, uint64_t offset, const std::vector<uint8_t>& bytes);
void PatchLe16(const FatImage& image, uint64_t offset, uint16_t value);
void PatchLe32(const FatImage& image, uint64_t offset, uint32_t value);
// Patches a field of the boot sector (offset inside sector 0 of the volume).
void PatchBootLe16(const FatImage& image, uint32_t field, uint16_t value);
void PatchBootLe32(const FatImage& image, uint32_t field, uint32_t value);

// A FAT entry of an on-disk cluster number in one FAT copy: 12 or 16 bits, or the low 28 bits of
// a FAT32 entry. SetFatEntry writes a FAT32 entry whole, its top four bits included.
uint32_t FatEntry(const FatImage& image, uint32_t cluster, uint32_t copy = 0);
// Sets the entry in one copy, or in every copy when copy is kAllCopies.
inline constexpr uint32_t kAllCopies = 0xFFFFFFFF;
void SetFatEntry(const FatImage& image, uint32_t cluster, uint32_t value,
                 uint32_t copy = kAllCopies);

// The image as a sector device, read-write unless readOnly.
std::unique_ptr<vtest::FileDisk> OpenDisk(const FatImage& image, bool readOnly = false);
// A new FAT32Processor for kFsFat32, else a FAT16Processor; not placed.
std::unique_ptr<resizer::FATProcessor> NewProcessor(uint32_t fsType);
// A FAT16Processor (fatBits 12/16) or FAT32Processor placed on the volume's region, not read.
std::unique_ptr<resizer::FATProcessor> PlaceFat(vtest::FileDisk& disk, const FatImage& image);
// PlaceFat, then ReadSuperblock (which may throw).
std::unique_ptr<resizer::FATProcessor> OpenFat(vtest::FileDisk& disk, const FatImage& image);

// A volume that something else wrote (a copy's target), described from its boot sector like a
// made one; regionSectors reaches to the end of the file.
FatImage DescribeFatImage(const std::string& path, uint32_t offsetSectors, uint32_t fatBits);

}  // namespace fat_test
