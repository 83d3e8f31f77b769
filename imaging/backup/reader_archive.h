#pragma once
// The archive reader as the disk engine's archive_reader: an archive opened as a computer of the
// engine (command 56) is read through this adapter, which turns the reader's placements and disk
// blocks into the engine's item records. The application wraps an opened reader and hands the
// adapter to command 56; the engine owns it from then on and deletes it (and with it the reader)
// when the archive computer is released.

#include <memory>

#include "disk/archive_reader.h"
#include "imaging/backup/backup_image_reader.h"

namespace resizer {

class ReaderArchive : public archive_reader {
 public:
  explicit ReaderArchive(std::unique_ptr<BackupImageReader> reader);

  uint32_t GetItemCount() override;
  uint32_t GetItemKind(uint32_t index) override;
  ErrorText GetPartitionItem(uint32_t index, PartitionParameters& block,
                             partition_info& record) override;
  ErrorText GetDiskItem(uint32_t index, archive_disk_record& disk) override;
  ErrorText LoadPartitionItem(uint32_t index, PartitionParameters& block) override;
  std::unique_ptr<simpledisk> OpenDiskStream(uint32_t index) override;
  ErrorText RestoreDisk(uint32_t index, simpledisk* target, const CancelFlag* cancel,
                        ProgressCallback progress) override;
  ErrorText RestorePartition(uint32_t index, PartitionParameters& target,
                             FormatParameters& format) override;
  ErrorText VerifyArchive(const CancelFlag* cancel, ProgressCallback progress) override;
  uint64_t GetArchiveSize() override;
  const char* GetBackupSetText(uint32_t index) override;
  uint32_t GetBackupSetTime(uint32_t index) override;

  BackupImageReader& reader() { return *reader_; }

 private:
  std::unique_ptr<BackupImageReader> reader_;
};

// A placement in the engine's item record, the inverse of PlacementFromInfo.
partition_info InfoFromPlacement(const PartitionPlacement& placement);
archive_disk_record DiskRecordFrom(const DiskParameters& disk);

}  // namespace resizer
