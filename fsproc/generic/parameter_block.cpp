#include "fsproc/generic/parameter_block.h"

#include <cstring>

#include "core/byte_order.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"

namespace resizer {

namespace {

constexpr uint32_t kBlockFatCount = 80;
constexpr uint32_t kBlockFsData = 252;

// One table of the 32-bit fields after the placement, in block order.
struct WordField {
  uint32_t offset;
  uint32_t PartitionParameters::*field;
};
constexpr WordField kWordFields[] = {
    {kBlockSectorSize, &PartitionParameters::sectorSize},
    {kBlockStartSector, &PartitionParameters::startSector},
    {kBlockRegionSectors, &PartitionParameters::regionSectors},
    {kBlockFsType, &PartitionParameters::fsType},
    {kBlockFlags, &PartitionParameters::flags},
    {kBlockFsSectors, &PartitionParameters::fsSectors},
    {kBlockBlockSectors, &PartitionParameters::blockSectors},
    {kBlockBlockCount, &PartitionParameters::blockCount},
    {kBlockFreeBlocks, &PartitionParameters::freeBlocks},
    {kBlockMetaStart, &PartitionParameters::metaStart},
    {kBlockOptions, &PartitionParameters::options},
    {kBlockFatSectors, &PartitionParameters::fatSectors},
    {kBlockRootDirSectors, &PartitionParameters::rootDirSectors},
    {kBlockFsWordA, &PartitionParameters::fsWordA},
    {kBlockRecordSize, &PartitionParameters::recordSize},
    {kBlockRecordCount, &PartitionParameters::recordCount},
    {kBlockFsWordB, &PartitionParameters::fsWordB},
    {kBlockBadBlocks, &PartitionParameters::badBlocks},
    {kBlockFsWordC, &PartitionParameters::fsWordC},
    {kBlockFileCount, &PartitionParameters::fileCount},
    {kBlockDirectoryCount, &PartitionParameters::directoryCount},
    {kBlockFsWordD, &PartitionParameters::fsWordD},
    {kBlockUsedEndSectors, &PartitionParameters::usedEndSectors},
};

template <class T, size_t N>
void LoadWords(const uint8_t* block, uint32_t offset, std::array<T, N>& words) {
  for (size_t i = 0; i < N; ++i) words[i] = Processor::LoadLe<T>(block + offset + 4 * i);
}

template <class T, size_t N>
void StoreWords(const std::array<T, N>& words, uint8_t* block, uint32_t offset) {
  for (size_t i = 0; i < N; ++i) Processor::StoreLe<T>(block + offset + 4 * i, words[i]);
}

}  // namespace

void LoadParameterBlock(const uint8_t* block, simpledisk* device, const CancelFlag* cancel,
                        PartitionParameters& partition) {
  ClearPartitionParameters(partition);
  partition.disk = device;
  partition.cancelFlag = cancel;
  for (const WordField& field : kWordFields)
    partition.*field.field = Processor::LoadLe<uint32_t>(block + field.offset);
  LoadWords(block, kBlockTrackedSectors, partition.trackedSectors);
  partition.probe = block[kBlockProbe];
  partition.errorMessage = GetErrorMessage(block[kBlockMessageCode]);
  partition.fatCount = block[kBlockFatCount];
  std::memcpy(partition.label.data(), block + kBlockLabel, partition.label.size());
  std::memcpy(partition.volumeId.data(), block + kBlockVolumeId, partition.volumeId.size());
  partition.snapshotStamp = Processor::LoadLe<uint64_t>(block + kBlockSnapshotStamp);
  partition.loaded = block[kBlockLoaded];
  partition.fileBytes = Processor::LoadLe<uint64_t>(block + kBlockFileBytes);
  LoadWords(block, kBlockUnixCounts, partition.unixCounts);
  LoadWords(block, kBlockFsData, partition.fsData);
}

void StoreParameterBlock(const PartitionParameters& partition, uint8_t* block) {
  const uint32_t handle = Processor::LoadLe<uint32_t>(block + kBlockDiskHandle);
  std::memset(block, 0, kPartitionParametersBytes);
  Processor::StoreLe<uint32_t>(block + kBlockDiskHandle, handle);
  for (const WordField& field : kWordFields)
    Processor::StoreLe<uint32_t>(block + field.offset, partition.*field.field);
  StoreWords(partition.trackedSectors, block, kBlockTrackedSectors);
  block[kBlockProbe] = partition.probe;
  block[kBlockMessageCode] = ErrorCode(partition.errorMessage);
  block[kBlockFatCount] = partition.fatCount;
  std::memcpy(block + kBlockLabel, partition.label.data(), partition.label.size());
  std::memcpy(block + kBlockVolumeId, partition.volumeId.data(), partition.volumeId.size());
  Processor::StoreLe<uint64_t>(block + kBlockSnapshotStamp, partition.snapshotStamp);
  block[kBlockLoaded] = partition.loaded;
  Processor::StoreLe<uint64_t>(block + kBlockFileBytes, partition.fileBytes);
  StoreWords(partition.unixCounts, block, kBlockUnixCounts);
  StoreWords(partition.fsData, block, kBlockFsData);
}

}  // namespace resizer
