// The layout of new NTFS volumes and the volumes Format writes, checked with ntfs-3g's tools
// and by a mount that takes a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::FormatParameters;
using resizer::NTFSProcessor;

using ntfs_test::NewVolume;

TEST(NtfsLayout, ClusterSizeFixedAreaAndLog) {
  struct Case {
    const char* what;
    uint32_t sectors;
    uint8_t wanted;
    bool minimal;
    uint32_t clusterSectors, mftStart, mirrorStart, counter0, logClusters;
  };
  const Case cases[] = {
      {"300 MiB", 614400, 0, false, 1, 8, 375, 382, 0},
      {"3 GiB", 6291456, 0, false, 8, 2, 48, 48, 0},
      {"4 GiB", 8388608, 0, false, 8, 2, 48, 48, 5756},
      {"3 GiB minimal", 6291456, 0, true, 1, 8, 375, 382, 4096},
      {"64 KiB clusters", 204800, 128, false, 128, 2, 7, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NTFSProcessor volume;
    volume.sectorSize = 512;
    volume.fsSectors = volume.regionSectors = c.sectors;
    volume.CalculateParameters(NewVolume(c.wanted, c.minimal), nullptr);
    EXPECT_EQ(volume.blockSectors, c.clusterSectors);
    EXPECT_EQ(volume.mftStart, c.mftStart);
    EXPECT_EQ(volume.mirrorStart, c.mirrorStart);
    EXPECT_EQ(volume.requiredClusters[0], c.counter0);
    if (c.logClusters) {
      EXPECT_EQ(volume.logClusters, c.logClusters);
    }
    if (c.minimal) {
      EXPECT_EQ(volume.freeBlocks, 0u);
      EXPECT_EQ(volume.fsSectors, volume.blockCount + 1);
    }
  }
  // A copy to 8 times larger clusters keeps the source's counters 3 to 7 as 0 to 4.
  NTFSProcessor source;
  source.blockSectors = 1;
  source.recordSize = 2;
  source.recordCount = 64;
  source.requiredClusters = {800, 700, 600, 500, 400, 300, 200, 100};
  NTFSProcessor target;
  target.sectorSize = 512;
  target.fsSectors = target.regionSectors = 614400;
  target.CalculateParameters(NewVolume(8), &source);
  EXPECT_EQ(target.requiredClusters, (std::array<uint32_t, 8>{500, 400, 300, 200, 100, 0, 0, 0}));
}

TEST(NtfsLayout, CopiesThatCannotBeLaidOut) {
  struct Case {
    const char* what;
    uint8_t wanted;
    uint32_t badBlocks;
    uint32_t sourceStart;
    uint32_t flags;
    resizer::ErrorText error;
  };
  const Case cases[] = {
      {"a plain copy", 0, 0, 0, 0, nullptr},
      {"bad clusters, overlapping", 0, 3, 1000, 0, resizer::kBadBlocksResize},
      {"bad clusters, apart", 0, 3, 700000, 0, nullptr},
      {"larger clusters, unrebuildable unit", 8, 0, 0, resizer::kNTFSUnrebuildableUnit,
       resizer::kResizeImpossible},
      {"smaller clusters, unrebuildable unit", 1, 0, 0, resizer::kNTFSUnrebuildableUnit, nullptr},
      {"a cluster size that is no power of two", 3, 0, 0, 0, resizer::kResizeImpossible},
  };
  for (const Case& c : cases) {
    NTFSProcessor source;
    source.blockSectors = 2;
    source.recordSize = 2;
    source.recordCount = 64;
    source.fsSectors = 600000;
    source.startSector = c.sourceStart;
    source.badBlocks = c.badBlocks;
    source.flags = c.flags;
    source.requiredClusters.fill(400);
    NTFSProcessor target;
    target.sectorSize = 512;
    target.fsSectors = target.regionSectors = 614400;
    EXPECT_EQ(ThrownMessage([&] { target.CalculateParameters(NewVolume(c.wanted), &source); }),
              c.error)
        << c.what;
  }
  // Only an NTFS source can be laid out as NTFS.
  NTFSProcessor target;
  target.sectorSize = 512;
  target.fsSectors = target.regionSectors = 614400;
  resizer::NoFSProcessor raw;
  EXPECT_EQ(ThrownMessage([&] { target.CalculateParameters(NewVolume(), &raw); }),
            resizer::kResizeImpossible);
}

TEST(NtfsLayout, TooSmallIsFormatImpossible) {
  for (const uint32_t sectors : {8u, 2000u}) {
    NTFSProcessor volume;
    volume.sectorSize = 512;
    volume.fsSectors = volume.regionSectors = sectors;
    EXPECT_EQ(ThrownMessage([&] { volume.CalculateParameters(NewVolume(8), nullptr); }),
              resizer::kFormatImpossible)
        << sectors;
  }
  NTFSProcessor volume;
  volume.sectorSize = 512;
  volume.fsSectors = 100000;
  EXPECT_EQ(ThrownMessage([&] { volume.CalculateParameters(NewVolume(3), nullptr); }),
            resizer::kFormatImpossible);
}

void ExpectClean(const std::string& image) {
  const auto fix = vtest::RunChecker({"ntfsfix", "-n", image});
  EXPECT_EQ(fix.exit_code, 0) << fix.out << fix.err;
  const auto resize = vtest::RunChecker({"ntfsresize", "--check", "-f", image});
  EXPECT_EQ(resize.exit_code, 0) << resize.out << resize.err;
}

TEST(NtfsFormat, ToolsAcceptTheNewVolume) {
  if (!ntfs_test::HaveNtfsTools() || !vtest::HaveTool("ntfsresize")) GTEST_SKIP();
  vtest::TempDir dir;
  struct Case {
    const char* what;
    uint64_t bytes;
    FormatParameters format;
  };
  const Case cases[] = {
      {"300 MiB, 512-byte clusters", 300u << 20, NewVolume()},
      {"64 KiB clusters", 64u << 20, NewVolume(128)},
      {"minimal", 16u << 20, NewVolume(0, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image = ntfs_test::FormatImage(dir, "new.img", c.bytes, c.format);
    ExpectClean(image);
    EXPECT_EQ(ntfs_test::ReadNtfsInfo(image).version, "1.2");
    // Our own load agrees: nothing but the root directory, nothing lost.
    auto opened = ntfs_test::Open(image);
    opened.volume->ReadSuperblock();
    ASSERT_EQ(ThrownMessage([&] { opened.volume->ReadControlStructures(0, nullptr); }), nullptr);
    EXPECT_EQ(opened.volume->fileCount, 0u);
    EXPECT_EQ(opened.volume->directoryCount, 1u);
    EXPECT_EQ(opened.volume->flags, 0u);
    // The root index holds the eleven names.
    const auto listing = vtest::RunChecker({"ntfsls", "-a", "-s", image});
    for (const char* name : {"$AttrDef", "$BadClus", "$Bitmap", "$Boot", "$LogFile", "$MFT",
                             "$MFTMirr", "$Quota", "$UpCase", "$Volume"}) {
      EXPECT_NE(("\n" + listing.out + "\n").find("\n" + std::string(name) + "\n"),
                std::string::npos)
          << name;
    }
  }
}

TEST(NtfsFormat, MountTakesAFileAndStaysClean) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g or FUSE is not available";
  vtest::TempDir dir;
  const std::string image = ntfs_test::FormatImage(dir, "mounted.img", 32u << 20, NewVolume());
  ASSERT_TRUE(ntfs_test::RunInMount(image, "mkdir d && head -c 100000 /dev/urandom > d/f.bin"));
  ExpectClean(image);
  auto opened = ntfs_test::Open(image);
  opened.volume->ReadSuperblock();
  opened.volume->ReadControlStructures(0, nullptr);
  EXPECT_EQ(opened.volume->fileCount, 1u);
  EXPECT_EQ(opened.volume->directoryCount, 2u);
  EXPECT_EQ(opened.volume->fileBytes, 100000u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
