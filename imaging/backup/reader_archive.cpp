#include "imaging/backup/reader_archive.h"

#include <algorithm>

#include "core/byte_order.h"

namespace resizer {

namespace {

void StoreInfoWord(partition_info& info, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(&info[offset], value);
}

}  // namespace

partition_info InfoFromPlacement(const PartitionPlacement& placement) {
  partition_info info{};
  info[kInfoSectorCopy] = placement.sectorCopy;
  info[kInfoPrimary] = placement.flagA;
  info[kInfoActive] = placement.flagB;
  StoreInfoWord(info, kInfoHideState, placement.hideMode);
  info[kInfoType] = placement.placementByte;
  std::copy_n(placement.placementBytes.begin(), kPlacementByteCount, &info[kInfoLetters]);
  for (size_t i = 0; i < kPlacementWordCount; ++i)
    StoreInfoWord(info, kInfoExtraValues + 4 * uint32_t(i), placement.placementWords[i]);
  for (size_t i = 0; i < placement.volumeGuid.size(); ++i)
    StoreInfoWord(info, kInfoVolumeGuid + 4 * uint32_t(i), placement.volumeGuid[i]);
  for (uint32_t i = 0; i < kInfoNameUnits && placement.name[i]; ++i)
    Processor::StoreLe<uint16_t>(&info[kInfoVolumeName + 2 * i], uint16_t(placement.name[i]));
  return info;
}

archive_disk_record DiskRecordFrom(const DiskParameters& disk) {
  archive_disk_record record;
  record.index = disk.diskNumber;
  record.volume_disk = disk.diskFlag;
  record.last_sector = disk.lastSector;
  record.sectors_per_track = disk.sectorsPerTrack;
  record.highest_head = disk.highestHead;
  record.cylinders = disk.cylinders;
  record.sector_size = disk.sectorSize;
  record.bios_known = disk.diskBytePresent;
  record.bios_number = disk.diskByte;
  record.bus = {disk.interfaceType, disk.diskWords[0], disk.diskWords[1], disk.diskWords[2]};
  std::copy(disk.model.begin(), disk.model.end(), record.model.begin());
  record.model.back() = 0;
  record.computer_word = disk.tableKind;
  std::copy_n(disk.name.begin(), std::min(disk.name.size(), record.name.size() - 1),
              record.name.begin());
  record.stored_sectors = disk.storedSectors;
  return record;
}

ReaderArchive::ReaderArchive(std::unique_ptr<BackupImageReader> reader)
    : reader_(std::move(reader)) {}

uint32_t ReaderArchive::GetItemCount() { return reader_->GetItemCount(); }
uint32_t ReaderArchive::GetItemKind(uint32_t index) { return reader_->GetItemKind(index); }

ErrorText ReaderArchive::GetPartitionItem(uint32_t index, PartitionParameters& block,
                                          partition_info& record) {
  PartitionPlacement placement = UnsetPartitionPlacement();
  const ErrorText message = reader_->GetStoredPartitionParameters(index, block, placement);
  block.disk = nullptr;
  if (!message) record = InfoFromPlacement(placement);
  return message;
}

ErrorText ReaderArchive::GetDiskItem(uint32_t index, archive_disk_record& disk) {
  DiskParameters parameters{};
  const ErrorText message = reader_->GetDiskParameters(index, parameters);
  if (!message) disk = DiskRecordFrom(parameters);
  return message;
}

ErrorText ReaderArchive::LoadPartitionItem(uint32_t index, PartitionParameters& block) {
  const ErrorText message = reader_->GetLoadedPartitionParameters(index, block);
  block.disk = nullptr;
  return message;
}

std::unique_ptr<simpledisk> ReaderArchive::OpenDiskStream(uint32_t index) {
  return reader_->OpenDiskStream(index);
}

ErrorText ReaderArchive::RestoreDisk(uint32_t index, simpledisk* target, const CancelFlag* cancel,
                                     ProgressCallback progress) {
  return reader_->RestoreDisk(index, target, cancel, progress);
}

ErrorText ReaderArchive::RestorePartition(uint32_t index, PartitionParameters& target,
                                          FormatParameters& format) {
  return reader_->RestorePartition(index, target, format);
}

ErrorText ReaderArchive::VerifyArchive(const CancelFlag* cancel, ProgressCallback progress) {
  return reader_->CheckArchive(cancel, progress);
}

uint64_t ReaderArchive::GetArchiveSize() { return reader_->GetDataSize(); }

const char* ReaderArchive::GetBackupSetText(uint32_t index) {
  return reader_->GetBackupSetComment(index);
}

uint32_t ReaderArchive::GetBackupSetTime(uint32_t index) {
  return reader_->GetBackupSetTime(index);
}

}  // namespace resizer
