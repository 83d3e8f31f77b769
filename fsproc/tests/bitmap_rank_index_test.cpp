#include "fsproc/generic/bitmap_rank_index.h"

#include <gtest/gtest.h>

#include "fsproc/tests/bitmap_oracle.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::kNone;
using resizer::Bitmap;
using resizer::BitmapRankIndex;

// A full short last chunk must not count as 128 bits.
TEST(BitmapRankIndex, FullShortLastChunk) {
  Bitmap bitmap;
  bitmap.Allocate(200);
  bitmap.SetRange(128, 200, true);
  const BitmapRankIndex index(bitmap);
  EXPECT_EQ(index.CountSetBits(0, 200), 72u);
  EXPECT_EQ(index.CountSetBits(0, 0xFFFFFFFF), 72u);
  EXPECT_EQ(index.CountSetBits(130, 1000), 70u);
  EXPECT_EQ(index.FindNthSetBit(0, 71, 200), 199u);
  EXPECT_EQ(index.FindNthSetBit(0, 72, 200), kNone);
  EXPECT_EQ(index.FindNthSetBit(0, 72, 0xFFFFFFFF), kNone);
  EXPECT_EQ(index.FindNthSetBit(150, 49, 0xFFFFFFFF), 199u);
  EXPECT_EQ(index.FindNthSetBit(150, 50, 0xFFFFFFFF), kNone);
  EXPECT_EQ(index.FindNthSetBit(150, 9, 160), 159u);
  EXPECT_EQ(index.FindNthSetBit(150, 10, 160), kNone);
}

TEST(BitmapRankIndex, EmptyRangesAndBitmaps) {
  Bitmap bitmap;
  const BitmapRankIndex none(bitmap);
  EXPECT_EQ(none.CountSetBits(0, 100), 0u);
  EXPECT_EQ(none.FindNthSetBit(0, 0, 100), kNone);
  bitmap.Allocate(300);
  bitmap.SetRange(0, 300, true);
  const BitmapRankIndex full(bitmap);
  EXPECT_EQ(full.CountSetBits(57, 57), 0u);
  EXPECT_EQ(full.CountSetBits(90, 10), 0u);
  EXPECT_EQ(full.FindNthSetBit(300, 0, 1000), kNone);
  EXPECT_EQ(full.FindNthSetBit(0xFFFFFFF0, 5, 0xFFFFFFFF), kNone);
  EXPECT_EQ(full.FindNthSetBit(5, 0xFFFFFFFF, 0xFFFFFFFF), kNone);
}

class RankIndexShapes : public testing::TestWithParam<fsproc_test::MapShape> {};

TEST_P(RankIndexShapes, AgreeWithOracle) {
  fsproc_test::OracleMap map(GetParam());
  fsproc_test::ExpectIndexAgreesWithOracle(BitmapRankIndex(map.bitmap), map);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RankIndexShapes, testing::ValuesIn(fsproc_test::kMapShapes),
                         fsproc_test::ShapeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
