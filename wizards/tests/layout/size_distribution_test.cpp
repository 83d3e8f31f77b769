// Proportional sizing: shares in whole units, bounds that fix a record, the shrink cursor.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "wizards/layout/size_distribution.h"
#include "wizards/mover/resize_partition_info.h"

namespace VELMORA_TEST_FILE {
namespace {

struct Entry {
  uint32_t source;
  int32_t smallest;
  int32_t largest;
  uint8_t fixed;
  uint32_t size;
};

ResizeRecords makeRecords(const std::vector<Entry>& entries) {
  ResizeRecords records;
  for (const Entry& entry : entries) {
    auto record = std::make_unique<ResizePartitionInfo>();
    record->sourceSize = entry.source;
    record->pendingValueB = entry.smallest;
    record->pendingValueA = entry.largest;
    record->fixed = entry.fixed;
    record->sizeSectors = entry.size;
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<uint32_t> sizesOf(const ResizeRecords& records) {
  std::vector<uint32_t> sizes;
  for (const auto& record : records) sizes.push_back(record->sizeSectors);
  return sizes;
}

constexpr int32_t Big = 0x7FFFFFFF;

TEST(SizeDistributionTest, SharesAreWholeUnitsInProportion) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    uint32_t available;
    uint32_t unit;
    bool fits;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t> fixed;
  };
  const Case cases[] = {
      {"doubled", {{100, 0, Big, 0, 0}, {300, 0, Big, 0, 0}}, 800, 10, true, {200, 600}, {0, 0}},
      // Truncation first, then whole units; what one record loses the next one may take.
      {"cut to units", {{1, 0, Big, 0, 0}, {1, 0, Big, 0, 0}, {1, 0, Big, 0, 0}}, 100, 16, true, {32, 32, 32}, {0, 0, 0}},
      {"fixed left alone", {{100, 0, Big, 1, 50}, {100, 0, Big, 0, 0}}, 400, 1, true, {50, 400}, {1, 0}},
      {"below the smallest", {{10, 500, Big, 0, 0}, {990, 0, Big, 0, 0}}, 1000, 1, false, {500, 0}, {1, 0}},
      {"above the largest", {{500, 0, 300, 0, 0}, {500, 0, Big, 0, 0}}, 2000, 1, false, {300, 0}, {1, 0}},
      {"nothing available", {{100, 0, Big, 0, 0}}, 0, 8, true, {0}, {0}},
      {"zero source sizes", {{0, 0, Big, 0, 0}, {0, 0, Big, 0, 0}}, 1000, 8, true, {0, 0}, {0, 0}},
      {"unknown unit", {{1, 0, Big, 0, 0}, {2, 0, Big, 0, 0}}, 30, 0, true, {10, 20}, {0, 0}},
      // Sums beyond 32 bits neither wrap nor give a share above what is available.
      {"wide sums", {{0xF0000000u, 0, -1, 0, 0}, {0xF0000000u, 0, -1, 0, 0}}, 0xFFFFFFFEu, 2, true,
       {0x7FFFFFFEu, 0x80000000u}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResizeRecords records = makeRecords(c.entries);
    EXPECT_EQ(distributeSizes(records, c.available, c.unit), c.fits);
    EXPECT_EQ(sizesOf(records), c.sizes);
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]->fixed, c.fixed[i]) << i;
  }
}

TEST(SizeDistributionTest, ShrinkTakesTheRecordsInTurn) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    int32_t position;
    int32_t positionAfter;
    std::vector<uint32_t> sizes;
  };
  const Case cases[] = {
      {"first adjustable", {{0, 0, Big, 0, 100}, {0, 0, Big, 0, 100}}, 0, 1, {90, 100}},
      {"skips fixed", {{0, 0, Big, 1, 100}, {0, 0, Big, 0, 100}}, 0, 2, {100, 90}},
      {"wraps at the end", {{0, 0, Big, 0, 100}, {0, 0, Big, 0, 100}}, 2, 1, {90, 100}},
      {"skips out of bounds", {{0, 200, Big, 0, 100}, {0, 0, Big, 0, 100}}, 0, 2, {100, 90}},
      {"none left", {{0, 0, Big, 1, 100}, {0, 200, Big, 0, 100}}, 0, -1, {100, 100}},
      {"does not go below zero", {{0, 0, Big, 0, 4}}, 0, 1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResizeRecords records = makeRecords(c.entries);
    int32_t position = c.position;
    shrinkNext(records, position, 10);
    EXPECT_EQ(position, c.positionAfter);
    EXPECT_EQ(sizesOf(records), c.sizes);
  }
}

TEST(SizeDistributionTest, RetriesEndWhenNothingCanShrink) {
  ResizeRecords records = makeRecords({{0, 50, Big, 0, 100}, {0, 0, Big, 1, 100}, {0, 80, Big, 0, 100}});
  int32_t position = 0;
  int rounds = 0;
  while (position != -1 && rounds < 100) {
    shrinkNext(records, position, 10);
    ++rounds;
  }
  EXPECT_EQ(position, -1);
  // The search runs from the cursor to the end only: it ends there although the first record
  // could still give a step.
  EXPECT_EQ(sizesOf(records), (std::vector<uint32_t>{60, 100, 70}));
}

TEST(SizeDistributionTest, UnitsAndFixedSumsAreWide) {
  EXPECT_EQ(cylinderUnit(254, 63), 16065u);
  EXPECT_EQ(cylinderUnit(-1, 63), 0u);
  EXPECT_EQ(cylinderUnit(15, 0), 0u);
  ResizeRecords records = makeRecords({{0, 0, Big, 1, 0xF0000000u}, {0, 0, Big, 1, 0xF0000000u}, {0, 0, Big, 0, 5}});
  EXPECT_EQ(fixedSizeSum(records), 0x1E0000000ull);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
