#pragma once
// An open NTFS file under the driver contract: its unnamed $DATA read, written and resized, with
// every change reflected at once in $STANDARD_INFORMATION and in every name. While it lives the
// volume hands out this one object for its record, by any of its names.

#include <cstdint>

#include "files/fs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_object.h"

namespace ntfs {

class NTFSFile : public FileSystemDriver::FileObject, public NTFSFileObject {
 public:
  // Takes its own open of the file's record; registers the file with the volume under its
  // record number.
  explicit NTFSFile(const NTFSFileObject& file);
  ~NTFSFile() override;

  uint64_t GetSize() override { return DataSize(); }
  // 14 for a resident $DATA.
  uint32_t GetSector(uint64_t position) override;
  // 2 when position is past the data size.
  void Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) override;
  // 4, after the part that fitted, when the volume is full.
  void Write(const void* buffer, uint64_t position, uint32_t length, uint32_t& done) override;
  // 4, after the size reached, when the volume cannot give the size.
  void SetSize(uint64_t size) override;
  // Milliseconds since 1970.
  void SetTimes(uint64_t write_time, uint64_t create_time, uint64_t access_time) override;
  // Every change is written when it is made.
  void Commit() override {}

  // The data size of $DATA, opened on first use (13 when the record has none).
  uint64_t DataSize();
  uint64_t RecordNumber() const;
  // Makes the empty resident $DATA of a new file and holds it.
  void MakeData();

 private:
  // Times now, and the sizes when they changed, into the record and every name.
  void NoteDataChange(bool sizes_changed);

  AttributeHolder data_;
};

}  // namespace ntfs
