#include "fsdrivers/ntfs/ntfs_iterator.h"

#include "files/file_error.h"
#include "files/file_identifier.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_time.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr uint32_t kHiddenAttribute = 0x2;
constexpr int32_t kDirectoryType = 0x80;

}  // namespace

bool IsHiddenEntry(const uint8_t* entry) {
  const uint8_t name_space = KeyNamespace(EntryKey(entry));
  return IsSystemEntry(entry) || (name_space % 2 == 0 && name_space != kNamespacePosix);
}

NTFSIterator::NTFSIterator(NTFSDirectory& directory, std::u16string_view name, bool hide)
    : directory_(directory), hide_(hide) {
  directory_.AddUse();
  try {
    Index& index = directory_.OpenIndex(false);
    if (!name.empty()) {
      cursor_ = directory_.Lookup(name);
      if (hide_ && IsHiddenEntry(Entry())) throw fe_not_found;
    } else {
      cursor_ = index.Begin();
      if (hide_) SkipHidden();
    }
  } catch (...) {
    cursor_.reset();
    directory_.DropUse();
    throw;
  }
}

NTFSIterator::~NTFSIterator() {
  cursor_.reset();
  directory_.DropUse();
}

const uint8_t* NTFSIterator::Entry() const { return cursor_ ? cursor_->Entry() : nullptr; }

const uint8_t* NTFSIterator::Key() const {
  const uint8_t* entry = Entry();
  if (!entry) throw fe_end_of_data;
  return EntryKey(entry);
}

void NTFSIterator::SkipHidden() {
  while (IsHiddenEntry(Entry())) {
    if (!cursor_->Next()) throw fe_end_of_data;
  }
}

void NTFSIterator::Next() {
  // A cursor past the last entry would start over from the first.
  if (!Entry() || !cursor_->Next()) throw fe_end_of_data;
  if (hide_) SkipHidden();
}

std::unique_ptr<file_identifier> NTFSIterator::GetIdentifier() {
  return std::make_unique<the_identifier>(GetName(), nullptr, 0);
}

const char16_t* NTFSIterator::GetName() {
  long_name_ = KeyName(Key());
  return long_name_.c_str();
}

const char16_t* NTFSIterator::GetShortName() {
  Key();
  try {
    short_name_ = directory_.FindShortName(*cursor_);
  } catch (file_error) {
    return nullptr;
  }
  return short_name_.c_str();
}

uint64_t NTFSIterator::GetSize() { return U64(Key(), kNameDataSize); }

uint64_t NTFSIterator::GetAllocatedSize() { return U64(Key(), kNameAllocatedSize); }

int32_t NTFSIterator::GetType() { return KeyIsDirectory(Key()) ? kDirectoryType : 0; }

uint64_t NTFSIterator::GetWriteTime() {
  return static_cast<uint64_t>(MsOfDiskTime(U64(Key(), kNameModificationTime)));
}

uint64_t NTFSIterator::GetCreateTime() {
  return static_cast<uint64_t>(MsOfDiskTime(U64(Key(), kNameCreationTime)));
}

uint64_t NTFSIterator::GetAccessTime() {
  return static_cast<uint64_t>(MsOfDiskTime(U64(Key(), kNameAccessTime)));
}

int32_t NTFSIterator::GetAttributes() { return static_cast<int32_t>(KeyAttributes(Key())); }

bool NTFSIterator::IsHidden() { return (KeyAttributes(Key()) & kHiddenAttribute) != 0; }

}  // namespace ntfs
