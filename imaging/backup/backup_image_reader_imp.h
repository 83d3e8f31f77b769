#pragma once
// The archive reader: the opener plus the item accessors, the sector streams and the restores
// (disk_restore.cpp, partition_restore.cpp, input_stream_copier.cpp).
// Every public operation runs under the memory guard and returns a message pointer.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/backup_image_reader.h"

namespace resizer {

class BackupImageReaderImp : public BackupImageReader, public BackupImageOpener {
 public:
  class InputStream;        // partition_input_stream.h
  class SafeInputStream;    // partition_input_stream.h
  class InputStreamCopier;  // the raw partition restore (input_stream_copier.h)

  explicit BackupImageReaderImp(std::unique_ptr<ri_file> archive);
  ~BackupImageReaderImp() override;

  bool CheckPassword(const char* text, uint32_t length) override;
  ErrorText GetStoredPartitionParameters(uint32_t index, PartitionParameters& block,
                                         PartitionPlacement& placement) override;
  std::unique_ptr<simpledisk> OpenPartitionStream(uint32_t index) override;
  const char* GetComment() const override;
  uint32_t GetItemCount() const override;
  uint32_t GetItemKind(uint32_t index) const override;
  const char* GetBackupSetComment(uint32_t index) const override;
  uint32_t GetBackupSetTime(uint32_t index) const override;
  ErrorText GetDiskParameters(uint32_t index, DiskParameters& disk) override;
  ErrorText GetLoadedPartitionParameters(uint32_t index, PartitionParameters& block) override;
  std::unique_ptr<simpledisk> OpenDiskStream(uint32_t index) override;
  ErrorText RestoreDisk(uint32_t index, simpledisk* target, const CancelFlag* cancel,
                        ProgressCallback progress) override;
  ErrorText RestorePartition(uint32_t index, PartitionParameters& target,
                             FormatParameters& format) override;
  ErrorText CheckArchive(const CancelFlag* cancel, ProgressCallback progress) override;
  uint64_t GetDataSize() const override;
  void Dismount() override;

  // The item's block: the loaded copy when one was made, else the stored one.
  PartitionParameters CurrentPartitionParameters(uint32_t index) const;

 private:
  // disk_restore.cpp and partition_restore.cpp
  void WriteDiskItem(uint32_t index, simpledisk* target, const CancelFlag* cancel,
                     ProgressCallback progress);
  void RestorePartitionItem(uint32_t index, PartitionParameters& target, FormatParameters& format);

  // One loaded block per item, made on first use.
  std::vector<std::optional<PartitionParameters>> loaded_;
};

}  // namespace resizer
