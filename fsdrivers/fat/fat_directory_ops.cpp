// The directory contract of the FAT driver: lookups, files, directories, moves, attributes and
// short names.

#include <cstring>
#include <memory>

#include "files/file_error.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_file.h"
#include "fsdrivers/fat/fat_iterator.h"

using IteratorObject = FileSystemDriver::IteratorObject;
using FileObject = FileSystemDriver::FileObject;

namespace {

constexpr uint8_t kCallerAttributes =
    fat_entry::kReadOnly | fat_entry::kHidden | fat_entry::kSystem | fat_entry::kArchive;

int32_t SlotOfIdentifier(const FATDriver::FATDirectory& directory, const file_identifier& id) {
  const auto* identifier = dynamic_cast<const the_identifier*>(&id);
  if (!identifier || !identifier->key() || identifier->key_length() != fat_entry::kNameBytes)
    throw fe_not_found;
  return directory.FindShortName(identifier->key());
}

void WriteDotEntry(uint8_t* entry, const char* name, uint32_t cluster, bool fat32) {
  std::memset(entry, ' ', fat_entry::kNameBytes);
  std::memcpy(entry, name, std::strlen(name));
  entry[fat_entry::kAttributes] = fat_entry::kDirectory;
  fat_entry::SetFirstCluster(entry, cluster, fat32);
}

}  // namespace

IteratorObject* FATDriver::FATDirectory::IterateFirst() {
  auto iterator = std::make_unique<FATIterator>(this, kNoSlot);
  iterator->Next();
  return iterator.release();
}

IteratorObject* FATDriver::FATDirectory::IterateAt(const char16_t* name) {
  return new FATIterator(this, FindSlotOf(name));
}

IteratorObject* FATDriver::FATDirectory::IterateAtId(const file_identifier& id) {
  return new FATIterator(this, SlotOfIdentifier(*this, id));
}

uint32_t FATDriver::FATDirectory::FindSubdirectory(const char16_t* name) {
  int32_t slot;
  try {
    slot = FindSlotOf(name);
  } catch (file_error code) {
    throw code == fe_not_found ? fe_cannot_open : code;
  }
  if (!fat_entry::IsDirectory(SlotData(slot))) throw fe_cannot_open;
  const uint32_t cluster = ClusterOf(slot);
  return IsFat32() && cluster == driver->root_cluster ? 0 : cluster;
}

FileObject* FATDriver::FATDirectory::OpenFile(const char16_t* name) {
  return OpenFileAt(FindSlotOf(name));
}

FileObject* FATDriver::FATDirectory::OpenFileAt(IteratorObject& at) {
  auto* iterator = dynamic_cast<FATIterator*>(&at);
  if (!iterator || iterator->directory() != this || iterator->slot() < 0) throw fe_cannot_open;
  return OpenFileAt(iterator->slot());
}

FileObject* FATDriver::FATDirectory::OpenFileById(const file_identifier& id) {
  return OpenFileAt(SlotOfIdentifier(*this, id));
}

FileObject* FATDriver::FATDirectory::CreateFile(const char16_t* name) {
  if (!name) throw fe_cannot_create;
  int32_t slot = SlotOrNone([&] { return FindByName(name); });
  if (slot == kNoSlot) slot = CreateEntry(name, kNoSlot);
  if (IsOpen(slot)) throw fe_cannot_create;
  auto file = std::make_unique<FATFile>(this, slot);
  open_files[slot] = file.get();
  file->SetSize(0);
  return file.release();
}

void FATDriver::FATDirectory::RemoveAt(int32_t slot) {
  if (IsOpen(slot)) throw fe_cannot_create;
  const uint32_t cluster = ClusterOf(slot);
  DeleteEntryAt(slot);
  driver->FreeChain(cluster);
}

void FATDriver::FATDirectory::DeleteFile(const char16_t* name) {
  const int32_t slot = FindSlotOf(name);
  if (fat_entry::IsDirectory(SlotData(slot))) throw fe_cannot_delete;
  RemoveAt(slot);
}

void FATDriver::FATDirectory::RemoveEntry(const char16_t* name) { RemoveAt(FindSlotOf(name)); }

void FATDriver::FATDirectory::MakeDirectory(const char16_t* name) {
  if (!name) throw fe_cannot_create;
  if (SlotOrNone([&] { return FindByName(name); }) != kNoSlot) throw fe_exists;
  const uint32_t cluster = driver->AllocateCluster();
  try {
    {
      BlockRef block = driver->GetCluster(cluster, true);
      std::memset(block.data(), 0, driver->ClusterBytes());
      WriteDotEntry(block.data(), ".", cluster, IsFat32());
      WriteDotEntry(block.data() + fat_entry::kSize, "..", id, IsFat32());
      block.MarkDirty();
      block.MarkLoaded();
    }
    const int32_t slot = CreateEntry(name, kNoSlot);
    uint8_t* entry = SlotData(slot);
    fat_entry::SetFirstCluster(entry, cluster, IsFat32());
    entry[fat_entry::kAttributes] = fat_entry::kDirectory;
    MarkSlotDirty(slot);
  } catch (...) {
    driver->FreeChain(cluster);
    throw;
  }
}

void FATDriver::FATDirectory::SetAttributes(const char16_t* name, uint8_t attributes) {
  const int32_t slot = FindSlotOf(name);
  uint8_t* entry = SlotData(slot);
  const uint8_t old = entry[fat_entry::kAttributes];
  const uint8_t changed = uint8_t((attributes & kCallerAttributes) | (old & ~kCallerAttributes));
  if (changed == old) return;
  driver->ProbeWrite(BlockOfSlot(slot));
  entry[fat_entry::kAttributes] = changed;
  MarkSlotDirty(slot);
}

void FATDriver::FATDirectory::SetShortName(const char16_t* name, const char16_t* short_name) {
  const int32_t slot = FindSlotOf(name);
  const std::optional<ShortName> bytes =
      short_name ? ParseShortName(short_name) : std::optional<ShortName>();
  // A lookup takes any 8.3 form; an entry takes only what a short name may hold.
  if (!bytes || !HoldsShortNameBytes(*bytes)) throw fe_cannot_rename;
  if (std::memcmp(SlotData(slot), bytes->data(), fat_entry::kNameBytes) == 0) return;
  uint32_t long_entries = 0;
  const std::u16string long_name = ReadLongName(slot, &long_entries);
  if (long_entries == 0 || BuildBasisName(long_name).lossless) throw fe_cannot_rename;
  const int32_t holder = SlotOrNone([&] { return FindShortName(bytes->data()); });
  if (holder != kNoSlot) {
    uint32_t holder_entries = 0;
    const std::u16string holder_name = ReadLongName(holder, &holder_entries);
    if (holder_entries == 0) throw fe_exists;
    const ShortNameCandidate renamed = GenerateShortName(holder_name, slot);
    if (renamed.lossless) throw fe_exists;
    WriteShortName(holder - int32_t(holder_entries), holder, renamed.bytes);
  }
  WriteShortName(slot - int32_t(long_entries), slot, *bytes);
}
