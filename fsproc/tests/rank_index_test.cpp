#include "fsproc/generic/rank_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "fsproc/generic/bitmap_rank_index.h"
#include "fsproc/tests/bitmap_oracle.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::kNone;
using resizer::BitmapBitSource;
using resizer::ComputedBitSource;
using resizer::RankIndex;

using Predicate = std::function<bool(std::uint32_t)>;
using ComputedIndex = RankIndex<ComputedBitSource<Predicate>>;

// Offers set searches only.
struct SetOnlySource {
  std::uint32_t First() const { return 0; }
  std::uint32_t End() const { return 0; }
  std::uint32_t CountSet(std::uint32_t, std::uint32_t) const { return 0; }
  std::uint32_t FindNthSet(std::uint32_t, std::uint32_t, std::uint32_t) const { return kNone; }
};

template <typename Index>
constexpr bool kSearchesClear = requires(const Index& index) {
  index.FindNthClearBit(0, 0, 0);
};

static_assert(resizer::BitSource<BitmapBitSource>);
static_assert(resizer::BitSource<SetOnlySource>);
static_assert(kSearchesClear<RankIndex<BitmapBitSource>>);
static_assert(kSearchesClear<ComputedIndex>);
static_assert(!kSearchesClear<RankIndex<SetOnlySource>>);

// The answers by walking the number line, positions outside [first, end) clear.
struct NaiveLine {
  std::uint32_t first;
  std::uint32_t end;
  Predicate test;

  bool At(std::uint64_t p) const {
    return p >= first && p < end && test(static_cast<std::uint32_t>(p));
  }
  std::uint32_t Count(std::uint32_t from, std::uint32_t to) const {
    std::uint32_t count = 0;
    for (std::uint64_t p = from; p < to && p < end; ++p) count += At(p);
    return count;
  }
  std::uint32_t Nth(std::uint32_t from, std::uint32_t n, std::uint32_t to, bool value) const {
    for (std::uint64_t p = from; p < to; ++p) {
      if (p >= end) return !value && p + n < to ? static_cast<std::uint32_t>(p + n) : kNone;
      if (At(p) != value) continue;
      if (n == 0) return static_cast<std::uint32_t>(p);
      --n;
    }
    return kNone;
  }
};

struct LineCase {
  const char* name;
  std::uint32_t first;
  std::uint32_t end;
  Predicate test;
};

// Every from near the domain, a few ranks and limits, against the naive walk: empty and
// one-position domains, a domain ending at the top of the 32-bit range, and a domain whose
// chunks are all set, all clear, mixed, then a short full tail.
TEST(RankIndex, SmallDomainsAgreeWithWalk) {
  const LineCase cases[] = {
      {"empty", 300, 300, [](std::uint32_t) { return true; }},
      {"reversed_is_empty", 300, 200, [](std::uint32_t) { return true; }},
      {"one_set", 77, 78, [](std::uint32_t) { return true; }},
      {"one_clear", 77, 78, [](std::uint32_t) { return false; }},
      {"top_of_range", 0xFFFFFFFF - 300, 0xFFFFFFFF, [](std::uint32_t p) { return p % 5 != 0; }},
      {"top_all_set", 0xFFFFFFFF - 200, 0xFFFFFFFF, [](std::uint32_t) { return true; }},
      {"chunk_kinds", 1001, 1001 + 128 * 3 + 40,
       [](std::uint32_t p) {
         const std::uint32_t offset = p - 1001;
         if (offset < 128) return true;
         if (offset < 256) return false;
         if (offset < 384) return (p * 2654435761u >> 7) % 3 == 0;
         return true;
       }},
  };
  for (const LineCase& line : cases) {
    SCOPED_TRACE(line.name);
    const NaiveLine naive{line.first, line.end, line.test};
    const ComputedIndex index(ComputedBitSource<Predicate>(line.first, line.end, line.test));
    const std::uint32_t low = line.first > 3 ? line.first - 3 : 0;
    const std::uint64_t high = std::max(line.first, line.end) + 3ull;
    for (std::uint64_t wide = low; wide < high && wide <= 0xFFFFFFFF; ++wide) {
      const auto from = static_cast<std::uint32_t>(wide);
      for (const std::uint32_t to : {from, from + 1, from + 129, line.end, 0xFFFFFFFFu}) {
        ASSERT_EQ(index.CountSetBits(from, to), naive.Count(from, to)) << from << ".." << to;
        for (const std::uint32_t n : {0u, 1u, 5u, 127u, 128u, 200u}) {
          ASSERT_EQ(index.FindNthSetBit(from, n, to), naive.Nth(from, n, to, true))
              << "set from " << from << " n " << n << " to " << to;
          ASSERT_EQ(index.FindNthClearBit(from, n, to), naive.Nth(from, n, to, false))
              << "clear from " << from << " n " << n << " to " << to;
        }
      }
    }
  }
}

// The table answers for whole chunks: a search that starts inside an all-set (or, for clear
// positions, all-clear) chunk and counts over such chunks never ask the source.
TEST(RankIndex, WholeChunksAnsweredWithoutTheSource) {
  int calls = 0;
  const std::uint32_t first = 500;
  const ComputedIndex index(ComputedBitSource<Predicate>(first, first + 200, [&](std::uint32_t p) {
    ++calls;
    return p >= first + 128;
  }));
  // The short last chunk is full: 72 set positions, not 128.
  calls = 0;
  EXPECT_EQ(index.CountSetBits(0, 0xFFFFFFFF), 72u);
  EXPECT_EQ(index.CountSetBits(first + 3, first + 190), 62u);
  EXPECT_EQ(index.FindNthSetBit(first, 71, 0xFFFFFFFF), first + 199);
  EXPECT_EQ(index.FindNthSetBit(first, 72, 0xFFFFFFFF), kNone);
  EXPECT_EQ(index.FindNthSetBit(first + 150, 9, first + 160), first + 159);
  EXPECT_EQ(index.FindNthSetBit(first + 150, 10, first + 160), kNone);
  EXPECT_EQ(index.FindNthClearBit(first + 3, 5, 0xFFFFFFFF), first + 8);
  EXPECT_EQ(index.FindNthClearBit(first + 3, 125, 0xFFFFFFFF), first + 200);
  EXPECT_EQ(index.FindNthClearBit(first + 130, 0, 0xFFFFFFFF), first + 200);
  EXPECT_EQ(index.FindNthClearBit(490, 12, 0xFFFFFFFF), first + 2);
  EXPECT_EQ(calls, 0);
}

class RankIndexSourceShapes : public testing::TestWithParam<fsproc_test::MapShape> {};

// A computed source over a domain starting past 0, off any multiple of 128, so that its chunks
// are not the bitmap's: rank, select and clear select against the oracle, with limits below,
// at and far beyond the domain.
TEST_P(RankIndexSourceShapes, ComputedSourceAgreesWithOracle) {
  const std::uint32_t origin = 1037;
  fsproc_test::OracleMap map(GetParam(), origin);
  const ComputedIndex index(ComputedBitSource<Predicate>(
      origin, map.Size(), [&map](std::uint32_t p) { return map.Bit(p); }));
  fsproc_test::ExpectIndexAgreesWithOracle(index, map);
}

// Clear select over a bitmap, which searches whole words inside a chunk.
TEST_P(RankIndexSourceShapes, BitmapClearSearchAgreesWithOracle) {
  fsproc_test::OracleMap map(GetParam());
  const RankIndex<BitmapBitSource> index{BitmapBitSource(map.bitmap)};
  fsproc_test::ExpectIndexAgreesWithOracle(index, map);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RankIndexSourceShapes, testing::ValuesIn(fsproc_test::kMapShapes),
                         fsproc_test::ShapeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
