// The driver's runlist: mapping pairs decoded and encoded with the fewest signed bytes, runs
// looked up, appended with merging and split.
#include "fsdrivers/ntfs/ntfs_runlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/file_error.h"

namespace VELMORA_TEST_FILE {

namespace {

using ntfs::kNoClusters;
using NRun = ntfs::Run;
using ntfs::Runlist;
using Bytes = std::vector<uint8_t>;

Runlist Decode(const Bytes& pairs, uint64_t highest, uint64_t lowest = 0) {
  return Runlist::Decode(pairs.data(), pairs.size(), lowest, highest);
}

Runlist Of(const std::vector<NRun>& runs) {
  Runlist list;
  for (const NRun& run : runs) list.Append(run);
  return list;
}

TEST(NtfsRunlist, DecodesThePairsOfOneRun) {
  const Runlist list = Decode({0x21, 0x18, 0x34, 0x56, 0x00}, 0x17);
  EXPECT_EQ(list.runs(), (std::vector<NRun>{{0x5634, 0, 0x18}}));
  EXPECT_EQ(list.EncodedSize(), 5u);
  EXPECT_EQ(list.Encode(), (Bytes{0x21, 0x18, 0x34, 0x56, 0x00}));
  // The runs must end exactly at highest_vcn.
  EXPECT_THROW(Decode({0x21, 0x18, 0x34, 0x56, 0x00}, 0x18), file_error);
}

TEST(NtfsRunlist, RefusesMalformedPairs) {
  struct Case {
    const char* what;
    Bytes pairs;
    uint64_t highest;
  };
  const Case cases[] = {
      {"1-byte length 0xC8 is negative", {0x11, 0xC8, 0x10, 0x00}, 199},
      {"length width 6", {0x06, 1, 0, 0, 0, 0, 0, 0x00}, 0},
      {"offset width 6", {0x61, 1, 1, 0, 0, 0, 0, 0, 0x00}, 0},
      {"length width 0", {0x10, 0x05, 0x00}, 0},
      {"LCN below 0", {0x11, 0x01, 0xFF, 0x00}, 0},
      {"fifth byte not a sign", {0x51, 0x01, 0, 0, 0, 0, 0x01, 0x00}, 0},
      {"pair past the budget", {0x21, 0x18, 0x34}, 0x17},
      {"no closing 0 within the budget", {0x11, 0x01, 0x05}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Decode(c.pairs, c.highest), file_error) << c.what;
    try {
      Decode(c.pairs, c.highest);
    } catch (file_error e) {
      EXPECT_EQ(e, fe_corrupted) << c.what;
    }
  }
}

TEST(NtfsRunlist, DecodesHolesRelativeOffsetsAndAnEmptyValue) {
  // 8 clusters at 0x100, a hole of 4, 2 clusters at 0x100 - 0x10 (offset -16 after the hole).
  const Runlist list = Decode({0x21, 0x08, 0x00, 0x01, 0x01, 0x04, 0x11, 0x02, 0xF0, 0x00}, 13, 0);
  EXPECT_EQ(list.runs(), (std::vector<NRun>{{0x100, 0, 8}, {kNoClusters, 8, 4}, {0xF0, 12, 2}}));
  const Runlist extent = Decode({0x11, 0x02, 0x30, 0x00}, 101, 100);
  EXPECT_EQ(extent.runs(), (std::vector<NRun>{{0x30, 100, 2}}));
  EXPECT_TRUE(Decode({0x00}, ~uint64_t{0}).empty());
}

TEST(NtfsRunlist, EncodesEachFieldInTheFewestSignedBytes) {
  struct Case {
    const char* what;
    std::vector<NRun> runs;
    Bytes pairs;
  };
  const Case cases[] = {
      {"200 clusters need a 2-byte length", {{0x10, 0, 200}}, {0x12, 0xC8, 0x00, 0x10, 0x00}},
      {"offset -1 takes one byte",
       {{0x10, 0, 1}, {0x0F, 1, 1}},
       {0x11, 0x01, 0x10, 0x11, 0x01, 0xFF, 0x00}},
      {"offset 2^31 takes five bytes",
       {{0x80000000, 0, 1}},
       {0x51, 0x01, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}},
      {"a hole has no offset and does not move the base",
       {{0x40, 0, 1}, {kNoClusters, 1, 3}, {0x41, 4, 1}},
       {0x11, 0x01, 0x40, 0x01, 0x03, 0x11, 0x01, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    const Runlist list = Of(c.runs);
    EXPECT_EQ(list.Encode(), c.pairs) << c.what;
    EXPECT_EQ(list.EncodedSize(), c.pairs.size()) << c.what;
    EXPECT_EQ(Decode(c.pairs, list.runs().back().EndVcn() - 1).runs(), c.runs) << c.what;
  }
}

TEST(NtfsRunlist, AppendMergesOnlyRunsThatContinue) {
  Runlist list = Of({{10, 0, 2}, {12, 2, 3}, {kNoClusters, 5, 1}, {kNoClusters, 6, 2}, {40, 8, 1}});
  EXPECT_EQ(list.runs(), (std::vector<NRun>{{10, 0, 5}, {kNoClusters, 5, 3}, {40, 8, 1}}));
  EXPECT_EQ(list.Find(0), 0u);
  EXPECT_EQ(list.Find(7), 1u);
  EXPECT_EQ(list.Find(8), 2u);
  EXPECT_EQ(list.Find(9), Runlist::npos);
}

TEST(NtfsRunlist, SplitKeepsTheHeadAndReturnsTheTail) {
  Runlist list = Of({{10, 0, 5}, {kNoClusters, 5, 3}, {40, 8, 2}});
  const uint32_t size_before = list.EncodedSize();
  Runlist tail = list.Split(2);
  EXPECT_EQ(list.runs(), (std::vector<NRun>{{10, 0, 2}}));
  EXPECT_EQ(tail.runs(), (std::vector<NRun>{{12, 2, 3}, {kNoClusters, 5, 3}, {40, 8, 2}}));
  EXPECT_NE(list.EncodedSize(), size_before);
  Runlist at_boundary = tail.Split(8);
  EXPECT_EQ(at_boundary.runs(), (std::vector<NRun>{{40, 8, 2}}));
  EXPECT_TRUE(at_boundary.Split(10).empty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
