#include "fsproc/generic/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/tests/bitmap_oracle.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::kNone;
using fsproc_test::ThrownMessageText;
using resizer::Bitmap;

const std::string kBadIndex = "\001Internal error: invalid bitmap index";

Bitmap AllSet(std::uint32_t size) {
  Bitmap bitmap;
  bitmap.Allocate(size);
  bitmap.SetRange(0, size, true);
  return bitmap;
}

TEST(Bitmap, WordsHoldExactlyEnoughWholeWords) {
  const struct {
    std::uint32_t bits;
    std::uint64_t bytes;
  } cases[] = {{0, 0}, {1, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 12}, {0xFFFFFFFF, 0x20000000}};
  for (const auto& c : cases) EXPECT_EQ(Bitmap::StorageBytes(c.bits), c.bytes) << c.bits;
}

TEST(Bitmap, AllocateClearsAndReusesAndFrees) {
  Bitmap bitmap = AllSet(70);
  const std::uint32_t* words = bitmap.Words();
  bitmap.Allocate(70);
  EXPECT_EQ(bitmap.Words(), words);
  EXPECT_EQ(bitmap.Size(), 70u);
  for (std::uint32_t w = 0; w < bitmap.WordCount(); ++w) EXPECT_EQ(bitmap.Words()[w], 0u);
  bitmap.Allocate(0);
  EXPECT_EQ(bitmap.Size(), 0u);
  EXPECT_EQ(bitmap.Words(), nullptr);
}

TEST(Bitmap, AssignCopiesSizeAndBits) {
  Bitmap source;
  source.Allocate(45);
  source.Set(0);
  source.Set(44);
  Bitmap copy = AllSet(100);
  copy.Assign(source);
  ASSERT_EQ(copy.Size(), 45u);
  EXPECT_EQ(copy.Words()[0], 1u);
  EXPECT_EQ(copy.Words()[1], 1u << 12);
  copy.Assign(Bitmap());
  EXPECT_EQ(copy.Size(), 0u);
}

TEST(Bitmap, ShrinkClearsTheTailOfTheLastWord) {
  Bitmap bitmap = AllSet(64);
  EXPECT_EQ(ThrownMessageText([&] { bitmap.Shrink(65); }),
            "\001Internal error: Bitmap::Shrink only shrinks");
  bitmap.Shrink(37);
  EXPECT_EQ(bitmap.Size(), 37u);
  EXPECT_EQ(bitmap.Words()[0], 0xFFFFFFFFu);
  EXPECT_EQ(bitmap.Words()[1], 0x1Fu);
  EXPECT_FALSE(bitmap.Test(37));
  // The searches now see the shrunk size, and the cleared tail as clear.
  EXPECT_EQ(Bitmap::FindNthSetBit(bitmap, 36, 1, 64), kNone);
  EXPECT_EQ(Bitmap::FindNthClearBit(bitmap, 0, 0, 64), 37u);
  bitmap.Shrink(32);  // on a word boundary nothing is left beyond the size
  EXPECT_EQ(bitmap.Words()[0], 0xFFFFFFFFu);
  EXPECT_EQ(Bitmap::CountSetBits(bitmap.Words(), 0, 64), 32u);
}

TEST(Bitmap, IndexesOutsideTheSize) {
  Bitmap bitmap = AllSet(64);
  EXPECT_FALSE(bitmap.Test(64));
  EXPECT_FALSE(bitmap.Test(0xFFFFFFFF));
  EXPECT_EQ(ThrownMessageText([&] { bitmap.Set(64); }), kBadIndex);
  EXPECT_EQ(ThrownMessageText([&] { bitmap.Clear(64); }), kBadIndex);
  EXPECT_EQ(ThrownMessageText([&] { bitmap.SetRange(0, 65, true); }), kBadIndex);
  EXPECT_EQ(ThrownMessageText([&] { bitmap.SetRange(3, 3, false); }), "");
  EXPECT_EQ(ThrownMessageText([&] { bitmap.SetRange(70, 65, false); }),
            "");  // empty range: nothing
  EXPECT_EQ(Bitmap::CountSetBits(bitmap.Words(), 0, 64), 64u);
}

// Random ranges, single bits and their neighbours against a plain array, on a size that
// ends inside a byte and a word.
TEST(Bitmap, SettersAgreeWithPlainArray) {
  constexpr std::uint32_t kSize = 1003;
  std::mt19937 random(5);
  Bitmap bitmap;
  bitmap.Allocate(kSize);
  std::vector<bool> expected(kSize);
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t a = random() % (kSize + 1);
    const std::uint32_t b = random() % (kSize + 1);
    const bool value = random() % 2;
    switch (random() % 3) {
      case 0:
        bitmap.SetRange(std::min(a, b), std::max(a, b), value);
        for (std::uint32_t i = std::min(a, b); i < std::max(a, b); ++i) expected[i] = value;
        break;
      case 1:
        if (a == kSize) break;
        value ? bitmap.Set(a) : bitmap.Clear(a);
        expected[a] = value;
        break;
      default:
        ASSERT_EQ(bitmap.Test(a), a < kSize && expected[a]) << a;
    }
  }
  for (std::uint32_t i = 0; i < kSize; ++i) ASSERT_EQ(bitmap.Test(i), expected[i]) << i;
  EXPECT_EQ(bitmap.Words()[kSize / 32] >> (kSize % 32), 0u) << "bits beyond the size stay clear";
}

TEST(BitSearch, EmptyBitmap) {
  const Bitmap empty;
  EXPECT_EQ(Bitmap::FindNthSetBit(empty, 0, 0, 100), kNone);
  EXPECT_EQ(Bitmap::FindNthClearBit(empty, 5, 2, 100), 7u);
  EXPECT_EQ(Bitmap::FindNthClearBit(empty, 5, 2, 7), kNone);
  EXPECT_EQ(Bitmap::FindNthClearBit(empty, 100, 0, 100), kNone);
  EXPECT_EQ(Bitmap::FindNthClearBit(empty, 0xFFFFFFF0, 0x20, 0xFFFFFFFF), kNone);  // no wrap
  EXPECT_EQ(Bitmap::CountSetBits(nullptr, 9, 9), 0u);
}

class BitSearchShapes : public testing::TestWithParam<fsproc_test::MapShape> {};

// Every bit search against the oracle on random queries biased to chunk, word and map ends.
TEST_P(BitSearchShapes, AgreeWithOracle) {
  fsproc_test::OracleMap map(GetParam());
  const Bitmap& bitmap = map.bitmap;
  ASSERT_EQ(Bitmap::CountSetBits(bitmap.Words(), 0, map.Size()), map.SetCount());
  for (int query = 0; query < 4000; ++query) {
    const std::uint32_t a = map.Position();
    const std::uint32_t b = map.Position();
    const std::uint32_t limit = query % 4 == 0 ? 0xFFFFFFFF : b;
    const std::uint32_t set = map.Rank(map.CountSet(a, limit));
    ASSERT_EQ(Bitmap::FindNthSetBit(bitmap, a, set, limit), map.NthSet(a, set, limit))
        << "set from " << a << " n " << set << " limit " << limit;
    const std::uint32_t clear = map.Rank(b > a ? b - a - map.CountSet(a, b) : 0);
    ASSERT_EQ(Bitmap::FindNthClearBit(bitmap, a, clear, limit), map.NthClear(a, clear, limit))
        << "clear from " << a << " n " << clear << " limit " << limit;
    // The byte-table count reads the raw data, so keep its ranges inside the map and short
    // enough to stay fast.
    const std::uint32_t from = std::min(a, map.Size());
    const std::uint32_t to = std::min<std::uint64_t>(map.Size(), from + b % 20000ull);
    ASSERT_EQ(Bitmap::CountSetBits(bitmap.Words(), from, to), map.CountSet(from, to))
        << "count " << from << ".." << to;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BitSearchShapes, testing::ValuesIn(fsproc_test::kMapShapes),
                         fsproc_test::ShapeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
