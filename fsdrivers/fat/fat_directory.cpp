#include "fsdrivers/fat/fat_directory.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/file_error.h"
#include "fsdrivers/fat/fat_file.h"
#include "fsdrivers/fat/fat_iterator.h"

using DirectoryObject = FileSystemDriver::DirectoryObject;

namespace {

constexpr uint8_t kDotName[fat_entry::kNameBytes] = {'.', ' ', ' ', ' ', ' ', ' ',
                                                     ' ', ' ', ' ', ' ', ' '};
constexpr uint8_t kDotDotName[fat_entry::kNameBytes] = {'.', '.', ' ', ' ', ' ', ' ',
                                                        ' ', ' ', ' ', ' ', ' '};

bool IsDirectoryEntryNamed(const uint8_t* entry, const uint8_t* name) {
  return std::memcmp(entry, name, fat_entry::kNameBytes) == 0 &&
         (entry[fat_entry::kAttributes] & (fat_entry::kDirectory | fat_entry::kVolumeLabel)) ==
             fat_entry::kDirectory;
}

// Listed: neither deleted nor "." or "..", and no volume label or long-name entry.
bool IsListed(const uint8_t* entry) {
  return entry[0] != fat_entry::kDeletedMark && entry[0] != fat_entry::kDotMark &&
         (entry[fat_entry::kAttributes] & fat_entry::kVolumeLabel) == 0;
}

bool IsAscii(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Whether a long name cannot equal an upper-cased ASCII name, decided on the long name's ASCII
// start, where upper-casing keeps every character in its place: an ASCII letter becomes its
// ASCII capital, or (in Turkish) a non-ASCII one, so a difference there is a difference after
// case mapping too. The lookup then spares the case mapping.
bool DiffersInAscii(const std::u16string& long_name, const std::u16string& ascii_upper) {
  for (size_t i = 0; i < long_name.size(); ++i) {
    if (long_name[i] >= 0x80) return false;
    if (i >= ascii_upper.size() || AsciiUpper(long_name[i]) != ascii_upper[i]) return true;
  }
  return long_name.size() != ascii_upper.size();
}

}  // namespace

FATDriver::FATDirectory::FATDirectory(FATDriver* owner, uint32_t id)
    : DirectoryObject(owner, id), driver(owner) {
  if (id == 0 && !IsFat32()) {
    OpenFixedRoot();
    return;
  }
  const uint32_t first = id == 0 ? driver->root_cluster : id;
  if (!driver->IsValidCluster(first)) throw fe_cannot_open;
  OpenChain(first);
  if (id != 0) CheckDotEntries();
}

FATDriver::FATDirectory::~FATDirectory() = default;

void FATDriver::FATDirectory::OpenFixedRoot() {
  blocks.push_back(driver->GetBlock(driver->RootSector(), driver->root_directory_sectors, false));
  entries_per_block = driver->RootEntries();
  entry_count = int32_t(entries_per_block);
}

void FATDriver::FATDirectory::OpenChain(uint32_t first) {
  std::vector<uint32_t> clusters;
  ChainWalk walk(*driver, first);
  for (uint32_t cluster; walk.Next(cluster);) clusters.push_back(cluster);
  entries_per_block = driver->ClusterBytes() / fat_entry::kSize;
  // Slots are signed 32-bit numbers.
  if (uint64_t(clusters.size()) * entries_per_block > uint64_t(INT32_MAX)) throw fe_corrupted;
  blocks.reserve(clusters.size());
  for (uint32_t cluster : clusters) blocks.push_back(driver->GetCluster(cluster, false));
  entry_count = int32_t(clusters.size() * entries_per_block);
  last_cluster = clusters.back();
}

void FATDriver::FATDirectory::CheckDotEntries() const {
  if (entry_count < 2) throw fe_corrupted;
  const uint8_t* dot = SlotData(0);
  if (!IsDirectoryEntryNamed(dot, kDotName) || fat_entry::FirstCluster(dot, IsFat32()) != id)
    throw fe_corrupted;
  if (!IsDirectoryEntryNamed(SlotData(1), kDotDotName)) throw fe_corrupted;
}

uint8_t* FATDriver::FATDirectory::SlotData(int32_t slot) const {
  return blocks[BlockIndex(slot)].data() + fat_entry::kSize * (uint32_t(slot) % entries_per_block);
}

uint32_t FATDriver::FATDirectory::ClusterOf(int32_t slot) const {
  return fat_entry::FirstCluster(SlotData(slot), IsFat32());
}

int32_t FATDriver::FATDirectory::NextListedSlot(int32_t slot) const {
  for (int32_t i = slot < 0 ? 0 : slot + 1; i < entry_count; ++i) {
    const uint8_t* entry = SlotData(i);
    if (fat_entry::IsEnd(entry)) break;
    if (IsListed(entry)) return i;
  }
  return kPastEnd;
}

std::u16string FATDriver::FATDirectory::ReadLongName(int32_t slot, uint32_t* count) const {
  std::u16string name;
  const uint32_t entries = ReadLongNameInto(slot, name);
  if (count) *count = entries;
  return name;
}

uint32_t FATDriver::FATDirectory::ReadLongNameInto(int32_t slot, std::u16string& name) const {
  name.clear();
  const uint8_t checksum = ShortNameChecksum(SlotData(slot));
  bool open = true;
  for (uint32_t order = 1; order <= kMaxLongEntries && int32_t(order) <= slot; ++order) {
    const uint8_t* entry = SlotData(slot - int32_t(order));
    if (!IsLongEntryOf(entry, order, checksum)) break;
    if (open) open = AppendLongChars(entry, name);
    if (entry[fat_entry::kOrder] & fat_entry::kLastLongEntry) return order;
  }
  name.clear();
  return 0;
}

int32_t FATDriver::FATDirectory::FindShortName(const uint8_t* bytes) const {
  for (int32_t i = 0; i < entry_count; ++i) {
    const uint8_t* entry = SlotData(i);
    if (fat_entry::IsEnd(entry)) break;
    if (fat_entry::IsDeleted(entry) || (entry[fat_entry::kAttributes] & fat_entry::kVolumeLabel))
      continue;
    if (std::memcmp(entry, bytes, fat_entry::kNameBytes) == 0) return i;
  }
  throw fe_not_found;
}

int32_t FATDriver::FATDirectory::FindByName(const std::u16string& name) const {
  if (std::optional<ShortName> bytes = ParseShortName(name)) {
    const int32_t slot = SlotOrNone([&] { return FindShortName(bytes->data()); });
    if (slot != kNoSlot) return slot;
  }
  std::u16string wanted = name;
  driver->TransformName(wanted);
  const bool ascii = IsAscii(wanted);
  std::u16string long_name;
  for (int32_t slot = NextListedSlot(kNoSlot); slot != kPastEnd; slot = NextListedSlot(slot)) {
    if (ascii && FirstCharacterDiffers(slot, wanted)) continue;
    if (ReadLongNameInto(slot, long_name) == 0) continue;
    if (ascii && DiffersInAscii(long_name, wanted)) continue;
    driver->TransformName(long_name);
    if (long_name == wanted) return slot;
  }
  throw fe_not_found;
}

bool FATDriver::FATDirectory::FirstCharacterDiffers(int32_t slot,
                                                    const std::u16string& ascii_upper) const {
  // The first character of a long name stands first in the entry just before the short one.
  if (slot == 0 || ascii_upper.empty()) return false;
  const uint8_t* entry = SlotData(slot - 1);
  if (!fat_entry::IsLongName(entry)) return false;
  const char16_t first = fat_entry::Load16(entry, fat_entry::kLongCharOffsets[0]);
  return first < 0x80 && AsciiUpper(first) != ascii_upper[0];
}

int32_t FATDriver::FATDirectory::FindSlotOf(const char16_t* name) const {
  if (!name) throw fe_not_found;
  return FindByName(name);
}

FATDriver::FATFile* FATDriver::FATDirectory::OpenFileAt(int32_t slot) {
  auto open = open_files.find(slot);
  if (open != open_files.end()) return open->second;
  auto file = std::make_unique<FATFile>(this, slot);
  open_files[slot] = file.get();
  return file.release();
}

void FATDriver::FATDirectory::ReindexOpenFile(int32_t old_slot, int32_t new_slot) {
  auto open = open_files.find(old_slot);
  if (open == open_files.end()) return;
  FATFile* file = open->second;
  open_files.erase(open);
  file->set_slot(uint32_t(new_slot));
  open_files[new_slot] = file;
}
