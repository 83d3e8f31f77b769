#include "imaging/backup/partition_copy_loop.h"

#include <algorithm>
#include <utility>

#include "core/scoped_mutex.h"
#include "disk/snapshot_volume.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer::detail {

namespace {

const char kBufferTooSmall[] = "\001Internal error: shared memory buffer is too small";
const char kCountMismatch[] =
    "\001Internal error: number of backed up sectors differs from counted";
const char kStartTooSmall[] = "\001Internal error: start sector is too small";
const char kNotUncopied[] = "\001Internal error: start sector is not in uncopied area";
// Bounds that step back would make a region wrap round to billions of sectors.
const char kBadBounds[] = "\001Internal error: invalid region bounds";

// Sectors are numbered in 32 bits.
constexpr uint64_t kSectorLimit = uint64_t(1) << 32;

uint32_t Clamp32(uint64_t value) { return uint32_t(std::min<uint64_t>(value, UINT32_MAX)); }

}  // namespace

PartitionCopyLoop::PartitionCopyLoop(snapshot_volume& snapshot, simpledisk& output,
                                     PartitionCopyPlan plan, Mutex* lock, const CancelFlag* cancel,
                                     ProgressCallback progress)
    : snapshot_(snapshot),
      output_(output),
      plan_(std::move(plan)),
      lock_(lock),
      cancel_(cancel),
      progress_(progress) {
  plan_.sectorsPerBlock = std::max<uint32_t>(plan_.sectorsPerBlock, 1);
  plan_.blocksPerChunk = std::max<uint32_t>(plan_.blocksPerChunk, 1);
}

void PartitionCopyLoop::Run() {
  CheckBounds();
  areaStart_ = plan_.bounds.back();
  CheckGaps();
  total_ = CountTotal();
  BorrowBuffer();
  if (progress_) progress_(0, Clamp32(total_));
  CopyWholeRegions();
  CopyBlockArea();
}

void PartitionCopyLoop::CheckBounds() const {
  const std::vector<uint32_t>& bounds = plan_.bounds;
  if (bounds.empty()) throw Error(kBadBounds);
  if (!std::is_sorted(bounds.begin(), bounds.end())) throw Error(kBadBounds);
  if (plan_.blockCount == 0) return;
  // Only the last block may be cut short by the end of the area.
  const uint64_t fullEnd = bounds.back() + uint64_t(plan_.blockCount) * plan_.sectorsPerBlock;
  if (plan_.areaEnd > fullEnd || plan_.areaEnd + plan_.sectorsPerBlock <= fullEnd)
    throw Error(kBadBounds);
}

void PartitionCopyLoop::CheckGaps() {
  const std::vector<uint32_t>& bounds = plan_.bounds;
  for (size_t i = 1; i + 1 < bounds.size(); i += 2) {
    const uint32_t count = bounds[i + 1] - bounds[i];
    if (count == 0) continue;
    uint32_t done = 0;
    if (!snapshot_.sector_op(kSectorRead, bounds[i], nullptr, count, done) || done != count)
      ThrowSnapshotFailure();
  }
}

uint64_t PartitionCopyLoop::CountTotal() const {
  const std::vector<uint32_t>& bounds = plan_.bounds;
  uint64_t total = 0;
  for (size_t i = 0; i + 1 < bounds.size(); i += 2) total += bounds[i + 1] - bounds[i];
  if (plan_.blockCount == 0) return total;
  const uint32_t last = plan_.blockCount - 1;
  uint64_t blocks = plan_.blockCount;
  if (plan_.blockMode) {
    const uint32_t counted = std::min(plan_.blockCount, plan_.blocks.Size());
    blocks = Bitmap::CountSetBits(plan_.blocks.Words(), 0, counted);
  }
  total += blocks * plan_.sectorsPerBlock;
  const uint64_t fullEnd = areaStart_ + uint64_t(plan_.blockCount) * plan_.sectorsPerBlock;
  if (!plan_.blockMode || plan_.blocks.Test(last)) total -= fullEnd - plan_.areaEnd;
  return total;
}

void PartitionCopyLoop::BorrowBuffer() {
  const uint64_t blockBytes = uint64_t(plan_.sectorsPerBlock) * snapshot_.sector_size;
  const uint64_t fitting = blockBytes ? snapshot_.transfer_capacity() / blockBytes : 0;
  transferBlocks_ = uint32_t(std::min<uint64_t>(fitting, plan_.blocksPerChunk));
  if (transferBlocks_ == 0) throw Error(kBufferTooSmall);
  buffer_ = static_cast<uint8_t*>(snapshot_.allocate_transfer_buffer(transferBlocks_ * blockBytes));
  if (!buffer_) ThrowNotEnoughMemory();
}

void PartitionCopyLoop::CopyWholeRegions() {
  const std::vector<uint32_t>& bounds = plan_.bounds;
  for (size_t i = 0; i + 1 < bounds.size(); i += 2) Copy(bounds[i], bounds[i + 1] - bounds[i]);
}

void PartitionCopyLoop::CopyBlockArea() {
  position_ = 0;
  while (NextPosition()) CopyGroup(GroupOf(GroupBlock()));
  if (done_ != total_) throw Error(kCountMismatch);
}

bool PartitionCopyLoop::NextPosition() {
  if (plan_.blockMode) {
    const uint32_t next = Bitmap::FindNthSetBit(plan_.blocks, position_, 0, plan_.blockCount);
    position_ = next == Bitmap::kNotFound ? plan_.blockCount : next;
  }
  return position_ < plan_.blockCount;
}

// The block whose group goes next: the urgent sector's, else the current position.
uint32_t PartitionCopyLoop::GroupBlock() {
  uint32_t sector = snapshot_volume::kNoUnit;
  if (!snapshot_.next_unit_to_preserve(sector)) ThrowSnapshotFailure();
  if (sector == snapshot_volume::kNoUnit) return position_;
  if (sector < areaStart_) throw Error(kStartTooSmall);
  const uint32_t block = (sector - areaStart_) / plan_.sectorsPerBlock;
  const bool uncopied = plan_.blockMode ? block < plan_.blockCount && plan_.blocks.Test(block)
                                        : block >= position_ && block < plan_.blockCount;
  if (!uncopied) throw Error(kNotUncopied);
  return block;
}

PartitionCopyLoop::Group PartitionCopyLoop::GroupOf(uint32_t block) {
  const uint64_t chunkFirst = uint64_t(block) / plan_.blocksPerChunk * plan_.blocksPerChunk;
  Group group;
  group.end = uint32_t(std::min<uint64_t>(chunkFirst + plan_.blocksPerChunk, plan_.blockCount));
  group.first = uint32_t(std::max<uint64_t>(chunkFirst, position_));
  if (!plan_.blockMode && group.first > position_) {
    // Jumping ahead leaves blocks behind: from now on a bitmap tracks what is still to copy.
    plan_.blocks.Allocate(plan_.blockCount);
    plan_.blocks.SetRange(position_, plan_.blockCount, true);
    plan_.blockMode = true;
  }
  return group;
}

void PartitionCopyLoop::CopyGroup(const Group& group) {
  if (!plan_.blockMode) {
    CopyBlocks(group.first, group.end - group.first);
    position_ = group.end;
    return;
  }
  uint32_t at = group.first;
  for (;;) {
    const uint32_t first = Bitmap::FindNthSetBit(plan_.blocks, at, 0, group.end);
    if (first == Bitmap::kNotFound) return;
    const auto limit = uint32_t(std::min<uint64_t>(uint64_t(first) + transferBlocks_, group.end));
    uint32_t end = Bitmap::FindNthClearBit(plan_.blocks, first, 0, limit);
    if (end == Bitmap::kNotFound) end = limit;
    CopyBlocks(first, end - first);
    plan_.blocks.SetRange(first, end, false);
    at = end;
  }
}

void PartitionCopyLoop::CopyBlocks(uint32_t first, uint32_t count) {
  const uint64_t sector = areaStart_ + uint64_t(first) * plan_.sectorsPerBlock;
  const uint64_t end = std::min(sector + uint64_t(count) * plan_.sectorsPerBlock, plan_.areaEnd);
  if (end > sector) Copy(sector, end - sector);
}

void PartitionCopyLoop::Copy(uint64_t sector, uint64_t count) {
  const uint64_t piece = uint64_t(transferBlocks_) * plan_.sectorsPerBlock;
  while (count > 0) {
    const auto now = uint32_t(std::min(count, piece));
    Transfer(sector, now);
    sector += now;
    count -= now;
  }
}

void PartitionCopyLoop::Transfer(uint64_t sector, uint32_t count) {
  if (sector + count > kSectorLimit) throw Error(kReadError);
  uint32_t done = 0;
  bool read;
  {
    ScopedMutex hold(lock_);
    read = snapshot_.sector_op(kSectorRead, uint32_t(sector), buffer_, count, done);
  }
  if (!read || done != count) ThrowSnapshotFailure();
  done = 0;
  if (!output_.sector_op(kSectorWrite, uint32_t(sector), buffer_, count, done) || done != count)
    throw Error(kWriteError);
  done_ += count;
  if (progress_) progress_(Clamp32(done_), Clamp32(total_));
  ThrowIfCancelled(cancel_);
}

void PartitionCopyLoop::ThrowSnapshotFailure() {
  throw Error(snapshot_.last_failure_was_read_error() ? kReadError : kSnapshotFailed);
}

}  // namespace resizer::detail
