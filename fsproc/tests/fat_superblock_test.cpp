// The FAT volume model's first half: boot sector checks, FAT copies read into the load's model,
// the raw FAT table, parameters, bitmap and region bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fat/fat_raw_table.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using fsproc_test::ThrownMessageText;
using resizer::FAT16Processor;
using resizer::FAT32Processor;
using resizer::FATProcessor;
using resizer::FATRawTable;
using Sector = std::vector<uint8_t>;

constexpr uint32_t kEndOfChain = 0xFFFFFFFF;
constexpr uint32_t kBad = 0xFFFFFFFE;
constexpr uint32_t kNone = 0xFFFFFFFD;

void Put16(Sector& s, uint32_t at, uint16_t v) { Processor::StoreLe(&s[at], v); }
void Put32(Sector& s, uint32_t at, uint32_t v) { Processor::StoreLe(&s[at], v); }

Sector BootSector() {
  Sector s(512, 0);
  s[0] = 0xEB;
  s[1] = 0x3C;
  s[2] = 0x90;
  Put16(s, 0x0B, 512);
  s[510] = 0x55;
  s[511] = 0xAA;
  return s;
}

// A FAT12/16 boot sector; total goes into the 16-bit field when it fits.
Sector Fat16Boot(uint32_t total, uint8_t spc, uint16_t reserved, uint8_t fats, uint16_t rootEntries,
                 uint16_t spf) {
  Sector s = BootSector();
  s[0x0D] = spc;
  Put16(s, 0x0E, reserved);
  s[0x10] = fats;
  Put16(s, 0x11, rootEntries);
  if (total <= 0xFFFF) {
    Put16(s, 0x13, static_cast<uint16_t>(total));
  } else {
    Put32(s, 0x20, total);
  }
  Put16(s, 0x16, spf);
  s[0x26] = 0x29;
  Put32(s, 0x27, 0xA1B2C3D4);
  return s;
}

Sector Fat32Boot(uint32_t total, uint8_t spc, uint16_t reserved, uint8_t fats, uint32_t spf) {
  Sector s = BootSector();
  s[0x0D] = spc;
  Put16(s, 0x0E, reserved);
  s[0x10] = fats;
  Put32(s, 0x20, total);
  Put32(s, 0x24, spf);
  Put32(s, 0x2C, 2);
  s[0x42] = 0x29;
  Put32(s, 0x43, 0x01020304);
  return s;
}

// Places a processor of the sector's kind over a region of regionSectors whose sector 0 is boot;
// only sector 0 exists on the device, which is all ReadSuperblock reads.
struct PlacedBoot {
  std::unique_ptr<vtest::FileDisk> disk;
  std::unique_ptr<FATProcessor> processor;
};

PlacedBoot Place(const Sector& boot, bool fat32, uint32_t regionSectors) {
  PlacedBoot placed{vtest::FileDisk::InMemory(1), nullptr};
  placed.disk->Poke(0, boot);
  if (fat32) {
    placed.processor = std::make_unique<FAT32Processor>();
  } else {
    placed.processor = std::make_unique<FAT16Processor>();
  }
  placed.processor->SetPlacement(placed.disk.get(), 0, 0, regionSectors, nullptr, nullptr, nullptr);
  return placed;
}

struct SuperblockCase {
  const char* name;
  bool fat32;
  std::function<Sector()> boot;
  uint32_t region;      // 0: exactly the expected FS size (or 1,000,000 when the load fails)
  const char* message;  // null: loads
  uint32_t clusters = 0;
  uint32_t fsSectors = 0;
  uint32_t flags = 0;
};

void PrintTo(const SuperblockCase& c, std::ostream* out) { *out << c.name; }

// FAT16: 1 + 2 x 40 + 32 = 113 system sectors, (40000 - 113) / 4 = 9971 clusters.
Sector BaseFat16() { return Fat16Boot(40000, 4, 1, 2, 512, 40); }
// FAT32: 32 + 2 x 782 = 1596 system sectors, 98404 clusters.
Sector BaseFat32() { return Fat32Boot(100000, 1, 32, 2, 782); }

template <class Change>
std::function<Sector()> Fat16With(Change change) {
  return [change] {
    Sector s = BaseFat16();
    change(s);
    return s;
  };
}
template <class Change>
std::function<Sector()> Fat32With(Change change) {
  return [change] {
    Sector s = BaseFat32();
    change(s);
    return s;
  };
}

const char* const kInvalid = resizer::kInvalidFormat;

class SuperblockChecks : public testing::TestWithParam<SuperblockCase> {};

TEST_P(SuperblockChecks, AcceptOrRejectTheBootSector) {
  const SuperblockCase& c = GetParam();
  const uint32_t region = c.region ? c.region : c.message ? 1000000 : c.fsSectors;
  PlacedBoot placed = Place(c.boot(), c.fat32, region);
  FATProcessor& p = *placed.processor;
  EXPECT_EQ(ThrownMessage([&] { p.ReadSuperblock(); }), c.message);
  if (c.message) return;
  EXPECT_EQ(p.blockCount, c.clusters);
  EXPECT_EQ(p.fsSectors, c.fsSectors);
  EXPECT_EQ(p.flags, c.flags);
  EXPECT_EQ(p.fsSectors, p.dataStart + p.blockCount * p.blockSectors);
}

INSTANTIATE_TEST_SUITE_P(
    Fat16, SuperblockChecks,
    testing::Values(
        SuperblockCase{"Loads", false, BaseFat16, 0, nullptr, 9971, 39997},
        SuperblockCase{"TotalIn32BitField", false, Fat16With([](Sector& s) {
                         Put16(s, 0x13, 0);
                         Put32(s, 0x20, 40000);
                       }),
                       0, nullptr, 9971, 39997},
        SuperblockCase{"NearJump", false, Fat16With([](Sector& s) { s[0] = 0xE9; }), 0, nullptr,
                       9971, 39997},
        SuperblockCase{"NoJump", false, Fat16With([](Sector& s) { s[0] = 0x90; }), 0, kInvalid},
        SuperblockCase{"NoSignature", false, Fat16With([](Sector& s) { s[511] = 0; }), 0, kInvalid},
        SuperblockCase{"ClusterSizeNotPowerOfTwo", false, Fat16With([](Sector& s) { s[0x0D] = 3; }),
                       0, kInvalid},
        SuperblockCase{"ClusterSizeZero", false, Fat16With([](Sector& s) { s[0x0D] = 0; }), 0,
                       kInvalid},
        SuperblockCase{"LogicalSectorsOf1024Bytes", false,
                       Fat16With([](Sector& s) { Put16(s, 0x0B, 1024); }), 0, kInvalid},
        SuperblockCase{"NoReservedSectors", false, Fat16With([](Sector& s) { Put16(s, 0x0E, 0); }),
                       0, kInvalid},
        SuperblockCase{"NoFAT", false, Fat16With([](Sector& s) { s[0x10] = 0; }), 0, kInvalid},
        SuperblockCase{"128FATs", false, Fat16With([](Sector& s) { s[0x10] = 128; }), 0, kInvalid},
        SuperblockCase{"NoRootEntries", false, Fat16With([](Sector& s) { Put16(s, 0x11, 0); }), 0,
                       kInvalid},
        SuperblockCase{"RootEntriesNotWholeSectors", false,
                       Fat16With([](Sector& s) { Put16(s, 0x11, 24); }), 0, kInvalid},
        SuperblockCase{"NoFATSectors", false, Fat16With([](Sector& s) { Put16(s, 0x16, 0); }), 0,
                       kInvalid},
        SuperblockCase{"NoDataArea", false, Fat16With([](Sector& s) { Put16(s, 0x13, 113); }), 0,
                       kInvalid},
        SuperblockCase{"NoTotal", false, Fat16With([](Sector& s) { Put16(s, 0x13, 0); }), 0,
                       kInvalid},
        // 1 + 2 x 256 + 32 = 545 system sectors, one sector per cluster.
        SuperblockCase{"65525Clusters", false, [] { return Fat16Boot(66070, 1, 1, 2, 512, 256); },
                       0, nullptr, 65525, 66070},
        SuperblockCase{"65526Clusters", false, [] { return Fat16Boot(66071, 1, 1, 2, 512, 256); },
                       0, kInvalid},
        // 30 FAT sectors describe 30 x 256 - 2 of the 9976 clusters.
        SuperblockCase{"ShortFATCut", false, [] { return Fat16Boot(40000, 4, 1, 2, 512, 30); }, 0,
                       nullptr, 7678, 93 + 7678 * 4, resizer::kFATShortTable},
        SuperblockCase{"ShortFATCutBelowFAT16", false,
                       [] { return Fat16Boot(40000, 4, 1, 2, 512, 15); }, 0, kInvalid},
        SuperblockCase{"ShortFATCutStaysFAT16", false,
                       [] { return Fat16Boot(40000, 4, 1, 2, 512, 16); }, 0, nullptr, 4094,
                       65 + 4094 * 4, resizer::kFATShortTable},
        // FAT12: 3963 clusters, 2 FAT sectors describe 2 x 1024 / 3 - 2.
        SuperblockCase{"ShortFAT12Cut", false, [] { return Fat16Boot(4000, 1, 1, 2, 512, 2); }, 0,
                       nullptr, 680, 37 + 680, resizer::kFATShortTable},
        SuperblockCase{"RegionOneSectorShort", false, BaseFat16, 39996,
                       resizer::kInvalidPartitionSize},
        SuperblockCase{"RegionLargerThanVolume", false, BaseFat16, 50000, nullptr, 9971, 39997}));

INSTANTIATE_TEST_SUITE_P(
    Fat32, SuperblockChecks,
    testing::Values(
        SuperblockCase{"Loads", true, BaseFat32, 0, nullptr, 98404, 100000},
        SuperblockCase{"LogicalSectorsOf4096Bytes", true,
                       Fat32With([](Sector& s) { Put16(s, 0x0B, 4096); }), 0, kInvalid},
        SuperblockCase{"TotalIn16BitField", true, Fat32With([](Sector& s) {
                         Put32(s, 0x20, 0);
                         Put16(s, 0x13, 60000);
                       }),
                       0, nullptr, 58404, 60000},
        SuperblockCase{"Has16BitFATSize", true, Fat32With([](Sector& s) { Put16(s, 0x16, 1); }), 0,
                       kInvalid},
        SuperblockCase{"NoFATSectors", true, Fat32With([](Sector& s) { Put32(s, 0x24, 0); }), 0,
                       kInvalid},
        SuperblockCase{"SystemAreaBeyond32Bits", true,
                       Fat32With([](Sector& s) { Put32(s, 0x24, 0x80000000); }), 0, kInvalid},
        SuperblockCase{"NoSignature", true, Fat32With([](Sector& s) { s[510] = 0; }), 0, kInvalid},
        SuperblockCase{"RootClusterOne", true, Fat32With([](Sector& s) { Put32(s, 0x2C, 1); }), 0,
                       kInvalid},
        SuperblockCase{"RootClusterBeyondCount", true,
                       Fat32With([](Sector& s) { Put32(s, 0x2C, 98406); }), 0, kInvalid},
        SuperblockCase{"RootClusterLast", true, Fat32With([](Sector& s) { Put32(s, 0x2C, 98405); }),
                       0, nullptr, 98404, 100000},
        SuperblockCase{"ActiveFATBeyondCount", true,
                       Fat32With([](Sector& s) { Put16(s, 0x28, 0x82); }), 0, kInvalid},
        SuperblockCase{"Version1", true, Fat32With([](Sector& s) { Put16(s, 0x2A, 1); }), 0,
                       resizer::kUnsupportedFsVersion},
        // The partition size is checked before the version.
        SuperblockCase{"Version1InShortRegion", true,
                       Fat32With([](Sector& s) { Put16(s, 0x2A, 1); }), 99999,
                       resizer::kInvalidPartitionSize},
        SuperblockCase{"ShortFATCut", true, [] { return Fat32Boot(100000, 1, 32, 2, 500); }, 0,
                       nullptr, 500 * 128 - 2, 1032 + 500 * 128 - 2, resizer::kFATShortTable},
        // One FAT of (n + 129) / 128 sectors describes the largest count.
        SuperblockCase{"MostClusters", true,
                       [] { return Fat32Boot(32 + 2097152 + 0x0FFFFFEE, 1, 32, 1, 2097152); }, 0,
                       nullptr, 0x0FFFFFEE, 32 + 2097152 + 0x0FFFFFEE},
        SuperblockCase{"OneClusterTooMany", true,
                       [] { return Fat32Boot(32 + 2097152 + 0x0FFFFFEF, 1, 32, 1, 2097152); }, 0,
                       kInvalid}));

TEST(FatSuperblock, Fat32ExtendedFlagsChooseTheActiveCopy) {
  struct Case {
    uint16_t extendedFlags;
    uint8_t active;
    bool compare;
  };
  for (const Case c : {Case{0x0000, 0, true}, Case{0x0081, 1, false}, Case{0x0080, 0, false},
                       Case{0x0001, 1, true}}) {
    Sector boot = BaseFat32();
    Put16(boot, 0x28, c.extendedFlags);
    PlacedBoot placed = Place(boot, true, 100000);
    placed.processor->ReadSuperblock();
    EXPECT_EQ(placed.processor->activeFAT, c.active) << c.extendedFlags;
    EXPECT_EQ(placed.processor->compareFATCopies, c.compare) << c.extendedFlags;
  }
}

TEST(FatSuperblock, OtherSectorSizesAreNotFAT) {
  auto disk = vtest::FileDisk::InMemory(4, 1024);
  Sector boot = BaseFat16();
  boot.resize(1024, 0);
  disk->Poke(0, boot);
  FAT16Processor processor;
  processor.SetPlacement(disk.get(), 0, 0, 100000, nullptr, nullptr, nullptr);
  EXPECT_EQ(ThrownMessage([&] { processor.ReadSuperblock(); }), resizer::kInvalidFormat);
}

TEST(FatSuperblock, EachProcessorRefusesTheOtherType) {
  EXPECT_EQ(ThrownMessage([] { Place(BaseFat32(), false, 100000).processor->ReadSuperblock(); }),
            resizer::kInvalidFormat);
  EXPECT_EQ(ThrownMessage([] { Place(BaseFat16(), true, 100000).processor->ReadSuperblock(); }),
            resizer::kInvalidFormat);
}

TEST(FatSuperblock, DamagedSuperblocksAreReportedAsSuch) {
  Sector boot = BaseFat32();
  Put16(boot, 0x2A, 0x0100);
  PlacedBoot placed = Place(boot, true, 100000);
  EXPECT_THROW(placed.processor->ReadSuperblock(), resizer::ErrorInSuperblock);
  PlacedBoot small = Place(BaseFat16(), false, 100);
  EXPECT_THROW(small.processor->ReadSuperblock(), resizer::ErrorInSuperblock);
}

// Only exactly 4,085 clusters is FAT12 by one rule and FAT16 by the other; the FAT size and the
// type text decide there.
TEST(FatSuperblock, TheFat12BoundaryIsReadAsTheFormatterLaidItOut) {
  struct Case {
    uint32_t clusters;
    uint16_t fatSectors;
    const char* typeText;
    bool fat12;
  };
  const Case cases[] = {
      {4084, 12, "FAT12   ", true},  {4085, 12, "FAT12   ", true}, {4085, 16, "FAT16   ", false},
      {4085, 16, "        ", false}, {4085, 16, "FAT12   ", true}, {4085, 12, "FAT16   ", true},
      {4086, 16, "FAT16   ", false},
  };
  for (const Case& c : cases) {
    const uint32_t system = 1 + 2 * c.fatSectors + 32;
    Sector boot = Fat16Boot(system + c.clusters, 1, 1, 2, 512, c.fatSectors);
    std::memcpy(&boot[0x36], c.typeText, 8);
    PlacedBoot placed = Place(boot, false, system + c.clusters);
    FATProcessor& p = *placed.processor;
    p.ReadSuperblock();
    SCOPED_TRACE(std::to_string(c.clusters) + " clusters, " + c.typeText);
    EXPECT_EQ(p.blockCount, c.clusters);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.IsFAT12(), c.fat12);
    EXPECT_EQ(p.GetFATSectors(c.clusters), c.fat12 ? 12u : (4 * c.clusters + 1031) / 1024);
  }
}

TEST(FatSuperblock, FatSectorsForACount) {
  FAT16Processor fat16;
  FAT32Processor fat32;
  // The sectors of n + 2 entries, rounded up.
  EXPECT_EQ(fat16.GetFATSectors(1), 1u);
  EXPECT_EQ(fat16.GetFATSectors(339), 1u);  // 341 entries of 12 bits fill 511.5 bytes
  EXPECT_EQ(fat16.GetFATSectors(340), 2u);
  EXPECT_EQ(fat16.GetFATSectors(4085), 12u);
  EXPECT_EQ(fat16.GetFATSectors(4086), 16u);
  EXPECT_EQ(fat16.GetFATSectors(65525), 256u);
  EXPECT_EQ(fat32.GetFATSectors(126), 1u);
  EXPECT_EQ(fat32.GetFATSectors(127), 2u);
  EXPECT_EQ(fat32.GetFATSectors(0x0FFFFFEE), 2097152u);
}

// ---- Volumes made by mkfs.fat ----

// A volume size mkfs.fat accepts for each FAT type with one sector per cluster.
uint32_t SmallVolumeSectors(uint32_t fatBits) {
  return fatBits == 12 ? 4000 : fatBits == 16 ? 20000 : 70000;
}

class FatFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!fat_test::HaveFatTools()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  }
  vtest::TempDir dir;
};

TEST_F(FatFixture, SuperblockMatchesWhatMkfsWrote) {
  const fat_test::FatImageLayout layouts[] = {
      {.fatBits = 12, .sectors = 4000, .sectorsPerCluster = 1, .fatCount = 2},
      {.fatBits = 12, .sectors = 2880, .sectorsPerCluster = 2, .fatCount = 1, .rootEntries = 224},
      {.fatBits = 16,
       .sectors = 40000,
       .sectorsPerCluster = 4,
       .fatCount = 1,
       .reservedSectors = 4,
       .rootEntries = 64,
       .offsetSectors = 63},
      {.fatBits = 16,
       .sectors = 140000,
       .sectorsPerCluster = 16,
       .fatCount = 3,
       .trailingSectors = 100},
      {.fatBits = 32,
       .sectors = 140000,
       .sectorsPerCluster = 1,
       .fatCount = 2,
       .offsetSectors = 2048},
      {.fatBits = 32,
       .sectors = 70000,
       .sectorsPerCluster = 8,
       .fatCount = 3,
       .reservedSectors = 6},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE("FAT" + std::to_string(layout.fatBits) + " spc " +
                 std::to_string(layout.sectorsPerCluster));
    const fat_test::FatImage image = fat_test::MakeFatImage(dir, layout);
    ASSERT_FALSE(image.path.empty());
    auto disk = fat_test::OpenDisk(image, true);
    auto p = fat_test::OpenFat(*disk, image);
    EXPECT_EQ(p->blockSectors, image.sectorsPerCluster);
    EXPECT_EQ(p->blockCount, image.clusterCount);
    EXPECT_EQ(p->reservedSectors, image.reservedSectors);
    EXPECT_EQ(p->fatCount, image.fatCount);
    EXPECT_EQ(p->sectorsPerFAT, image.sectorsPerFAT);
    EXPECT_EQ(p->dataStart, image.firstDataSector);
    EXPECT_EQ(p->fsSectors, image.firstDataSector + image.clusterCount * image.sectorsPerCluster);
    EXPECT_EQ(p->IsFAT12(), layout.fatBits == 12);
    EXPECT_EQ(p->flags, 0u);
    EXPECT_EQ(Processor::LoadLe<uint32_t>(p->volumeId.data()), layout.volumeId);
    if (layout.fatBits == 32) {
      EXPECT_EQ(p->rootCluster, image.rootCluster - 2);
    } else {
      EXPECT_EQ(p->rootSectors, image.rootEntries / 16);
      EXPECT_FALSE(p->HasRootChain());
    }
  }
}

// Loads FAT copy `copy` the way the loader does for the first copy.
void ReadFirstCopy(FATProcessor& p, uint32_t copy) {
  p.usedClusters.Allocate(p.blockCount);
  p.rawFAT = std::make_unique<FATRawTable>(p.blockCount, p.blockCount);
  p.ReadFAT(copy);
  p.rankIndex = std::make_unique<resizer::BitmapRankIndex>(p.usedClusters);
}

uint32_t RawLink(const FATProcessor& p, uint32_t diskCluster) {
  const uint32_t index = diskCluster - 2;
  if (!p.usedClusters.Test(index)) return 0xBAD;  // not used at all
  return p.rawFAT->Get(p.rankIndex->CountSetBits(0, index));
}

struct EncodedValues {
  uint32_t fatBits, endOfChain, lowEndOfChain, bad, reserved;
};

void PrintTo(const EncodedValues& v, std::ostream* out) { *out << "FAT" << v.fatBits; }

class FatEntryWidening : public FatFixture, public testing::WithParamInterface<EncodedValues> {};

TEST_P(FatEntryWidening, EntriesBecomeLinksEndsBadOrNothing) {
  const EncodedValues v = GetParam();
  const fat_test::FatImage image = fat_test::MakeFatImage(
      dir,
      {.fatBits = v.fatBits, .sectors = SmallVolumeSectors(v.fatBits), .sectorsPerCluster = 1});
  ASSERT_FALSE(image.path.empty());
  const uint32_t n = image.clusterCount;
  struct Entry {
    uint32_t cluster, value, link;
  };
  std::vector<Entry> entries = {
      {10, 11, 9},
      {11, v.endOfChain, kEndOfChain},
      {12, v.lowEndOfChain, kEndOfChain},
      {13, v.bad, kBad},
      {14, n + 2, kNone},  // beyond the last cluster
      {15, 1, kNone},
      {16, v.reserved, kNone},
      {17, n + 1, n - 1},  // the last cluster
      {n + 1, v.endOfChain, kEndOfChain},
  };
  if (v.fatBits == 32) entries.push_back({18, 0xF0000013, 17});  // the top four bits are ignored
  for (const Entry& e : entries) fat_test::SetFatEntry(image, e.cluster, e.value);

  auto disk = fat_test::OpenDisk(image, true);
  auto p = fat_test::OpenFat(*disk, image);
  ReadFirstCopy(*p, 0);
  const uint32_t rootChain = v.fatBits == 32 ? 1 : 0;  // mkfs.fat's root cluster
  EXPECT_EQ(p->rankIndex->CountSetBits(0, n), entries.size() + rootChain);
  for (const Entry& e : entries) EXPECT_EQ(RawLink(*p, e.cluster), e.link) << e.cluster;
  EXPECT_EQ(p->flags, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FatEntryWidening,
    testing::Values(EncodedValues{12, 0xFFF, 0xFF8, 0xFF7, 0xFF0},
                    EncodedValues{16, 0xFFFF, 0xFFF8, 0xFFF7, 0xFFF0},
                    EncodedValues{32, 0x0FFFFFFF, 0x0FFFFFF8, 0x0FFFFFF7, 0x0FFFFFF0}),
    [](const auto& info) { return "FAT" + std::to_string(info.param.fatBits); });

TEST_F(FatFixture, UnusualReservedEntriesMarkTheVolumeIrregular) {
  struct Case {
    uint32_t fatBits, entry, value;
    bool irregular;
  };
  const Case cases[] = {
      {12, 0, 0xFF0, false},      {12, 0, 0xEF8, true},      {12, 1, 0x7FF, true},
      {16, 0, 0xFFF0, false},     {16, 0, 0xFF00, true},     {16, 1, 0x7FFF, true},
      {32, 0, 0x0FFFFFF0, false}, {32, 0, 0x0FFFFF08, true}, {32, 1, 0x07FFFFFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("FAT" + std::to_string(c.fatBits) + " entry " + std::to_string(c.entry));
    vtest::TempDir caseDir;
    const fat_test::FatImage image = fat_test::MakeFatImage(
        caseDir, {.fatBits = c.fatBits, .sectors = SmallVolumeSectors(c.fatBits)});
    ASSERT_FALSE(image.path.empty());
    fat_test::SetFatEntry(image, c.entry, c.value);
    auto disk = fat_test::OpenDisk(image, true);
    auto p = fat_test::OpenFat(*disk, image);
    ReadFirstCopy(*p, 0);
    EXPECT_EQ((p->flags & resizer::kFATIrregular) != 0, c.irregular);
  }
}

// mkfs.fat volumes cut to exactly 4,085 clusters keep the entry width they were made with.
TEST_F(FatFixture, BoundaryVolumeEntriesKeepTheirWidth) {
  for (const uint32_t fatBits : {12u, 16u}) {
    SCOPED_TRACE("FAT" + std::to_string(fatBits));
    vtest::TempDir caseDir;
    fat_test::FatImage image =
        fat_test::MakeFatImage(caseDir, {.fatBits = fatBits,
                                         .sectors = SmallVolumeSectors(fatBits),
                                         .sectorsPerCluster = 1,
                                         .trailingSectors = 200});
    ASSERT_FALSE(image.path.empty());
    fat_test::PatchBootLe16(image, 0x13, static_cast<uint16_t>(image.firstDataSector + 4085));
    image.clusterCount = 4085;
    fat_test::SetFatEntry(image, 2, 3);
    fat_test::SetFatEntry(image, 3, 0xFFFF);
    fat_test::SetFatEntry(image, 4086, 0xFFFF);

    auto disk = fat_test::OpenDisk(image, true);
    auto p = fat_test::OpenFat(*disk, image);
    ASSERT_EQ(p->blockCount, 4085u);
    EXPECT_EQ(p->IsFAT12(), fatBits == 12);
    ReadFirstCopy(*p, 0);
    EXPECT_EQ(p->rankIndex->CountSetBits(0, 4085), 3u);
    EXPECT_EQ(RawLink(*p, 2), 1u);
    EXPECT_EQ(RawLink(*p, 3), kEndOfChain);
    EXPECT_EQ(RawLink(*p, 4086), kEndOfChain);
  }
}

// Entries on both sides of a piece boundary, and the piece sizes the disk sees.
TEST_F(FatFixture, FatIsReadInPiecesUpToTheCountItNeeds) {
  struct Case {
    uint32_t fatBits, sectors, pieceSectors, boundaryEntry;
  };
  for (const Case c : {Case{16, 40960, 126, 126 * 256}, Case{32, 81920, 127, 127 * 128}}) {
    SCOPED_TRACE("FAT" + std::to_string(c.fatBits));
    vtest::TempDir caseDir;
    const fat_test::FatImage image = fat_test::MakeFatImage(
        caseDir, {.fatBits = c.fatBits, .sectors = c.sectors, .sectorsPerCluster = 1});
    ASSERT_FALSE(image.path.empty());
    const uint32_t b = c.boundaryEntry;
    fat_test::SetFatEntry(image, b - 1, b);
    fat_test::SetFatEntry(image, b, b + 1);
    fat_test::SetFatEntry(image, b + 1, 0x0FFFFFFF);

    auto disk = fat_test::OpenDisk(image, true);
    auto p = fat_test::OpenFat(*disk, image);
    disk->ClearCalls();
    ReadFirstCopy(*p, 1);
    EXPECT_EQ(RawLink(*p, b - 1), b - 2);
    EXPECT_EQ(RawLink(*p, b), b - 1);
    EXPECT_EQ(RawLink(*p, b + 1), kEndOfChain);

    uint32_t next = image.reservedSectors + image.sectorsPerFAT;
    for (const auto& call : disk->calls()) {
      EXPECT_EQ(call.first, next);
      EXPECT_LE(call.count, c.pieceSectors);
      next += call.count;
    }
    EXPECT_EQ(next - image.reservedSectors - image.sectorsPerFAT, p->GetFATSectors(p->blockCount));
    EXPECT_EQ(disk->calls().front().count, c.pieceSectors);
  }
}

TEST_F(FatFixture, LaterCopiesMustHoldTheSameEntries) {
  struct Case {
    const char* name;
    uint32_t cluster, value;  // set in copy 1 only; 0 for no change
  };
  const Case cases[] = {
      {"identical", 0, 0},
      {"other link", 10, 12},
      {"link to nothing instead of end", 11, 1},
      {"a used cluster free", 11, 0},
      {"the last used cluster free", 17, 0},
      {"an extra used cluster", 20, 0xFFFF},
      {"an extra cluster after the last", 30, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir caseDir;
    const fat_test::FatImage image =
        fat_test::MakeFatImage(caseDir, {.fatBits = 16, .sectors = 20000, .sectorsPerCluster = 1});
    ASSERT_FALSE(image.path.empty());
    for (uint32_t cluster = 10; cluster < 17; ++cluster) {
      fat_test::SetFatEntry(image, cluster, cluster + 1);
    }
    fat_test::SetFatEntry(image, 17, 0xFFFF);
    if (c.cluster != 0) fat_test::SetFatEntry(image, c.cluster, c.value, 1);

    auto disk = fat_test::OpenDisk(image, true);
    auto p = fat_test::OpenFat(*disk, image);
    ReadFirstCopy(*p, 0);
    if (c.cluster == 0) {
      EXPECT_NO_THROW(p->ReadFAT(1));
    } else {
      EXPECT_THROW(p->ReadFAT(1), FATProcessor::DifferentFATCopies);
      EXPECT_STREQ(ThrownMessage([&] { p->ReadFAT(1); }),
                   "\001Internal error: different FAT copies");
    }
  }
}

// ---- The raw table ----

TEST(FatRawTable, ValuesRoundTripAndAbsentBlocksReadNone) {
  FATRawTable table(100000, 100000);
  EXPECT_EQ(table.BlocksAllocated(), 0u);
  EXPECT_EQ(table.Get(0), kNone);
  EXPECT_EQ(table.Get(99999), kNone);
  const std::pair<uint32_t, uint32_t> stores[] = {{0, 0},     {1, kEndOfChain}, {2, kBad},
                                                  {3, kNone}, {99999, 99999},   {50000, 1234}};
  for (const auto& [index, value] : stores) table.Set(index, value);
  for (const auto& [index, value] : stores) EXPECT_EQ(table.Get(index), value) << index;
  EXPECT_EQ(table.Get(4), kNone);  // in a created block, never stored
  EXPECT_EQ(table.BlocksAllocated(), 3u);
  EXPECT_THROW(table.Set(5, 100000), resizer::Error);  // beyond the volume's clusters
}

TEST(FatRawTable, BlockLengthBalancesTableAndBlock) {
  // 2^28 entries of 29 bits: about 1 GB flat, so blocks of about 16 K entries.
  const FATRawTable large(1u << 28, 1u << 28);
  const uint64_t flatBytes = resizer::NumberArray::StorageBytes(1u << 28, (1u << 28) + 2);
  const uint64_t length = large.BlockLength();
  EXPECT_LE(length * length, flatBytes / 4);
  EXPECT_GT((length + 1) * (length + 1), flatBytes / 4);
  const FATRawTable small(1, 1);
  EXPECT_EQ(small.BlockLength(), 1u);
}

TEST(FatRawTable, MisuseIsAnInternalError) {
  const FATRawTable empty(0, 0);
  FATRawTable emptyToSet(0, 0);
  FATRawTable table(10, 10);
  EXPECT_EQ(ThrownMessageText([&] { empty.Get(0); }),
            "\001Internal error: attempt to get element from empty compact array");
  EXPECT_EQ(ThrownMessageText([&] { emptyToSet.Set(0, 1); }),
            "\001Internal error: attempt to set element in empty compact array");
  EXPECT_EQ(ThrownMessageText([&] { table.Get(10); }),
            "\001Internal error: invalid compact array index to get");
  EXPECT_EQ(ThrownMessageText([&] { table.Set(10, 1); }),
            "\001Internal error: invalid compact array index to set");
}

// ---- Parameters, bitmap, region bounds ----

// A FAT16 volume of 9971 clusters as ReadSuperblock leaves it, without a device.
void DescribeFat16(FATProcessor& p) {
  p.sectorSize = 512;
  p.reservedSectors = 1;
  p.fatCount = 2;
  p.sectorsPerFAT = 40;
  p.rootSectors = 32;
  p.dataStart = 113;
  p.blockSectors = 4;
  p.blockCount = 9971;
  p.fsSectors = 39997;
  p.freeBlocks = 9000;
  p.rootEntries = 20;
  p.fileCount = 12;
  p.directoryCount = 3;
  p.fileBytes = 123456;
  p.usedClustersBySize = {1, 2, 3, 4, 5, 6, 7, 8};
  p.flags = resizer::kFATCopiesDiffer;
}

TEST(FatParameters, RecordRoundTrip) {
  FAT16Processor original;
  DescribeFat16(original);
  resizer::PartitionParameters record;
  original.GetParameters(record);
  EXPECT_EQ(record.fsType, resizer::kFsFat16);
  EXPECT_EQ(record.metaStart, 1u);
  EXPECT_EQ(record.fatSectors, 40u);
  EXPECT_EQ(record.fatCount, 2u);
  EXPECT_EQ(record.rootDirSectors, 32u);
  EXPECT_EQ(record.fsWordA, 20u);
  EXPECT_EQ(record.options, 0u);
  EXPECT_EQ(record.fsData[7], 8u);
  EXPECT_EQ(resizer::GetFATDataOffset(record), 113u);

  FAT16Processor restored;
  restored.SetParameters(record);
  resizer::PartitionParameters again;
  restored.GetParameters(again);
  EXPECT_EQ(again.metaStart, record.metaStart);
  EXPECT_EQ(again.fatSectors, record.fatSectors);
  EXPECT_EQ(again.fatCount, record.fatCount);
  EXPECT_EQ(again.rootDirSectors, record.rootDirSectors);
  EXPECT_EQ(again.fsWordA, record.fsWordA);
  EXPECT_EQ(again.fsData, record.fsData);
  EXPECT_EQ(again.flags, record.flags);
  EXPECT_EQ(again.fileBytes, record.fileBytes);
  EXPECT_EQ(restored.dataStart, 113u);
  EXPECT_EQ(restored.usedClustersBySize, original.usedClustersBySize);
}

TEST(FatParameters, Fat12BitAndFat32ActiveCopy) {
  FAT16Processor fat12;
  DescribeFat16(fat12);
  fat12.blockCount = 4085;
  fat12.fsSectors = 113 + 4085 * 4;
  fat12.freeBlocks = 0;
  resizer::PartitionParameters record;
  fat12.GetParameters(record);
  EXPECT_EQ(record.options, 1u);
  // A 4,085-cluster record without the bit was read with 16-bit entries.
  record.options = 0;
  FAT16Processor wide;
  wide.SetParameters(record);
  EXPECT_FALSE(wide.IsFAT12());

  FAT32Processor fat32;
  DescribeFat16(fat32);
  fat32.rootSectors = 0;
  fat32.sectorsPerFAT = 80;
  fat32.dataStart = 161;
  fat32.fsSectors = 161 + 9971 * 4;
  fat32.activeFAT = 1;
  fat32.GetParameters(record);
  EXPECT_EQ(record.fsData[8], 1u);
  EXPECT_EQ(record.rootDirSectors, 0u);
  FAT32Processor restored;
  restored.SetParameters(record);
  EXPECT_EQ(restored.activeFAT, 1u);
  EXPECT_EQ(restored.dataStart, 161u);
}

TEST(FatParameters, DamagedRecordsAreRefused) {
  const std::string generic = "\001Internal error: invalid generic partition information";
  const std::string sectorSize = "\001Internal error: invalid FAT sector size";
  const std::string clusterSize = "\001Internal error: invalid cluster size";
  const std::string fat = "\001Internal error: invalid FAT partition information";
  const std::string fat16 = "\001Internal error: invalid FAT16 partition information";
  struct Case {
    const char* name;
    std::function<void(resizer::PartitionParameters&)> change;
    const std::string& message;
  };
  const Case cases[] = {
      {"more free than clusters", [](auto& r) { r.freeBlocks = 10000; }, generic},
      {"sector size", [](auto& r) { r.sectorSize = 1024; }, sectorSize},
      {"cluster size 3", [](auto& r) { r.blockSectors = 3; }, clusterSize},
      {"cluster size 256", [](auto& r) { r.blockSectors = 256; }, clusterSize},
      {"no reserved sectors", [](auto& r) { r.metaStart = 0; }, fat},
      {"no FAT", [](auto& r) { r.fatCount = 0; }, fat},
      {"128 FATs", [](auto& r) { r.fatCount = 128; }, fat},
      {"active FAT beyond count", [](auto& r) { r.fsData[8] = 2; }, fat},
      {"FAT too small", [](auto& r) { r.fatSectors = 38; }, fat},
      {"size one sector more", [](auto& r) { r.fsSectors += 1; }, fat},
      {"wrapping system area",
       [](auto& r) {
         r.metaStart = 0xFFFFFFFF;
         r.fsSectors = 9971 * 4 + 112;
       },
       fat},
      // The count holds one entry kept for a label: a full root of 32 sectors counts 513.
      {"root too small for its entries", [](auto& r) { r.fsWordA = 32 * 16 + 2; }, fat16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FAT16Processor original;
    DescribeFat16(original);
    resizer::PartitionParameters record;
    original.GetParameters(record);
    c.change(record);
    FAT16Processor restored;
    EXPECT_EQ(ThrownMessageText([&] { restored.SetParameters(record); }), c.message);
  }
}

TEST(FatParameters, RootSizeLimitOfARecord) {
  FAT16Processor original;
  DescribeFat16(original);
  // 4,096 root sectors with a FAT smaller by 2,032 sectors per copy keep the size right.
  original.rootSectors = 4096;
  original.reservedSectors = 1;
  original.sectorsPerFAT = 40;
  original.fatCount = 1;
  original.dataStart = 1 + 40 + 4096;
  original.fsSectors = original.dataStart + 9971 * 4;
  resizer::PartitionParameters record;
  original.GetParameters(record);
  FAT16Processor restored;
  EXPECT_EQ(ThrownMessageText([&] { restored.SetParameters(record); }),
            "\001Internal error: invalid FAT16 partition information");
  record.rootDirSectors = 4095;
  record.fsSectors -= 1;
  EXPECT_NO_THROW(restored.SetParameters(record));
}

TEST(FatParameters, ClusterShift) {
  FAT16Processor p;
  for (uint32_t shift = 0; shift < 8; ++shift) {
    p.blockSectors = 1u << shift;
    EXPECT_EQ(p.GetClusterShift(), shift);
  }
  for (uint32_t bad : {0u, 3u, 256u}) {
    p.blockSectors = bad;
    EXPECT_EQ(ThrownMessageText([&] { p.GetClusterShift(); }),
              "\001Internal error: invalid cluster size");
  }
}

TEST(FatParameters, NewProcessorsStartBlankAndRegister) {
  resizer::RegisterFATProcessors();
  auto fat16 = resizer::CreateFSProcessor(resizer::kFsFat16);
  auto fat32 = resizer::CreateFSProcessor(resizer::kFsFat32);
  EXPECT_EQ(fat16->GetType(), resizer::kFsFat16);
  EXPECT_EQ(fat32->GetType(), resizer::kFsFat32);
  auto& p = dynamic_cast<FATProcessor&>(*fat16);
  EXPECT_EQ(std::string(p.label.begin(), p.label.begin() + 12), std::string("           \0", 12));
  EXPECT_EQ(std::string(p.loaderName.begin(), p.loaderName.end()), "LOADMGR SYS");
  for (uint32_t counter : p.usedClustersBySize) EXPECT_EQ(counter, 1u);
  EXPECT_EQ(ThrownMessageText([] { throw resizer::GetBlocksError(); }),
            "\001Internal error: error during second pass");
}

TEST(FatBitmap, BadAndUnreachableClustersAreNotHandedOut) {
  FAT16Processor p;
  p.blockCount = 40;
  p.usedClusters.Allocate(40);
  // Used clusters and their internal FAT values by rank: link, end, bad, lost, end.
  const uint32_t used[] = {3, 4, 20, 33, 39};
  const uint32_t values[] = {4, 2, 1, 0, 2};
  for (uint32_t cluster : used) p.usedClusters.Set(cluster);
  p.internalFAT.Resize(5, 7);
  for (uint32_t rank = 0; rank < 5; ++rank) p.internalFAT.Set(rank, values[rank]);
  p.rankIndex = std::make_unique<resizer::BitmapRankIndex>(p.usedClusters);

  resizer::Bitmap bitmap;
  p.GetBitmap(bitmap);
  EXPECT_EQ(p.rankIndex, nullptr);
  ASSERT_EQ(bitmap.Size(), 40u);
  std::vector<uint32_t> set;
  for (uint32_t i = 0; i < 40; ++i) {
    if (bitmap.Test(i)) set.push_back(i);
  }
  EXPECT_EQ(set, (std::vector<uint32_t>{3, 4, 39}));
}

struct BoundsCase {
  const char* name;
  bool fat32;
  uint32_t reserved, fats, spf, active, rootSectors;
  std::vector<uint32_t> bounds;
};

void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

class FatRegionBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(FatRegionBounds, SystemAreasInFrontOfTheData) {
  const BoundsCase& c = GetParam();
  std::unique_ptr<FATProcessor> p;
  if (c.fat32) {
    p = std::make_unique<FAT32Processor>();
  } else {
    p = std::make_unique<FAT16Processor>();
  }
  p->reservedSectors = c.reserved;
  p->fatCount = static_cast<uint8_t>(c.fats);
  p->sectorsPerFAT = c.spf;
  p->activeFAT = static_cast<uint8_t>(c.active);
  p->rootSectors = c.rootSectors;
  p->dataStart = c.reserved + c.fats * c.spf + c.rootSectors;
  resizer::NumberArray bounds;
  p->GetRegionBounds(bounds);
  std::vector<uint32_t> got;
  for (uint32_t i = 0; i < bounds.Count(); ++i) got.push_back(bounds.Get(i));
  EXPECT_EQ(got, c.bounds);
  EXPECT_EQ(bounds.MaxValue(), c.bounds.back());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FatRegionBounds,
    testing::Values(
        BoundsCase{"Fat16TwoFATs", false, 1, 2, 40, 0, 32, {0, 41, 81, 113}},
        BoundsCase{"Fat16OneFAT", false, 4, 1, 40, 0, 32, {0, 76}},
        BoundsCase{"Fat32TwoFATs", true, 32, 2, 600, 0, 0, {0, 632, 1232}},
        BoundsCase{"Fat32SecondFATActive", true, 32, 2, 600, 1, 0, {0, 32, 632, 1232}},
        BoundsCase{"Fat32MiddleOfThreeActive", true, 32, 3, 600, 1, 0, {0, 32, 632, 1232, 1832}},
        BoundsCase{"Fat32OneFAT", true, 32, 1, 600, 0, 0, {0, 632}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace VELMORA_TEST_FILE
