#include "fsdrivers/ntfs/ntfs_file.h"

#include <algorithm>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/ntfs/ntfs_time.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

NTFSFile::NTFSFile(const NTFSFileObject& file) : NTFSFileObject(file) {
  volume_.RegisterOpenFile(this);
}

NTFSFile::~NTFSFile() {
  volume_.UnregisterOpenFile(this);
  data_.Reset();
}

uint64_t NTFSFile::RecordNumber() const { return RecordNumberOf(GetReference()); }

void NTFSFile::MakeData() {
  BaseFileRecord* record = Record();
  data_.Assign(record->NewAttribute(kData, u"", true), record);
}

uint64_t NTFSFile::DataSize() {
  if (!data_) {
    BaseFileRecord* record = Record();
    data_.Assign(record->OpenAttribute(kData, 0, u""), record);
    if (!data_) throw fe_corrupted;
  }
  return data_->GetSize();
}

uint32_t NTFSFile::GetSector(uint64_t position) {
  DataSize();
  return static_cast<uint32_t>(data_->SectorOf(position));
}

void NTFSFile::Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) {
  const uint64_t size = DataSize();
  if (position > size) throw fe_end_of_data;
  const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(length, size - position));
  if (count == 0) return;
  done = data_->Read(position, count, buffer);
}

void NTFSFile::Write(const void* buffer, uint64_t position, uint32_t length, uint32_t& done) {
  const uint64_t old_size = DataSize();
  done = data_->Write(position, length, buffer);
  NoteDataChange(position + done > old_size);
  // The attribute writes less only when the volume runs out of clusters: no success.
  if (done < length) throw fe_disk_full;
}

void NTFSFile::SetSize(uint64_t size) {
  if (size == DataSize()) return;
  const uint64_t reached = data_->SetSize(size, true);
  NoteDataChange(true);
  // A size the volume could not give is no success.
  if (reached != size) throw fe_disk_full;
}

void NTFSFile::SetTimes(uint64_t write_time, uint64_t create_time, uint64_t access_time) {
  const uint64_t modification = DiskTimeOf(static_cast<int64_t>(write_time));
  const uint64_t creation = DiskTimeOf(static_cast<int64_t>(create_time));
  const uint64_t access = DiskTimeOf(static_cast<int64_t>(access_time));
  FileInfoUpdate update;
  update.creation_time = &creation;
  update.modification_time = &modification;
  update.access_time = &access;
  UpdateStandardInformation(update);
  UpdateFileNames(update);
}

void NTFSFile::NoteDataChange(bool sizes_changed) {
  const uint64_t now = DiskTimeNow();
  uint64_t data_size = 0;
  uint64_t allocated_size = 0;
  FileInfoUpdate update;
  update.modification_time = &now;
  update.access_time = &now;
  if (sizes_changed) {
    data_size = data_->GetSize();
    allocated_size = data_->GetAllocatedSize();
    update.data_size = &data_size;
    update.allocated_size = &allocated_size;
  }
  UpdateStandardInformation(update);
  UpdateFileNames(update);
}

}  // namespace ntfs
