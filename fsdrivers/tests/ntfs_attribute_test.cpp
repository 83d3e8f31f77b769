// Attribute values on volumes made by mkntfs and filled through ntfs-3g, changed through the
// attribute layer and checked with ntfscat, ntfsfix and ntfsresize: resident values that move
// into clusters, shrinking and growing across extension records, and the zeros that a grown value
// and its holes read as.
#include "fsdrivers/ntfs/ntfs_attribute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attribute_fields.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

namespace fields = resizer::ntfs_fields;
using vtest::NtfsCat;
using vtest::NtfsVolume;
using vtest::OpenAttribute;
using vtest::RandomText;

class NtfsAttribute : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ntfs_test::HaveNtfsTools() || !ntfs_test::CanMountNtfs()) GTEST_SKIP() << "no ntfs-3g";
  }

  // A volume of mib MiB with clusters of cluster bytes, filled by script inside an ntfs-3g mount.
  std::string Make(uint32_t cluster, uint32_t mib, const std::string& script) {
    const std::string image =
        ntfs_test::MakeNtfsImage(dir, "ntfs.img", uint64_t{mib} << 20, cluster, "-s 512");
    EXPECT_TRUE(ntfs_test::RunInMount(image, script));
    return image;
  }

  static std::string Read(ntfs::Attribute& attribute, uint64_t offset, uint32_t length) {
    std::string bytes(length, '\0');
    bytes.resize(attribute.Read(offset, length, bytes.data()));
    return bytes;
  }

  static void Write(ntfs::Attribute& attribute, uint64_t offset, const std::string& bytes) {
    EXPECT_EQ(attribute.Write(offset, static_cast<uint32_t>(bytes.size()), bytes.data()),
              bytes.size());
  }

  vtest::TempDir dir;
};

TEST_F(NtfsAttribute, ResidentValueWrittenPastItsEndMovesIntoOneCluster) {
  const std::string image = Make(4096, 8, "printf 01234567890123456789 > res");
  const uint32_t record = ntfs_test::RecordOf(image, "/res");
  uint64_t sector = 0;
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    ASSERT_EQ(data.header()[fields::kAttrNonResident], 0);
    Write(*data.attribute.get(), 1000, "ABCDEFGHIJ");
    const uint8_t* header = data.header();
    EXPECT_EQ(header[fields::kAttrNonResident], 1);
    EXPECT_EQ(fields::U64(header, fields::kAttrDataSize), 1010u);
    EXPECT_EQ(fields::U64(header, fields::kAttrInitializedSize), 1010u);
    EXPECT_EQ(fields::U64(header, fields::kAttrAllocatedSize), 4096u);
    EXPECT_EQ(data->GetSize(), 1010u);
    sector = data->SectorOf(1005);
    EXPECT_THROW(data->SectorOf(1010), file_error);
  }
  const std::string expected = "01234567890123456789" + std::string(980, '\0') + "ABCDEFGHIJ";
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), expected), "");
  EXPECT_EQ(vtest::ImageBytes(image)[sector * 512 + 1005 % 512], 'F');
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, ResidentValuesShrinkNoFurtherThanTheirTypesMinimum) {
  const std::string image = Make(4096, 8, "printf 01234567890123456789 > res");
  const uint32_t record = ntfs_test::RecordOf(image, "/res");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  struct Case {
    uint32_t type;
    uint64_t asked;
    uint64_t reached;
  };
  // $DATA may be empty; $STANDARD_INFORMATION keeps its 48 bytes.
  for (const Case& c : {Case{0x80, 5, 5}, Case{0x10, 0, 48}}) {
    OpenAttribute value(*volume.driver, record, c.type);
    const uint32_t length = fields::U32(value.header(), fields::kAttrLength);
    EXPECT_EQ(value->SetSize(c.asked, false), c.reached) << c.type;
    EXPECT_EQ(value->GetSize(), c.reached) << c.type;
    EXPECT_LE(fields::U32(value.header(), fields::kAttrLength), length) << c.type;
    EXPECT_EQ(fields::U32(value.header(), fields::kAttrLength) % 8, 0u) << c.type;
  }
}

TEST_F(NtfsAttribute, EmptyFileFilledChunkByChunk) {
  // An empty value's runs end at VCN -1: looking for its next extent finds its own header.
  const std::string image = Make(4096, 8, "touch empty");
  const uint32_t record = ntfs_test::RecordOf(image, "/empty");
  const std::string chunk = RandomText(256 << 10, 3);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    for (uint64_t at = 0; at < 4 * chunk.size(); at += chunk.size()) {
      Write(*data.attribute.get(), at, chunk);
    }
  }
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), chunk + chunk + chunk + chunk), "");
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, LongReadsSeeTheChangesStillInTheCache) {
  const std::string image = Make(4096, 8, "head -c 204800 /dev/urandom > long");
  const uint32_t record = ntfs_test::RecordOf(image, "/long");
  std::string expected = NtfsCat(image, record);
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  OpenAttribute data(*volume.driver, record);
  EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 204800), expected), "");
  // Not yet written back: a read over these clusters must take them from the cache.
  Write(*data.attribute.get(), 100000, "changed");
  expected.replace(100000, 7, "changed");
  EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 204800), expected), "");
}

TEST_F(NtfsAttribute, LongWritesOverAChangeStillInTheCacheOutliveItsFlush) {
  const std::string image = Make(4096, 8, "head -c 204800 /dev/urandom > long");
  const uint32_t record = ntfs_test::RecordOf(image, "/long");
  const std::string written = RandomText(204800, 5);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    // The first change leaves a dirty block in the range the long write then covers whole.
    Write(*data.attribute.get(), 100000, "changed");
    Write(*data.attribute.get(), 0, written);
    EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 204800), written), "");
  }
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), written), "");
}

TEST_F(NtfsAttribute, AMovedHeaderKeepsItsRunsAndAChangedOneIsReadAgain) {
  const std::string image = Make(4096, 8, "head -c 20000 /dev/urandom > five");
  const uint32_t record = ntfs_test::RecordOf(image, "/five");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  OpenAttribute data(*volume.driver, record);
  uint8_t* header = data.header();
  const uint32_t length = fields::U32(header, fields::kAttrLength);
  const uint32_t pairs = fields::U16(header, fields::kAttrPairsOffset);
  ASSERT_EQ(fields::U64(header, fields::kAttrHighestVcn), 4u);
  const uint64_t sector = data->SectorOf(4096);
  std::vector<uint8_t> moved(header, header + length);
  std::vector<uint8_t> changed = moved;
  // One run of the same five clusters at LCN 100.
  const uint8_t one_run[] = {0x11, 0x05, 0x64, 0x00};
  std::copy(std::begin(one_run), std::end(one_run), changed.begin() + pairs);
  const struct {
    uint8_t* header;
    uint64_t sector;
  } cases[] = {{moved.data(), sector}, {changed.data(), 101 * 8}, {header, sector}};
  for (const auto& to : cases) {
    data->Relocate(to.header);
    EXPECT_EQ(data->SectorOf(4096), to.sector);
  }
}

TEST_F(NtfsAttribute, ShrinkingFreesOnlyWholeClustersPastTheNewEnd) {
  const std::string image = Make(4096, 8, "head -c 12288 /dev/urandom > three");
  const uint32_t record = ntfs_test::RecordOf(image, "/three");
  const std::string before = NtfsCat(image, record);
  struct Step {
    uint64_t size;
    uint64_t freed;  // clusters freed since the start
  };
  const Step steps[] = {{12000, 0}, {8193, 0}, {8192, 1}, {1, 2}};
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    const uint64_t free_before = volume.driver->cluster_allocator->CountFree();
    for (const Step& step : steps) {
      EXPECT_EQ(data->SetSize(step.size, true), step.size);
      EXPECT_EQ(volume.driver->cluster_allocator->CountFree() - free_before, step.freed)
          << step.size;
      EXPECT_EQ(data->GetAllocatedSize(), 12288 - 4096 * step.freed) << step.size;
    }
  }
  EXPECT_EQ(NtfsCat(image, record), before.substr(0, 1));
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, GrowthOnAFragmentedVolumeSpreadsOverExtensionRecords) {
  const std::string image = Make(1024, 8, "head -c 2048 /dev/urandom > grow");
  const uint32_t record = ntfs_test::RecordOf(image, "/grow");
  std::string expected = NtfsCat(image, record);
  const std::string added = RandomText(700 * 1024, 7);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    // Every other free cluster held back: 700 clusters come as 700 runs, more than one record
    // can map.
    auto& clusters = *volume.driver->cluster_allocator;
    uint64_t got = 0;
    const ntfs::BitRuns free_space = clusters.Allocate(clusters.CountFree(), got, false);
    ntfs::BitRuns held;
    for (const ntfs::BitRun& run : free_space) {
      for (uint64_t c = run.first; c < run.first + run.length; c += 2) {
        clusters.Free(c, 1);
        if (c + 1 < run.first + run.length) held.push_back({c + 1, 1});
      }
    }
    ASSERT_GE(held.size(), 700u);
    {
      OpenAttribute data(*volume.driver, record);
      for (size_t at = 0; at < added.size(); at += 65536) {
        Write(*data.attribute.get(), expected.size() + at, added.substr(at, 65536));
      }
      EXPECT_NE(data->NextExtent(), nullptr);
      EXPECT_EQ(data->GetSize(), expected.size() + added.size());
      EXPECT_EQ(
          vtest::Difference(Read(*data.attribute.get(), 0, static_cast<uint32_t>(data->GetSize())),
                            expected + added),
          "");
    }
    clusters.Free(held);
  }
  expected += added;
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), expected), "");
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, GrownValuesShowZerosWhereTheClustersHeldOldBytes) {
  // Every free cluster first holds random bytes of a deleted file.
  const std::string image = Make(4096, 8,
                                 "cat /dev/urandom > junk 2>/dev/null; rm junk && "
                                 "head -c 5000 /dev/urandom > gap");
  const uint32_t record = ntfs_test::RecordOf(image, "/gap");
  std::string expected = NtfsCat(image, record);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    Write(*data.attribute.get(), 200000, "0123456789");
    EXPECT_EQ(data->SetSize(300000, true), 300000u);
    expected += std::string(200000 - expected.size(), '\0') + "0123456789";
    expected += std::string(300000 - expected.size(), '\0');
    EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 300000), expected), "");
  }
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), expected), "");
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, BytesPastTheInitializedSizeReadAsZerosUntilWritten) {
  const std::string image = Make(4096, 8, "head -c 12288 /dev/urandom > part");
  const uint32_t record = ntfs_test::RecordOf(image, "/part");
  const std::string stored = NtfsCat(image, record);
  std::string expected = stored.substr(0, 100) + std::string(12288 - 100, '\0');
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    fields::Put64(data.header(), fields::kAttrInitializedSize, 100);
    data.file->Flush();
    EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 12288), expected), "");
    Write(*data.attribute.get(), 5000, "written");
    expected.replace(5000, 7, "written");
    EXPECT_EQ(fields::U64(data.header(), fields::kAttrInitializedSize), 5007u);
    EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 12288), expected), "");
  }
  // Past 5007 the clusters still hold the old bytes; the value's readers see zeros there.
  EXPECT_EQ(vtest::Difference(NtfsCat(image, record), expected), "");
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST_F(NtfsAttribute, HolesOfAPlainValueReadAsZerosAndRefuseWrites) {
  const std::string image =
      Make(4096, 8,
           "truncate -s 40960 holes && "
           "printf abc | dd of=holes bs=1 seek=20480 conv=notrunc 2>/dev/null");
  const uint32_t record = ntfs_test::RecordOf(image, "/holes");
  const std::vector<uint8_t> before = vtest::ImageBytes(image);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    // Without the sparse flag the header is served as a plain value (in memory only).
    OpenAttribute data(*volume.driver, record);
    const uint16_t flags = fields::U16(data.header(), fields::kAttrFlags);
    ASSERT_NE(flags & fields::kAttrSparse, 0);
    fields::Put16(data.header(), fields::kAttrFlags, flags & ~fields::kAttrSparse);
    data.attribute.Reset();
    data.attribute.Assign(data.file->OpenAttribute(0x80, 0, u""), data.file.get());
    ASSERT_NE(dynamic_cast<ntfs::NonresAttribute*>(data.attribute.get()), nullptr);
    ASSERT_EQ(dynamic_cast<ntfs::CompressedAttribute*>(data.attribute.get()), nullptr);
    std::string expected(40960, '\0');
    expected.replace(20480, 3, "abc");
    EXPECT_EQ(vtest::Difference(Read(*data.attribute.get(), 0, 40960), expected), "");
    try {
      data->Write(100, 3, "xyz");
      ADD_FAILURE() << "a write into a hole";
    } catch (file_error e) {
      EXPECT_EQ(e, fe_write_protected);
    }
  }
  EXPECT_TRUE(vtest::ImageBytes(image) == before);
}

TEST_F(NtfsAttribute, CompressedValuesReadLikeNtfscatAndRefuseChanges) {
  const std::string image =
      Make(4096, 8,
           "mkdir c && setfattr -h -v 0x00000800 -n system.ntfs_attrib_be c && "
           "yes 'a line that compresses well' | head -c 200000 > c/text && "
           "head -c 65536 /dev/urandom > c/random && truncate -s 196608 c/random && "
           "head -c 100 /dev/urandom >> c/random");
  const std::vector<uint8_t> before = vtest::ImageBytes(image);
  for (const char* path : {"/c/text", "/c/random"}) {
    const uint32_t record = ntfs_test::RecordOf(image, path);
    const std::string expected = NtfsCat(image, record);
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    OpenAttribute data(*volume.driver, record);
    ASSERT_NE(dynamic_cast<ntfs::CompressedAttribute*>(data.attribute.get()), nullptr) << path;
    EXPECT_EQ(vtest::Difference(
                  Read(*data.attribute.get(), 0, static_cast<uint32_t>(data->GetSize())), expected),
              "")
        << path;
    EXPECT_EQ(Read(*data.attribute.get(), 70000, 5), expected.substr(70000, 5)) << path;
    for (const auto& change : {+[](ntfs::Attribute& a) { a.Write(0, 1, "x"); },
                               +[](ntfs::Attribute& a) { a.SetSize(1, true); }}) {
      try {
        change(*data.attribute.get());
        ADD_FAILURE() << path;
      } catch (file_error e) {
        EXPECT_EQ(e, fe_write_protected) << path;
      }
    }
  }
  EXPECT_TRUE(vtest::ImageBytes(image) == before);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
