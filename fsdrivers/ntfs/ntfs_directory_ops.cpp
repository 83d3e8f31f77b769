// The directory object's contract operations: iterating, opening and creating files, deleting
// them, making and removing directories, and setting attributes.
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_identifier.h"
#include "fsdrivers/ntfs/ntfs_directory.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file.h"
#include "fsdrivers/ntfs/ntfs_file_name.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_iterator.h"
#include "fsdrivers/ntfs/ntfs_time.h"

namespace ntfs {

namespace {

constexpr int32_t kDirectoryType = 0x80;

std::u16string_view NameOf(const char16_t* name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

std::u16string_view NameOf(const file_identifier& id) {
  const auto* identifier = dynamic_cast<const the_identifier*>(&id);
  if (!identifier) throw fe_cannot_open;
  return identifier->name();
}

}  // namespace

FileSystemDriver::IteratorObject* NTFSDirectory::IterateFirst() { return NewIterator(u"", true); }

FileSystemDriver::IteratorObject* NTFSDirectory::IterateAt(const char16_t* name) {
  return NewIterator(NameOf(name), true);
}

FileSystemDriver::IteratorObject* NTFSDirectory::IterateAtId(const file_identifier& id) {
  return NewIterator(NameOf(id), true);
}

uint32_t NTFSDirectory::FindSubdirectory(const char16_t* name) {
  std::unique_ptr<IndexCursor> cursor = Lookup(NameOf(name));
  if (!KeyIsDirectory(EntryKey(cursor->Entry()))) throw fe_cannot_open;
  return DirectoryIdOf(EntryReference(cursor->Entry()));
}

FileSystemDriver::FileObject* NTFSDirectory::OpenFile(const char16_t* name) {
  bool newly = false;
  return OpenFileAt(Lookup(NameOf(name))->Entry(), newly);
}

FileSystemDriver::FileObject* NTFSDirectory::OpenFileAt(IteratorObject& at) {
  auto* iterator = dynamic_cast<NTFSIterator*>(&at);
  if (!iterator || !iterator->Entry()) throw fe_cannot_open;
  bool newly = false;
  return OpenFileAt(iterator->Entry(), newly);
}

FileSystemDriver::FileObject* NTFSDirectory::OpenFileById(const file_identifier& id) {
  bool newly = false;
  return OpenFileAt(Lookup(NameOf(id))->Entry(), newly);
}

FileSystemDriver::FileObject* NTFSDirectory::CreateFile(const char16_t* name) {
  const std::u16string_view checked = CheckedName(name);
  std::unique_ptr<IndexCursor> found = Find(checked);
  if (found) {
    bool newly = false;
    NTFSFile* file = OpenFileAt(found->Entry(), newly);
    found.reset();
    try {
      file->SetSize(0);
    } catch (...) {
      if (newly) delete file;
      throw;
    }
    return file;
  }
  std::unique_ptr<NTFSFileObject> created =
      NTFSFileObject::CreateNew(volume_, *this, checked, false);
  auto file = std::make_unique<NTFSFile>(*created);
  created.reset();
  file->MakeData();
  return file.release();
}

void NTFSDirectory::DeleteFile(const char16_t* name) {
  std::unique_ptr<IndexCursor> cursor = Lookup(NameOf(name));
  // The volume's own files keep it readable: they are never unlinked.
  if (KeyIsDirectory(EntryKey(cursor->Entry())) || IsSystemEntry(cursor->Entry())) {
    throw fe_cannot_delete;
  }
  Unlink(std::move(cursor));
}

void NTFSDirectory::RemoveEntry(const char16_t* name) {
  const std::u16string_view wanted = NameOf(name);
  std::unique_ptr<IndexCursor> cursor = Lookup(wanted);
  if (!KeyIsDirectory(EntryKey(cursor->Entry()))) throw fe_cannot_delete;
  const uint32_t sub_id = DirectoryIdOf(EntryReference(cursor->Entry()));
  cursor.reset();
  // The volume's object of the subdirectory, so that no second copy of its index goes stale.
  auto* sub = static_cast<NTFSDirectory*>(volume_.OpenDirectoryObject(sub_id));
  if (sub->CountParents() <= 1) sub->EmptyHiddenNames();
  Unlink(Lookup(wanted));
  if (sub->Uses() == 0) volume_.ForgetDirectoryObject(sub);
}

void NTFSDirectory::EmptyHiddenNames() {
  std::vector<std::u16string> files;
  std::vector<std::u16string> directories;
  try {
    std::unique_ptr<NTFSIterator> iterator(NewIterator(u"", false));
    if (IsSystemEntry(iterator->Entry())) throw fe_cannot_delete;
    for (;;) {
      if (!IsHiddenEntry(iterator->Entry())) throw fe_cannot_delete;
      auto& names = iterator->GetType() == kDirectoryType ? directories : files;
      names.push_back(iterator->GetName());
      iterator->Next();
    }
  } catch (file_error code) {
    if (code != fe_end_of_data) throw;
  }
  for (const std::u16string& file : files) DeleteFile(file.c_str());
  for (const std::u16string& directory : directories) RemoveEntry(directory.c_str());
}

void NTFSDirectory::MakeDirectory(const char16_t* name) {
  const std::u16string_view checked = CheckedName(name);
  std::unique_ptr<NTFSFileObject> created =
      NTFSFileObject::CreateNew(volume_, *this, checked, true);
  NTFSDirectory made(volume_, *this, checked, std::move(created));
}

void NTFSDirectory::SetAttributes(const char16_t* name, uint8_t attributes) {
  NTFSFileObject file = EntryRecord(Lookup(NameOf(name))->Entry());
  const uint64_t now = DiskTimeNow();
  const uint32_t flags = attributes;
  FileInfoUpdate update;
  update.modification_time = &now;
  update.access_time = &now;
  update.attribute_flags = &flags;
  file.UpdateStandardInformation(update);
  file.UpdateFileNames(update);
}

}  // namespace ntfs
