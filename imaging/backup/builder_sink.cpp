#include "imaging/backup/builder_sink.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_engine.h"
#include "disk/disk_lookup.h"
#include "disk/stddisk.h"
#include "files/file_object.h"
#include "fsproc/generic/parameter_block.h"

namespace resizer {

namespace {

const uint8_t* AsEngineMessage(ErrorText message) {
  return reinterpret_cast<const uint8_t*>(message);
}

uint32_t InfoWord(const partition_info& info, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(&info[offset]);
}

}  // namespace

PartitionPlacement PlacementFromInfo(const partition_info& info) {
  PartitionPlacement placement = UnsetPartitionPlacement();
  placement.sectorCopy = info[kInfoSectorCopy];
  placement.flagA = info[kInfoPrimary];
  placement.flagB = info[kInfoActive];
  placement.hideMode = InfoWord(info, kInfoHideState);
  placement.placementByte = info[kInfoType];
  std::copy_n(&info[kInfoLetters], kPlacementByteCount, placement.placementBytes.begin());
  for (size_t i = 0; i < kPlacementWordCount; ++i)
    placement.placementWords[i] = InfoWord(info, kInfoExtraValues + 4 * uint32_t(i));
  for (size_t i = 0; i < placement.volumeGuid.size(); ++i)
    placement.volumeGuid[i] = InfoWord(info, kInfoVolumeGuid + 4 * uint32_t(i));
  for (uint32_t i = 0; i < kInfoNameUnits; ++i)
    placement.name[i] = char16_t(Processor::LoadLe<uint16_t>(&info[kInfoVolumeName + 2 * i]));
  return placement;
}

DiskParameters DiskParametersFrom(const backup_disk_parameters& parameters) {
  DiskParameters disk{};
  disk.diskNumber = parameters.index;
  disk.diskFlag = parameters.volume_disk;
  disk.lastSector = parameters.last_sector;
  disk.sectorsPerTrack = parameters.sectors_per_track;
  disk.highestHead = parameters.highest_head;
  disk.cylinders = parameters.cylinders;
  disk.sectorSize = parameters.sector_size;
  disk.diskBytePresent = parameters.bios_known;
  disk.diskByte = parameters.bios_number;
  std::copy(parameters.model.begin(), parameters.model.end(), disk.model.begin());
  disk.model.back() = 0;
  // The computer's word sits where the archive keeps its table kind, which stores 2 or 3 only.
  disk.tableKind =
      parameters.computer_word == kMarkedTableKind ? kMarkedTableKind : kDefaultTableKind;
  std::copy_n(parameters.name.begin(), std::min(parameters.name.size(), disk.name.size()),
              disk.name.begin());
  return disk;
}

PartitionParameters ParametersFromRecord(const fs_record& record) {
  stddisk* disk =
      record.holder ? record.holder->disk : da_disk_by_handle(int32_t(record.disk_handle()));
  PartitionParameters block;
  LoadParameterBlock(record.params.data(), disk, &da_engine.cancel_flag, block);
  return block;
}

BuilderSink::BuilderSink(std::unique_ptr<BackupImageBuilder> builder, bool wantsLockedVolumes,
                         bool skipTarget)
    : builder_(std::move(builder)),
      wantsLockedVolumes_(wantsLockedVolumes),
      skipTarget_(skipTarget) {}

// A new archive matches nothing and answers both at once; an appender marks the partitions it
// images again and loads their earlier chunk maps.
void BuilderSink::prepare_partition(fs_record& record, const partition_info& info) {
  builder_->MarkForIncrement(ParametersFromRecord(record), PlacementFromInfo(info));
}

const uint8_t* BuilderSink::end_preparation() {
  return AsEngineMessage(builder_->PrepareIncrement());
}

// The three words are the options as the engine keeps them: the method, the chunk size, and the
// digest and bitmap option bytes in the third.
void BuilderSink::SetOptions(const uint32_t* words) {
  BackupImageBuilder::Parameters options;
  builder_->GetOptions(options);
  options.compressionMethod = int32_t(words[0]);
  options.chunkSize = words[1];
  options.digests = uint8_t(words[2]);
  options.bitmapOption = uint8_t(words[2] >> 8);
  builder_->SetOptions(options);
}

const uint8_t* BuilderSink::BackupHardDisk(const backup_disk_parameters& parameters, stddisk* disk,
                                           const region* sectors, uint32_t count,
                                           const cancel_byte* cancel, ProgressHook progress,
                                           bool holds_target) {
  std::vector<BackupImageBuilder::SectorRange> ranges(count);
  for (uint32_t i = 0; i < count; ++i) ranges[i] = {sectors[i].start, sectors[i].length};
  return AsEngineMessage(builder_->BackupHardDisk(
      DiskParametersFrom(parameters), disk, ranges.data(), count, cancel, progress, holds_target));
}

const uint8_t* BuilderSink::BackupPartitionDirect(fs_record& record, const partition_info& info,
                                                  ProgressHook progress, bool holds_target) {
  PartitionParameters block = ParametersFromRecord(record);
  return AsEngineMessage(
      builder_->BackupPartitionDirect(block, PlacementFromInfo(info), progress, holds_target));
}

const uint8_t* BuilderSink::BackupPartition(snapshot_volume* view, fs_record& record,
                                            const partition_info& info, ProgressHook progress,
                                            bool holds_target) {
  PartitionParameters block = ParametersFromRecord(record);
  return AsEngineMessage(
      builder_->BackupPartition(view, block, PlacementFromInfo(info), progress, holds_target));
}

const uint8_t* BuilderSink::Finish() { return AsEngineMessage(builder_->Close()); }

file_object* BuilderSink::target_object() { return builder_->GetOutputFile(); }

}  // namespace resizer
