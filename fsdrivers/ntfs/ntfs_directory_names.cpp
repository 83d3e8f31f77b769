// The directory object's name changes: moving and renaming entries, and short names.
#include <cstring>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_index.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// Deeper directory chains than this can only come from a damaged volume.
constexpr uint32_t kMostLevels = 4096;

std::u16string_view NameOf(const char16_t* name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

std::vector<uint8_t> EntryCopy(const uint8_t* entry) {
  return std::vector<uint8_t>(entry, entry + EntryLength(entry));
}

// The parent directory of a directory's first name.
uint32_t ParentIdOf(NTFSDriver& volume, uint32_t id) {
  uint64_t parent = 0;
  NTFSFileObject::OpenRecord(volume, id + 5).ForEachName([&](AttributeHolder& name) {
    parent = KeyParent(ReadFileName(*name.get()).data());
    return false;
  });
  return DirectoryIdOf(parent);
}

// The new short name's $FILE_NAME; 9 when the record makes none. A value that cannot be written
// takes its attribute away again.
void AddShortNameAttribute(BaseFileRecord& record, const std::vector<uint8_t>& key) {
  AttributeHolder added(record.CreateAttribute(kFileName, u"", true), &record);
  if (!added) throw fe_cannot_rename;
  try {
    WriteValue(*added.get(), key);
  } catch (file_error) {
    if (record.DeleteAttribute(added.get(), true) == nullptr) added.Release();
    throw;
  }
}

}  // namespace

void NTFSDirectory::ExamineNamesHere(NTFSFileObject& file, const std::vector<uint8_t>& long_key,
                                     NamesHere& names) {
  const uint8_t long_space = KeyNamespace(long_key.data());
  const std::u16string long_name = KeyName(long_key.data());
  const uint64_t here = GetReference();
  BaseFileRecord* record = file.Record();
  file.ForEachName([&](AttributeHolder& attribute) {
    std::vector<uint8_t> value = ReadFileName(*attribute.get());
    if (KeyParent(value.data()) != here) return true;
    const uint8_t space = KeyNamespace(value.data());
    if (space & kNamespaceWin32) {
      names.win32_seen = true;
      // A POSIX name beside a Win32 one cannot become the Win32 half of a pair.
      if (long_space == kNamespacePosix) throw fe_cannot_rename;
    }
    if (space == kNamespaceDos) {
      names.old_short.Assign(attribute.Release(), record);
      names.old_short_value = std::move(value);
    } else if (long_space != kNamespaceWin32 && !names.own &&
               CompareNames(volume_.upcase, KeyName(value.data()), long_name, false) == 0) {
      names.own.Assign(attribute.Release(), record);
    }
    return true;
  });
}

void NTFSDirectory::CheckNotBelow(uint32_t moved_id) {
  uint32_t current = id;
  for (uint32_t level = 0; level < kMostLevels; ++level) {
    if (current == moved_id) throw fe_cannot_rename;
    if (current == 0) return;
    current = ParentIdOf(volume_, current);
  }
  throw fe_corrupted;
}

void NTFSDirectory::MoveEntry(const char16_t* name, DirectoryObject& target,
                              const char16_t* new_name) {
  const std::u16string_view new_checked = CheckedName(new_name);
  auto* to = dynamic_cast<NTFSDirectory*>(&target);
  if (!to || to->owner != owner) throw fe_cannot_rename;
  const std::u16string_view old_name = NameOf(name);
  const std::vector<uint8_t> old_entry = EntryCopy(Lookup(old_name)->Entry());
  const uint8_t* old_key = EntryKey(old_entry.data());
  const uint64_t reference = EntryReference(old_entry.data());
  if (IsSystemEntry(old_entry.data())) throw fe_cannot_rename;
  const bool directory = KeyIsDirectory(old_key);
  // A directory moved below itself would leave its subtree unreachable.
  if (directory) to->CheckNotBelow(DirectoryIdOf(reference));
  NTFSFileObject file = EntryRecord(old_entry.data());
  if (file.GetReference() != reference) throw fe_corrupted;

  std::vector<uint8_t> key = MakeKey(old_key, new_checked, kNamespacePosix);
  Put64(key.data(), kNameParent, to->GetReference());
  const uint32_t key_length = static_cast<uint32_t>(key.size());
  to->AddEntry(reference, key.data(), key_length);
  try {
    file.Record()->AddName(key.data(), key_length);
  } catch (file_error) {
    to->RemoveEntryByKey(key.data());
    throw;
  }
  if (!directory) {
    DeleteFile(old_name.data());
  } else if (to == this) {
    // Both names lie here: the emptiness check of RemoveEntry would see the directory's own
    // contents and refuse.
    Unlink(Lookup(old_name));
  } else {
    RemoveEntry(std::u16string(old_name).c_str());
  }
}

void NTFSDirectory::SetShortName(const char16_t* name, const char16_t* short_name) {
  const std::u16string_view short_view = NameOf(short_name);
  CheckShortName(short_view);
  try {
    Lookup(short_view);
    throw fe_cannot_rename;
  } catch (file_error code) {
    if (code != fe_not_found) throw;
  }
  std::vector<uint8_t> long_entry = EntryCopy(Lookup(NameOf(name))->Entry());
  std::vector<uint8_t> long_key(EntryKey(long_entry.data()),
                                EntryKey(long_entry.data()) + EntryKeyLength(long_entry.data()));
  std::vector<uint8_t> dos_key = MakeKey(long_key.data(), short_view, kNamespaceDos);
  Put64(dos_key.data(), kNameParent, GetReference());

  NTFSFileObject file = EntryRecord(long_entry.data());
  BaseFileRecord* record = file.Record();
  NamesHere names;
  ExamineNamesHere(file, long_key, names);
  if (!names.win32_seen && !names.own) dos_key[kNameNamespace] = kNamespaceWin32AndDos;

  const uint32_t dos_length = static_cast<uint32_t>(dos_key.size());
  AddEntry(file.GetReference(), dos_key.data(), dos_length);
  try {
    AddShortNameAttribute(*record, dos_key);
  } catch (file_error) {
    // An entry whose name the record lacks would open the file by a name it does not have.
    RemoveEntryByKey(dos_key.data());
    throw;
  }
  if (names.own) {
    long_key[kNameNamespace] = kNamespaceWin32;
    WriteValue(*names.own.get(), long_key);
    UpdateEntry(long_key.data());
  }
  if (names.old_short) {
    if (record->DeleteAttribute(names.old_short.get(), true) != nullptr) throw fe_ntfs_refused;
    names.old_short.Release();
    RemoveEntryByKey(names.old_short_value.data());
  }
}

}  // namespace ntfs
