#pragma once
// The restore wizard's ground: the archive of a 256 MiB source disk with a FAT32 partition
// (mkfs.fat, files copied in with mcopy) and an ext2 partition (mke2fs, files written with
// debugfs), made by the image builder; and the engine's local computer of file-backed target
// disks with chosen layouts, one of them holding a safehold.

#include <cstdint>
#include <optional>
#include <string>

#include "disk/tests/image_computer.h"

namespace restoretest {

inline constexpr uint32_t kSourceSectors = 524288;
inline constexpr uint32_t kFatStart = 2048;
inline constexpr uint32_t kFatSectors = 262144;
inline constexpr uint32_t kExtStart = kFatStart + kFatSectors;
inline constexpr uint32_t kExtSectors = kSourceSectors - kExtStart;

// The local disks, in the computer's order.
// Same layout as the source: a FAT32 and an ext2-sized partition.
inline constexpr uint32_t kSameDiskSectors = kSourceSectors;
// 64 MiB: a 32 MiB partition, then free space; too small for either source partition.
inline constexpr uint32_t kSmallDiskSectors = 131072;
inline constexpr uint32_t kSmallPartitionSectors = 65536;
// A large disk holding a data partition and a safehold (type 0xBC, FAT32 "VELMORA SH").
inline constexpr uint32_t kSafeholdDiskSectors = 1048576;
inline constexpr uint32_t kSafeholdStart = 786432;
inline constexpr uint32_t kSafeholdSectors = 262144;
// A disk whose table holds a partition of type 0x42: its layout letter is 'B'.
inline constexpr uint32_t kLetterBDiskSectors = 655360;

// The round trip's local disks: a blank disk twice the source's size, and a disk with a small
// partition at its start and free room after it for one source partition.
inline constexpr uint32_t kBlankDiskSectors = 2 * kSourceSectors;
inline constexpr uint8_t kBlankDiskHighestHead = 254;
inline constexpr uint32_t kRoomDiskSectors = 786432;
inline constexpr uint32_t kRoomPartitionSectors = 131072;
inline constexpr uint32_t kRoomFreeStart = 2048 + kRoomPartitionSectors;

// sfdisk, mkfs.fat, mke2fs, mcopy and debugfs.
bool HaveTools();
// The source disk's image, made once per program.
const std::string& SourceImage();
// Writes the archive of the source disk into the folder under the name.
void WriteArchiveFile(const std::string& folder, const std::u16string& name);
// Writes the engine's archive of a whole disk image (its table and each partition) into the
// folder under the name; table is the sfdisk script the image's disk is first made with.
void WriteDiskArchive(const std::string& image, const std::string& table, uint32_t sectors,
                      const std::string& folder, const std::u16string& name);
// The local computer of the four target disks; the engine refreshed.
void MakeTargetComputer(std::optional<dtest::ImageComputer>& computer);
// The local computer of the round trip's two disks; the engine refreshed.
void MakeRoundTripComputer(std::optional<dtest::ImageComputer>& computer);

}  // namespace restoretest
