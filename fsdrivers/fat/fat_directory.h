#pragma once
// One directory of a FAT volume, held in the block cache for the object's life: a block per
// cluster of its chain, or one block for the fixed FAT12/16 root. Slots are its 32-byte entries.
// It lists, finds (8.3 names first, then long names), creates, removes and renames entries, and
// keeps the one file object of each open entry. Created and owned by the driver's directory map;
// called under the driver's operation lock.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/fat/fat_driver.h"
#include "fsdrivers/fat/fat_long_name.h"
#include "fsdrivers/fat/fat_short_name.h"

class FATDriver::FATDirectory : public FileSystemDriver::DirectoryObject {
 public:
  static constexpr int32_t kNoSlot = -1;
  static constexpr int32_t kPastEnd = -2;

  // 7 for an id that is no cluster of the volume, 13 for a subdirectory without valid "." and
  // ".." entries or a looping chain.
  FATDirectory(FATDriver* driver, uint32_t id);
  ~FATDirectory() override;

  IteratorObject* IterateFirst() override;
  IteratorObject* IterateAt(const char16_t* name) override;
  IteratorObject* IterateAtId(const file_identifier& id) override;
  // The root answers 0.
  uint32_t FindSubdirectory(const char16_t* name) override;
  FileObject* OpenFile(const char16_t* name) override;
  FileObject* OpenFileAt(IteratorObject& at) override;
  FileObject* OpenFileById(const file_identifier& id) override;
  // 10 when the entry is open already.
  FileObject* CreateFile(const char16_t* name) override;
  // 10 while the file is open: its object would go on writing into freed clusters.
  void DeleteFile(const char16_t* name) override;
  void RemoveEntry(const char16_t* name) override;
  void MakeDirectory(const char16_t* name) override;
  // 9 for a conflicting name, an open file leaving the directory, or a directory going below
  // itself.
  void MoveEntry(const char16_t* name, DirectoryObject& target, const char16_t* new_name) override;
  void SetAttributes(const char16_t* name, uint8_t attributes) override;
  void SetShortName(const char16_t* name, const char16_t* short_name) override;
  // Puts the named root entries (8.3 names) into slots 0 and 1.
  void MoveEntriesFirst(const char16_t* name, const char16_t* second);

  // Slot access for the iterator and the file objects.
  uint8_t* SlotData(int32_t slot) const;
  int32_t EntryCount() const { return entry_count; }
  const BlockRef& BlockOfSlot(int32_t slot) const { return blocks[BlockIndex(slot)]; }
  void MarkSlotDirty(int32_t slot) const { BlockOfSlot(slot).MarkDirty(); }
  // The listed slot after slot (kNoSlot starts at the beginning), else kPastEnd.
  int32_t NextListedSlot(int32_t slot) const;
  // The long name of the short entry at slot, empty when it has none; count receives the number
  // of its long-name entries.
  std::u16string ReadLongName(int32_t slot, uint32_t* count = nullptr) const;
  // The same into name, which is emptied first; answers the count (0: no long name).
  uint32_t ReadLongNameInto(int32_t slot, std::u16string& name) const;

  // The file object of an entry, made on first use.
  FATFile* OpenFileAt(int32_t slot);
  bool IsOpen(int32_t slot) const { return open_files.count(slot) != 0; }
  // Called by a file object that goes away.
  void ForgetOpenFile(int32_t slot) { open_files.erase(slot); }

  // Slot of a name (17 when absent): an 8.3 name by its short entry, else by long name.
  int32_t FindByName(const std::u16string& name) const;
  int32_t FindShortName(const uint8_t* bytes) const;
  // The slot a lookup finds, kNoSlot when it raises 17.
  template <class Lookup>
  static int32_t SlotOrNone(Lookup lookup) {
    try {
      return lookup();
    } catch (file_error code) {
      if (code != fe_not_found) throw;
      return kNoSlot;
    }
  }

  FATDriver* driver;
  std::map<int32_t, FATFile*> open_files;
  std::vector<BlockRef> blocks;
  int32_t entry_count = 0;
  uint32_t entries_per_block = 0;
  // 0 for the fixed root, which cannot grow.
  uint32_t last_cluster = 0;

 private:
  uint32_t BlockIndex(int32_t slot) const { return uint32_t(slot) / entries_per_block; }
  void OpenFixedRoot();
  void OpenChain(uint32_t first);
  void CheckDotEntries() const;
  bool IsFat32() const { return driver->kind == Kind::kFat32; }
  uint32_t ClusterOf(int32_t slot) const;
  int32_t FindSlotOf(const char16_t* name) const;
  // Whether the long name before slot surely differs from an upper-cased ASCII name, judged by
  // its first character alone.
  bool FirstCharacterDiffers(int32_t slot, const std::u16string& ascii_upper) const;

  // Entry groups.
  int32_t CreateEntry(const std::u16string& name, int32_t ignore);
  int32_t FindRoom(uint32_t group, bool& at_end) const;
  void GrowTo(int32_t slots);
  void DeleteEntryAt(int32_t slot);
  DirEntryBytes ExtractEntry(int32_t slot);
  void WriteShortName(int32_t first, int32_t slot, const ShortName& bytes);
  void ReindexOpenFile(int32_t old_slot, int32_t new_slot);
  void RemoveAt(int32_t slot);

  // Short-name generation.
  ShortNameCandidate GenerateShortName(const std::u16string& name, int32_t ignore) const;
  bool FindFreeTailDigit(ShortName& candidate, uint32_t position, int32_t ignore) const;

  // Moves.
  void CheckNotBelow(FATDirectory& target, uint32_t moved) const;
  void MoveSlotsUp(int32_t free_count, int32_t& top);
};
