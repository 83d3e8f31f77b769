#pragma once
// The copy loop of a partition backup: reads the used sectors of a partition from its snapshot
// and writes them to the partition output stream. The whole regions in front of the block area
// go first, then the block area in groups of one chunk's worth of blocks. A group starts at the
// next block still to be copied unless the snapshot names an urgent sector, which is about to be
// overwritten: then that sector's group goes first. Each group is finished before the next one
// starts, so the stream gets every chunk's sectors in ascending order and in one piece, whatever
// order the chunks come in. Runs on the caller's thread; the source lock is held around each
// read only.

#include <cstdint>
#include <vector>

#include "core/mutex.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/partition_parameters.h"

class simpledisk;
class snapshot_volume;

namespace resizer::detail {

struct PartitionCopyPlan {
  // Ascending sectors b0, b1, ..., bk: the whole regions [b0, b1), [b2, b3), ... are copied,
  // the gaps [b1, b2), [b3, b4), ... only checked; the block area starts at bk. With k odd the
  // last region before the area is whole (a FAT12/16 root), with k even it is a gap (the FAT
  // copies behind the active one of a FAT32 volume).
  std::vector<uint32_t> bounds{0};
  // Block mode: the blocks to copy (a bit per block, blockCount bits). Sector mode: every block,
  // when blockMode is false.
  bool blockMode = false;
  Bitmap blocks;
  uint32_t sectorsPerBlock = 1;
  uint32_t blockCount = 0;
  // The first sector past the block area; a last block reaching beyond it is copied up to it.
  uint64_t areaEnd = 0;
  uint32_t blocksPerChunk = 1;
};

class PartitionCopyLoop {
 public:
  // snapshot and output must outlive the loop; lock, cancel and progress may be null.
  PartitionCopyLoop(snapshot_volume& snapshot, simpledisk& output, PartitionCopyPlan plan,
                    Mutex* lock, const CancelFlag* cancel, ProgressCallback progress);

  // Copies everything; failures are thrown as resizer::Error.
  void Run();

 private:
  struct Group {
    uint32_t first;
    uint32_t end;
  };

  void CheckBounds() const;
  void CheckGaps();
  uint64_t CountTotal() const;
  void BorrowBuffer();
  void CopyWholeRegions();
  void CopyBlockArea();
  bool NextPosition();
  uint32_t GroupBlock();
  Group GroupOf(uint32_t block);
  void CopyGroup(const Group& group);
  void CopyBlocks(uint32_t first, uint32_t count);
  void Copy(uint64_t sector, uint64_t count);
  void Transfer(uint64_t sector, uint32_t count);
  [[noreturn]] void ThrowSnapshotFailure();

  snapshot_volume& snapshot_;
  simpledisk& output_;
  PartitionCopyPlan plan_;
  Mutex* lock_;
  const CancelFlag* cancel_;
  ProgressCallback progress_;
  uint32_t areaStart_ = 0;
  uint32_t transferBlocks_ = 0;  // g: blocks per transfer
  uint8_t* buffer_ = nullptr;    // the snapshot's
  uint64_t total_ = 0;
  uint64_t done_ = 0;
  uint32_t position_ = 0;  // the block area's next block
};

}  // namespace resizer::detail
