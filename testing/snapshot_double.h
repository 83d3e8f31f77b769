#pragma once
// A snapshot whose behaviour a test sets: reads with a buffer come from the disk under it (none:
// every read fails); reads without one are only recorded in `checked`. The start request is kept;
// the urgent units, the stamp, the unit size, the lent buffer and every failure are fields.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "disk/snapshot_volume.h"

namespace vtest {

class SnapshotDouble : public snapshot_volume {
 public:
  struct Start {
    uint32_t base, sectorsPerUnit, units, bits;
    std::vector<uint32_t> words;  // empty when the request carried none
  };

  // A snapshot of sectors sectors over disk, with the disk's sector size (512 without a disk).
  SnapshotDouble(simpledisk* disk, uint32_t sectors) : disk_(disk) {
    sector_size = disk ? disk->sector_size : 512;
    last_sector = sectors - 1;
  }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (!disk_ || op != kSectorRead || uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    if (buffer) return disk_->sector_op(kSectorRead, first, buffer, count, done);
    checked.emplace_back(first, count);
    done = count;
    return true;
  }
  bool last_failure_was_read_error() override { return readErrors; }
  bool start_snapshot(uint32_t base, uint32_t sectorsPerUnit, uint32_t units, uint32_t bits,
                      const uint32_t* words) override {
    started = Start{base, sectorsPerUnit, units, bits, {}};
    if (words) started->words.assign(words, words + (bits + 31) / 32);
    return startSucceeds;
  }
  bool next_unit_to_preserve(uint32_t& unit) override {
    unit = kNoUnit;
    if (!nextSucceeds) return false;
    if (urgent.empty()) return true;
    unit = urgent.front();
    urgent.pop_front();
    return true;
  }
  bool take_snapshot(uint64_t& value) override {
    value = stamp;
    return stampReadable;
  }
  bool readable_in_place() override { return inPlace; }
  bool has_stamp() override { return hasStamp; }
  uint32_t sectors_per_unit() override { return unitSectors; }
  uint32_t transfer_capacity() override { return capacity; }
  void* allocate_transfer_buffer(size_t bytes) override {
    if (!lendsBuffer) return nullptr;
    buffer_.assign(bytes, 0);
    return buffer_.data();
  }

  // The sectors read without a buffer, and how many of those reads repeated a sector.
  std::set<uint32_t> CheckedSectors(uint32_t* repeated = nullptr) const {
    std::set<uint32_t> sectors;
    uint32_t again = 0;
    for (const auto& [first, count] : checked)
      for (uint32_t i = 0; i < count; ++i) again += sectors.insert(first + i).second ? 0 : 1;
    if (repeated) *repeated = again;
    return sectors;
  }

  std::deque<uint32_t> urgent;  // one answer per call; kNoUnit once empty
  bool readErrors = true;
  bool startSucceeds = true;
  bool nextSucceeds = true;
  bool stampReadable = true;
  bool inPlace = true;
  bool hasStamp = true;
  uint64_t stamp = 0;
  uint32_t unitSectors = 1;
  uint32_t capacity = 0x100000;
  bool lendsBuffer = true;
  std::optional<Start> started;
  std::vector<std::pair<uint32_t, uint32_t>> checked;  // {first, count}

 private:
  simpledisk* disk_;
  std::vector<uint8_t> buffer_;
};

}  // namespace vtest
