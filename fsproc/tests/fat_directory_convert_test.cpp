// ConvertDirectory on hand-made directories: what a copy keeps, drops and renumbers, and what it
// refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/bitmap_rank_index.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessageText;
using resizer::FAT16Processor;
using resizer::FAT32Processor;
using resizer::FATProcessor;
using resizer::kFsFat16;
using resizer::kFsFat32;
using Entry = std::array<uint8_t, 32>;

constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kLabel = 0x08;
constexpr uint8_t kLongName = 0x0F;

Entry Short(const char* name11, uint8_t attribute, uint32_t cluster, uint32_t size,
            uint16_t high = 0) {
  Entry entry{};
  std::memcpy(entry.data(), name11, 11);
  entry[11] = attribute;
  Processor::StoreLe<uint16_t>(&entry[20], uint16_t(high | (cluster >> 16)));
  Processor::StoreLe<uint16_t>(&entry[26], uint16_t(cluster));
  Processor::StoreLe<uint32_t>(&entry[28], size);
  return entry;
}

// The k long-name entries that belong in front of a short entry, highest order first.
std::vector<Entry> LongNameRun(const Entry& shortEntry, uint32_t k) {
  const uint8_t checksum = resizer::fat::ShortNameChecksum(shortEntry.data());
  std::vector<Entry> run;
  for (uint32_t order = k; order >= 1; --order) {
    Entry entry{};
    entry[0] = uint8_t(order == k ? order | 0x40 : order);
    std::memset(&entry[1], 'a', 10);
    entry[11] = kLongName;
    entry[13] = checksum;
    run.push_back(entry);
  }
  return run;
}

std::vector<uint8_t> Join(const std::vector<Entry>& entries, uint32_t slots) {
  std::vector<uint8_t> bytes(size_t{slots} * 32);
  for (size_t i = 0; i < entries.size(); ++i) std::memcpy(&bytes[i * 32], entries[i].data(), 32);
  return bytes;
}

Entry At(const std::vector<uint8_t>& bytes, uint32_t index) {
  Entry entry;
  std::memcpy(entry.data(), &bytes[size_t{index} * 32], 32);
  return entry;
}

uint32_t LowCluster(const Entry& entry) { return Processor::LoadLe<uint16_t>(&entry[26]); }
uint32_t HighCluster(const Entry& entry) { return Processor::LoadLe<uint16_t>(&entry[20]); }

// A source volume of 64 clusters of which clusters 5, 9, 10 and 33 (on-disk 7, 11, 12, 35) are
// used; the block map sends them to target clusters 40, 0x1234, 2 and 0 (on-disk 42, 0x1236, 4
// and 2).
class ConvertDirectoryTest : public testing::Test {
 protected:
  static constexpr uint32_t kUsed[] = {5, 9, 10, 33};
  static constexpr uint32_t kTargets[] = {40, 0x1234, 2, 0};

  void Prepare(FATProcessor& source, uint32_t peerType) {
    source.blockCount = 64;
    source.usedClusters.Allocate(64);
    for (const uint32_t cluster : kUsed) source.usedClusters.Set(cluster);
    source.rankIndex = std::make_unique<resizer::BitmapRankIndex>(source.usedClusters);
    source.blocksPerCluster = 1;
    source.clustersPerBlock = 1;
    source.peerType = peerType;
    std::memset(source.label.data(), ' ', 11);
    blockMap.Resize(4, 0x0FFFFFF0);
    for (uint32_t rank = 0; rank < 4; ++rank) blockMap.Set(rank, kTargets[rank] + 3);
  }

  uint32_t Convert(FATProcessor& source, const std::vector<uint8_t>& in, std::vector<uint8_t>& out,
                   bool root) {
    return source.ConvertDirectory(in.data(), uint32_t(in.size() / 32), out.data(),
                                   uint32_t(out.size() / 32), &blockMap, 0, root);
  }

  resizer::NumberArray blockMap;
};

TEST_F(ConvertDirectoryTest, DeletedEntriesAndOldLabelsAreDroppedAndTheRestCompacted) {
  FAT16Processor source;
  Prepare(source, kFsFat16);
  std::memcpy(source.label.data(), "NEW LABEL  ", 11);
  std::vector<Entry> entries{Short("OLD LABEL  ", kLabel, 0, 0)};
  const Entry first = Short("FIRST   TXT", kArchive, 7, 100);
  const Entry sub = Short("SUB        ", kDirectory, 11, 0);
  entries.push_back(first);
  for (int i = 0; i < 40; ++i) {
    Entry gone = Short("GONE    TXT", kArchive, 12, 10);
    gone[0] = 0xE5;
    entries.push_back(gone);
  }
  for (const Entry& entry : LongNameRun(sub, 2)) entries.push_back(entry);
  entries.push_back(sub);
  const std::vector<uint8_t> in = Join(entries, 64);
  std::vector<uint8_t> out(64 * 32, 0xCC);

  ASSERT_EQ(Convert(source, in, out, true), 5u);

  EXPECT_EQ(std::memcmp(At(out, 0).data(), "FIRST   TXT", 11), 0);
  EXPECT_EQ(LowCluster(At(out, 0)), 42u);
  EXPECT_EQ(At(out, 1)[11], kLongName);
  EXPECT_EQ(At(out, 2)[11], kLongName);
  EXPECT_EQ(LowCluster(At(out, 3)), 0x1236u);
  const Entry label = At(out, 4);
  EXPECT_EQ(std::memcmp(label.data(), "NEW LABEL  ", 11), 0);
  EXPECT_EQ(label[11], kLabel);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(&label[24]), source.DosTimestamp() >> 16);
  EXPECT_TRUE(std::all_of(out.begin() + 5 * 32, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ConvertDirectoryTest, SubdirectoryKeepsDotsAndEndsAtTheFirstFreeEntry) {
  FAT16Processor source;
  Prepare(source, kFsFat16);
  std::memcpy(source.label.data(), "IGNORED    ", 11);  // only the root takes the label
  const Entry tail = Short("AFTER   TXT", kArchive, 35, 5);
  std::vector<Entry> entries{Short(".          ", kDirectory, 11, 0),
                             Short("..         ", kDirectory, 0, 0),
                             Short("INNER   TXT", kArchive, 12, 9)};
  std::vector<uint8_t> in = Join(entries, 16);
  std::memcpy(&in[4 * 32], tail.data(), 32);  // behind the end marker at entry 3
  std::vector<uint8_t> out(16 * 32, 0xCC);

  ASSERT_EQ(Convert(source, in, out, false), 3u);

  EXPECT_EQ(LowCluster(At(out, 0)), 0x1236u);  // "." follows the directory itself
  EXPECT_EQ(LowCluster(At(out, 1)), 0u);       // ".." to the root stays 0
  EXPECT_EQ(LowCluster(At(out, 2)), 4u);
  EXPECT_TRUE(std::all_of(out.begin() + 3 * 32, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ConvertDirectoryTest, BrokenLongNameRunsAreDroppedButTheirShortEntryStays) {
  FAT16Processor source;
  Prepare(source, kFsFat16);
  const Entry named = Short("NAMED   TXT", kArchive, 7, 1);
  std::vector<Entry> run = LongNameRun(named, 2);
  run[1][13] ^= 0xFF;  // the second entry carries another checksum
  std::vector<Entry> entries = run;
  entries.push_back(named);
  entries.push_back(Short("ZERO    TXT", kArchive, 12, 0));  // empty, with a stale cluster
  const std::vector<uint8_t> in = Join(entries, 16);
  std::vector<uint8_t> out(16 * 32);

  ASSERT_EQ(Convert(source, in, out, true), 2u);

  EXPECT_EQ(std::memcmp(At(out, 0).data(), "NAMED   TXT", 11), 0);
  EXPECT_EQ(std::memcmp(At(out, 1).data(), "ZERO    TXT", 11), 0);
  EXPECT_EQ(LowCluster(At(out, 1)), 0u);
}

// The high word is the target's when either side is FAT32, and untouched between FAT16 volumes
// (where some systems keep other data in it).
TEST_F(ConvertDirectoryTest, HighWordIsWrittenWhenEitherSideIsFat32) {
  struct Case {
    uint32_t sourceType;
    uint32_t peerType;
    uint16_t storedHigh;
    uint32_t target;
    uint32_t low;
    uint32_t high;
  };
  const Case cases[] = {
      {kFsFat16, kFsFat16, 0xABCD, 0x1234, 0x1236, 0xABCD},
      {kFsFat16, kFsFat32, 0xABCD, 0x12345, 0x2347, 0x0001},
      {kFsFat32, kFsFat32, 0, 0x12345, 0x2347, 0x0001},
      {kFsFat32, kFsFat16, 0, 0x1234, 0x1236, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceType << " to " << c.peerType);
    std::unique_ptr<FATProcessor> source;
    if (c.sourceType == kFsFat16) {
      source = std::make_unique<FAT16Processor>();
    } else {
      source = std::make_unique<FAT32Processor>();
    }
    Prepare(*source, c.peerType);
    blockMap.Set(1, c.target + 3);
    const std::vector<uint8_t> in = Join({Short("FILE    BIN", kArchive, 11, 1, c.storedHigh)}, 16);
    std::vector<uint8_t> out(16 * 32);

    ASSERT_EQ(Convert(*source, in, out, true), 1u);

    EXPECT_EQ(LowCluster(At(out, 0)), c.low);
    EXPECT_EQ(HighCluster(At(out, 0)), c.high);
  }
}

TEST_F(ConvertDirectoryTest, LabelRewriteInPlaceKeepsClusters) {
  FAT32Processor source;
  Prepare(source, 0);
  std::memcpy(source.label.data(), "RENAMED    ", 11);
  Entry deleted = Short("OLD     TXT", kArchive, 12, 3);
  deleted[0] = 0xE5;
  std::vector<uint8_t> root = Join(
      {Short("OLD LABEL  ", kLabel, 0, 0), deleted, Short("KEPT    TXT", kArchive, 0x00ABCDEF, 3)},
      16);

  ASSERT_EQ(source.ConvertDirectory(root.data(), 16, root.data(), 16, nullptr, 0, true), 2u);

  EXPECT_EQ(std::memcmp(At(root, 0).data(), "KEPT    TXT", 11), 0);
  EXPECT_EQ(LowCluster(At(root, 0)), 0xCDEFu);
  EXPECT_EQ(HighCluster(At(root, 0)), 0x00ABu);
  EXPECT_EQ(std::memcmp(At(root, 1).data(), "RENAMED    ", 11), 0);
}

TEST_F(ConvertDirectoryTest, RefusesWhatCannotBeConverted) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    bool root;
    uint32_t outSlots;
    const char* label;
    const char* message;
  };
  const Entry file = Short("FILE    TXT", kArchive, 7, 1);
  const std::vector<Case> cases{
      {"no dot entries",
       {file},
       false,
       16,
       "           ",
       "\001Internal error: attempt to copy non-directory as directory"},
      {"output too small",
       {file, file, file},
       true,
       2,
       "           ",
       "\001Internal error: not enough space to convert directory"},
      {"no room for the label",
       {file, file},
       true,
       2,
       "LABEL      ",
       "\001Internal error: not enough space to place volume label"},
      {"free cluster",
       {Short("FREE    TXT", kArchive, 8, 1)},
       true,
       16,
       "           ",
       "\001Internal error: FAT directory became corrupted"},
      {"beyond the volume",
       {Short("FAR     TXT", kArchive, 70, 1)},
       true,
       16,
       "           ",
       "\001Internal error: FAT directory became corrupted"},
      {"unassigned block",
       {Short("LOST    TXT", kArchive, 12, 1)},
       true,
       16,
       "           ",
       "\001Internal error: invalid value in block map"},
      {"beyond FAT16",
       {Short("HIGH    TXT", kArchive, 35, 1)},
       true,
       16,
       "           ",
       "\001Internal error: invalid value in block map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FAT16Processor source;
    Prepare(source, kFsFat16);
    blockMap.Set(2, 0);           // cluster 10 got no target cluster
    blockMap.Set(3, 0xFFF4 + 3);  // cluster 33 past what a FAT16 target numbers
    std::memcpy(source.label.data(), c.label, 11);
    const std::vector<uint8_t> in = Join(c.entries, 16);
    std::vector<uint8_t> out(size_t{c.outSlots} * 32);
    EXPECT_EQ(ThrownMessageText([&] { Convert(source, in, out, c.root); }), c.message);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
