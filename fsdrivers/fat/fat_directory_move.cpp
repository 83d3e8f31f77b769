// Moving entries: renames and moves between directories, and the root's entries put first.

#include <cstring>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_file.h"

namespace {

// Bytes of an entry that travel with it to its new name: attributes, times, cluster and size.
constexpr uint32_t kKeptFrom = fat_entry::kCreateUnits;

}  // namespace

void FATDriver::FATDirectory::CheckNotBelow(FATDirectory& target, uint32_t moved) const {
  // Walk up from the target through the ".." entries; a loop in them is bounded by the volume.
  uint32_t steps = 0;
  for (FATDirectory* up = &target; up->id != 0;) {
    if (up->id == moved) throw fe_cannot_rename;
    if (++steps > driver->cluster_count) throw fe_corrupted;
    const uint32_t parent = up->ClusterOf(1);
    if (parent == 0 || (IsFat32() && parent == driver->root_cluster)) return;
    up = static_cast<FATDirectory*>(driver->OpenDirectoryObject(parent));
  }
}

void FATDriver::FATDirectory::MoveEntry(const char16_t* name, DirectoryObject& target_object,
                                        const char16_t* new_name) {
  auto& target = dynamic_cast<FATDirectory&>(target_object);
  if (!new_name || target.driver != driver) throw fe_cannot_rename;
  const int32_t slot = FindSlotOf(name);
  const bool here = &target == this;
  if (!here && IsOpen(slot)) throw fe_cannot_rename;
  // The new name may only be the entry's own, as in a change of case.
  const int32_t taken = SlotOrNone([&] { return target.FindByName(new_name); });
  if (taken != kNoSlot && (taken != slot || !here)) throw fe_cannot_rename;
  const bool moves_directory = !here && fat_entry::IsDirectory(SlotData(slot));
  FATDirectory* moved = nullptr;
  if (moves_directory) {
    const uint32_t cluster = ClusterOf(slot);
    CheckNotBelow(target, cluster);
    moved = static_cast<FATDirectory*>(driver->OpenDirectoryObject(cluster));
  }
  const int32_t new_slot = target.CreateEntry(new_name, here ? slot : kNoSlot);
  // CreateEntry may have grown this directory: take the entry's address only now.
  std::memcpy(target.SlotData(new_slot) + kKeptFrom, SlotData(slot) + kKeptFrom,
              fat_entry::kSize - kKeptFrom);
  target.SlotData(new_slot)[fat_entry::kAttributes] = SlotData(slot)[fat_entry::kAttributes];
  target.MarkSlotDirty(new_slot);
  DeleteEntryAt(slot);
  if (here) ReindexOpenFile(slot, new_slot);
  if (moved) {
    fat_entry::SetFirstCluster(moved->SlotData(1), target.id, IsFat32());
    moved->MarkSlotDirty(1);
  }
}

void FATDriver::FATDirectory::MoveSlotsUp(int32_t free_count, int32_t& top) {
  // The free_count-th deleted slot from the start, then every used slot below it moved up, in
  // order, so that the first free_count slots become free.
  int32_t deleted = 0;
  int32_t p = 0;
  for (; p < entry_count; ++p)
    if (fat_entry::IsDeleted(SlotData(p)) && ++deleted == free_count) break;
  if (p == entry_count) throw fe_corrupted;
  int32_t to = p;
  for (int32_t from = p - 1; from >= 0; --from) {
    if (fat_entry::IsDeleted(SlotData(from))) continue;
    std::memcpy(SlotData(to), SlotData(from), fat_entry::kSize);
    SlotData(from)[0] = fat_entry::kDeletedMark;
    ReindexOpenFile(from, to);
    --to;
  }
  top = p;
}

void FATDriver::FATDirectory::MoveEntriesFirst(const char16_t* name, const char16_t* second) {
  const auto first_bytes = name ? ParseShortName(name) : std::optional<ShortName>();
  const auto second_bytes = second ? ParseShortName(second) : first_bytes;
  if (!first_bytes || !second_bytes) throw fe_not_found;
  const int32_t first_slot = FindShortName(first_bytes->data());
  const int32_t second_slot = FindShortName(second_bytes->data());
  if (first_slot == 0 && second_slot <= 1) return;

  // The open files of the two entries follow them to their new slots.
  std::vector<std::pair<FATFile*, int32_t>> followers;
  auto take_open = [&](int32_t slot, int32_t destination) {
    auto open = open_files.find(slot);
    if (open == open_files.end()) return;
    followers.emplace_back(open->second, destination);
    open_files.erase(open);
  };
  const bool two = second_slot != first_slot;
  take_open(first_slot, 0);
  if (two) take_open(second_slot, 1);

  const DirEntryBytes first_entry = ExtractEntry(first_slot);
  DirEntryBytes second_entry{};
  if (two) second_entry = ExtractEntry(second_slot);
  int32_t top = 0;
  MoveSlotsUp(two ? 2 : 1, top);
  std::memcpy(SlotData(0), first_entry.data(), fat_entry::kSize);
  if (two) std::memcpy(SlotData(1), second_entry.data(), fat_entry::kSize);
  for (uint32_t block = 0; block <= BlockIndex(top); ++block) blocks[block].MarkDirty();
  for (auto [file, slot] : followers) {
    file->set_slot(uint32_t(slot));
    open_files[slot] = file;
  }
}

void FATDriver::MoveToFront(const char16_t* name, const char16_t* second) {
  static_cast<FATDirectory*>(OpenDirectoryObject(0))->MoveEntriesFirst(name, second);
}
