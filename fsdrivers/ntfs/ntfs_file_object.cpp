#include "fsdrivers/ntfs/ntfs_file_object.h"

#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/ntfs/ntfs_time.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// Only the first 48 bytes of $STANDARD_INFORMATION are read and updated; from version 3.0 on new
// records get the 72-byte form.
constexpr uint32_t kStandardInformationBytes = 48;
constexpr uint32_t kStandardInformationV3Bytes = 72;
constexpr uint16_t kVersion3 = 0x300;
constexpr uint32_t kNoField = ~0u;

// Where a value keeps the fields an update may change.
struct UpdateLayout {
  uint32_t creation;
  uint32_t modification;
  uint32_t change;
  uint32_t access;
  uint32_t flags;
  uint32_t data_size;
  uint32_t allocated_size;
};

constexpr UpdateLayout kStandardInformationLayout{0, 8, 16, 24, 32, kNoField, kNoField};
constexpr UpdateLayout kFileNameLayout{kNameCreationTime, kNameModificationTime, kNameChangeTime,
                                       kNameAccessTime,   kNameFileAttributes,   kNameDataSize,
                                       kNameAllocatedSize};

void Store64(uint8_t* value, uint32_t offset, const uint64_t* field, bool& changed) {
  if (!field || offset == kNoField || U64(value, offset) == *field) return;
  Put64(value, offset, *field);
  changed = true;
}

// Whether anything changed.
bool ApplyUpdate(uint8_t* value, const UpdateLayout& layout, const FileInfoUpdate& update) {
  bool changed = false;
  Store64(value, layout.creation, update.creation_time, changed);
  Store64(value, layout.modification, update.modification_time, changed);
  Store64(value, layout.change, update.modification_time, changed);
  Store64(value, layout.access, update.access_time, changed);
  Store64(value, layout.data_size, update.data_size, changed);
  Store64(value, layout.allocated_size, update.allocated_size, changed);
  if (update.attribute_flags) {
    const uint32_t old = U32(value, layout.flags);
    const uint32_t flags =
        (old & ~kSettableAttributes) | (*update.attribute_flags & kSettableAttributes);
    if (flags != old) {
      Put32(value, layout.flags, flags);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

std::vector<uint8_t> ReadValue(Attribute& attribute) {
  std::vector<uint8_t> value(attribute.GetSize());
  const uint32_t length = static_cast<uint32_t>(value.size());
  if (attribute.Read(0, length, value.data()) != length) throw fe_read;
  return value;
}

std::vector<uint8_t> ReadFileName(Attribute& attribute) {
  std::vector<uint8_t> value = ReadValue(attribute);
  if (value.size() < kNameText || value.size() < KeyLength(value[kNameLength])) {
    throw fe_corrupted;
  }
  return value;
}

void WriteValue(Attribute& attribute, const std::vector<uint8_t>& value) {
  const uint32_t length = static_cast<uint32_t>(value.size());
  if (attribute.Write(0, length, value.data()) != length) throw fe_write;
}

NTFSFileObject::NTFSFileObject(NTFSDriver& volume, BaseFileRecord* record)
    : volume_(volume),
      record_(volume, volume.file_records->Open(RecordNumberOf(record->GetReference()))) {}

NTFSFileObject::NTFSFileObject(const NTFSFileObject& other)
    : NTFSFileObject(other.volume_, other.Record()) {}

NTFSFileObject::NTFSFileObject(NTFSDriver& volume, BaseFileRecord* record, bool)
    : volume_(volume), record_(volume, record) {}

NTFSFileObject::~NTFSFileObject() = default;

NTFSFileObject NTFSFileObject::OpenRecord(NTFSDriver& volume, uint64_t number) {
  return NTFSFileObject(volume, volume.file_records->Open(number), true);
}

uint64_t NTFSFileObject::GetReference() const { return record_->GetReference(); }

std::unique_ptr<NTFSFileObject> NTFSFileObject::CreateNew(NTFSDriver& volume, NTFSDirectory& parent,
                                                          std::u16string_view name,
                                                          bool directory) {
  std::unique_ptr<NTFSFileObject> file(
      new NTFSFileObject(volume, volume.file_records->Create(), true));
  BaseFileRecord& record = *file->Record();
  const uint64_t now = DiskTimeNow();
  const uint32_t flags = directory ? kDirectoryAttribute : 0;

  std::vector<uint8_t> standard(volume.ntfs_version < kVersion3 ? kStandardInformationBytes
                                                                : kStandardInformationV3Bytes);
  for (uint32_t offset : {0u, 8u, 16u, 24u}) Put64(standard.data(), offset, now);
  Put32(standard.data(), kStandardInformationLayout.flags, flags);
  AttributeHolder information(record.NewAttribute(kStandardInformation, u"", true), &record);
  WriteValue(*information.get(), standard);
  information.Reset();

  std::vector<uint8_t> key = MakeKey(nullptr, name, kNamespacePosix);
  Put64(key.data(), kNameParent, parent.GetReference());
  for (uint32_t offset :
       {kNameCreationTime, kNameModificationTime, kNameChangeTime, kNameAccessTime}) {
    Put64(key.data(), offset, now);
  }
  Put32(key.data(), kNameFileAttributes, flags);
  const uint32_t key_length = static_cast<uint32_t>(key.size());
  parent.AddEntry(file->GetReference(), key.data(), key_length);
  try {
    record.AddName(key.data(), key_length);
  } catch (file_error) {
    parent.RemoveEntryByKey(key.data());
    throw;
  }
  return file;
}

void NTFSFileObject::UpdateStandardInformation(const FileInfoUpdate& update) {
  AttributeHolder information(record_->OpenAttribute(kStandardInformation, 0, u""), record_.get());
  if (!information) throw fe_corrupted;
  std::vector<uint8_t> value(kStandardInformationBytes);
  if (information->Read(0, kStandardInformationBytes, value.data()) != kStandardInformationBytes) {
    throw fe_read;
  }
  if (ApplyUpdate(value.data(), kStandardInformationLayout, update)) {
    WriteValue(*information.get(), value);
  }
}

void NTFSFileObject::ForEachName(const std::function<bool(AttributeHolder&)>& visit) {
  BaseFileRecord* record = record_.get();
  AttributeHolder name(record->OpenAttribute(kFileName, 0, u""), record);
  if (!name) throw fe_corrupted;
  // Attributes come sorted by type: the names lie together.
  while (name && HeaderType(name->GetHeader()) == kFileName) {
    // The visit may take the attribute over; the walk goes on from it all the same.
    Attribute* examined = name.get();
    if (!visit(name)) return;
    Attribute* next = record->NextAttribute(examined);
    name.Assign(next, record);
  }
}

void NTFSFileObject::UpdateFileNames(const FileInfoUpdate& update) {
  ForEachName([&](AttributeHolder& name) {
    try {
      UpdateFileName(name, update);
    } catch (file_error) {
      // One name that cannot be updated must not keep the others stale.
    }
    return true;
  });
}

void NTFSFileObject::UpdateFileName(AttributeHolder& attribute, const FileInfoUpdate& update) {
  std::vector<uint8_t> value = ReadFileName(*attribute.get());
  auto* parent = static_cast<NTFSDirectory*>(
      volume_.OpenDirectoryObject(DirectoryIdOf(KeyParent(value.data()))));
  if (ApplyUpdate(value.data(), kFileNameLayout, update)) WriteValue(*attribute.get(), value);
  parent->UpdateEntry(value.data());
}

}  // namespace ntfs
