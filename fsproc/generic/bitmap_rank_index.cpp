#include "fsproc/generic/bitmap_rank_index.h"

namespace resizer {

BitmapRankIndex::BitmapRankIndex(const Bitmap& bitmap) : index_(BitmapBitSource(bitmap)) {}

std::uint32_t BitmapRankIndex::CountSetBits(std::uint32_t from, std::uint32_t to) const {
  return index_.CountSetBits(from, to);
}

std::uint32_t BitmapRankIndex::FindNthSetBit(std::uint32_t from, std::uint32_t n,
                                             std::uint32_t to) const {
  return index_.FindNthSetBit(from, n, to);
}

std::uint32_t BitmapRankIndex::FindNthClearBit(std::uint32_t from, std::uint32_t n,
                                               std::uint32_t to) const {
  return index_.FindNthClearBit(from, n, to);
}

std::uint32_t BitmapRankIndex::CountInChunks(std::uint32_t from, std::uint32_t to) const {
  return index_.CountInChunks(from, to);
}

}  // namespace resizer
