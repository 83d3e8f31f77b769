// The NTFS copy with resize seen through a recording device: what an in-place copy writes, and
// that its result passes the NTFS tools' checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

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

}  // namespace
