#pragma once
// A walk over an NTFS directory's names in the index's collation order, standing on its first
// entry once made. It keeps its directory alive (not destroyed) and must not be used while the
// directory changes: its cursor points into the index's nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/fs_driver.h"

namespace ntfs {

class NTFSDirectory;
class IndexCursor;

// Names an iterator skips: the records below 16, anything inside a system directory, and the DOS
// twins of long names.
bool IsHiddenEntry(const uint8_t* entry);

class NTFSIterator : public FileSystemDriver::IteratorObject {
 public:
  // At the name (17 when absent, or hidden while hide is set), or at the first entry for an empty
  // name (2 when none is shown).
  NTFSIterator(NTFSDirectory& directory, std::u16string_view name, bool hide);
  ~NTFSIterator() override;
  NTFSIterator(const NTFSIterator&) = delete;
  NTFSIterator& operator=(const NTFSIterator&) = delete;

  void Next() override;
  std::unique_ptr<file_identifier> GetIdentifier() override;
  const char16_t* GetName() override;
  // Null when the entry has no short name.
  const char16_t* GetShortName() override;
  uint64_t GetSize() override;
  uint64_t GetAllocatedSize() override;
  int32_t GetType() override;
  uint64_t GetWriteTime() override;
  uint64_t GetCreateTime() override;
  uint64_t GetAccessTime() override;
  int32_t GetAttributes() override;
  bool IsHidden() override;

  const uint8_t* Entry() const;
  IndexCursor& Cursor() const { return *cursor_; }

 private:
  const uint8_t* Key() const;
  // Moves on past hidden entries while hiding; 2 when the names run out.
  void SkipHidden();

  NTFSDirectory& directory_;
  std::unique_ptr<IndexCursor> cursor_;
  std::u16string long_name_;
  std::u16string short_name_;
  bool hide_;
};

}  // namespace ntfs
