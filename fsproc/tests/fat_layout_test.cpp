// The layout of a FAT volume to be written: cluster size and count chosen for the partition,
// what the caller may fix, what no layout fits, and what a copy takes from its loaded source
// (sizes, properties, the root, bad clusters under the system area, the data-area alignment).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fsproc/fat/fat_processor.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/temp_dir.h"

namespace {

using fat_test::FatImage;
using fat_test::FatImageLayout;
using fat_test::NewProcessor;
using fsproc_test::ThrownMessage;
using resizer::ErrorText;
using resizer::FATProcessor;
using resizer::FormatParameters;
using resizer::kFsFat16;
using resizer::kFsFat32;

constexpr uint32_t kSector = 512;

#define REQUIRE_FAT_TOOLS() \
  if (!fat_test::HaveFatTools()) GTEST_SKIP() << "mkfs.fat or mtools is not installed"

FormatParameters NewFormat(uint32_t type) {
  FormatParameters format{};
  format.fsType = type;
  return format;
}

// A target placed without a device, as the layout is calculated before anything is written.
std::unique_ptr<FATProcessor> Placed(uint32_t type, uint32_t sectors, uint32_t start = 0,
                                     uint32_t sectorSize = kSector) {
  auto volume = NewProcessor(type);
  volume->SetPlacement(nullptr, sectorSize, start, sectors, nullptr, nullptr, nullptr);
  return volume;
}

std::unique_ptr<FATProcessor> Calculated(const FormatParameters& format, uint32_t sectors) {
  auto volume = Placed(format.fsType, sectors);
  volume->CalculateParameters(format, nullptr);
  return volume;
}

uint32_t SystemSectors(const FATProcessor& volume) {
  return volume.reservedSectors + volume.fatCount * volume.sectorsPerFAT + volume.rootSectors;
}

struct ChoiceCase {
  uint32_t type;
  uint32_t sectors;
  uint8_t formatFlag;
  uint32_t spc;
  uint32_t clusters;
  uint32_t fatSectors;
  uint32_t fsSectors;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
  return out << "type " << c.type << ", " << c.sectors << " sectors, flag " << int{c.formatFlag};
}

class FatClusterSizeChoice : public testing::TestWithParam<ChoiceCase> {};

// FAT12/16 takes the smallest cluster size whose count stays within 65,518 (capped at 64 sectors,
// the rest of the partition left outside), and never exactly 4,085 clusters, which other systems
// read as FAT16; FAT32 the smallest of 8, 16 and 32 sectors within
// 2,097,152 clusters, else 64, and on small partitions the largest that reaches 65,536 clusters.
TEST_P(FatClusterSizeChoice, FollowsThePartitionSize) {
  const ChoiceCase& c = GetParam();
  FormatParameters format = NewFormat(c.type);
  format.formatFlag = c.formatFlag;
  const auto volume = Calculated(format, c.sectors);
  EXPECT_EQ(volume->blockSectors, c.spc);
  EXPECT_EQ(volume->blockCount, c.clusters);
  EXPECT_EQ(volume->sectorsPerFAT, c.fatSectors);
  EXPECT_EQ(volume->fsSectors, c.fsSectors);
  EXPECT_EQ(volume->dataStart, SystemSectors(*volume));
  EXPECT_EQ(volume->fsSectors, volume->dataStart + c.clusters * c.spc);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FatClusterSizeChoice,
    testing::Values(ChoiceCase{kFsFat16, 2880, 0, 1, 2829, 9, 2880},
                    ChoiceCase{kFsFat16, 4142, 0, 1, 4084, 12, 4141},
                    ChoiceCase{kFsFat16, 60000, 0, 1, 59501, 233, 60000},
                    ChoiceCase{kFsFat16, 200000, 0, 4, 49894, 195, 199999},
                    ChoiceCase{kFsFat16, 1048576, 0, 16, 65501, 256, 1048561},
                    ChoiceCase{kFsFat16, 8000000, 0, 64, 65518, 256, 4193697},
                    ChoiceCase{kFsFat16, 8000000, 1, 128, 62495, 245, 7999883},
                    ChoiceCase{kFsFat32, 140000, 0, 2, 69441, 543, 140000},
                    ChoiceCase{kFsFat32, 300000, 0, 4, 74700, 584, 300000},
                    ChoiceCase{kFsFat32, 2097152, 0, 8, 261629, 2044, 2097152},
                    ChoiceCase{kFsFat32, 20000000, 0, 16, 1248778, 9757, 19999994},
                    ChoiceCase{kFsFat32, 0xFFFFFFFF, 0, 64, 67092483, 524161, 4294967266}));

TEST(FatLayout, MinimalSizeKeepsOnlyTheClustersNeeded) {
  FormatParameters format = NewFormat(kFsFat16);
  format.minimalSize = 1;
  const auto fat16 = Calculated(format, 200000);
  EXPECT_EQ(fat16->blockSectors, 1u);
  EXPECT_EQ(fat16->blockCount, 1u);
  EXPECT_EQ(fat16->fsSectors, fat16->dataStart + 1);

  format.fsType = kFsFat32;
  const auto fat32 = Calculated(format, 200000);
  EXPECT_EQ(fat32->blockSectors, 1u);
  EXPECT_EQ(fat32->blockCount, 65536u);
  EXPECT_EQ(fat32->fsSectors, fat32->dataStart + 65536);
}

TEST(FatLayout, NewVolumeCountsAndPlacement) {
  FormatParameters format = NewFormat(kFsFat16);
  format.hiddenBase = 63;
  auto fat16 = Placed(kFsFat16, 60000, 2048);
  fat16->CalculateParameters(format, nullptr);
  EXPECT_EQ(fat16->reservedSectors, 1u);
  EXPECT_EQ(fat16->fatCount, 2u);
  EXPECT_EQ(fat16->rootSectors, 32u);
  EXPECT_EQ(fat16->hiddenSectors, 2048u - 63);
  EXPECT_EQ(fat16->sectorsToCopy, fat16->dataStart);
  EXPECT_EQ(fat16->freeBlocks, fat16->blockCount);
  EXPECT_EQ(fat16->peerType, 0u);
  EXPECT_TRUE(fat16->writeLabel);

  format.fsType = kFsFat32;
  auto fat32 = Placed(kFsFat32, 140000);
  fat32->CalculateParameters(format, nullptr);
  EXPECT_EQ(fat32->reservedSectors, 32u);
  EXPECT_EQ(fat32->fatCount, 2u);
  EXPECT_EQ(fat32->rootCluster, 0u);
  EXPECT_EQ(fat32->sectorsToCopy, fat32->dataStart + fat32->blockSectors);
  EXPECT_EQ(fat32->freeBlocks, fat32->blockCount - 1);
}

TEST(FatLayout, GivenSizesAreKept) {
  FormatParameters format = NewFormat(kFsFat16);
  format.metaStartWanted = 4;
  format.fatCountWanted = 3;
  format.rootDirWanted = 4095;
  format.blockSectorsWanted = 32;
  const auto volume = Calculated(format, 1048576);
  EXPECT_EQ(volume->reservedSectors, 4u);
  EXPECT_EQ(volume->fatCount, 3u);
  EXPECT_EQ(volume->rootSectors, 4095u);
  EXPECT_EQ(volume->blockSectors, 32u);
  EXPECT_EQ(volume->dataStart, SystemSectors(*volume));
}

struct ImpossibleCase {
  const char* what;
  uint32_t type;
  uint32_t sectors;
  uint32_t sectorSize;
  void (*adjust)(FormatParameters&);
};

std::ostream& operator<<(std::ostream& out, const ImpossibleCase& c) { return out << c.what; }

class FatLayoutImpossible : public testing::TestWithParam<ImpossibleCase> {};

TEST_P(FatLayoutImpossible, IsFormatImpossible) {
  const ImpossibleCase& c = GetParam();
  FormatParameters format = NewFormat(c.type);
  if (c.adjust) c.adjust(format);
  auto volume = Placed(c.type, c.sectors, 0, c.sectorSize);
  EXPECT_EQ(ThrownMessage([&] { volume->CalculateParameters(format, nullptr); }),
            resizer::kFormatImpossible)
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatLayoutImpossible,
    testing::Values(
        ImpossibleCase{"4096-byte sectors", kFsFat16, 60000, 4096, nullptr},
        ImpossibleCase{"root of 4,096 sectors", kFsFat16, 1048576, kSector,
                       [](FormatParameters& f) { f.rootDirWanted = 4096; }},
        ImpossibleCase{"128 FATs", kFsFat16, 60000, kSector,
                       [](FormatParameters& f) { f.fatCountWanted = 128; }},
        ImpossibleCase{"3-sector clusters", kFsFat16, 60000, kSector,
                       [](FormatParameters& f) { f.blockSectorsWanted = 3; }},
        ImpossibleCase{"128-sector clusters not allowed", kFsFat16, 8000000, kSector,
                       [](FormatParameters& f) { f.blockSectorsWanted = 128; }},
        ImpossibleCase{"no room for a cluster", kFsFat16, 34, kSector, nullptr},
        ImpossibleCase{"FAT32 below 65,536 one-sector clusters", kFsFat32, 60000, kSector, nullptr},
        ImpossibleCase{"FAT32 clusters too large for 65,536", kFsFat32, 2097152, kSector,
                       [](FormatParameters& f) { f.blockSectorsWanted = 64; }}));

// A used-looking root entry of a file of size 0, which owns no cluster.
std::vector<uint8_t> EmptyFileEntry(uint32_t index) {
  std::vector<uint8_t> entry(32, 0);
  std::string name = "F";
  name += std::to_string(1000000 + index);
  name += "TXT";
  std::memcpy(entry.data(), name.data(), 11);
  entry[11] = 0x20;
  return entry;
}

// A loaded FAT source on an image, with the disk it lies on.
struct Source {
  vtest::TempDir dir;
  FatImage image;
  std::unique_ptr<vtest::FileDisk> disk;
  std::unique_ptr<FATProcessor> volume;

  void Load() {
    disk = fat_test::OpenDisk(image);
    volume = fat_test::OpenFat(*disk, image);
    volume->ReadControlStructures(0, nullptr);
  }
  // A FAT16 volume of 8-sector clusters holding one 2 MiB file, with room behind it for targets
  // on the same disk.
  void LoadClusterGridVolume() {
    image = fat_test::MakeFatImage(dir, {.fatBits = 16,
                                         .sectors = 65536,
                                         .sectorsPerCluster = 8,
                                         .reservedSectors = 3,
                                         .trailingSectors = 600000 - 65536});
    fat_test::AddPatternFile(image, "/BIG.BIN", 2u << 20);
    Load();
  }
  // A target of type on the source's disk (or none), its layout not yet calculated.
  std::unique_ptr<FATProcessor> Target(uint32_t type, uint32_t start, uint32_t sectors,
                                       bool sameDisk) {
    auto target = NewProcessor(type);
    target->SetPlacement(sameDisk ? disk.get() : nullptr, kSector, start, sectors, nullptr, nullptr,
                         nullptr);
    return target;
  }
};

TEST(FatLayoutFromSource, TakesTheSourceVolumeProperties) {
  REQUIRE_FAT_TOOLS();
  Source source;
  source.image = fat_test::MakeFatImage(source.dir, {.fatBits = 16,
                                                     .sectors = 16384,
                                                     .sectorsPerCluster = 1,
                                                     .fatCount = 1,
                                                     .reservedSectors = 4,
                                                     .label = "SRCLABEL",
                                                     .volumeId = 0x12345678});
  fat_test::AddPatternFile(source.image, "/A.BIN", 10000);
  fat_test::MakeDirectory(source.image, "/DIR");
  fat_test::AddPatternFile(source.image, "/DIR/B.BIN", 3000);
  source.Load();

  auto fat16 = source.Target(kFsFat16, 0, 40000, false);
  fat16->CalculateParameters(NewFormat(kFsFat16), source.volume.get());
  EXPECT_EQ(fat16->peerType, kFsFat16);
  EXPECT_EQ(fat16->reservedSectors, 4u);
  EXPECT_EQ(fat16->fatCount, 1u);
  EXPECT_EQ(std::string(fat16->label.begin(), fat16->label.begin() + 11), "SRCLABEL   ");
  EXPECT_FALSE(fat16->writeLabel);
  EXPECT_EQ(std::memcmp(fat16->volumeId.data(), "\x78\x56\x34\x12", 4), 0);
  EXPECT_EQ(fat16->fileCount, source.volume->fileCount);
  EXPECT_EQ(fat16->directoryCount, source.volume->directoryCount);
  EXPECT_EQ(fat16->fileBytes, source.volume->fileBytes);
  EXPECT_EQ(fat16->bootCodeKind, source.volume->bootCodeKind);
  EXPECT_EQ(fat16->clustersToPlace, fat16->GetRequiredClusters());
  EXPECT_EQ(fat16->freeBlocks, fat16->blockCount - fat16->clustersToPlace);

  auto fat32 = source.Target(kFsFat32, 0, 600000, false);
  const auto ownId = fat32->volumeId;
  FormatParameters format = NewFormat(kFsFat32);
  format.newVolumeId = 1;
  format.labelGiven = 1;
  std::memcpy(format.label.data(), "renamed", 7);
  fat32->CalculateParameters(format, source.volume.get());
  EXPECT_EQ(fat32->peerType, kFsFat16);
  EXPECT_EQ(fat32->reservedSectors, 32u);
  EXPECT_EQ(fat32->fatCount, 1u);
  EXPECT_EQ(fat32->volumeId, ownId);
  EXPECT_TRUE(fat32->writeLabel);
  EXPECT_EQ(std::string(fat32->label.begin(), fat32->label.begin() + 11), "renamed    ");
  EXPECT_EQ(source.volume->label, fat32->label);
}

TEST(FatLayoutFromSource, TooLittleRoomForTheUsedClustersIsResizeImpossible) {
  REQUIRE_FAT_TOOLS();
  Source source;
  source.image =
      fat_test::MakeFatImage(source.dir, {.fatBits = 16, .sectors = 16384, .sectorsPerCluster = 1});
  fat_test::AddPatternFile(source.image, "/BIG.BIN", 4u << 20);
  source.Load();
  auto target = source.Target(kFsFat16, 0, 6000, false);
  EXPECT_EQ(
      ThrownMessage([&] { target->CalculateParameters(NewFormat(kFsFat16), source.volume.get()); }),
      resizer::kResizeImpossible);
  EXPECT_EQ(ThrownMessage(
                [&] { Placed(kFsFat16, 6000)->CalculateParameters(NewFormat(kFsFat16), nullptr); }),
            nullptr);
}

// 600 root entries and the label entry need 38 sectors of fixed root, more than the default 32
// and more than the caller asked for, unless the layout must be exact.
TEST(FatLayoutFromSource, FixedRootHoldsTheSourceRootAndItsLabel) {
  REQUIRE_FAT_TOOLS();
  Source source;
  source.image = fat_test::MakeFatImage(source.dir, {.fatBits = 16,
                                                     .sectors = 16384,
                                                     .sectorsPerCluster = 1,
                                                     .rootEntries = 1024,
                                                     .label = "MANY"});
  const uint64_t root = source.image.SectorOffset(source.image.firstDataSector) -
                        uint64_t{source.image.rootEntries} * 32;
  for (uint32_t i = 0; i < 600; ++i) {
    fat_test::PatchImageBytes(source.image, root + (i + 1) * 32, EmptyFileEntry(i));
  }
  source.Load();
  ASSERT_EQ(source.volume->rootEntries, 601u);  // the used ones and the label's room

  FormatParameters format = NewFormat(kFsFat16);
  auto byDefault = source.Target(kFsFat16, 0, 40000, false);
  byDefault->CalculateParameters(format, source.volume.get());
  EXPECT_EQ(byDefault->rootSectors, 38u);

  format.rootDirWanted = 10;
  auto asked = source.Target(kFsFat16, 0, 40000, false);
  asked->CalculateParameters(format, source.volume.get());
  EXPECT_EQ(asked->rootSectors, 38u);

  format.fsByte = 1;
  auto exact = source.Target(kFsFat16, 0, 40000, false);
  EXPECT_EQ(ThrownMessage([&] { exact->CalculateParameters(format, source.volume.get()); }),
            resizer::kResizeImpossible);
}

TEST(FatLayoutFromSource, SystemAreaOverABadSourceClusterIsRefused) {
  REQUIRE_FAT_TOOLS();
  Source source;
  source.image =
      fat_test::MakeFatImage(source.dir, {.fatBits = 16, .sectors = 16384, .sectorsPerCluster = 1});
  fat_test::AddPatternFile(source.image, "/A.BIN", 20000);
  fat_test::SetFatEntry(source.image, 100, 0xFFF7);
  source.Load();
  // The target's system area ends well past source cluster 100 when its root is large.
  FormatParameters format = NewFormat(kFsFat16);
  format.rootDirWanted = 400;
  auto sameDisk = source.Target(kFsFat16, 0, source.image.regionSectors, true);
  EXPECT_EQ(ThrownMessage([&] { sameDisk->CalculateParameters(format, source.volume.get()); }),
            resizer::kBadBlocksResize);
  auto otherDisk = source.Target(kFsFat16, 0, source.image.regionSectors, false);
  EXPECT_EQ(ThrownMessage([&] { otherDisk->CalculateParameters(format, source.volume.get()); }),
            nullptr);
}

// A target over its source on one device puts its clusters on the source's cluster grid, so
// file clusters can stay where they are; an exact layout keeps the data area where it falls.
TEST(FatLayoutFromSource, DataAreaMovesOntoTheSourceClusterGrid) {
  REQUIRE_FAT_TOOLS();
  // With 16-sector target clusters over 8-sector source clusters two shifts compete.
  const std::pair<uint32_t, uint8_t> targets[] = {{kFsFat16, 8}, {kFsFat32, 8}, {kFsFat16, 16}};
  for (const auto& [type, spc] : targets) {
    SCOPED_TRACE("target type " + std::to_string(type) + ", " + std::to_string(spc) + " sectors");
    Source source;
    source.LoadClusterGridVolume();
    const uint32_t sourceData = source.volume->dataStart;

    FormatParameters format = NewFormat(type);
    format.blockSectorsWanted = spc;
    format.metaStartWanted = type == kFsFat32 ? 33 : 4;
    format.fsByte = 1;
    auto exact = source.Target(type, 0, source.image.regionSectors, true);
    exact->CalculateParameters(format, source.volume.get());
    ASSERT_NE((exact->dataStart - sourceData) % 8, 0u) << "the test needs a misaligned target";

    format.fsByte = 0;
    auto aligned = source.Target(type, 0, source.image.regionSectors, true);
    aligned->CalculateParameters(format, source.volume.get());
    EXPECT_EQ((aligned->dataStart + 8 * 1024 - sourceData) % 8, 0u);
    EXPECT_LT(std::abs(int64_t{aligned->dataStart} - exact->dataStart), 8 + 2 * 256);
    EXPECT_LE(aligned->fsSectors, aligned->regionSectors);
    EXPECT_EQ(aligned->dataStart, SystemSectors(*aligned));
  }
}

// A target that only just holds the used clusters may shift no further than its slack at the end,
// which leaves one candidate; with target clusters spanning several source clusters, whether that
// shift lands exactly on file data is only known once the source has numbered its runs.
TEST(FatLayoutFromSource, SingleShiftCandidateIsJudgedOnTheSourceRuns) {
  REQUIRE_FAT_TOOLS();
  Source source;
  source.LoadClusterGridVolume();
  const uint32_t sourceData = source.volume->dataStart;

  FormatParameters format = NewFormat(kFsFat16);
  format.blockSectorsWanted = 16;
  format.metaStartWanted = 4;
  format.minimalSize = 1;
  auto probe = source.Target(kFsFat16, 0, source.image.regionSectors, false);
  probe->CalculateParameters(format, source.volume.get());
  ASSERT_NE((probe->dataStart - sourceData) % 8, 0u) << "the test needs a misaligned target";

  format.minimalSize = 0;
  auto tight = source.Target(kFsFat16, 0, probe->fsSectors + 7, true);
  tight->CalculateParameters(format, source.volume.get());
  EXPECT_EQ(tight->blockCount, probe->blockCount);
  EXPECT_EQ((tight->dataStart + 8 * 1024 - sourceData) % 8, 0u);
  EXPECT_EQ(tight->dataStart, SystemSectors(*tight));
}

}  // namespace
