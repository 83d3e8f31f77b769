#pragma once
// What a copy keeps in its source processor while it runs: the position line shared by source
// and target, the iterators over it, and the internal numbering of the i-node-table blocks; and
// the one buffer its steps share.
//
// Positions are 64-bit: on different devices the target's positions start at the source's block
// count, so they can pass 2^32. Each iterator covers a domain inside one processor's blocks,
// shorter than 2^32, and ranks and selects there in local 32-bit coordinates.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/rank_index.h"

namespace resizer {

class Ext2fsProcessor;

using LocalBitSource = ComputedBitSource<std::function<bool(uint32_t)>>;

// The positions in [first, end) where a predicate holds, with rank and select.
class PositionIterator {
 public:
  static constexpr uint64_t kNone = ~uint64_t{0};

  PositionIterator(uint64_t first, uint64_t end, std::function<bool(uint64_t)> test);

  uint32_t Count() const { return count_; }
  bool Contains(uint64_t position) const;
  // Positions of the iterator below position.
  uint32_t Rank(uint64_t position) const;
  // The n-th position (from 0), or kNone.
  uint64_t Select(uint32_t n) const;

 private:
  uint64_t first_;
  uint64_t end_;
  std::function<bool(uint64_t)> test_;
  std::unique_ptr<RankIndex<LocalBitSource>> index_;
  uint32_t count_ = 0;
};

struct Ext2CopyState {
  Ext2fsProcessor* target = nullptr;
  bool overlap = false;
  uint64_t sourceOffset = 0;
  uint64_t targetOffset = 0;
  // Source i-node-table blocks beyond the reserved ones that hold a used i-node.
  Bitmap usedInodeTableBlocks;
  std::unique_ptr<PositionIterator> DI, II, ID, DU, IU, FD, FI;
  uint32_t count = 0;  // min(|FD|, |DI|)
  // DI places beyond count exchange with the first ID places (|DI| > |FD|).
  uint32_t exchanges = 0;
  uint32_t internalSpace = 0;  // internal i-node numbers
  std::unique_ptr<RankIndex<LocalBitSource>> internalUsed;
  uint32_t foldLimit = 0;
  uint32_t inodeTargets = 0;  // the target's i-node count
};

// The copy's one buffer: batch blocks with their numbers in list, or the block writers' parts.
// minimumBytes: the least it holds (a batch on one device, one for each part between two).
struct Ext2CopyBuffer {
  Ext2CopyBuffer(uint32_t sectorSize, uint32_t reservedTableBlocks, uint32_t blockBytes,
                 uint32_t minimumBytes);

  size_t bytes;
  AlignedSectors data;
  uint32_t batch;
  std::vector<uint32_t> list;
};

}  // namespace resizer
