#include "fsproc/generic/parameter_block.h"

#include <cstring>

#include "core/byte_order.h"
#include "disk/partition_parameter_block.h"
#include "disk/simpledisk.h"
#include "fsproc/generic/partition_api.h"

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

const uint8_t* AsEngineMessage(ErrorText message) {
  return reinterpret_cast<const uint8_t*>(message);
}

// The record a query reads: the device and its first sector instead of the block's placement.
PartitionParameters QueryRecord(const parameter_block& params, simpledisk* device, uint32_t first,
                                const cancel_byte* cancel) {
  PartitionParameters partition;
  LoadParameterBlock(params.data(), device, cancel, partition);
  partition.startSector = first;
  if (device) partition.sectorSize = device->sector_size;
  return partition;
}

// Back into the block, with the block's own placement kept.
void StoreQueried(const PartitionParameters& partition, parameter_block& params) {
  uint8_t place[kBlockTrackedSectors];
  std::memcpy(place, params.data(), sizeof place);
  StoreParameterBlock(partition, params.data());
  std::memcpy(params.data(), place, sizeof place);
}

const uint8_t* EngineQuery(parameter_block& params, simpledisk* device, uint32_t first,
                           const cancel_byte* cancel, bool scan) {
  PartitionParameters partition = QueryRecord(params, device, first, cancel);
  ErrorText message = scan ? ScanPartitionParameters(partition) : GetPartitionParameters(partition);
  StoreQueried(partition, params);
  return AsEngineMessage(message);
}

const uint8_t* EngineLoad(parameter_block& params, simpledisk* device, uint32_t first,
                          const cancel_byte* cancel, snapshot_volume* snapshot) {
  PartitionParameters partition = QueryRecord(params, device, first, cancel);
  ErrorText message = snapshot ? GetPartitionParametersOnSnapshot(partition, snapshot)
                               : LoadPartitionParameters(partition);
  StoreQueried(partition, params);
  return AsEngineMessage(message);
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

void InstallEngineQueries() { set_fs_query_functions(EngineQuery, EngineLoad); }

}  // namespace resizer
