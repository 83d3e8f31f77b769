#pragma once
// Bitmap shapes for the bit-search and rank-index tests, each built twice: into a
// resizer::Bitmap through its own setters and into a plain oracle answered by prefix sums.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fsproc/generic/bitmap.h"

namespace fsproc_test {

constexpr std::uint32_t kNone = resizer::Bitmap::kNotFound;

// How the 128-bit chunks of a shape are filled.
enum class Fill { Random, AllSet, AllClear, Mixed };

struct MapShape {
  const char* name;
  std::uint32_t size;
  Fill fill;
  double density;  // chance of a set bit in randomly filled chunks
};

// One of every kind of chunk, sizes that are and are not multiples of 128 (1'000'000 leaves a
// last chunk of 64 bits), and the smallest maps.
inline const MapShape kMapShapes[] = {
    {"half_random", 1'000'000, Fill::Random, 0.5},
    {"sparse", 1'000'037, Fill::Random, 0.01},
    {"dense", 999'995, Fill::Random, 0.99},
    {"mixed_chunks", 1'000'000, Fill::Mixed, 0.5},
    {"mixed_chunks_odd_tail", 1'000'077, Fill::Mixed, 0.3},
    {"all_set", 1'000'003, Fill::AllSet, 1},
    {"all_clear", 1'000'000, Fill::AllClear, 0},
    {"one_bit", 1, Fill::AllSet, 1},
    {"under_one_chunk", 127, Fill::Random, 0.5},
    {"one_chunk_and_a_bit", 129, Fill::Mixed, 0.5},
    {"short_full_tail", 1000, Fill::Mixed, 0.05},
};

// For test names and failure reports.
inline std::string ShapeName(const testing::TestParamInfo<MapShape>& info) {
  return info.param.name;
}
inline void PrintTo(const MapShape& shape, std::ostream* out) { *out << shape.name; }

// The shape's bits start at `origin`, which may lie past 0: the positions below it are clear
// and its chunks start there, as they do for a bit source whose domain starts at origin.
class OracleMap {
 public:
  explicit OracleMap(const MapShape& shape, std::uint32_t origin = 0)
      : origin_(origin), random_(shape.size * 7919u + 17) {
    const std::uint32_t size = origin + shape.size;
    bitmap.Allocate(size);
    bits_.assign(size, 0);
    for (std::uint32_t start = origin; start < size; start += 128) {
      const std::uint32_t end = std::min<std::uint64_t>(start + 128ull, size);
      FillChunk(start, end, ChunkFill(shape, start, end), shape.density);
    }
    Index();
  }

  std::uint32_t Size() const { return static_cast<std::uint32_t>(bits_.size()); }
  bool Bit(std::uint32_t i) const { return bits_[i] != 0; }
  std::uint32_t SetCount() const { return static_cast<std::uint32_t>(set_.size()); }

  std::uint32_t CountSet(std::uint32_t from, std::uint32_t to) const {
    to = std::min(to, Size());
    return from < to ? prefix_[to] - prefix_[from] : 0;
  }

  std::uint32_t NthSet(std::uint32_t from, std::uint32_t n, std::uint32_t limit) const {
    const std::uint32_t end = std::min(limit, Size());
    if (from >= end) return kNone;
    const std::uint64_t rank = std::uint64_t{prefix_[from]} + n;
    return rank < set_.size() && set_[rank] < end ? set_[rank] : kNone;
  }

  // Positions at or beyond the size count as clear.
  std::uint32_t NthClear(std::uint32_t from, std::uint32_t n, std::uint32_t limit) const {
    if (from >= limit) return kNone;
    std::uint64_t answer;
    if (from >= Size()) {
      answer = std::uint64_t{from} + n;
    } else {
      const std::uint64_t rank = std::uint64_t{from - prefix_[from]} + n;
      answer = rank < clear_.size() ? clear_[rank] : Size() + (rank - clear_.size());
    }
    return answer < limit ? static_cast<std::uint32_t>(answer) : kNone;
  }

  // A position for a query: mostly random, often on or next to a chunk or word boundary,
  // sometimes at or past the end.
  std::uint32_t Position() {
    const std::uint32_t size = Size();
    switch (random_() % 6) {
      case 0:
        return static_cast<std::uint32_t>(random_() % (size + 300ull));
      case 1:
        return Near(origin_ + random_() % ((size - origin_) / 128 + 2) * 128);
      case 2:
        return Near(random_() % (size / 32 + 2) * 32);
      case 3:
        return Near(size);
      default:
        return static_cast<std::uint32_t>(random_() % (size + 1ull));
    }
  }

  // A rank for a query: small, near the number of bits available, or anything.
  std::uint32_t Rank(std::uint32_t available) {
    switch (random_() % 3) {
      case 0:
        return static_cast<std::uint32_t>(random_() % 300);
      case 1:
        return Near(available);
      default:
        return static_cast<std::uint32_t>(random_() % (available + 2ull));
    }
  }

  resizer::Bitmap bitmap;

 private:
  std::uint32_t Near(std::uint64_t point) {
    const std::int64_t shifted =
        static_cast<std::int64_t>(point) + static_cast<int>(random_() % 5) - 2;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(shifted, 0));
  }

  Fill ChunkFill(const MapShape& shape, std::uint32_t start, std::uint32_t end) {
    if (shape.fill != Fill::Mixed) return shape.fill;
    if (end == Size() && end - start < 128) return Fill::AllSet;  // the short last chunk
    switch (random_() % 3) {
      case 0:
        return Fill::AllSet;
      case 1:
        return Fill::AllClear;
      default:
        return Fill::Random;
    }
  }

  void FillChunk(std::uint32_t start, std::uint32_t end, Fill fill, double density) {
    if (fill == Fill::AllSet) {
      bitmap.SetRange(start, end, true);
      std::fill(bits_.begin() + start, bits_.begin() + end, 1);
    }
    if (fill != Fill::Random) return;
    std::bernoulli_distribution bit(density);
    for (std::uint32_t i = start; i < end; ++i) {
      if (!bit(random_)) continue;
      bitmap.Set(i);
      bits_[i] = 1;
    }
  }

  void Index() {
    prefix_.assign(bits_.size() + 1, 0);
    for (std::uint32_t i = 0; i < Size(); ++i) {
      prefix_[i + 1] = prefix_[i] + bits_[i];
      (bits_[i] ? set_ : clear_).push_back(i);
    }
  }

  std::uint32_t origin_;
  std::mt19937_64 random_;
  std::vector<std::uint8_t> bits_;
  std::vector<std::uint32_t> prefix_;
  std::vector<std::uint32_t> set_;
  std::vector<std::uint32_t> clear_;
};

// Rank and select of a rank index against the oracle on random queries biased to chunk, word and
// map ends, with limits below, at and far beyond the size; clear select too where the index
// offers it.
template <class Index>
void ExpectIndexAgreesWithOracle(const Index& index, OracleMap& map) {
  ASSERT_EQ(index.CountSetBits(0, map.Size()), map.SetCount());
  for (int query = 0; query < 20000; ++query) {
    const std::uint32_t from = map.Position();
    const std::uint32_t to = query % 4 == 0 ? 0xFFFFFFFF : map.Position();
    ASSERT_EQ(index.CountSetBits(from, to), map.CountSet(from, to)) << from << ".." << to;
    const std::uint32_t n = map.Rank(map.CountSet(from, to));
    ASSERT_EQ(index.FindNthSetBit(from, n, to), map.NthSet(from, n, to))
        << "from " << from << " n " << n << " to " << to;
    if constexpr (requires { index.FindNthClearBit(from, n, to); }) {
      const std::uint32_t clear = map.Rank(to > from ? to - from - map.CountSet(from, to) : 0);
      ASSERT_EQ(index.FindNthClearBit(from, clear, to), map.NthClear(from, clear, to))
          << "clear from " << from << " n " << clear << " to " << to;
    }
    const std::uint32_t near = std::min<std::uint64_t>(map.Size(), from + query % 400ull);
    if (from <= near) {
      ASSERT_EQ(index.CountInChunks(from, near), map.CountSet(from, near)) << from << ".." << near;
    }
  }
}

}  // namespace fsproc_test
