#include "imaging/backup/backup_image_reader_imp.h"

#include "fsproc/generic/memory_guard.h"
#include "imaging/backup/archive_check.h"
#include "imaging/backup/partition_input_stream.h"
#include "imaging/backup/processor_requests.h"

namespace resizer {

BackupImageReaderImp::BackupImageReaderImp(std::unique_ptr<ri_file> archive)
    : BackupImageOpener(std::move(archive)) {}

BackupImageReaderImp::~BackupImageReaderImp() = default;

bool BackupImageReaderImp::CheckPassword(const char* text, uint32_t length) {
  bool accepted = false;
  // The right password over damaged item blocks opens nothing either.
  RunGuarded([&] { accepted = BackupImageOpener::CheckPassword(text, length); });
  return accepted;
}

PartitionParameters BackupImageReaderImp::CurrentPartitionParameters(uint32_t index) const {
  const PartitionItem& item = PartitionAt(index);
  if (index < loaded_.size() && loaded_[index]) return *loaded_[index];
  return item.parameters;
}

ErrorText BackupImageReaderImp::GetStoredPartitionParameters(uint32_t index,
                                                             PartitionParameters& block,
                                                             PartitionPlacement& placement) {
  return RunGuarded([&] {
    const PartitionItem& item = PartitionAt(index);
    block = CurrentPartitionParameters(index);
    placement = item.placement;
  });
}

std::unique_ptr<simpledisk> BackupImageReaderImp::OpenPartitionStream(uint32_t index) {
  std::unique_ptr<simpledisk> stream;
  RunGuarded([&] { stream = std::make_unique<SafeInputStream>(*this, PartitionAt(index)); });
  return stream;
}

const char* BackupImageReaderImp::GetComment() const { return Comment(); }

uint32_t BackupImageReaderImp::GetItemCount() const { return ItemCount(); }

uint32_t BackupImageReaderImp::GetItemKind(uint32_t index) const {
  const ImageItem* item = ItemAt(index);
  return item ? uint32_t(item->kind) : 0;
}

const char* BackupImageReaderImp::GetBackupSetComment(uint32_t index) const {
  ImageItem* item = ItemAt(index);
  const BackupSetItem* set = item ? item->AsBackupSet() : nullptr;
  return set && set->comment ? set->comment->c_str() : nullptr;
}

uint32_t BackupImageReaderImp::GetBackupSetTime(uint32_t index) const {
  ImageItem* item = ItemAt(index);
  const BackupSetItem* set = item ? item->AsBackupSet() : nullptr;
  return set ? set->creationTime : 0;
}

ErrorText BackupImageReaderImp::GetDiskParameters(uint32_t index, DiskParameters& disk) {
  return RunGuarded([&] { disk = DiskAt(index).parameters; });
}

ErrorText BackupImageReaderImp::GetLoadedPartitionParameters(uint32_t index,
                                                             PartitionParameters& block) {
  ErrorText result = nullptr;
  const ErrorText failure = RunGuarded([&] {
    const PartitionItem& item = PartitionAt(index);
    const CancelFlag* cancel = block.cancelFlag;
    block = CurrentPartitionParameters(index);
    block.cancelFlag = cancel;
    if (block.errorMessage || block.loaded) {
      result = block.errorMessage;
      return;
    }
    PartitionParameters loaded = block;
    {
      // The processors see the file system alone: a stream from sector 0 to its last sector.
      InputStream stream(*this, item);
      loaded.disk = &stream;
      loaded.startSector = 0;
      loaded.regionSectors = item.parameters.fsSectors;
      result = CurrentProcessorRequests().loadImagePartitionParameters(loaded);
    }
    const PartitionParameters& stored = item.parameters;
    loaded.disk = stored.disk;
    loaded.startSector = stored.startSector;
    loaded.regionSectors = stored.regionSectors;
    loaded.trackedSectors = stored.trackedSectors;
    // A cancelled load says nothing about the file system: no error is kept, so that it is
    // tried again next time.
    loaded.errorMessage = IsCancel(result) ? nullptr : result;
    loaded.cancelFlag = nullptr;
    if (loaded_.size() < ItemCount()) loaded_.resize(ItemCount());
    loaded_[index] = loaded;
    block = loaded;
    block.cancelFlag = cancel;
  });
  return failure ? failure : result;
}

std::unique_ptr<simpledisk> BackupImageReaderImp::OpenDiskStream(uint32_t index) {
  std::unique_ptr<simpledisk> stream;
  RunGuarded([&] { stream = detail::OpenDiskInputStream(*this, DiskAt(index)); });
  return stream;
}

ErrorText BackupImageReaderImp::CheckArchive(const CancelFlag* cancel, ProgressCallback progress) {
  return RunGuarded([&] { CheckArchiveChunks(*this, cancel, progress); });
}

uint64_t BackupImageReaderImp::GetDataSize() const { return ItemsOffset(); }

void BackupImageReaderImp::Dismount() {
  ri_file& archive = Archive();
  if (archive.last_error == fe_none) {
    dmnt_request request;
    archive.control(&request);
  }
  archive.last_error = fe_none;
}

}  // namespace resizer
