// The NTFS copy's own checks: one plan value at a time is corrupted through the seam on a copy of
// a filled volume, and the copy must stop with that check's internal error (code 1), before it
// writes anything where the value guards a plan made before the first write.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::CopyPlanValue;
using resizer::ErrorText;
using resizer::PartitionParameters;

constexpr uint32_t kSector = 512;

// One corruption: the first time the value passes, it becomes number (added when add is set).
struct Corruption {
  CopyPlanValue value;
  uint64_t number;
  bool add = false;
};

std::vector<Corruption> corruptions;
std::vector<bool> corrupted;

void Corrupt(CopyPlanValue value, uint64_t& number) {
  for (size_t i = 0; i < corruptions.size(); ++i) {
    if (corruptions[i].value != value || corrupted[i]) continue;
    corrupted[i] = true;
    number = corruptions[i].add ? number + corruptions[i].number : corruptions[i].number;
  }
}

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

struct Outcome {
  std::string message;   // "" when the copy went through
  uint64_t written = 0;  // sectors written to the target's disk
};

// A copy of image into clusters of blockSectors: onto a new image of the same size, or in place
// one sector on.
Outcome CopyVolume(const vtest::TempDir& dir, const std::string& image, uint8_t blockSectors,
                   bool inPlace) {
  const std::string source = ntfs_test::CopyOf(dir, image, "source.img");
  const auto sectors = uint32_t(std::filesystem::file_size(source) / kSector);
  auto sourceDisk = vtest::FileDisk::OpenImage(source, kSector);
  std::unique_ptr<vtest::FileDisk> targetDisk;
  if (!inPlace) {
    const std::string target = dir / "target.img";
    std::filesystem::remove(target);
    { std::ofstream create(target, std::ios::binary); }
    std::filesystem::resize_file(target, uint64_t{sectors} * kSector);
    targetDisk = vtest::FileDisk::OpenImage(target, kSector);
  }
  vtest::FileDisk& written = inPlace ? *sourceDisk : *targetDisk;
  PartitionParameters from = Record(*sourceDisk, 0, sectors);
  const ErrorText query = resizer::GetPartitionParameters(from);
  EXPECT_EQ(query, nullptr) << resizer::ErrorDescription(query);
  PartitionParameters to =
      inPlace ? Record(*sourceDisk, 1, sectors - 1) : Record(written, 0, sectors);
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsNtfs;
  format.blockSectorsWanted = blockSectors;
  const uint64_t before = written.sectors_written();
  uint8_t changed = 0;
  const ErrorText error = resizer::CopyPartition(to, from, format, &changed);
  Outcome outcome;
  if (error) {
    outcome.message = resizer::ErrorDescription(error);
    EXPECT_EQ(resizer::ErrorCode(error), 1) << outcome.message;
  }
  outcome.written = written.sectors_written() - before;
  return outcome;
}

// Random clusters for the fills below, each written by a call of its own through the mount.
class ClusterWriter {
 public:
  // Appends a cluster to path (opened and closed again, like ">>").
  bool Append(const std::filesystem::path& path) {
    return ntfs_test::WriteRandom(path, O_APPEND, 0, kBytes, random_);
  }
  // Writes a cluster at cluster number at of path, leaving the rest as it is.
  bool WriteAt(const std::filesystem::path& path, uint64_t at) {
    return ntfs_test::WriteRandom(path, 0, at * kBytes, kBytes, random_);
  }

 private:
  static constexpr size_t kBytes = 4096;
  std::mt19937_64 random_{20};
};

// Two files written in turns, 4 KiB at a time, each in many runs: a sound copy into clusters 8
// times smaller passes every check.
bool FillInterleaved(const std::filesystem::path& mount) {
  ClusterWriter writer;
  for (int i = 0; i < 300; ++i) {
    if (!writer.Append(mount / "a") || !writer.Append(mount / "b")) return false;
  }
  return true;
}

// A file of 115 one-cluster pieces 17 to 26 clusters apart: its runlist fits its record at 4 KiB
// clusters only, so a copy into 512-byte clusters spreads it over a new extension record under a
// new attribute list.
bool FillPieces(const std::filesystem::path& mount) {
  ClusterWriter writer;
  uint64_t at = 0;
  for (int i = 0; i < 115; ++i) {
    if (!writer.WriteAt(mount / "pieces", at)) return false;
    at += 17 + i % 10;
  }
  return true;
}

TEST(NtfsCopyChecks, ACorruptedPlanValueStopsTheCopy) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g cannot mount here";
  resizer::RegisterNTFSProcessor();
  const std::string& small = ntfs_test::FilledVolume(512);
  ASSERT_FALSE(small.empty());
  vtest::TempDir made;
  const std::string listed = ntfs_test::MakeNtfsImage(made, "listed.img", 48u << 20, 4096);
  ASSERT_FALSE(listed.empty());
  ASSERT_TRUE(ntfs_test::RunInMount(listed, FillInterleaved));
  const std::string pieces = ntfs_test::MakeNtfsImage(made, "pieces.img", 16u << 20, 4096);
  ASSERT_FALSE(pieces.empty());
  ASSERT_TRUE(ntfs_test::RunInMount(pieces, FillPieces));
  using V = CopyPlanValue;
  struct Case {
    const char* name;
    const std::string& image;
    uint8_t blockSectors;
    bool inPlace;
    std::vector<Corruption> corrupt;
    const char* message;  // after "Internal error: "; empty: the copy goes through
    bool beforeWrites;
  };
  // clang-format off
  const Case cases[] = {
      {"sound, into larger clusters", small, 8, false, {}, "", false},
      {"sound, a root that names no block", small, 8, false, {{V::kRootVcnEntries, 0}}, "",
       false},
      {"a used cluster no attribute takes", small, 8, false,
       {{V::kTakenClusters, ~uint64_t{0}, true}}, "found unrefernced blocks", true},
      {"compression method 2", small, 8, false, {{V::kCompressionMethod, 2}},
       "invalid compression method", true},
      {"a resident compressed attribute", small, 8, false, {{V::kCompressedResident, 1}},
       "non-resident attribute expected #2", true},
      {"a unit of no listed size", small, 32, false, {{V::kUnitSectors, 1, true}},
       "failed to encode compression unit", true},
      {"a group without data", small, 8, false, {{V::kGroupData, 0}},
       "empty destination block", true},
      {"a group placed twice", small, 8, false, {{V::kGroupOrder, 0}},
       "failed to init index table", true},
      {"one exact group too many", small, 8, false, {{V::kExactCount, 1, true}},
       "exact block count miscalculated", true},
      {"an exact cluster in the boot region", small, 8, true, {{V::kExactLowest, 0}},
       "min/max block miscalculated", true},
      {"a shift of a whole target cluster", small, 8, true, {{V::kShift, 8, true}},
       "min shift miscalculated", true},
      {"a group in the rebuilt system data", small, 8, false, {{V::kGroupTarget, 2}},
       "block is in bitmap area", true},
      {"past the rebuilt system data", small, 8, false, {{V::kFreshIndex, 1u << 30, true}},
       "invalid block after remap #1", false},
      {"a run of 15 hole clusters", small, 8, true, {{V::kZeroRun, 15}},
       "too many continuous sparse blocks", false},
      {"a unit of a cluster and a half", small, 8, false, {{V::kUnitBytes, 4096 + 2048}},
       "error in decompress map #1", false},
      {"a unit of three sectors", small, 8, false, {{V::kUnitBytes, 1536}},
       "error in decompress map #2", false},
      {"an index allocation of a block and a sector", small, 8, false,
       {{V::kRootVcnEntries, 0}, {V::kIndexAllocationBytes, 512, true}},
       "invalid index allocation size", false},
      {"an index bitmap of no bytes", small, 8, false,
       {{V::kRootVcnEntries, 0}, {V::kIndexBitmapBytes, 0}}, "invalid index bitmap size", false},
      {"an exact cluster not marked", small, 8, true, {{V::kExactMarked, 0}},
       "non-first block in NTFSProcessor::RemapBlock #2", true},
      {"a cluster no group leads", small, 8, false, {{V::kRankTarget, 0xFFFFFFFF}},
       "non-first block in NTFSProcessor::RemapBlock #1", true},
      {"a cluster after the first of a group that stays", small, 8, false,
       {{V::kRankTarget, 0xFFFFFFFE}}, "non-first block in NTFSProcessor::RemapBlock #3", true},
      {"a cluster past the target", small, 8, false, {{V::kRankTarget, 1u << 30}},
       "invalid block after remap #3", true},
      {"boot code for a boot cluster that moved", small, 32, false, {{V::kBootTarget, 1, true}},
       "boot code incorrectly relocated", true},
      {"a batch that takes no group", small, 8, true, {{V::kBatchGroups, 0}},
       "less data then gap size", true},
      {"a unit of three clusters", small, 8, false, {{V::kUnitBytes, 3 * 4096}},
       "invalid size to decompress", false},
      {"an index allocation in the record", small, 8, false,
       {{V::kRootVcnEntries, 0}, {V::kIndexAllocationStored, 0}}, "index allocation corrupted",
       false},
      {"an index bitmap longer than stored", small, 8, false,
       {{V::kRootVcnEntries, 0}, {V::kIndexBitmapBytes, 8, true}}, "index bitmap corrupted",
       false},
      {"sound, into smaller clusters", listed, 1, false, {}, "", false},
      {"a unit past the target", listed, 1, false, {{V::kUnitTarget, 1u << 30}},
       "invalid block after remap #2", true},
      {"sound, a file spread over a new extension record", pieces, 1, false, {}, "", false},
      {"an attribute list lost after the update", pieces, 1, false, {{V::kListFound, 0}},
       "attribute list lost after update", true},
  };
  // clang-format on
  resizer::CopyPlanSeam previous = resizer::SetCopyPlanSeam(Corrupt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir dir;
    corruptions = c.corrupt;
    corrupted.assign(corruptions.size(), false);
    const Outcome outcome = CopyVolume(dir, c.image, c.blockSectors, c.inPlace);
    for (size_t i = 0; i < corrupted.size(); ++i) EXPECT_TRUE(corrupted[i]) << "value " << i;
    const std::string expected = *c.message ? std::string("Internal error: ") + c.message : "";
    EXPECT_EQ(outcome.message, expected);
    if (c.beforeWrites) {
      EXPECT_EQ(outcome.written, 0u);
    }
  }
  resizer::SetCopyPlanSeam(previous);
  corruptions.clear();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
