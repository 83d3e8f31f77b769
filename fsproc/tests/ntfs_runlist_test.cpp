// Mapping pairs: the reader's checks, the counting of clusters at larger cluster sizes, the
// writer's encoding and the stored runlist's lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "fsproc/ntfs/ntfs_stored_runlist.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::CountingRunlist;
using resizer::Run;
using resizer::RunlistReader;
using resizer::RunlistWriter;
using resizer::StoredRunlist;

constexpr uint32_t kClusters = 100000;

// A non-resident attribute header (64 bytes, lowest VCN 0) followed by the pairs, padded so
// that the pairs end where the attribute ends unless padding is asked for.
std::vector<uint8_t> Attribute(const std::vector<uint8_t>& pairs, uint32_t padding = 0) {
  std::vector<uint8_t> a(64 + pairs.size() + padding);
  a[0] = 0x80;
  const uint32_t length = static_cast<uint32_t>(a.size());
  std::memcpy(&a[4], &length, 4);
  a[8] = 1;
  a[0x20] = 64;
  std::memcpy(&a[64], pairs.data(), pairs.size());
  return a;
}

std::vector<Run> Decode(const std::vector<uint8_t>& attribute, uint32_t clusters = kClusters) {
  RunlistReader reader(attribute.data(), clusters);
  std::vector<Run> runs;
  Run run;
  while (reader.Next(run)) runs.push_back(run);
  return runs;
}

TEST(NtfsRunlistReader, DecodesSignedOffsetsAndSparseRuns) {
  // 200 at 300, 5 sparse, 10 at 300 - 69 = 231, then one cluster at 231 + 0x0100 = 487.
  const auto runs = Decode(Attribute(
      {0x22, 0xC8, 0x00, 0x2C, 0x01, 0x01, 0x05, 0x11, 0x0A, 0xBB, 0x21, 0x01, 0x00, 0x01, 0x00}));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].lcn, 300);
  EXPECT_EQ(runs[0].length, 200u);
  EXPECT_EQ(runs[1].lcn, resizer::kSparseRun);
  EXPECT_EQ(runs[1].length, 5u);
  EXPECT_EQ(runs[2].lcn, 231);
  EXPECT_EQ(runs[3].lcn, 487);
}

TEST(NtfsRunlistReader, RefusesBadPairs) {
  struct Case {
    const char* what;
    std::vector<uint8_t> pairs;
    uint32_t padding;
  };
  const Case cases[] = {
      {"length field of size 0", {0x10, 0x05, 0x00}, 0},
      {"6-byte length field", {0x06, 1, 0, 0, 0, 0, 0, 0x00}, 0},
      {"6-byte offset field", {0x61, 1, 1, 0, 0, 0, 0, 0, 0x00}, 0},
      {"5-byte offset with a bad fifth byte", {0x51, 0x01, 0x01, 0x00, 0x00, 0x00, 0x12, 0x00}, 0},
      {"zero length", {0x11, 0x00, 0x05, 0x00}, 0},
      {"negative length", {0x11, 0xFF, 0x05, 0x00}, 0},
      {"run past the cluster count", {0x13, 0x10, 0x90, 0x86, 0x01, 0x00}, 0},
      {"negative LCN", {0x11, 0x01, 0xF0, 0x00}, 0},
      {"pair past the attribute", {0x22, 0xC8}, 0},
      {"no closing byte", {0x11, 0x01, 0x05}, 0},
  };
  for (const Case& c : cases) {
    const auto attribute = Attribute(c.pairs, c.padding);
    EXPECT_EQ(ThrownMessage([&] { Decode(attribute); }), resizer::kRunlistCorrupted) << c.what;
  }
  // A 5-byte offset whose fifth byte only sign-extends is accepted.
  const auto fine = Decode(Attribute({0x51, 0x02, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00}));
  ASSERT_EQ(fine.size(), 1u);
  EXPECT_EQ(fine[0].lcn, 0x10);
}

TEST(NtfsCountingRunlist, CountsBlocksOfLargerClusters) {
  // 3 clusters at VCN 5, a sparse cluster at VCN 8, one cluster at VCN 9.
  const auto attribute =
      Attribute({0x01, 0x05, 0x11, 0x03, 0x10, 0x01, 0x01, 0x11, 0x01, 0x20, 0x00});
  CountingRunlist runs(attribute.data(), kClusters);
  runs.Finish();
  EXPECT_EQ(runs.ReqBlocks(0), 4u);
  EXPECT_EQ(runs.ReqBlocks(1), 3u);
  EXPECT_EQ(runs.ReqBlocks(2), 2u);
  EXPECT_EQ(runs.ReqBlocks(7), 1u);
  EXPECT_STREQ(ThrownMessage([&] { runs.ReqBlocks(8); }) + 1,
               "Internal error: invalid index CountingRunlist::ReqBlocks");
}

TEST(NtfsRunlistWriter, EncodesFewestSignedBytes) {
  RunlistWriter writer(-1);
  writer.Add(300, 200);
  writer.Add(231, 10);
  writer.Add(resizer::kSparseRun, 4);
  writer.Add(resizer::kSparseRun, 4);
  writer.Add(0x80000100, 1);  // the offset from 231 needs five bytes
  EXPECT_EQ(writer.Encode(), 18u);
  const std::vector<uint8_t> expected = {0x22, 0xC8, 0x00, 0x2C, 0x01, 0x11, 0x0A, 0xBB, 0x01,
                                         0x08, 0x51, 0x01, 0x19, 0x00, 0x00, 0x80, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().begin() + 18), expected);
  // Reading it back gives the runs that went in, the two sparse ones merged.
  const auto runs = Decode(Attribute(writer.Bytes()), 0xF0000000);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[2].length, 8u);
  EXPECT_EQ(runs[3].lcn, 0x80000100);
}

TEST(NtfsRunlistWriter, ExtendsContinuedRunsAndKeepsItsLimit) {
  RunlistWriter writer(6);
  writer.Add(300, 100);
  writer.Add(400, 100);  // continues the pending run
  EXPECT_EQ(writer.Encode(), 6u);
  EXPECT_EQ(writer.Bytes()[1], 0xC8);
  writer.Add(10, 1);
  bool fullCopy = false;
  try {
    writer.Encode();
  } catch (const resizer::NTFSProcessor::FullCopyingRequired& error) {
    fullCopy = error.Message() == resizer::kResizeImpossible;
  }
  EXPECT_TRUE(fullCopy);
  EXPECT_STREQ(ThrownMessage([&] { RunlistWriter(-1).Add(5, 0); }) + 1,
               "Internal error: attempt to add empty run");
}

TEST(NtfsStoredRunlist, MergesContinuedRunsAndLooksUpBothWays) {
  StoredRunlist runs;
  runs.Add(0, 100, 10);
  runs.Add(10, 110, 5);
  EXPECT_EQ(runs.RunCount(), 1u);
  runs.Add(15, resizer::kSparseRun, 5);
  runs.Add(20, 111, 5);
  EXPECT_EQ(runs.RunCount(), 3u);
  uint64_t left = 0;
  EXPECT_EQ(runs.Lookup(12, &left), 112);
  EXPECT_EQ(left, 3u);
  EXPECT_EQ(runs.Lookup(16), resizer::kSparseRun);
  EXPECT_EQ(runs.Lookup(25, &left), resizer::kSparseRun);
  EXPECT_EQ(left, 0u);
  EXPECT_STREQ(ThrownMessage([&] { runs.ReverseLookup(100); }) + 1,
               "Internal error: runlist is not sorting yet");
  runs.Sort();
  EXPECT_EQ(runs.ReverseLookup(105), 5);
  EXPECT_EQ(runs.ReverseLookup(115), 24);
  EXPECT_EQ(runs.ReverseLookup(99), -1);
  EXPECT_EQ(runs.ReverseLookup(116), -1);
  EXPECT_STREQ(ThrownMessage([&] { runs.Sort(); }) + 1,
               "Internal error: runlist is already sorting");
  EXPECT_STREQ(ThrownMessage([&] { runs.Add(25, 1, 1); }) + 1,
               "Internal error: invalid call of StoredRunlist::Add");
}

TEST(NtfsStoredRunlist, MarksScaledRunsOnceOnly) {
  StoredRunlist runs;
  runs.Add(0, 2, 2);
  runs.Add(2, resizer::kSparseRun, 3);
  resizer::Bitmap bitmap;
  bitmap.Allocate(16);
  runs.MarkInBitmap(bitmap, 2);
  EXPECT_EQ(bitmap.Words()[0], 0xF0u);
  EXPECT_EQ(ThrownMessage([&] { runs.MarkInBitmap(bitmap, 2); }), resizer::kRunlistCorrupted);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
