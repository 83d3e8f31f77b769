#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

FileRecordTable::~FileRecordTable() { CloseAll(); }

void FileRecordTable::CloseAll() {
  // Destroyed one by one: a file's destruction may still reach the table's other files.
  while (!files_.empty()) {
    auto last = std::prev(files_.end());
    std::unique_ptr<BaseFileRecord> file = std::move(last->second.file);
    files_.erase(last);
    file.reset();
  }
}

BaseFileRecord* FileRecordTable::Open(uint64_t number) {
  auto found = files_.find(number);
  if (found != files_.end()) {
    ++found->second.open_count;
    return found->second.file.get();
  }
  return Enter(number, std::make_unique<BaseFileRecordImpl>(volume_, number, nullptr, true));
}

BaseFileRecord* FileRecordTable::Create() {
  uint64_t reference = 0;
  uint8_t* record = volume_.mft->Allocate(reference, nullptr);
  const uint64_t number = RecordNumberOf(reference);
  return Enter(number, std::make_unique<BaseFileRecordImpl>(volume_, number, record, false));
}

BaseFileRecord* FileRecordTable::Enter(uint64_t number, std::unique_ptr<BaseFileRecord> file) {
  file->Acquire();
  Entry& entry = files_[number];
  entry.open_count = 1;
  entry.file = std::move(file);
  return entry.file.get();
}

void FileRecordTable::Release(BaseFileRecord* file) {
  auto found = files_.find(RecordNumberOf(file->GetReference()));
  if (found == files_.end() || found->second.file.get() != file) return;
  if (--found->second.open_count != 0) return;
  std::unique_ptr<BaseFileRecord> closing = std::move(found->second.file);
  files_.erase(found);
  closing.reset();
}

uint32_t FileRecordTable::OpenCount(uint64_t number) const {
  auto found = files_.find(number);
  return found == files_.end() ? 0 : found->second.open_count;
}

}  // namespace ntfs
