#pragma once
// The description of one partition exchanged between the processors, the disk engine, the image
// archives and the screens, and what a caller wants of a new, copied or merged file system.
// In-memory records only: archives store them as id-length-value records, never as images.
// They live with the engine, the lowest layer that keeps them; the processors add their helpers
// (fsproc/generic/partition_parameters.h).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class simpledisk;

namespace resizer {

// A pointer to the code byte of a message; null means no error (fsproc/generic/error.h).
using ErrorText = const char*;

// A byte that cancels a running operation once it becomes non-zero; it is set from another thread.
using CancelFlag = std::atomic<uint8_t>;

// Progress of a running operation: (done sectors, total sectors). The result is not looked at.
using ProgressCallback = int (*)(uint32_t done, uint32_t total);

// File-system type codes: the processors' GetType, the fsType fields and the factory's index.
enum FsType : uint32_t {
  kFsNone = 0,
  kFsReiserFs = 1,
  kFsJfs = 2,
  kFsExt3 = 3,
  kFsExt2 = 4,
  kFsXfs = 5,
  kFsNtfs = 6,
  kFsHpfs = 7,
  kFsFat16 = 8,  // FAT12 and FAT16
  kFsFat32 = 9,
  kFsLinuxSwap = 10,
};
inline constexpr uint32_t kFsTypeCount = 11;

inline constexpr size_t kLabelBytes = 64;
inline constexpr size_t kVolumeIdBytes = 16;
inline constexpr size_t kTrackedSectorCount = 4;

struct PartitionParameters {
  simpledisk* disk;
  uint32_t sectorSize;
  uint32_t startSector;
  uint32_t regionSectors;
  std::array<uint32_t, kTrackedSectorCount> trackedSectors;
  const CancelFlag* cancelFlag;  // null = none; only read by the processors
  uint32_t fsType;
  uint8_t probe;  // 1 = fsType is only a hint from the partition table: try every type
  ErrorText errorMessage;
  uint32_t flags;
  uint32_t fsSectors;
  uint32_t blockSectors;
  uint32_t blockCount;
  uint32_t freeBlocks;
  uint32_t metaStart;
  uint32_t options;  // bits 0-9; bit 0 of a type 8 volume means FAT12
  uint32_t fatSectors;
  uint8_t fatCount;
  uint32_t rootDirSectors;
  uint32_t fsWordA;
  uint32_t recordSize;
  uint32_t recordCount;
  uint32_t fsWordB;
  std::array<uint8_t, kLabelBytes> label;
  std::array<uint8_t, kVolumeIdBytes> volumeId;
  uint64_t snapshotStamp;
  uint8_t loaded;  // 1 = the statistics come from a full metadata load
  uint64_t fileBytes;
  uint32_t badBlocks;
  uint32_t fsWordC;
  uint32_t fileCount;
  uint32_t directoryCount;
  // Extra hard links, symbolic links, block devices, character devices, sockets, FIFOs.
  std::array<uint32_t, 6> unixCounts;
  uint32_t fsWordD;
  uint32_t usedEndSectors;
  // The file system's own words (64 bytes). ext2/ext3: words 0-1, the byte in word 2;
  // NTFS: the table in words 0-7, words 8-14, the byte in word 15; FAT: words 0-7, the byte in
  // word 8.
  std::array<uint32_t, 16> fsData;
};

struct FormatParameters {
  uint32_t fsType;  // 0 = raw sector copy
  uint8_t blockSectorsWanted;
  uint16_t metaStartWanted;
  uint8_t fatCountWanted;
  uint16_t rootDirWanted;
  uint8_t formatFlag;  // allow the largest cluster size
  uint32_t fsWordBWanted;
  uint32_t fsOptions;
  uint32_t fsOptionMask;
  uint8_t fsByte;  // keep the target's block grid
  uint8_t minimalSize;
  uint8_t newVolumeId;
  uint8_t labelGiven;
  std::array<uint8_t, kLabelBytes> label;
  uint32_t hiddenBase;
  uint8_t noBootFix;
  const char16_t* mergeFolder;  // zero-terminated; null = none
  ProgressCallback progressCallback;
};

}  // namespace resizer
