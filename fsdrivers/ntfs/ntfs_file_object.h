#pragma once
// The held base record that files and directories share, and the updates that keep a file's
// times, sizes and attribute flags the same in $STANDARD_INFORMATION, in every $FILE_NAME and in
// the index entry of every name. Also makes the record of a new name.
// Used under the volume's operation lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "fsdrivers/ntfs/ntfs_holders.h"

namespace ntfs {

class NTFSDriver;
class NTFSDirectory;
class BaseFileRecord;
class Attribute;

// The whole value of an attribute; 1 when it reads short.
std::vector<uint8_t> ReadValue(Attribute& attribute);
// A whole $FILE_NAME value; 1 when it reads short, 13 when it is shorter than its name.
std::vector<uint8_t> ReadFileName(Attribute& attribute);
// 3 when it writes short.
void WriteValue(Attribute& attribute, const std::vector<uint8_t>& value);

// The fields an update changes; null leaves one as it is. Times are disk times; a modification
// time also sets the record change time.
struct FileInfoUpdate {
  const uint64_t* creation_time = nullptr;
  const uint64_t* modification_time = nullptr;
  const uint64_t* access_time = nullptr;
  const uint32_t* attribute_flags = nullptr;
  const uint64_t* data_size = nullptr;
  const uint64_t* allocated_size = nullptr;
};

class NTFSFileObject {
 public:
  // Takes its own open of the record's number.
  NTFSFileObject(NTFSDriver& volume, BaseFileRecord* record);
  NTFSFileObject(const NTFSFileObject& other);
  NTFSFileObject& operator=(const NTFSFileObject&) = delete;
  virtual ~NTFSFileObject();

  // A new record named name in parent, with $STANDARD_INFORMATION and a POSIX $FILE_NAME; 19 when
  // the name exists.
  // The file object of a record number, opened through the volume's record table.
  static NTFSFileObject OpenRecord(NTFSDriver& volume, uint64_t number);
  static std::unique_ptr<NTFSFileObject> CreateNew(NTFSDriver& volume, NTFSDirectory& parent,
                                                   std::u16string_view name, bool directory);

  uint64_t GetReference() const;
  BaseFileRecord* Record() const { return record_.get(); }
  NTFSDriver& Volume() const { return volume_; }

  void UpdateStandardInformation(const FileInfoUpdate& update);
  // Every name and its index entry; a failing name does not stop the others.
  void UpdateFileNames(const FileInfoUpdate& update);
  void UpdateFileName(AttributeHolder& attribute, const FileInfoUpdate& update);
  // Visits the $FILE_NAME attributes in order while visit answers true (it may take the holder's
  // attribute over); 13 when there is none.
  void ForEachName(const std::function<bool(AttributeHolder&)>& visit);

 protected:
  // Holds the record as it is (for a record just made through the table).
  NTFSFileObject(NTFSDriver& volume, BaseFileRecord* record, bool adopt);

  NTFSDriver& volume_;
  RecordHolder record_;
};

}  // namespace ntfs
