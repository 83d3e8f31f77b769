#pragma once

#include <cstdint>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/rank_index.h"

namespace resizer {

// A Bitmap seen as a bit source over [0, size): counts and searches run on whole bytes and
// words rather than position by position. Holds a pointer to the bitmap, not its bits.
class BitmapBitSource {
 public:
  explicit BitmapBitSource(const Bitmap& bitmap) : bitmap_(&bitmap) {}

  std::uint32_t First() const { return 0; }
  std::uint32_t End() const { return bitmap_->Size(); }
  bool Test(std::uint32_t position) const { return bitmap_->Test(position); }
  std::uint32_t CountSet(std::uint32_t from, std::uint32_t to) const {
    return Bitmap::CountSetBits(bitmap_->Words(), from, to);
  }
  std::uint32_t FindNthSet(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    return Bitmap::FindNthSetBit(*bitmap_, from, n, to);
  }
  std::uint32_t FindNthClear(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    return Bitmap::FindNthClearBit(*bitmap_, from, n, to);
  }

 private:
  const Bitmap* bitmap_;
};

// Rank (set bits in a range) and select (where the n-th set bit lies) over a Bitmap, in time
// that does not grow with the distance: a running count of set bits per 128-bit chunk, one
// 32-bit entry per 128 bits. The bitmap is not owned and must neither change nor go away while
// the index is used. No locking.
class BitmapRankIndex {
 public:
  static constexpr std::uint32_t kChunkBits = RankIndex<BitmapBitSource>::kChunkBits;

  // Counts the bitmap's chunks. Throws "Not enough memory".
  explicit BitmapRankIndex(const Bitmap& bitmap);

  // Set bits in [from, min(to, size)); 0 when that range is empty.
  std::uint32_t CountSetBits(std::uint32_t from, std::uint32_t to) const;
  // Position of the n-th (from 0) set bit at or after from and below min(to, size), or
  // Bitmap::kNotFound.
  std::uint32_t FindNthSetBit(std::uint32_t from, std::uint32_t n, std::uint32_t to) const;
  // Position of the n-th (from 0) clear bit at or after from, where every position at or beyond
  // the size counts as clear; Bitmap::kNotFound unless it lies below to.
  std::uint32_t FindNthClearBit(std::uint32_t from, std::uint32_t n, std::uint32_t to) const;
  // Set bits in [from, to) inside the bitmap, by the table for all-clear or all-set chunks and
  // by the bits otherwise; meant for ranges of one or a few chunks.
  std::uint32_t CountInChunks(std::uint32_t from, std::uint32_t to) const;

 private:
  RankIndex<BitmapBitSource> index_;
};

}  // namespace resizer
