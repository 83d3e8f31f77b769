#pragma once
// The engine's 316-byte copy of a partition's parameter record, as a file-system record and an
// operation step keep it: the processors' fields in their order, 32-bit slots for the two
// pointers, 64-bit fields on 4-byte boundaries, all little-endian. A pointer does not fit a
// 32-bit slot, so the block keeps what the engine reads of them: in the device slot the engine
// handle of the partition's disk (0 for any other device), in the message slot the message's
// code byte (0 = none).

#include <cstdint>

#include "core/byte_order.h"

enum parameter_block_offset : uint32_t {
  kBlockDiskHandle = 0,
  kBlockSectorSize = 4,
  kBlockStartSector = 8,
  kBlockRegionSectors = 12,
  kBlockTrackedSectors = 16,
  kBlockFsType = 36,
  kBlockProbe = 40,
  kBlockMessageCode = 44,
  kBlockFlags = 48,
  kBlockFsSectors = 52,
  kBlockBlockSectors = 56,
  kBlockBlockCount = 60,
  kBlockFreeBlocks = 64,
  kBlockMetaStart = 68,
  kBlockOptions = 72,
  kBlockFatSectors = 76,
  kBlockFatCount = 80,
  kBlockRootDirSectors = 84,
  kBlockFsWordA = 88,
  kBlockRecordSize = 92,
  kBlockRecordCount = 96,
  kBlockFsWordB = 100,
  kBlockLabel = 104,
  kBlockVolumeId = 168,
  kBlockSnapshotStamp = 184,
  kBlockLoaded = 192,
  kBlockFileBytes = 196,
  kBlockBadBlocks = 204,
  kBlockFsWordC = 208,
  kBlockFileCount = 212,
  kBlockDirectoryCount = 216,
  kBlockUnixCounts = 220,  // hard links, symbolic links, block, character devices, sockets, FIFOs
  kBlockFsWordD = 244,
  kBlockUsedEndSectors = 248,
};

inline uint32_t block_word(const uint8_t* block, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(block + offset);
}
