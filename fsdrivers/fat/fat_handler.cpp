#include "fsdrivers/fat/fat_handler.h"

#include <algorithm>

#include "core/byte_order.h"

// ---- FAT12: the whole table in one block.

uint8_t* FATDriver::FAT12Handler::Table() {
  if (!loaded_) {
    const uint64_t bytes = (3 * uint64_t{driver_.cluster_count} + 5) / 2;
    const uint32_t sectors = uint32_t(bytes / driver_.sector_size) + 1;
    table_ = driver_.GetBlock(driver_.active_fat_start, sectors, false);
    loaded_ = true;
  }
  return table_.data();
}

uint32_t FATDriver::FAT12Handler::GetEntry(uint32_t cluster) {
  const uint8_t* at = Table() + cluster + cluster / 2;
  const uint32_t word = Processor::LoadLe<uint16_t>(at);
  return cluster & 1 ? word >> 4 : word & 0xFFF;
}

void FATDriver::FAT12Handler::SetEntry(uint32_t cluster, uint32_t value) {
  uint8_t* at = Table() + cluster + cluster / 2;
  driver_.ProbeWrite(table_);
  uint32_t word = Processor::LoadLe<uint16_t>(at);
  value &= 0xFFF;
  word = cluster & 1 ? (word & 0x000F) | (value << 4) : (word & 0xF000) | value;
  Processor::StoreLe<uint16_t>(at, uint16_t(word));
  table_.MarkDirty();
}

bool FATDriver::FAT12Handler::GetRun(Run& run) {
  const uint32_t c = run.next;
  if (!driver_.IsValidCluster(c)) return false;
  run.start = c;
  run.end = c + 1;
  uint32_t value = GetEntry(c);
  while (value == run.end && driver_.IsValidCluster(value)) {
    run.end = value + 1;
    value = GetEntry(value);
  }
  run.next = value;
  return true;
}

bool FATDriver::FAT12Handler::FindFreeRun(Run& run) {
  const uint32_t limit = driver_.cluster_count + 2;
  uint32_t c = driver_.ClampCluster(run.next);
  for (uint32_t scanned = 0; scanned < driver_.cluster_count; ++scanned, ++c) {
    if (c == limit) c = 2;
    if (GetEntry(c) != 0) continue;
    uint32_t end = c + 1;
    while (end < limit && GetEntry(end) == 0) ++end;
    run = {c, end, end == limit ? end : end + 1};
    return true;
  }
  return false;
}

uint32_t FATDriver::FAT12Handler::CountFree() {
  uint32_t count = 0;
  for (uint32_t c = 2; c < driver_.cluster_count + 2; ++c) count += GetEntry(c) == 0;
  return count;
}

// ---- FAT16/32: one table sector at a time.

template <class Entry, uint32_t kMask>
void FATDriver::FATXXHandler<Entry, kMask>::Load(uint32_t cluster) {
  const uint32_t index = cluster / entries_per_sector_;
  if (cached_sector_ == int64_t{index}) return;
  sector_.Release();
  cached_sector_ = -1;
  sector_ = driver_.GetBlock(driver_.active_fat_start + index, 1, false);
  cached_sector_ = index;
}

template <class Entry, uint32_t kMask>
uint32_t FATDriver::FATXXHandler<Entry, kMask>::PieceEnd(uint32_t cluster) const {
  const uint64_t sector_end = (uint64_t{cluster} / entries_per_sector_ + 1) * entries_per_sector_;
  return uint32_t(std::min<uint64_t>(sector_end, uint64_t{driver_.cluster_count} + 2));
}

template <class Entry, uint32_t kMask>
uint32_t FATDriver::FATXXHandler<Entry, kMask>::Value(uint32_t cluster) const {
  const uint8_t* at = sector_.data() + (cluster % entries_per_sector_) * sizeof(Entry);
  return Processor::LoadLe<Entry>(at) & kMask;
}

template <class Entry, uint32_t kMask>
uint32_t FATDriver::FATXXHandler<Entry, kMask>::GetEntry(uint32_t cluster) {
  Load(cluster);
  return Value(cluster);
}

template <class Entry, uint32_t kMask>
void FATDriver::FATXXHandler<Entry, kMask>::SetEntry(uint32_t cluster, uint32_t value) {
  Load(cluster);
  driver_.ProbeWrite(sector_);
  uint8_t* at = sector_.data() + (cluster % entries_per_sector_) * sizeof(Entry);
  // The reserved top bits of a 32-bit entry are written as zero.
  Processor::StoreLe<Entry>(at, Entry(value & kMask));
  sector_.MarkDirty();
}

template <class Entry, uint32_t kMask>
bool FATDriver::FATXXHandler<Entry, kMask>::GetRun(Run& run) {
  const uint32_t c = run.next;
  if (!driver_.IsValidCluster(c)) return false;
  Load(c);
  const uint32_t piece_end = PieceEnd(c);
  run.start = c;
  run.end = c + 1;
  uint32_t value = Value(c);
  while (value == run.end && run.end < piece_end && driver_.IsValidCluster(value)) {
    run.end = value + 1;
    value = Value(value);
  }
  run.next = value;
  return true;
}

template <class Entry, uint32_t kMask>
bool FATDriver::FATXXHandler<Entry, kMask>::FindFreeRun(Run& run) {
  const uint32_t limit = driver_.cluster_count + 2;
  uint32_t c = driver_.ClampCluster(run.next);
  uint64_t scanned = 0;
  while (scanned < driver_.cluster_count) {
    Load(c);
    const uint32_t piece_end = PieceEnd(c);
    while (c < piece_end && scanned < driver_.cluster_count && Value(c) != 0) {
      ++c;
      ++scanned;
    }
    if (scanned >= driver_.cluster_count) break;
    if (c < piece_end) {
      uint32_t end = c + 1;
      while (end < piece_end && Value(end) == 0) ++end;
      uint32_t next = end;
      while (next < piece_end && Value(next) != 0) ++next;
      run = {c, end, next};
      return true;
    }
    if (c == limit) c = 2;
  }
  return false;
}

template <class Entry, uint32_t kMask>
uint32_t FATDriver::FATXXHandler<Entry, kMask>::CountFree() {
  uint32_t count = 0;
  const uint32_t limit = driver_.cluster_count + 2;
  for (uint32_t c = 2; c < limit;) {
    Load(c);
    const uint32_t piece_end = PieceEnd(c);
    for (; c < piece_end; ++c) count += Value(c) == 0;
  }
  return count;
}

template class FATDriver::FATXXHandler<uint16_t, 0xFFFF>;
template class FATDriver::FATXXHandler<uint32_t, 0x0FFFFFFF>;
