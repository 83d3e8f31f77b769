#pragma once
// Sizing of the entries of a disk laid out on another disk in proportion to their source sizes:
// shared by the clone and the whole-disk restore. Sizes are the engine's 32-bit sector counts;
// every intermediate is computed wider so that nothing wraps.

#include <cstdint>
#include <memory>
#include <vector>

class ResizePartitionInfo;

using ResizeRecords = std::vector<std::unique_ptr<ResizePartitionInfo>>;

// Gives every record that is not fixed its share of `available` sectors, in proportion to its
// source size, cut down to whole units. A record whose share falls outside its smallest and
// largest size is fixed at that bound and the answer is false (the caller distributes again with
// what is left); true when every share fit.
bool distributeSizes(ResizeRecords& records, uint32_t available, uint32_t unit);

// Takes `step` sectors from the first record, from `position` on, that is not fixed and lies
// within its bounds, and moves `position` past it; -1 when no record can shrink. A position at
// the end wraps to the first record.
void shrinkNext(ResizeRecords& records, int32_t& position, uint32_t step);

// The sum of the sizes of the fixed records, in 64 bits.
uint64_t fixedSizeSum(const ResizeRecords& records);

// The engine's cylinder: (last head + 1) x sectors per track, in 64 bits; 0 when the geometry
// is unknown.
uint64_t cylinderUnit(int32_t lastHead, int32_t sectorsPerTrack);
