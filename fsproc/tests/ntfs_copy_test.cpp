// The NTFS copy with resize seen through a recording device: what an in-place copy writes, and
// that its result passes the NTFS tools' checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using Call = vtest::FileDisk::Call;
using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;

constexpr uint32_t kSector = 512;

PartitionParameters Record(simpledisk& disk, uint32_t first, uint32_t count) {
  PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = kSector;
  record.startSector = first;
  record.regionSectors = count;
  record.fsType = resizer::kFsNtfs;
  return record;
}

// What the source held before the copy: its layout and which clusters its data use.
struct SourceLayout {
  uint32_t blockSectors = 0;
  uint32_t blockCount = 0;
  uint32_t mftStart = 0;
  uint32_t mirrorStart = 0;
  uint32_t recordSectors = 0;
  resizer::Bitmap used;
};

SourceLayout LoadLayout(const std::string& image, uint32_t sectors) {
  ntfs_test::Opened opened = ntfs_test::Open(image, true, 0, sectors);
  SourceLayout layout;
  resizer::NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  volume.ReadControlStructures(0, nullptr);
  layout.blockSectors = volume.blockSectors;
  layout.blockCount = volume.blockCount;
  layout.mftStart = volume.mftStart;
  layout.mirrorStart = volume.mirrorStart;
  layout.recordSectors = volume.recordSize;
  volume.GetBitmap(layout.used);
  return layout;
}

std::string Check(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  return result.exit_code == 0 ? "" : argv[0] + ": " + result.out + result.err;
}

TEST(NtfsCopyInPlace, GrowingWithTheSameStartRewritesOnlyTheRebuiltSystemRecords) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  resizer::RegisterNTFSProcessor();
  vtest::TempDir dir;
  const std::string& filled = ntfs_test::FilledVolume(4096);
  ASSERT_FALSE(filled.empty());
  const std::string image = ntfs_test::CopyOf(dir, filled, "grow.img");
  const auto sourceSectors = uint32_t(std::filesystem::file_size(image) / kSector);
  const SourceLayout layout = LoadLayout(image, sourceSectors);
  const uint32_t targetSectors = sourceSectors + (16u << 20) / kSector;
  std::filesystem::resize_file(image, uint64_t{targetSectors} * kSector);

  auto disk = vtest::FileDisk::OpenImage(image, kSector);
  ASSERT_TRUE(disk);
  PartitionParameters source = Record(*disk, 0, sourceSectors);
  const ErrorText query = resizer::GetPartitionParameters(source);
  ASSERT_EQ(query, nullptr) << resizer::ErrorDescription(query);
  disk->ClearCalls();
  PartitionParameters target = Record(*disk, 0, targetSectors);
  FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsNtfs;
  uint8_t changed = 0;
  const ErrorText error = resizer::CopyPartition(target, source, format, &changed);
  ASSERT_EQ(error, nullptr) << resizer::ErrorDescription(error);

  // Sectors the copy may write: records 0, 2, 6 and 8, the mirror (written whole), the two
  // boot sectors, and clusters that held no data.
  std::set<uint32_t> allowed{0, targetSectors - 1};
  for (const uint32_t record : {0u, 2u, 6u, 8u}) {
    for (uint32_t i = 0; i < layout.recordSectors; ++i) {
      allowed.insert(layout.mftStart * layout.blockSectors + record * layout.recordSectors + i);
    }
  }
  for (uint32_t i = 0; i < layout.blockSectors; ++i) {
    allowed.insert(layout.mirrorStart * layout.blockSectors + i);
  }
  std::string moved;
  for (const Call& call : disk->calls()) {
    if (call.op != kSectorWrite) continue;
    for (uint32_t sector = call.first; sector < call.first + call.count && moved.empty();
         ++sector) {
      const uint32_t cluster = sector / layout.blockSectors;
      const bool dataCluster = cluster < layout.blockCount && layout.used.Test(cluster);
      if (dataCluster && !allowed.count(sector)) moved = "sector " + std::to_string(sector);
    }
  }
  EXPECT_EQ(moved, "") << "written over data in place";
  disk.reset();
  EXPECT_EQ(Check({"ntfsfix", "-n", image}), "");
  EXPECT_EQ(Check({"ntfsresize", "--check", "-f", image}), "");
}

// An in-place copy into clusters 8 times larger, the target one sector on: where the target
// starts and how many of the source's data clusters it left unwritten (they stayed in place).
struct KeptInPlace {
  uint32_t start = 0;
  uint32_t unwritten = 0;
};

KeptInPlace CopyInPlaceIntoLargerClusters(const std::string& image, bool keepGrid) {
  const auto sectors = uint32_t(std::filesystem::file_size(image) / kSector);
  const SourceLayout layout = LoadLayout(image, sectors);
  auto disk = vtest::FileDisk::OpenImage(image, kSector);
  PartitionParameters source = Record(*disk, 0, sectors);
  const ErrorText query = resizer::GetPartitionParameters(source);
  EXPECT_EQ(query, nullptr) << resizer::ErrorDescription(query);
  disk->ClearCalls();
  PartitionParameters target = Record(*disk, 1, sectors - 1);
  FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsNtfs;
  format.blockSectorsWanted = 8;
  format.fsByte = keepGrid ? 1 : 0;
  uint8_t changed = 0;
  const ErrorText error = resizer::CopyPartition(target, source, format, &changed);
  EXPECT_EQ(error, nullptr) << resizer::ErrorDescription(error);
  resizer::Bitmap written;
  written.Allocate(sectors);
  for (const Call& call : disk->calls()) {
    if (call.op == kSectorWrite) written.SetRange(call.first, call.first + call.count, true);
  }
  KeptInPlace kept{target.startSector, 0};
  for (uint32_t cluster = 0; cluster < layout.blockCount; ++cluster) {
    if (layout.used.Test(cluster) && !written.Test(cluster * layout.blockSectors)) ++kept.unwritten;
  }
  return kept;
}

// One sector on, hardly a source cluster lines up with the target's clusters: the start moves on
// by less than a target cluster so that most data stays in place, unless its grid is kept; the
// copy is sound either way.
TEST(NtfsCopyInPlace, LargerClustersMoveTheStartToLeaveTheMostDataInPlace) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  resizer::RegisterNTFSProcessor();
  vtest::TempDir dir;
  const std::string& filled = ntfs_test::FilledVolume(512);
  ASSERT_FALSE(filled.empty());
  KeptInPlace results[2];
  for (const bool keepGrid : {true, false}) {
    SCOPED_TRACE(keepGrid ? "grid kept" : "start free");
    const std::string image = ntfs_test::CopyOf(dir, filled, "larger.img");
    results[keepGrid ? 0 : 1] = CopyInPlaceIntoLargerClusters(image, keepGrid);
    const KeptInPlace& kept = results[keepGrid ? 0 : 1];
    EXPECT_LT(kept.start, 9u);
    if (keepGrid) {
      EXPECT_EQ(kept.start, 1u);
    }
    const auto sectors = std::filesystem::file_size(image) / kSector;
    const std::string moved = dir.path() + "/moved.img";
    std::filesystem::copy_file(image, moved, std::filesystem::copy_options::overwrite_existing);
    const std::vector<uint8_t> bytes = ntfs_test::ReadBytes(image, uint64_t{kept.start} * kSector,
                                                            size_t(sectors - kept.start) * kSector);
    std::filesystem::resize_file(moved, 0);
    ntfs_test::WriteBytes(moved, 0, bytes);
    EXPECT_EQ(Check({"ntfsfix", "-n", moved}), "");
    EXPECT_EQ(Check({"ntfsresize", "--check", "-f", moved}), "");
  }
  EXPECT_GT(results[1].start, 1u);
  EXPECT_GT(results[1].unwritten, results[0].unwritten);
}

// In-place plans: units that move up come before the first that moves down and are copied
// highest first; a unit after that point that would move up stops the copy before any write.
TEST(NtfsCopyInPlace, SplitsThePlanWhereUnitsStartMovingDown) {
  using Move = resizer::NTFSProcessor::UnitMove;
  struct PlanCase {
    const char* name;
    std::vector<Move> moves;
    std::vector<uint32_t> up;
    std::vector<uint32_t> down;
    uint32_t staying;
    bool incorrect;
  };
  const PlanCase cases[] = {
      {"up, stay, down", {{1, 8, 16}, {2, 16, 16}, {3, 24, 8}, {4, 32, 24}}, {1}, {3, 4}, 1, false},
      {"everything stays", {{1, 8, 8}, {2, 16, 16}}, {}, {}, 2, false},
      {"up after the split point", {{1, 8, 16}, {2, 24, 8}, {3, 32, 40}}, {}, {}, 0, true},
      {"down first, then up", {{5, 40, 0}, {6, 48, 56}}, {}, {}, 0, true},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    resizer::NTFSProcessor::OverlapPlan plan;
    const std::string thrown = fsproc_test::ThrownMessageText([&] {
      plan = resizer::NTFSProcessor::SplitMoves(uint32_t(c.moves.size()),
                                                [&](uint32_t i) { return c.moves[i]; });
    });
    if (c.incorrect) {
      EXPECT_EQ(thrown, "\001Internal error: NTFS block remap function is incorrect");
      continue;
    }
    EXPECT_EQ(thrown, "");
    EXPECT_EQ(plan.up, c.up);
    EXPECT_EQ(plan.down, c.down);
    EXPECT_EQ(plan.staying, c.staying);
  }
}

// LZNT1 units as they come from the disk: chunks that expand, a chunk stored whole, units that
// end early (zero-filled) and damaged chunks, which must stop the copy without touching memory
// outside the unit.
struct UnitCase {
  const char* name;
  std::vector<uint8_t> stored;  // the unit's first bytes; the rest is zero
  std::string expanded;         // the expected start of the unit; the rest must be zero
  resizer::ErrorText error;
};

std::vector<uint8_t> UncompressedChunk(char fill) {
  std::vector<uint8_t> chunk{0xFF, 0x3F};
  chunk.insert(chunk.end(), 4096, uint8_t(fill));
  return chunk;
}

std::vector<uint8_t> Concatenated(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(NtfsDecompressUnit, ExpandsChunksAndStopsOnDamagedData) {
  // "abc" as literals, then 9 bytes from 3 back: "abcabcabcabc".
  const std::vector<uint8_t> abc{0x05, 0xB0, 0x08, 'a', 'b', 'c', 0x06, 0x20};
  const UnitCase cases[] = {
      {"compressed chunk", abc, "abcabcabcabc", nullptr},
      {"two chunks", Concatenated(UncompressedChunk('x'), abc),
       std::string(4096, 'x') + "abcabcabcabc", nullptr},
      {"ends early", {0x05, 0xB0, 0x08, 'a', 'b', 'c', 0x06, 0x20, 0x01}, "abcabcabcabc", nullptr},
      {"back-reference before the chunk",
       {0x02, 0xB0, 0x01, 0x00, 0x10},
       "",
       resizer::kInvalidFormat},
      {"expands past 4 KiB",
       {0x05, 0xB0, 0x08, 'a', 'b', 'c', 0xFF, 0x2F},
       "",
       resizer::kInvalidFormat},
      {"size past the unit", Concatenated(UncompressedChunk('y'), {0xFE, 0xBF, 0x00}), "",
       resizer::kInvalidFormat},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> unit(8192 + 64, 0xEE);
    std::fill(unit.begin(), unit.begin() + 8192, 0);
    std::copy(c.stored.begin(), c.stored.end(), unit.begin());
    const resizer::ErrorText error = fsproc_test::ThrownMessage(
        [&] { resizer::NTFSProcessor::DecompressUnit(unit.data(), 8192); });
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(std::all_of(unit.begin() + 8192, unit.end(), [](uint8_t b) { return b == 0xEE; }));
    if (c.error) continue;
    EXPECT_EQ(std::string(unit.begin(), unit.begin() + long(c.expanded.size())), c.expanded);
    EXPECT_TRUE(std::all_of(unit.begin() + long(c.expanded.size()), unit.begin() + 8192,
                            [](uint8_t b) { return b == 0; }));
  }
  std::vector<uint8_t> small(4096);
  EXPECT_STREQ(fsproc_test::ThrownMessageText([&] {
                 resizer::NTFSProcessor::DecompressUnit(small.data(), 4096);
               }).c_str(),
               "\001Internal error: invalid size to decompress");
}

// The first compression unit of a file ntfs-3g compressed expands to the file's text.
TEST(NtfsDecompressUnit, ExpandsWhatNtfs3gCompressed) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  const std::string& image = ntfs_test::FilledVolume(4096);
  ASSERT_FALSE(image.empty());
  const uint32_t record = ntfs_test::RecordOf(image, "/packed/text.txt");
  ntfs_test::Opened opened = ntfs_test::Open(image);
  resizer::NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  volume.LoadMFT();
  const auto runs = ntfs_test::AttributeClusters(volume, record, resizer::ntfs_fields::kData);
  ASSERT_FALSE(runs.empty());
  // The unit's stored clusters come first; less than the unit means it is compressed.
  const uint32_t unitBytes = 16 * volume.ClusterBytes();
  ASSERT_LT(runs[0].second * volume.ClusterBytes(), unitBytes);
  std::vector<uint8_t> unit(unitBytes, 0);
  const std::vector<uint8_t> stored =
      ntfs_test::ReadBytes(image, uint64_t{runs[0].first} * volume.ClusterBytes(),
                           runs[0].second * volume.ClusterBytes());
  std::copy(stored.begin(), stored.end(), unit.begin());
  resizer::NTFSProcessor::DecompressUnit(unit.data(), unitBytes);
  std::string text;
  while (text.size() < unitBytes) text += "compressible text \n";
  EXPECT_TRUE(std::string(unit.begin(), unit.end()) == text.substr(0, unitBytes));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
