// Entry groups of a directory: a short entry with the long-name entries before it.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/clock.h"
#include "files/file_error.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_time.h"

namespace {

constexpr uint32_t kNamePartBytes = 8;

DirEntryBytes NewShortEntry(const ShortName& name) {
  DirEntryBytes entry{};
  std::memcpy(entry.data(), name.data(), name.size());
  FatTime now;
  if (MsToFatTime(CurrentTimeMs(), now)) {
    entry[fat_entry::kCreateUnits] = now.units;
    fat_entry::Store16(entry.data(), fat_entry::kCreateTime, now.time);
    fat_entry::Store16(entry.data(), fat_entry::kCreateDate, now.date);
    fat_entry::Store16(entry.data(), fat_entry::kAccessDate, now.date);
    fat_entry::Store16(entry.data(), fat_entry::kWriteTime, now.time);
    fat_entry::Store16(entry.data(), fat_entry::kWriteDate, now.date);
  }
  return entry;
}

// "." and ".." name the directory itself and its parent; an empty name names nothing.
bool IsReservedName(const std::u16string& name) {
  return name.empty() || name == u"." || name == u"..";
}

void BlankFrom(ShortName& bytes, uint32_t position) {
  for (uint32_t i = position; i < kNamePartBytes; ++i) bytes[i] = ' ';
}

}  // namespace

ShortNameCandidate FATDriver::FATDirectory::GenerateShortName(const std::u16string& name,
                                                              int32_t ignore) const {
  ShortNameCandidate candidate = BuildBasisName(name);
  if (candidate.lossless) return candidate;
  ShortName& bytes = candidate.bytes;
  if (candidate.cut6 > candidate.cut2) {
    BlankFrom(bytes, candidate.cut6);
    bytes[candidate.cut6] = '~';
    if (FindFreeTailDigit(bytes, candidate.cut6 + 1, ignore)) return candidate;
  }
  BlankFrom(bytes, candidate.cut2);
  bytes[candidate.cut2] = '~';
  for (;;) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", unsigned(std::rand() & 0xFFFF));
    std::memcpy(&bytes[candidate.cut2 + 1], hex, 4);
    if (FindFreeTailDigit(bytes, candidate.cut2 + 5, ignore)) return candidate;
  }
}

bool FATDriver::FATDirectory::FindFreeTailDigit(ShortName& candidate, uint32_t position,
                                                int32_t ignore) const {
  bool used[10] = {};
  for (int32_t slot = NextListedSlot(kNoSlot); slot != kPastEnd; slot = NextListedSlot(slot)) {
    if (slot == ignore) continue;
    const uint8_t* entry = SlotData(slot);
    const uint8_t digit = entry[position];
    if (digit < '1' || digit > '9') continue;
    if (std::memcmp(entry, candidate.data(), position) == 0 &&
        std::memcmp(entry + position + 1, candidate.data() + position + 1,
                    fat_entry::kNameBytes - position - 1) == 0)
      used[digit - '0'] = true;
  }
  for (uint8_t digit = 1; digit <= 9; ++digit) {
    if (used[digit]) continue;
    candidate[position] = uint8_t('0' + digit);
    return true;
  }
  return false;
}

int32_t FATDriver::FATDirectory::FindRoom(uint32_t group, bool& at_end) const {
  uint32_t deleted = 0;
  int32_t slot = 0;
  for (; slot < entry_count; ++slot) {
    const uint8_t* entry = SlotData(slot);
    if (fat_entry::IsEnd(entry)) break;
    if (!fat_entry::IsDeleted(entry)) {
      deleted = 0;
      continue;
    }
    if (++deleted == group) {
      at_end = false;
      return slot + 1 - int32_t(group);
    }
  }
  at_end = true;
  return slot - int32_t(deleted);
}

void FATDriver::FATDirectory::GrowTo(int32_t slots) {
  while (entry_count < slots) {
    const uint32_t cluster = driver->AllocateCluster();
    {
      BlockRef block = driver->GetCluster(cluster, true);
      std::memset(block.data(), 0, driver->ClusterBytes());
      block.MarkDirty();
      block.MarkLoaded();
      driver->SetEntry(last_cluster, cluster);
      blocks.push_back(std::move(block));
    }
    last_cluster = cluster;
    entry_count += int32_t(entries_per_block);
  }
}

int32_t FATDriver::FATDirectory::CreateEntry(const std::u16string& name, int32_t ignore) {
  if (name.size() > kMaxLongName || IsReservedName(name)) throw fe_cannot_create;
  const ShortNameCandidate candidate = GenerateShortName(name, ignore);
  std::vector<DirEntryBytes> group;
  if (candidate.needs_long_name)
    group = BuildLongNameEntries(name, ShortNameChecksum(candidate.bytes.data()));
  group.push_back(NewShortEntry(candidate.bytes));

  bool at_end = false;
  const int32_t start = FindRoom(uint32_t(group.size()), at_end);
  const int32_t end = start + int32_t(group.size());
  if (end > entry_count && last_cluster == 0) throw fe_cannot_create;
  driver->ProbeWrite(blocks[0]);
  GrowTo(end);
  for (size_t i = 0; i < group.size(); ++i) {
    const int32_t slot = start + int32_t(i);
    std::memcpy(SlotData(slot), group[i].data(), fat_entry::kSize);
    MarkSlotDirty(slot);
  }
  if (at_end && end < entry_count) {
    SlotData(end)[0] = fat_entry::kEndMark;
    MarkSlotDirty(end);
  }
  return end - 1;
}

void FATDriver::FATDirectory::DeleteEntryAt(int32_t slot) {
  uint32_t long_entries = 0;
  ReadLongName(slot, &long_entries);
  driver->ProbeWrite(BlockOfSlot(slot));
  for (int32_t i = slot - int32_t(long_entries); i <= slot; ++i) {
    SlotData(i)[0] = fat_entry::kDeletedMark;
    MarkSlotDirty(i);
  }
}

DirEntryBytes FATDriver::FATDirectory::ExtractEntry(int32_t slot) {
  DirEntryBytes copy;
  std::memcpy(copy.data(), SlotData(slot), fat_entry::kSize);
  const std::u16string long_name = ReadLongName(slot);
  if (!long_name.empty()) copy[fat_entry::kCaseFlags] = CaseFlagsOf(long_name);
  DeleteEntryAt(slot);
  return copy;
}

void FATDriver::FATDirectory::WriteShortName(int32_t first, int32_t slot, const ShortName& bytes) {
  driver->ProbeWrite(BlockOfSlot(slot));
  const uint8_t checksum = ShortNameChecksum(bytes.data());
  for (int32_t i = first; i < slot; ++i) {
    SlotData(i)[fat_entry::kChecksum] = checksum;
    MarkSlotDirty(i);
  }
  std::memcpy(SlotData(slot), bytes.data(), bytes.size());
  MarkSlotDirty(slot);
}
