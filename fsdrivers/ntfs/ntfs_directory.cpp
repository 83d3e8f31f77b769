// The directory object's identifiers and its index operations: lookup, entries added, removed,
// updated and unlinked, files opened, short names and parents found, iterators made.
#include "fsdrivers/ntfs/ntfs_directory.h"

#include <cstring>
#include <set>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_iterator.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr uint32_t kRootRecord = 5;
constexpr uint32_t kLastSystemRecord = 15;
constexpr std::u16string_view kIndexName = u"$I30";

uint32_t Low32(uint64_t reference) { return static_cast<uint32_t>(reference); }

bool IsSystemRecord(uint32_t record) {
  return record <= kLastSystemRecord && record != kRootRecord;
}

BaseFileRecord* OpenDirectoryRecord(NTFSDriver& volume, uint32_t id) {
  const uint32_t record = id + kRootRecord;
  if (IsSystemRecord(record)) throw fe_not_found;
  return volume.file_records->Open(record);
}

}  // namespace

uint32_t DirectoryIdOf(uint64_t reference) {
  const uint32_t record = Low32(reference);
  if (IsSystemRecord(record)) throw fe_cannot_open;
  return record - kRootRecord;
}

bool IsSystemEntry(const uint8_t* entry) {
  const uint32_t parent = Low32(KeyParent(EntryKey(entry)));
  return Low32(EntryReference(entry)) <= kLastSystemRecord || IsSystemRecord(parent);
}

NTFSDirectory::NTFSDirectory(NTFSDriver& volume, uint32_t id)
    : DirectoryObject(&volume, id), NTFSFileObject(volume, OpenDirectoryRecord(volume, id), true) {}

NTFSDirectory::NTFSDirectory(NTFSDriver& volume, NTFSDirectory& parent, std::u16string_view name,
                             std::unique_ptr<NTFSFileObject> created)
    : DirectoryObject(&volume, DirectoryIdOf(created->GetReference())), NTFSFileObject(*created) {
  created.reset();
  try {
    OpenIndex(true);
  } catch (file_error) {
    parent.Unlink(parent.Lookup(name));
    throw;
  }
}

NTFSDirectory::~NTFSDirectory() { index_.reset(); }

Index& NTFSDirectory::OpenIndex(bool create) {
  if (!index_) {
    index_ = create ? Index::Create(volume_, Record(), kIndexName, kFileName, volume_.upcase)
                    : Index::Open(volume_, Record(), kIndexName, volume_.upcase);
  }
  return *index_;
}

std::unique_ptr<IndexCursor> NTFSDirectory::Lookup(std::u16string_view name) {
  std::unique_ptr<IndexCursor> cursor = Find(name);
  if (!cursor) throw fe_not_found;
  return cursor;
}

std::unique_ptr<IndexCursor> NTFSDirectory::Find(std::u16string_view name) {
  // A name the index cannot hold is in no directory.
  if (name.empty() || name.size() > kMaxNameUnits) return nullptr;
  const std::vector<uint8_t> key = MakeSearchKey(name);
  return OpenIndex(false).Find(key.data());
}

void NTFSDirectory::AddEntry(uint64_t reference, const uint8_t* key, uint32_t key_length) {
  const std::vector<uint8_t> entry = MakeEntry(reference, key, key_length);
  OpenIndex(false).Insert(entry.data());
}

void NTFSDirectory::RemoveEntryByKey(const uint8_t* key) {
  OpenIndex(false);
  index_->Remove(Lookup(KeyName(key)));
}

void NTFSDirectory::UpdateEntry(const uint8_t* key) {
  std::unique_ptr<IndexCursor> cursor = Lookup(KeyName(key));
  const uint8_t* found = cursor->Entry();
  const uint32_t key_length = KeyLength(KeyNameUnits(key));
  if (EntryKeyLength(found) != key_length) throw fe_corrupted;
  std::vector<uint8_t> entry(found, found + EntryLength(found));
  std::memcpy(EntryKey(entry.data()), key, key_length);
  index_->Replace(cursor->Position(), entry.data());
}

void NTFSDirectory::Unlink(std::unique_ptr<IndexCursor> cursor) {
  const uint8_t* entry = cursor->Entry();
  const std::vector<uint8_t> key(EntryKey(entry), EntryKey(entry) + EntryKeyLength(entry));
  std::u16string partner;
  {
    NTFSFileObject file = EntryRecord(entry);
    partner = file.Record()->RemoveName(key.data()).second;
  }
  index_->Remove(std::move(cursor));
  if (!partner.empty()) index_->Remove(Lookup(partner));
}

NTFSFileObject NTFSDirectory::EntryRecord(const uint8_t* entry) {
  return OpenRecord(volume_, Low32(EntryReference(entry)));
}

NTFSFile* NTFSDirectory::OpenFileAt(const uint8_t* entry, bool& newly) {
  newly = false;
  if (NTFSFile* open = volume_.FindOpenFile(Low32(EntryReference(entry)))) return open;
  if (KeyIsDirectory(EntryKey(entry)) || IsSystemEntry(entry)) throw fe_not_found;
  NTFSFile* file = new NTFSFile(EntryRecord(entry));
  newly = true;
  return file;
}

std::u16string NTFSDirectory::FindShortName(const IndexCursor& cursor) {
  const uint8_t* key = EntryKey(cursor.Entry());
  const uint8_t name_space = KeyNamespace(key);
  if (name_space == kNamespaceDos) return KeyName(key);
  if (name_space != kNamespaceWin32) throw fe_not_found;
  const uint64_t parent = KeyParent(key);
  std::u16string short_name;
  NTFSFileObject file = EntryRecord(cursor.Entry());
  file.ForEachName([&](AttributeHolder& name) {
    const std::vector<uint8_t> value = ReadFileName(*name.get());
    if (KeyParent(value.data()) != parent || KeyNamespace(value.data()) != kNamespaceDos) {
      return true;
    }
    short_name = KeyName(value.data());
    return false;
  });
  if (short_name.empty()) throw fe_not_found;
  Lookup(short_name);
  return short_name;
}

uint32_t NTFSDirectory::CountParents() {
  std::set<uint32_t> parents;
  ForEachName([&](AttributeHolder& name) {
    parents.insert(Low32(KeyParent(ReadFileName(*name.get()).data())));
    return true;
  });
  return static_cast<uint32_t>(parents.size());
}

NTFSIterator* NTFSDirectory::NewIterator(std::u16string_view name, bool hide) {
  return new NTFSIterator(*this, name, hide);
}

}  // namespace ntfs
