#include "wizards/layout/size_distribution.h"

#include "wizards/mover/resize_partition_info.h"

namespace {

uint32_t largest(const ResizePartitionInfo& record) { return static_cast<uint32_t>(record.largestSize()); }
uint32_t smallest(const ResizePartitionInfo& record) { return static_cast<uint32_t>(record.smallestSize()); }

// sourceSize / (sum / available) in extended precision, cut toward zero; never above the
// sectors still available, so a share always fits 32 bits.
uint64_t shareOf(uint32_t sourceSize, uint64_t sum, uint64_t available) {
  if (sum == 0 || available == 0) return 0;
  const long double perSector = static_cast<long double>(sum) / static_cast<long double>(available);
  const long double share = static_cast<long double>(sourceSize) / perSector;
  if (!(share > 0.0L)) return 0;
  const uint64_t cut = share >= static_cast<long double>(available) ? available : static_cast<uint64_t>(share);
  return cut;
}

}  // namespace

bool distributeSizes(ResizeRecords& records, uint32_t available, uint32_t unit) {
  uint64_t sum = 0;
  for (const auto& record : records)
    if (!record->fixed) sum += record->sourceSize;
  uint64_t left = available;
  const uint64_t step = unit == 0 ? 1 : unit;
  for (auto& record : records) {
    if (record->fixed) continue;
    const uint64_t size = shareOf(record->sourceSize, sum, left) / step * step;
    record->sizeSectors = static_cast<uint32_t>(size);
    left = left >= size ? left - size : 0;
    sum -= record->sourceSize;
    if (record->sizeSectors < smallest(*record)) {
      record->fixed = 1;
      record->sizeSectors = smallest(*record);
      return false;
    }
    if (record->sizeSectors > largest(*record)) {
      record->fixed = 1;
      record->sizeSectors = largest(*record);
      return false;
    }
  }
  return true;
}

void shrinkNext(ResizeRecords& records, int32_t& position, uint32_t step) {
  const auto count = static_cast<int32_t>(records.size());
  if (position == count) position = 0;
  for (int32_t index = position < 0 ? count : position; index < count; ++index) {
    ResizePartitionInfo& record = *records[static_cast<size_t>(index)];
    if (record.fixed || record.sizeSectors < smallest(record) || record.sizeSectors > largest(record)) continue;
    record.sizeSectors = record.sizeSectors >= step ? record.sizeSectors - step : 0;
    position = index + 1;
    return;
  }
  position = -1;
}

uint64_t fixedSizeSum(const ResizeRecords& records) {
  uint64_t sum = 0;
  for (const auto& record : records)
    if (record->fixed) sum += record->sizeSectors;
  return sum;
}

uint64_t cylinderUnit(int32_t lastHead, int32_t sectorsPerTrack) {
  if (lastHead < 0 || sectorsPerTrack <= 0) return 0;
  return (static_cast<uint64_t>(lastHead) + 1) * static_cast<uint64_t>(sectorsPerTrack);
}
