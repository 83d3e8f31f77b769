// The entry points of the partition interface: each fixes the flag word for one use. Queries
// work on a copy of the caller's record and store it back, so a cancel leaves the record alone.
#include "fsproc/generic/partition_api.h"

#include <algorithm>

#include "disk/simpledisk.h"
#include "disk/snapshot_volume.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

const char kSnapshotDriveNotSpecified[] = "\001Internal error: snapshot drive not specified";

uint32_t DeviceSectorSize(const simpledisk* disk) { return disk ? disk->sector_size : 0; }

// A failed query keeps its message and drops what would make the next query trust the record:
// the probe hint and the loaded statistics.
void RecordFailure(PartitionParameters& record, ErrorText message) {
  if (!message) return;
  record.probe = 0;
  record.loaded = 0;
  record.errorMessage = message;
}

// What a query's working record takes from the partition it describes: a region read as
// single sectors of the device's size.
void SetUpWorkingRecord(const PartitionParameters& partition, PartitionParameters& working) {
  working.regionSectors = partition.regionSectors;
  working.fsSectors = partition.regionSectors;
  working.blockSectors = 1;
  working.sectorSize = DeviceSectorSize(partition.disk);
  working.cancelFlag = partition.cancelFlag;
}

// The snapshot device shows the partition from its sector 0, at most as long as the device.
uint32_t SectorsOnSnapshot(const PartitionParameters& partition, const snapshot_volume& snapshot) {
  return static_cast<uint32_t>(
      std::min<uint64_t>(partition.regionSectors, uint64_t{snapshot.last_sector} + 1));
}

ErrorText Copy(uint32_t flags, PartitionParameters& target, PartitionParameters& source,
               PartitionParameters* second, FormatParameters& format, uint8_t* changed) {
  if (changed) *changed = 0;
  return ProcessPartitionSafe(flags, &format, &source, second, &target, changed);
}

}  // namespace

ErrorText QueryPartition(uint32_t flags, PartitionParameters& partition) {
  PartitionParameters working;
  ClearPartitionParameters(working);
  working.disk = partition.disk;
  working.startSector = partition.startSector;
  SetUpWorkingRecord(partition, working);
  ErrorText result = ProcessPartitionSafe(flags, nullptr, &partition, nullptr, &working, nullptr);
  if (IsCancel(result)) return result;
  RecordFailure(working, result);
  working.snapshotStamp = partition.snapshotStamp;
  partition = working;
  return result;
}

ErrorText OpenSnapshotPartition(PartitionParameters& partition, PartitionParameters& target,
                                snapshot_volume* snapshot, uint64_t* stamp) {
  SetUpWorkingRecord(partition, target);
  return RunGuarded([&] {
    uint64_t taken = 0;
    if (!snapshot || !snapshot->take_snapshot(taken)) throw Error(kSnapshotFailed);
    if (stamp) *stamp = taken;
    PartitionParameters source = partition;
    source.disk = snapshot;
    source.startSector = 0;
    source.regionSectors = SectorsOnSnapshot(partition, *snapshot);
    target.fsSectors = source.regionSectors;
    const uint32_t flags =
        snapshot->readable_in_place() ? kOpenSource | kLoadSource : kOpenSource | kSnapshotSource;
    ProcessPartition(flags, nullptr, &source, nullptr, &target, nullptr, nullptr, nullptr);
  });
}

ErrorText GetPartitionParameters(PartitionParameters& partition) {
  return QueryPartition(kOpenSource, partition);
}

ErrorText ScanPartitionParameters(PartitionParameters& partition) {
  return QueryPartition(kOpenSource | kQuickStatistics, partition);
}

ErrorText LoadPartitionParameters(PartitionParameters& partition) {
  return QueryPartition(kOpenSource | kLoadSource, partition);
}

ErrorText GetPartitionParametersOnSnapshot(PartitionParameters& partition,
                                           snapshot_volume* snapshot) {
  PartitionParameters working;
  ClearPartitionParameters(working);
  uint64_t stamp = 0;
  ErrorText result = OpenSnapshotPartition(partition, working, snapshot, &stamp);
  if (IsCancel(result)) return result;
  working.disk = partition.disk;
  working.startSector = partition.startSector;
  working.regionSectors = partition.regionSectors;
  working.snapshotStamp = stamp;
  RecordFailure(working, result);
  partition = working;
  return result;
}

ErrorText CalculateFormatParameters(PartitionParameters& target, FormatParameters& format) {
  return ProcessPartitionSafe(kCreateTarget, &format, nullptr, nullptr, &target, nullptr);
}

ErrorText CalculateCopyParameters(PartitionParameters& target, PartitionParameters& source,
                                  FormatParameters& format) {
  return ProcessPartitionSafe(kDescribeSource | kCreateTarget, &format, &source, nullptr, &target,
                              nullptr);
}

ErrorText FormatPartition(PartitionParameters& target, FormatParameters& format) {
  return ProcessPartitionSafe(kCreateTarget | kFormatTarget, &format, nullptr, nullptr, &target,
                              nullptr);
}

ErrorText CopyPartition(PartitionParameters& target, PartitionParameters& source,
                        FormatParameters& format, uint8_t* changed) {
  return Copy(kOpenSource | kLoadSource | kCreateTarget | kCopyToTarget, target, source, nullptr,
              format, changed);
}

ErrorText SetPartitionVolumeLabel(PartitionParameters& partition, FormatParameters& format,
                                  uint8_t* changed) {
  return Copy(kOpenSource | kWriteLabel, partition, partition, nullptr, format, changed);
}

ErrorText CalculateMergeParameters(PartitionParameters& target, PartitionParameters& first,
                                   PartitionParameters& second, FormatParameters& format) {
  return ProcessPartitionSafe(kMergeSources | kDescribeSource | kCreateTarget, &format, &first,
                              &second, &target, nullptr);
}

ErrorText MergePartitions(PartitionParameters& target, PartitionParameters& first,
                          PartitionParameters& second, FormatParameters& format, uint8_t* changed) {
  return Copy(kMergeSources | kOpenSource | kLoadSource | kCreateTarget | kCopyToTarget, target,
              first, &second, format, changed);
}

void UpdatePartitionBootData(PartitionParameters& partition, FormatParameters& format) {
  ProcessPartition(kBindAndUpdateBoot | kDescribeSource, &format, &partition, nullptr, nullptr,
                   nullptr, nullptr, nullptr);
}

void LoadImagePartitionParameters(PartitionParameters& partition) {
  ProcessPartition(kOpenSource | kLoadSource | kSourceIsImage, nullptr, &partition, nullptr,
                   &partition, nullptr, nullptr, nullptr);
}

void RestorePartitionFromImage(PartitionParameters& target, PartitionParameters& source,
                               FormatParameters& format) {
  ProcessPartition(kOpenSource | kLoadSource | kSourceIsImage | kCreateTarget | kCopyToTarget,
                   &format, &source, nullptr, &target, nullptr, nullptr, nullptr);
}

void GetPartitionBitmap(PartitionParameters& partition, NumberArray& bounds, Bitmap& used,
                        bool leaveOutSwap) {
  if (!partition.disk) throw Error(kSnapshotDriveNotSpecified);
  partition.startSector = 0;
  partition.regionSectors = partition.disk->last_sector + 1;
  const uint32_t mode = leaveOutSwap ? kQuickStatistics | kBitmapForImage : kQuickStatistics;
  ProcessPartition(kFillBitmap | kOpenSource | mode, nullptr, &partition, nullptr, nullptr, nullptr,
                   &bounds, &used);
}

}  // namespace resizer
