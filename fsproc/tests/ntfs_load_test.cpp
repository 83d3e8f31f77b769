// Loading NTFS volumes made by mkntfs and filled through ntfs-3g: the counts equal what the
// tools and the mount report, records round-trip, and hand-damaged volumes give the load's
// errors and flags without a byte written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "fsproc/tests/thrown_message.h"

namespace {

using fsproc_test::ThrownMessage;
using resizer::Bitmap;
using resizer::NTFSProcessor;

constexpr uint32_t kFull = 0;
constexpr uint32_t kQuick = 1;
constexpr uint32_t kForImage = 2;

#define REQUIRE_NTFS_MOUNT() \
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, setfattr or FUSE is not available"

uint32_t SetBits(const Bitmap& bitmap) {
  return Bitmap::CountSetBits(bitmap.Words(), 0, bitmap.Size());
}

// Clusters of the four attributes a copy rebuilds.
uint32_t RebuiltClusters(NTFSProcessor& volume) {
  uint32_t clusters = 0;
  const auto add = [&](uint32_t record, uint32_t type, const std::u16string& name) {
    for (const auto& run : ntfs_test::AttributeClusters(volume, record, type, name)) {
      clusters += run.second;
    }
  };
  add(0, 0xB0, u"");
  add(2, 0x80, u"");
  add(6, 0x80, u"");
  add(8, 0x80, u"$Bad");
  return clusters;
}

void CountsWhatTheToolsReport(const std::string& image) {
  const ntfs_test::NtfsInfo info = ntfs_test::ReadNtfsInfo(image);
  const ntfs_test::Census census = ntfs_test::TakeCensus(image);
  auto opened = ntfs_test::Open(image);
  NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  ASSERT_EQ(ThrownMessage([&] { volume.ReadControlStructures(kFull, nullptr); }), nullptr);
  EXPECT_EQ(volume.blockCount, info.clusters);
  EXPECT_EQ(volume.freeBlocks, info.clusters - info.allocated);
  EXPECT_EQ(volume.fileCount, census.files);
  EXPECT_EQ(volume.directoryCount, census.directories);
  EXPECT_EQ(volume.fileBytes, census.bytes);
  EXPECT_EQ(volume.extraLinks, 2u);  // data.bin has three names
  EXPECT_GT(volume.mftRunlist.RunCount(), 1u) << "the fixture's MFT is not fragmented";
  EXPECT_EQ(volume.flags & resizer::kNTFSLostClusters, 0u);
  // A full load leaves the rebuilt system attributes out of the used clusters.
  const uint32_t rebuilt = RebuiltClusters(volume);
  EXPECT_EQ(SetBits(volume.clusterBitmap), info.allocated - rebuilt);
  EXPECT_EQ(volume.requiredClusters[0], info.allocated - rebuilt);
  for (uint32_t i = 1; i < 8; ++i) {
    EXPECT_LE(volume.requiredClusters[i], volume.requiredClusters[i - 1]) << i;
  }
  EXPECT_GT(volume.logClusters, 0u);

  // The stored record gives the same model without a scan.
  resizer::PartitionParameters stored;
  volume.GetParameters(stored);
  auto again = ntfs_test::Open(image);
  again.volume->ReadSuperblock();
  again.volume->ReadControlStructures(kFull, &stored);
  resizer::PartitionParameters second;
  again.volume->GetParameters(second);
  EXPECT_EQ(second.fsData, stored.fsData);
  EXPECT_EQ(second.fileCount, stored.fileCount);
  EXPECT_EQ(second.freeBlocks, stored.freeBlocks);
  EXPECT_EQ(second.fsWordC, stored.fsWordC);
}

void QuickLoadKeepsTheVolumeBitmap(const std::string& image) {
  const ntfs_test::NtfsInfo info = ntfs_test::ReadNtfsInfo(image);
  auto opened = ntfs_test::Open(image);
  NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  volume.ReadControlStructures(kQuick, nullptr);
  const uint32_t rebuilt = RebuiltClusters(volume);
  // Each counter is the used clusters less the rebuilt attributes' blocks of its size.
  EXPECT_EQ(volume.requiredClusters[0], info.allocated - rebuilt);
  for (uint32_t i = 1; i < 8; ++i) {
    EXPECT_GE(volume.requiredClusters[i], volume.requiredClusters[i - 1]);
    EXPECT_LT(volume.requiredClusters[i], info.allocated);
  }
  EXPECT_EQ(SetBits(volume.clusterBitmap), info.allocated);
}

void ImageBitmapLeavesOutTheRootPagingFilesOnly(const std::string& image) {
  auto opened = ntfs_test::Open(image);
  NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  volume.ReadControlStructures(kQuick | kForImage, nullptr);
  const auto clustersOf = [&](const std::string& path) {
    return ntfs_test::AttributeClusters(volume, ntfs_test::RecordOf(image, path), 0x80);
  };
  for (const char* path : {"/pagefile.sys", "/hiberfil.sys"}) {
    const auto runs = clustersOf(path);
    ASSERT_FALSE(runs.empty()) << path;
    for (const auto& run : runs) EXPECT_FALSE(volume.clusterBitmap.Test(run.first)) << path;
  }
  for (const auto& run : clustersOf("/sub/pagefile.sys")) {
    EXPECT_TRUE(volume.clusterBitmap.Test(run.first));
  }
}

void EveryRecordRoundTripsThroughReadAndSave(const std::string& image) {
  auto opened = ntfs_test::Open(image);
  NTFSProcessor& volume = *opened.volume;
  volume.ReadSuperblock();
  volume.LoadMFT();
  const uint32_t bytes = volume.recordSize * 512;
  std::vector<uint8_t> saved(bytes);
  uint32_t checked = 0;
  for (uint32_t number = 0; number < volume.recordCount; ++number) {
    // The record's bytes as they lie on the volume.
    const uint64_t sector = uint64_t{number} * volume.recordSize;
    const int64_t lcn = volume.mftRunlist.Lookup(sector / volume.blockSectors);
    ASSERT_GE(lcn, 0);
    const std::vector<uint8_t> original = ntfs_test::ReadBytes(
        image, (lcn * volume.blockSectors + sector % volume.blockSectors) * 512, bytes);
    resizer::FileRecord record(volume);
    if (ThrownMessage([&] { record.Read(number); }) != nullptr) continue;
    if (!record.InUse()) continue;
    record.Save(saved.data());
    // Save writes the record as read, the bytes past the used size zeroed, under the next
    // update sequence number.
    const uint32_t usa = Processor::LoadLe<uint16_t>(&original[4]);
    const uint32_t used = Processor::LoadLe<uint32_t>(&original[0x18]);
    const uint16_t next = static_cast<uint16_t>(Processor::LoadLe<uint16_t>(&original[usa]) + 1);
    std::vector<uint8_t> expected = original;
    for (uint32_t s = 1; s <= volume.recordSize; ++s) {
      std::copy_n(&original[usa + 2 * s], 2, &expected[s * 512 - 2]);
    }
    std::fill(expected.begin() + used, expected.end(), 0);
    Processor::StoreLe<uint16_t>(&expected[usa], next ? next : 1);
    for (uint32_t s = 1; s <= volume.recordSize; ++s) {
      std::copy_n(&expected[s * 512 - 2], 2, &expected[usa + 2 * s]);
      Processor::StoreLe<uint16_t>(&expected[s * 512 - 2], next ? next : 1);
    }
    ASSERT_EQ(saved, expected) << "record " << number;
    ++checked;
  }
  EXPECT_GT(checked, 600u);
}

// One filled volume per cluster size serves every check: filling it through FUSE is the slow part.
class NtfsLoadOverFixtures : public ::testing::TestWithParam<uint32_t> {};

TEST_P(NtfsLoadOverFixtures, LoadsWhatTheToolsSee) {
  REQUIRE_NTFS_MOUNT();
  const std::string& image = ntfs_test::FilledVolume(GetParam());
  ASSERT_FALSE(image.empty());
  {
    SCOPED_TRACE("counts");
    CountsWhatTheToolsReport(image);
  }
  {
    SCOPED_TRACE("quick load");
    QuickLoadKeepsTheVolumeBitmap(image);
  }
  {
    SCOPED_TRACE("image bitmap");
    ImageBitmapLeavesOutTheRootPagingFilesOnly(image);
  }
  {
    SCOPED_TRACE("round trip");
    EveryRecordRoundTripsThroughReadAndSave(image);
  }
}

INSTANTIATE_TEST_SUITE_P(ClusterSizes, NtfsLoadOverFixtures, ::testing::Values(512, 4096, 65536));

// A damaged copy of a filled volume: what the load says and that nothing was written.
struct Damage {
  const char* what;
  bool ownFormat;  // mkntfs keeps the MFT mirror in the middle cluster: use a volume of ours
  std::function<void(const std::string& image, NTFSProcessor& pristine)> apply;
  resizer::ErrorText error;  // null: the load succeeds
  uint32_t flags;
  uint8_t middleBackup;
};

TEST(NtfsLoadDamage, ErrorsAndFlags) {
  REQUIRE_NTFS_MOUNT();
  const std::string& filled = ntfs_test::FilledVolume(4096);
  ASSERT_FALSE(filled.empty());
  vtest::TempDir dir;
  using ntfs_test::ReadBytes;
  using ntfs_test::WriteBytes;
  const auto setBit = [](const std::string& image, uint64_t byteOffset, uint32_t bit, bool on) {
    std::vector<uint8_t> byte = ReadBytes(image, byteOffset, 1);
    byte[0] = on ? byte[0] | (1u << bit) : byte[0] & ~(1u << bit);
    WriteBytes(image, byteOffset, byte);
  };
  // Sets the volume bitmap's bit of a cluster.
  const auto markCluster = [&](const std::string& image, NTFSProcessor& v, uint32_t cluster) {
    const auto runs = ntfs_test::AttributeClusters(v, 6, 0x80);
    setBit(image, uint64_t{runs[0].first} * v.ClusterBytes() + cluster / 8, cluster % 8, true);
  };
  const auto firstFreeAfter = [](NTFSProcessor& v, uint32_t from) {
    v.ReadControlStructures(kQuick, nullptr);
    uint32_t c = from;
    while (v.clusterBitmap.Test(c)) ++c;
    return c;
  };
  const Damage cases[] = {
      {"an MFT bitmap bit of a file cleared", false,
       [&](const std::string& image, NTFSProcessor& v) {
         const uint32_t record = ntfs_test::RecordOf(image, "/tiny");
         const auto runs = ntfs_test::AttributeClusters(v, 0, 0xB0);
         setBit(image, uint64_t{runs[0].first} * v.ClusterBytes() + record / 8, record % 8, false);
       },
       resizer::kMftBitmapCorrupted, 0, 0},
      {"a used cluster nothing references", false,
       [&](const std::string& image, NTFSProcessor& v) {
         markCluster(image, v, firstFreeAfter(v, v.blockCount / 2 + 10));
       },
       nullptr, resizer::kNTFSLostClusters, 0},
      {"the middle cluster marked used", true,
       [&](const std::string& image, NTFSProcessor& v) {
         ASSERT_EQ(firstFreeAfter(v, v.blockCount / 2), v.blockCount / 2);
         markCluster(image, v, v.blockCount / 2);
       },
       nullptr, 0, 1},
      {"a broken INDX block", false,
       [&](const std::string& image, NTFSProcessor& v) {
         const uint32_t record = ntfs_test::RecordOf(image, "/big");
         const auto runs = ntfs_test::AttributeClusters(v, record, 0xA0, u"$I30");
         ASSERT_FALSE(runs.empty());
         WriteBytes(image, uint64_t{runs[0].first} * v.ClusterBytes(), {'I', 'N', 'D', 'Y'});
       },
       resizer::kIndexCorrupted, 0, 0},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image =
        c.ownFormat ? ntfs_test::FormatImage(dir, "damaged.img", 16u << 20, ntfs_test::NewVolume())
                    : ntfs_test::CopyOf(dir, filled, "damaged.img");
    {
      auto pristine = ntfs_test::Open(image);
      pristine.volume->ReadSuperblock();
      pristine.volume->LoadMFT();
      c.apply(image, *pristine.volume);
    }
    auto opened = ntfs_test::Open(image);
    opened.volume->ReadSuperblock();
    opened.disk->ClearCalls();
    EXPECT_EQ(ThrownMessage([&] { opened.volume->ReadControlStructures(kFull, nullptr); }),
              c.error);
    if (!c.error) {
      EXPECT_EQ(opened.volume->flags & resizer::kNTFSLostClusters, c.flags);
      EXPECT_EQ(opened.volume->middleBackup, c.middleBackup);
      resizer::PartitionParameters parameters;
      opened.volume->GetParameters(parameters);
      // The middle cluster holds the backup boot sector: no extra sector after the clusters.
      EXPECT_EQ(parameters.fsSectors, opened.volume->blockCount * opened.volume->blockSectors +
                                          (c.middleBackup ? 0u : 1u));
    }
    for (const auto& call : opened.disk->calls()) EXPECT_NE(call.op, 3) << "a write";
  }
}

TEST(NtfsLoadDamage, BootSectorSizes) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs is not installed";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "boot.img", 8u << 20, 4096);
  ASSERT_FALSE(image.empty());
  const auto total = [&](uint64_t sectors) {
    std::vector<uint8_t> field(8);
    Processor::StoreLe<uint64_t>(field.data(), sectors);
    ntfs_test::WriteBytes(image, 0x28, field);
  };
  const auto read = [&] {
    auto opened = ntfs_test::Open(image);
    return ThrownMessage([&] { opened.volume->ReadSuperblock(); });
  };
  EXPECT_EQ(read(), nullptr);
  total(16385 * 8);  // clusters past the partition
  EXPECT_EQ(read(), resizer::kInvalidPartitionSize);
  total(uint64_t{1} << 32);
  EXPECT_EQ(read(), resizer::kInvalidFormat);
}

// Records in memory: the update sequence and the header checks.
class NtfsRecordChecks : public ::testing::Test {
 protected:
  NtfsRecordChecks() {
    owner.recordSize = 2;
    owner.blockSectors = 1;
    owner.blockCount = 1000;
    owner.recordCount = 64;
  }
  // A fresh record from Init, saved into bytes.
  std::vector<uint8_t> Saved(bool inUse) {
    resizer::FileRecord record(owner);
    record.Init(20);
    if (!inUse) Processor::StoreLe<uint16_t>(record.Data() + 0x16, 0);
    std::vector<uint8_t> bytes(1024);
    record.Save(bytes.data());
    return bytes;
  }
  NTFSProcessor owner;
};

TEST_F(NtfsRecordChecks, OneBadSectorEndIsCorruptWhenInUseAndNoRecordWhenFree) {
  for (const bool inUse : {true, false}) {
    std::vector<uint8_t> bytes = Saved(inUse);
    resizer::FileRecord record(owner);
    EXPECT_EQ(ThrownMessage([&] { record.Read(20, bytes.data()); }), nullptr);
    bytes[1022] ^= 1;
    bool noMagic = false;
    resizer::ErrorText error = nullptr;
    try {
      record.Read(20, bytes.data());
    } catch (const NTFSProcessor::NoFileRecordMagic&) {
      noMagic = true;
    } catch (const resizer::Error& e) {
      error = e.Message();
    }
    EXPECT_EQ(noMagic, !inUse);
    EXPECT_EQ(error, inUse ? resizer::kFileRecordCorrupted : nullptr);
  }
}

TEST_F(NtfsRecordChecks, AttributeListEntries) {
  struct Case {
    const char* what;
    uint16_t length;
    uint8_t nameLength;
    uint8_t nameOffset;
    uint32_t record;
    resizer::ErrorText error;
  };
  const Case cases[] = {
      {"26 + 2 x name length with the name at 26", 26 + 8, 4, 26, 30, nullptr},
      {"shorter than 26 bytes", 24, 0, 24, 30, resizer::kAttributeListCorrupted},
      {"name past the entry", 26 + 6, 4, 26, 30, resizer::kAttributeListCorrupted},
      {"name inside the header", 26 + 8, 4, 24, 30, resizer::kAttributeListCorrupted},
      {"record past the count", 32, 0, 26, 64, resizer::kAttributeListCorrupted},
      {"base record of another sequence", 32, 0, 26, 20, resizer::kInvalidFileReference},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> entry(c.length);
    entry[0] = 0x80;
    Processor::StoreLe<uint16_t>(&entry[4], c.length);
    entry[6] = c.nameLength;
    entry[7] = c.nameOffset;
    Processor::StoreLe<uint64_t>(&entry[0x10], uint64_t{c.record} | uint64_t{9} << 48);
    EXPECT_EQ(ThrownMessage([&] {
                resizer::AttributeEnumerator::ValidateList(entry.data(), c.length, 64, 20, 7);
              }),
              c.error)
        << c.what;
  }
}

}  // namespace

namespace {

// A non-resident attribute list is refused by its size before a buffer is made for it.
TEST(NtfsAttributeList, OversizedListIsCorruptBeforeAnyAllocation) {
  vtest::TempDir dir;
  const std::string image =
      ntfs_test::FormatImage(dir, "list.img", 16u << 20, ntfs_test::NewVolume());
  ASSERT_FALSE(image.empty());
  for (const uint64_t size : {uint64_t{1} << 31, resizer::kMaxAttributeListBytes + 1}) {
    auto opened = ntfs_test::Open(image, false);
    NTFSProcessor& volume = *opened.volume;
    volume.ReadSuperblock();
    volume.LoadMFT();
    resizer::FileRecord record(volume);
    record.Init(11);
    volume.AddNonResidentAttribute(record, 0x20, nullptr, 100, size);
    record.Save();
    resizer::AttributeEnumerator file(volume);
    EXPECT_EQ(ThrownMessage([&] { file.Open(11); }), resizer::kAttributeListCorrupted) << size;
  }
}

}  // namespace
