#pragma once
// An NTFS directory under the driver contract: names looked up, added, removed and renamed in its
// "$I30" index, with the file records kept in step. Its identifier is its record number minus 5
// (the root is 0). Owned by the volume's directory map; used under the operation lock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/fs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_object.h"

namespace ntfs {

class Index;
class IndexCursor;
class NTFSFile;
class NTFSIterator;

// The directory identifier of a file reference; 7 for a system record other than the root.
uint32_t DirectoryIdOf(uint64_t reference);
// Whether an index entry names a system file: a record below 16 or anything inside a system
// directory.
bool IsSystemEntry(const uint8_t* entry);

class NTFSDirectory : public FileSystemDriver::DirectoryObject, public NTFSFileObject {
 public:
  using IteratorObject = FileSystemDriver::IteratorObject;
  using FileObject = FileSystemDriver::FileObject;

  // 17 for the identifier of a system record other than the root.
  NTFSDirectory(NTFSDriver& volume, uint32_t id);
  // A directory just made under parent: its index is created, and the new name removed again
  // when that fails.
  NTFSDirectory(NTFSDriver& volume, NTFSDirectory& parent, std::u16string_view name,
                std::unique_ptr<NTFSFileObject> created);
  ~NTFSDirectory() override;

  IteratorObject* IterateFirst() override;
  IteratorObject* IterateAt(const char16_t* name) override;
  IteratorObject* IterateAtId(const file_identifier& id) override;
  // 7 when the name is a file.
  uint32_t FindSubdirectory(const char16_t* name) override;
  FileObject* OpenFile(const char16_t* name) override;
  FileObject* OpenFileAt(IteratorObject& at) override;
  FileObject* OpenFileById(const file_identifier& id) override;
  // An existing file comes back truncated to 0 bytes.
  FileObject* CreateFile(const char16_t* name) override;
  void DeleteFile(const char16_t* name) override;
  // 8 unless the name is an empty directory (or one with another parent).
  void RemoveEntry(const char16_t* name) override;
  void MakeDirectory(const char16_t* name) override;
  // 9 when a directory would go into its own subtree.
  void MoveEntry(const char16_t* name, DirectoryObject& target, const char16_t* new_name) override;
  void SetAttributes(const char16_t* name, uint8_t attributes) override;
  void SetShortName(const char16_t* name, const char16_t* short_name) override;

  NTFSDriver& Driver() const { return volume_; }
  Index& OpenIndex(bool create);
  // The cursor at the name, in any case; 17 when absent.
  std::unique_ptr<IndexCursor> Lookup(std::u16string_view name);
  // The same, null when absent: a create asks for every new name, and a throw costs more than
  // the search.
  std::unique_ptr<IndexCursor> Find(std::u16string_view name);
  // 19 when the name exists.
  void AddEntry(uint64_t reference, const uint8_t* key, uint32_t key_length);
  void RemoveEntryByKey(const uint8_t* key);
  // Puts key over the key of the entry with its name (the same length).
  void UpdateEntry(const uint8_t* key);
  // Removes the entry's name (and its DOS or Win32 partner) from the file and the index.
  void Unlink(std::unique_ptr<IndexCursor> cursor);
  // The volume's file object of the entry's record; newly tells whether it was made now.
  NTFSFile* OpenFileAt(const uint8_t* entry, bool& newly);
  // The DOS name of the cursor's file in this directory; 17 when none.
  std::u16string FindShortName(const IndexCursor& cursor);
  // Distinct parents among the directory's own names.
  uint32_t CountParents();
  NTFSIterator* NewIterator(std::u16string_view name, bool hide);

 private:
  // What a file's names in this directory hold for a new short name.
  struct NamesHere {
    bool win32_seen = false;
    // The long name's own attribute, when it is to become the Win32 half.
    AttributeHolder own;
    AttributeHolder old_short;
    std::vector<uint8_t> old_short_value;
  };
  // 9 when the long name is POSIX and a Win32 name of the file is here too.
  void ExamineNamesHere(NTFSFileObject& file, const std::vector<uint8_t>& long_key,
                        NamesHere& names);
  // The file object of an entry's record, for this call.
  NTFSFileObject EntryRecord(const uint8_t* entry);
  // Removes the names that keep an otherwise empty directory from being removed (DOS names
  // alone); 8 when it holds any other name.
  void EmptyHiddenNames();
  // 9 when this directory is moved_id or lies below it.
  void CheckNotBelow(uint32_t moved_id);

  std::unique_ptr<Index> index_;
};

}  // namespace ntfs
