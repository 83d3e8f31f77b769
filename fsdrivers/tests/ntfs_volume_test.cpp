// The NTFS volume and its record layer on mkntfs images filled through ntfs-3g: mounting and its
// refusals, the free space against ntfsinfo, every kind of file read against ntfscat, the
// allocation bitmaps, the MFT's records and a read-only image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "core/byte_order.h"
#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_bitmap.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/tests/ntfs_log_pages.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::ErrorOf;
using vtest::NtfsVolume;

constexpr uint64_t kMiB = 1 << 20;
// The cluster size of the images whose bytes the tests patch.
constexpr uint64_t kCluster = 4096;

void Patch(const std::string& image, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(std::streamoff(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Le(uint64_t value, size_t bytes) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
  return out;
}

// The byte offset of the first cluster of a record's unnamed attribute (by default $DATA),
// through the processor.
uint64_t DataOffset(const std::string& image, uint32_t record, uint32_t type = 0x80) {
  ntfs_test::Opened opened = ntfs_test::Open(image);
  opened.volume->ReadSuperblock();
  opened.volume->LoadMFT();
  const auto runs = ntfs_test::AttributeClusters(*opened.volume, record, type);
  return runs.empty() ? 0 : uint64_t{runs.front().first} * kCluster;
}

// The byte offset of a record in the image, through $MFT's first run.
uint64_t RecordOffset(const std::string& image, uint64_t record) {
  return DataOffset(image, 0) + record * 1024;
}

std::string Sha256(const std::string& path) {
  return vtest::RunChecker({"sha256sum", path}).out.substr(0, 64);
}

// The whole unnamed $DATA of a record as the driver reads it.
std::string ReadData(ntfs::NTFSDriver& volume, uint64_t record) {
  vtest::OpenAttribute data(volume, record);
  std::string bytes(data->GetSize(), '\0');
  const uint32_t read = data->Read(0, static_cast<uint32_t>(bytes.size()), bytes.data());
  bytes.resize(read);
  return bytes;
}

TEST(NtfsVolumeTest, FixturesOfEveryGeometryMountWithNtfsinfosFreeSpace) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  struct Geometry {
    uint32_t sector;
    uint32_t cluster;
    uint64_t mib;
  };
  for (const Geometry g : {Geometry{512, 512, 8}, Geometry{512, 4096, 8}, Geometry{4096, 4096, 8},
                           Geometry{512, 65536, 24}}) {
    SCOPED_TRACE("sector " + std::to_string(g.sector) + ", cluster " + std::to_string(g.cluster));
    const std::string image = ntfs_test::MakeNtfsImage(dir, "g.img", g.mib * kMiB, g.cluster,
                                                       "-s " + std::to_string(g.sector));
    ASSERT_FALSE(image.empty());
    const ntfs_test::NtfsInfo info = ntfs_test::ReadNtfsInfo(image);
    NtfsVolume volume(image, g.sector);
    ASSERT_NE(volume.driver, nullptr);
    uint64_t total = 0, free = 0, available = 0;
    volume.driver->GetSizes(total, free, available);
    EXPECT_EQ(free, uint64_t{info.clusters - info.allocated} * g.cluster);
    EXPECT_EQ(available, free);
    EXPECT_EQ(total, volume.driver->total_sectors * g.sector);
    EXPECT_EQ(volume.driver->cluster_size, g.cluster);
    EXPECT_EQ(volume.driver->record_size, std::max(1024u, g.sector));
    EXPECT_EQ(volume.driver->ntfs_version, 0x0301);
    EXPECT_EQ(volume.driver->upcase.size(), 65536u);
    // mkntfs gives $BITMAP a minimum size of 0: new bitmaps start with 8 bytes all the same.
    const uint8_t* bitmap = volume.driver->AttrDefEntry(0xB0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Processor::LoadLe<uint64_t>(bitmap + 0x90), 8u);
    EXPECT_GE(Processor::LoadLe<uint64_t>(bitmap + 0x98), 8u);
    EXPECT_EQ(volume.driver->AttrDefEntry(0x12345), nullptr);
    // Units past the table are left alone; ASCII goes to upper case.
    std::u16string name = u"abc\u00e9z";
    volume.driver->TransformName(name);
    EXPECT_EQ(name, u"ABC\u00c9Z");
  }
}

TEST(NtfsVolumeTest, BadBootSectorsAndADamagedUpcaseTableAreNotMounted) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "ok.img", 8 * kMiB, 4096, "");
  ASSERT_FALSE(image.empty());
  const uint64_t upcase_offset = DataOffset(image, 10);
  ASSERT_NE(upcase_offset, 0u);
  const uint64_t sectors = std::filesystem::file_size(image) / 512;
  std::vector<uint8_t> mft_cluster(8);
  {
    std::ifstream file(image, std::ios::binary);
    file.seekg(0x30);
    file.read(reinterpret_cast<char*>(mft_cluster.data()), 8);
  }
  struct Damage {
    const char* what;
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  const Damage damages[] = {
      {"record size byte 0", 0x40, {0x00}},
      {"record size byte -8", 0x40, {0xF8}},
      {"$MFT at $MFTMirr", 0x38, mft_cluster},
      {"bad OEM", 3, {'N', 'T', 'F', 'S', ' ', ' ', ' ', 'X'}},
      {"more sectors than the disk", 0x28, Le(sectors + 1, 8)},
      {"index block size 0", 0x44, {0x00}},
      {"3 sectors per cluster", 0x0D, {0x03}},
      {"no signature", 0x1FE, {0x55, 0x55}},
      {"upcase 'a' left lower case", upcase_offset + 2 * 'a', {'a', 0}},
      {"upcase entry 0 elsewhere", upcase_offset + 2 * 0x100, {0, 0}},
  };
  {
    NtfsVolume sound(image);
    EXPECT_NE(sound.driver, nullptr);
  }
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string copy = dir / "damaged.img";
    std::filesystem::copy_file(image, copy, std::filesystem::copy_options::overwrite_existing);
    Patch(copy, damage.offset, damage.bytes);
    NtfsVolume damaged(copy);
    EXPECT_EQ(damaged.driver, nullptr);
  }
}

// Files of every kind, made by ntfs-3g: resident, fragmented, with an attribute list, compressed
// and sparse.
const char kFillScript[] = R"(set -e
printf 'a resident file' > resident
i=0
while [ $i -lt 40 ]; do head -c 9000 /dev/urandom > gap$i; i=$((i + 1)); done
i=0
while [ $i -lt 40 ]; do rm gap$i; i=$((i + 2)); done
head -c 300000 /dev/urandom > fragmented
head -c 2000 /dev/urandom > linked
i=0
while [ $i -lt 60 ]; do ln linked link_with_a_long_name_to_fill_the_record_$i; i=$((i + 1)); done
mkdir packed
setfattr -n system.ntfs_attrib_be -v 0x00000800 packed
yes 'compressible text for the units ' | head -c 150000 > packed/text
head -c 20000 /dev/urandom >> packed/text
dd if=/dev/urandom of=sparse bs=4096 count=3 seek=100 status=none
)";

TEST(NtfsVolumeTest, EveryKindOfFileReadsAsNtfscatShowsIt) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "filled.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, kFillScript));
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  for (const char* path : {"/resident", "/fragmented", "/linked", "/packed/text", "/sparse"}) {
    SCOPED_TRACE(path);
    const uint32_t record = ntfs_test::RecordOf(image, path);
    ASSERT_NE(record, 0u);
    const std::string expected = vtest::NtfsCat(image, record);
    ASSERT_FALSE(expected.empty());
    const std::string read = ReadData(*volume.driver, record);
    EXPECT_EQ(read.size(), expected.size());
    EXPECT_TRUE(read == expected)
        << "first difference at "
        << std::mismatch(read.begin(), read.end(), expected.begin(), expected.end()).first -
               read.begin();
  }
  // The hard links spill the names into extension records through an attribute list.
  ntfs::RecordHolder linked(
      *volume.driver, volume.driver->file_records->Open(ntfs_test::RecordOf(image, "/linked")));
  auto* file = static_cast<ntfs::BaseFileRecordImpl*>(linked.get());
  vtest::OpenAttribute data(*volume.driver, file->Number());
  size_t elsewhere = 0;
  for (const auto& [type, entries] : file->List()) {
    for (const auto& entry : entries) {
      elsewhere += ntfs::RecordNumberOf(entry->reference) != file->Number();
    }
  }
  EXPECT_GT(elsewhere, 0u);
}

TEST(NtfsVolumeTest, BitmapsTakeClearBitsFromTheHintAndGrowWhenAsked) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "bits.img", 8 * kMiB, 4096, "");
  // Bits 0 to 9 and 11 in use.
  ASSERT_TRUE(ntfs_test::RunInMount(image, R"(printf '\377\013' > bits)"));
  const uint32_t record = ntfs_test::RecordOf(image, "/bits");
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    ntfs::Bitmap bits(*volume.driver, record, 0x80, u"");
    uint64_t got = 0;
    ntfs::BitRuns runs = bits.Allocate(2, got, false);
    ASSERT_EQ(got, 2u);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 10u);
    EXPECT_EQ(runs[0].length, 1u);
    EXPECT_EQ(runs[1].first, 12u);
    EXPECT_EQ(bits.HintBit(), 13u);
    // Short at the end: the hint stays there, and the next search starts again at 0.
    runs = bits.Allocate(5, got, false);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(bits.HintBit(), 16u);
    {
      // Freed through another bitmap, so this one's hint stays at the end.
      ntfs::Bitmap other(*volume.driver, record, 0x80, u"");
      other.Free(5, 1);
    }
    EXPECT_EQ(bits.HintBit(), 16u);
    runs = bits.Allocate(1, got, false);
    ASSERT_EQ(got, 1u);
    EXPECT_EQ(runs[0].first, 5u);
    bits.Free(3, 2);
    EXPECT_EQ(bits.HintBit(), 3u);
    EXPECT_EQ(bits.CountFree(), 2u);
    runs = bits.Allocate(1, got, false);
    ASSERT_EQ(got, 1u);
    EXPECT_EQ(runs[0].first, 3u);
    // The last free bit, then 8 zero bytes at the end.
    runs = bits.Allocate(2, got, true);
    ASSERT_EQ(got, 2u);
    EXPECT_EQ(runs[0].first, 4u);
    EXPECT_EQ(runs[1].first, 16u);
  }
  const std::string stored = vtest::NtfsCat(image, record);
  EXPECT_EQ(stored, std::string("\xFF\xFF\x01\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST(NtfsVolumeTest, TheMftHandsOutRecordsFrom24AndFreesNoneBelow16) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "mft.img", 8 * kMiB, 4096, "");
  const std::string system_records = vtest::NtfsCat(image, 0).substr(0, 24 * 1024);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    ntfs::Mft& mft = *volume.driver->mft;
    std::vector<uint64_t> numbers;
    for (int i = 0; i < 3; ++i) {
      ntfs::RecordHolder created(*volume.driver, volume.driver->file_records->Create());
      numbers.push_back(ntfs::RecordNumberOf(created->GetReference()));
      EXPECT_GE(numbers.back(), ntfs::kFirstAllocatableRecord);
      // Unlinked: the table's last release frees it again.
    }
    EXPECT_GE(mft.SpareNumber(), ntfs::kFirstAllocatableRecord);
    mft.FreeRecord(10);
    mft.Load(3);
    mft.Write(3);
    mft.Release(3);
  }
  const std::string records = vtest::NtfsCat(image, 0);
  const std::string mirror = vtest::NtfsCat(image, 1);
  ASSERT_GE(mirror.size(), 4u * 1024);
  EXPECT_TRUE(records.substr(0, 4 * 1024) == mirror.substr(0, 4 * 1024));
  // Record 10 unchanged, records 0 to 23 never handed out (only 3 rewritten, with a new update
  // sequence number).
  for (uint32_t n : {4u, 10u, 16u, 20u, 23u}) {
    EXPECT_TRUE(records.substr(n * 1024, 1024) == system_records.substr(n * 1024, 1024)) << n;
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST(NtfsVolumeTest, BrokenRecordsAreRefusedWithoutACacheReferenceLeft) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "broken.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf one > one; printf two > two; printf 3 > three"));
  const uint32_t one = ntfs_test::RecordOf(image, "/one");
  const uint32_t two = ntfs_test::RecordOf(image, "/two");
  const uint32_t three = ntfs_test::RecordOf(image, "/three");
  // A stride that does not end in the update sequence number; no links; a number of 0 (in the
  // array and at both stride ends).
  Patch(image, RecordOffset(image, one) + 510, {0x12, 0x34});
  Patch(image, RecordOffset(image, two) + 0x12, {0, 0});
  const uint64_t at = RecordOffset(image, three);
  uint8_t usa_offset[2] = {};
  {
    std::ifstream file(image, std::ios::binary);
    file.seekg(std::streamoff(at + 4));
    file.read(reinterpret_cast<char*>(usa_offset), 2);
  }
  for (uint64_t word : {at + usa_offset[0] + 256u * usa_offset[1], at + 510, at + 1022}) {
    Patch(image, word, {0, 0});
  }
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  for (uint32_t record : {one, two, three}) {
    SCOPED_TRACE(record);
    EXPECT_EQ(ErrorOf([&] { volume.driver->file_records->Open(record); }), fe_corrupted);
    EXPECT_FALSE(volume.driver->mft->IsCached(record));
  }
}

TEST(NtfsVolumeTest, AReadOnlyImageRefusesTheFirstWriteAndStaysUnchanged) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "ro.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf 'some bytes' > file"));
  const uint32_t record = ntfs_test::RecordOf(image, "/file");
  const std::string before = Sha256(image);
  {
    NtfsVolume volume(image, 512, true);
    ASSERT_NE(volume.driver, nullptr);
    EXPECT_EQ(ReadData(*volume.driver, record), "some bytes");
    vtest::OpenAttribute data(*volume.driver, record);
    EXPECT_EQ(ErrorOf([&] { data->Write(0, 4, "SOME"); }), fe_write_protected);
    EXPECT_EQ(ErrorOf([&] { volume.driver->file_records->Create(); }), fe_write_protected);
  }
  EXPECT_EQ(Sha256(image), before);
}

TEST(NtfsVolumeTest, AFullRecordConvertsAHeaderFirstAndSplitsWhenNoneCanLeave) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "full.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf 'the file' > f"));
  const uint32_t record = ntfs_test::RecordOf(image, "/f");
  const auto value = [](int i) { return std::string(150, static_cast<char>('a' + i % 26)); };
  int streams = 0;
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    ntfs::RecordHolder holder(*volume.driver, volume.driver->file_records->Open(record));
    auto* file = static_cast<ntfs::BaseFileRecordImpl*>(holder.get());
    {
      // A new $BITMAP takes the raised minimum; a removal asked only if unshared is refused while
      // a second opener holds the attribute, however often it is asked.
      ntfs::AttributeHolder bitmap(file->NewAttribute(0xB0, u"bits", true), file);
      EXPECT_EQ(bitmap->GetSize(), 8u);
      ntfs::Attribute* again = file->OpenAttribute(0xB0, 0, u"bits");
      ASSERT_EQ(again, bitmap.get());
      EXPECT_EQ(file->RemoveAttribute(again, true), again);
      EXPECT_EQ(file->RemoveAttribute(again, true), again);
      file->CloseAttribute(again);
      EXPECT_EQ(file->RemoveAttribute(bitmap.Release(), true), nullptr);
      EXPECT_EQ(file->OpenAttribute(0xB0, 0, u"bits"), nullptr);
    }
    const std::string large(400, 'L');
    {
      ntfs::AttributeHolder big(file->NewAttribute(0x80, u"big", true), file);
      ASSERT_EQ(big->Write(0, 400, large.data()), 400u);
    }
    // Small resident streams fill the record: first the long stream leaves it non-resident,
    // then, with no header able to leave, the record splits.
    while (file->ExtensionCount() == 0 && streams < 20) {
      const std::u16string name = u"s" + std::u16string(1, char16_t(u'a' + streams));
      ntfs::AttributeHolder stream(file->NewAttribute(0x80, name, true), file);
      const std::string bytes = value(streams);
      ASSERT_EQ(stream->Write(0, 150, bytes.data()), 150u);
      ++streams;
    }
    EXPECT_GT(file->ExtensionCount(), 0u);
    EXPECT_FALSE(file->List().empty());
    // The split left the first header and every header of type 0x20 or below in the base.
    const uint8_t* base = file->BaseRecord();
    EXPECT_EQ(Processor::LoadLe<uint32_t>(base + Processor::LoadLe<uint16_t>(base + 0x14)), 0x10u);
    for (const auto& [type, entries] : file->List()) {
      if (type > 0x20) continue;
      for (const auto& entry : entries) {
        EXPECT_EQ(ntfs::RecordNumberOf(entry->reference), record) << type;
      }
    }
    vtest::OpenAttribute big(*volume.driver, record, 0x80, u"big");
    EXPECT_NE(big.header()[8], 0) << "the long stream stayed resident";
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  for (int i = 0; i < streams; ++i) {
    const std::u16string name = u"s" + std::u16string(1, char16_t(u'a' + i));
    vtest::OpenAttribute stream(*volume.driver, record, 0x80, name);
    std::string bytes(150, '\0');
    ASSERT_EQ(stream->Read(0, 150, bytes.data()), 150u);
    EXPECT_EQ(bytes, value(i)) << i;
  }
  EXPECT_EQ(ReadData(*volume.driver, record), "the file");
}

TEST(NtfsVolumeTest, LabelsAreCutToTheCapacity) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  const std::string image =
      ntfs_test::MakeNtfsImage(dir, "label.img", 8 * kMiB, 4096, "-L Rescue\xc3\xa9");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  char16_t label[16];
  struct Case {
    uint32_t capacity;
    std::u16string expected;
  };
  for (const Case& c : {Case{16, u"Rescue\u00e9"}, Case{4, u"Res"}, Case{1, u""}}) {
    SCOPED_TRACE(c.capacity);
    std::fill(std::begin(label), std::end(label), u'#');
    volume.driver->GetLabel(label, c.capacity);
    EXPECT_EQ(std::u16string(label), c.expected);
  }
}

TEST(NtfsVolumeTest, AFullMftGrowsItsBitmapAndData) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "grow.img", 8 * kMiB, 4096, "");
  const uint64_t bitmap_before = vtest::NtfsCat(image, 0, 0xB0).size();
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    std::vector<std::unique_ptr<ntfs::RecordHolder>> held;
    std::set<uint64_t> numbers;
    // Past the 64 records one 8-byte bitmap holds.
    for (int i = 0; i < 100; ++i) {
      held.push_back(std::make_unique<ntfs::RecordHolder>(*volume.driver,
                                                          volume.driver->file_records->Create()));
      const uint64_t number = ntfs::RecordNumberOf((*held.back())->GetReference());
      EXPECT_GE(number, ntfs::kFirstAllocatableRecord);
      EXPECT_TRUE(numbers.insert(number).second) << number;
    }
    EXPECT_GE(*numbers.rbegin(), 64u);
  }
  EXPECT_GT(vtest::NtfsCat(image, 0, 0xB0).size(), bitmap_before);
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

TEST(NtfsVolumeTest, FilesWeWroteAreChangedByNtfs3gAndReadBackAgain) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "both.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf small > small; head -c 20000 /dev/zero > big"));
  const uint32_t small = ntfs_test::RecordOf(image, "/small");
  const uint32_t big = ntfs_test::RecordOf(image, "/big");
  const std::string text = vtest::RandomText(30000, 7);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    vtest::OpenAttribute small_data(*volume.driver, small);
    ASSERT_EQ(small_data->Write(5, 3000, text.data()), 3000u);
    vtest::OpenAttribute big_data(*volume.driver, big);
    ASSERT_EQ(big_data->SetSize(5000, true), 5000u);
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  ASSERT_TRUE(ntfs_test::RunInMount(
      image, "printf tail >> small; printf head | dd of=big conv=notrunc status=none"));
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  const std::string small_now = ReadData(*volume.driver, small);
  EXPECT_EQ(small_now, "small" + text.substr(0, 3000) + "tail");
  EXPECT_TRUE(small_now == vtest::NtfsCat(image, small));
  EXPECT_EQ(ReadData(*volume.driver, big), "head" + std::string(4996, '\0'));
}

TEST(NtfsVolumeTest, AFileWhoseLastNameGoesIsFreedAtItsLastRelease) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  struct Case {
    uint32_t cluster;
    uint64_t bytes;
  };
  // The second frees more clusters than one 2048-byte window of $Bitmap holds.
  for (const Case c : {Case{4096, 40000}, Case{512, 9 * kMiB}}) {
    SCOPED_TRACE(c.cluster);
    vtest::TempDir dir;
    const std::string image = ntfs_test::MakeNtfsImage(dir, "gone.img", 16 * kMiB, c.cluster, "");
    ASSERT_TRUE(ntfs_test::RunInMount(
        image, "head -c " + std::to_string(c.bytes) + " /dev/urandom > victim"));
    const uint32_t record = ntfs_test::RecordOf(image, "/victim");
    uint64_t total = 0, free_before = 0, free_after = 0, available = 0;
    {
      NtfsVolume volume(image);
      ASSERT_NE(volume.driver, nullptr);
      volume.driver->GetSizes(total, free_before, available);
      uint16_t sequence = 0;
      {
        ntfs::RecordHolder file(*volume.driver, volume.driver->file_records->Open(record));
        sequence = static_cast<uint16_t>(file->GetReference() >> 48);
        std::vector<uint8_t> name;
        {
          vtest::OpenAttribute attribute(*volume.driver, record, 0x30);
          name.resize(attribute->GetSize());
          ASSERT_EQ(attribute->Read(0, static_cast<uint32_t>(name.size()), name.data()),
                    name.size());
        }
        // Another open of the link's attribute keeps it: 16, nothing removed.
        {
          vtest::OpenAttribute held(*volume.driver, record, 0x30);
          EXPECT_EQ(ErrorOf([&] { file->RemoveName(name.data()); }), fe_ntfs_refused);
        }
        const auto names = file->RemoveName(name.data());
        EXPECT_EQ(names.first, u"victim");
        EXPECT_EQ(ErrorOf([&] { file->RemoveName(name.data()); }), fe_corrupted);
      }
      volume.driver->GetSizes(total, free_after, available);
      EXPECT_EQ(free_after, free_before + (c.bytes + c.cluster - 1) / c.cluster * c.cluster);
      uint8_t* bytes = volume.driver->mft->Load(record);
      EXPECT_EQ(Processor::LoadLe<uint16_t>(bytes + 0x16) & 1, 0);
      EXPECT_EQ(Processor::LoadLe<uint16_t>(bytes + 0x10), sequence + 1);
      volume.driver->mft->Release(record);
    }
    // Counted again from $Bitmap as written.
    NtfsVolume again(image);
    ASSERT_NE(again.driver, nullptr);
    again.driver->GetSizes(total, free_before, available);
    EXPECT_EQ(free_before, free_after);
  }
}

TEST(NtfsVolumeTest, AFragmentedMftMovesItsDataOutKeepingTheFirstRecordsRuns) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "mftfrag.img", 16 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf x > spacer"));
  const uint32_t spacer = ntfs_test::RecordOf(image, "/spacer");
  uint64_t spacer_size = 1;
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    auto& mft_file = volume.driver->mft->MftFile();
    vtest::OpenAttribute spacing(*volume.driver, spacer);
    std::vector<std::unique_ptr<ntfs::RecordHolder>> held;
    // Each new MFT cluster lands after a spacer cluster, so $MFT's runs multiply until its
    // header leaves record 0.
    for (int i = 0; i < 1200 && mft_file.ExtensionCount() == 0; ++i) {
      held.push_back(std::make_unique<ntfs::RecordHolder>(*volume.driver,
                                                          volume.driver->file_records->Create()));
      if (i % 4 == 0) {
        ASSERT_EQ(spacing->Write(spacing->GetSize(), 4096, nullptr), 4096u);
        spacer_size += 4096;
      }
    }
    EXPECT_GT(mft_file.ExtensionCount(), 0u);
    uint8_t* record0 = mft_file.BaseRecord();
    vtest::OpenAttribute data(*volume.driver, 0);
    EXPECT_EQ(Processor::LoadLe<uint64_t>(data.header() + 0x18), 16 * 1024 / kCluster - 1);
    EXPECT_TRUE(data.header() >= record0 && data.header() < record0 + 1024);
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  NtfsVolume again(image);
  ASSERT_NE(again.driver, nullptr);
  EXPECT_EQ(ReadData(*again.driver, spacer), "x" + std::string(spacer_size - 1, '\0'));
}

TEST(NtfsVolumeTest, AnEmptyFileGrowsToMegabytesInLargeWrites) {
  if (!ntfs_test::HaveNtfsTools() || !vtest::HaveTool("ntfscp")) GTEST_SKIP() << "ntfscp missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "large.img", 24 * kMiB, 4096, "");
  const std::string empty = dir / "empty";
  { std::ofstream create(empty); }
  ASSERT_EQ(vtest::RunChecker({"ntfscp", "-q", image, empty, "big"}).exit_code, 0);
  const uint32_t record = ntfs_test::RecordOf(image, "/big");
  const std::string text = vtest::RandomText(8 * kMiB, 11);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    vtest::OpenAttribute data(*volume.driver, record);
    for (uint64_t offset = 0; offset < text.size(); offset += kMiB) {
      ASSERT_EQ(data->Write(offset, kMiB, text.data() + offset), kMiB) << offset;
    }
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  EXPECT_TRUE(vtest::NtfsCat(image, record) == text);
}

TEST(NtfsVolumeTest, AFullRecordMovesALongNonResidentHeaderOut) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "moved.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "printf 'the file' > f; printf x > spacer"));
  const uint32_t record = ntfs_test::RecordOf(image, "/f");
  const uint32_t spacer = ntfs_test::RecordOf(image, "/spacer");
  const std::string cluster(kCluster, 'F');
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    ntfs::RecordHolder holder(*volume.driver, volume.driver->file_records->Open(record));
    auto* file = static_cast<ntfs::BaseFileRecordImpl*>(holder.get());
    vtest::OpenAttribute spacing(*volume.driver, spacer);
    // A stream of 80 clusters, each one apart from the next: a header of over 320 bytes.
    ntfs::AttributeHolder fragmented(file->NewAttribute(0x80, u"frag", false), file);
    for (uint64_t i = 0; i < 80; ++i) {
      ASSERT_EQ(fragmented->Write(i * kCluster, kCluster, cluster.data()), kCluster);
      ASSERT_EQ(spacing->Write(spacing->GetSize(), kCluster, nullptr), kCluster);
    }
    ASSERT_GE(Processor::LoadLe<uint32_t>(fragmented->GetHeader() + 4), 320u);
    EXPECT_EQ(file->ExtensionCount(), 0u);
    for (int i = 0; i < 12 && file->ExtensionCount() == 0; ++i) {
      const std::u16string name = u"s" + std::u16string(1, char16_t(u'a' + i));
      ntfs::AttributeHolder stream(file->NewAttribute(0x80, name, true), file);
      ASSERT_EQ(stream->Write(0, 100, cluster.data()), 100u);
    }
    ASSERT_EQ(file->ExtensionCount(), 1u);
    // The open stream followed its header into the extension record.
    uint8_t* base = file->BaseRecord();
    const uint8_t* header = fragmented->GetHeader();
    EXPECT_FALSE(header >= base && header < base + 1024);
    std::string first(kCluster, '\0');
    ASSERT_EQ(fragmented->Read(79 * kCluster, kCluster, first.data()), kCluster);
    EXPECT_EQ(first, cluster);
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  vtest::OpenAttribute stream(*volume.driver, record, 0x80, u"frag");
  EXPECT_EQ(stream->GetSize(), 80 * kCluster);
  EXPECT_EQ(ReadData(*volume.driver, record), "the file");
}

TEST(NtfsVolumeTest, AResetThatCannotBeWrittenRefusesEveryChangeAndLeavesTheImageAsItWas) {
  if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "mkntfs, ntfsinfo or ntfsfix missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "reset.img", 8 * kMiB, 4096, "");
  uint32_t log_sector = 0;
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    vtest::OpenAttribute log(*volume.driver, 2);
    log_sector = static_cast<uint32_t>(log->SectorOf(0));
  }
  // A live restart page whose reset cannot reach the disk.
  const vtest::RestartPageLayout live{.clients = {vtest::LogClient{0x500, 0x300}}};
  Patch(image, uint64_t{log_sector} * 512, vtest::RestartPage(live).Protected());
  const std::string before = Sha256(image);
  {
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    volume.disk->FailWrites(log_sector);
    vtest::OpenAttribute label(*volume.driver, 3, 0x60);
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      EXPECT_EQ(ErrorOf([&] { label->Write(0, 2, u"X"); }), fe_write_protected);
    }
  }
  EXPECT_EQ(Sha256(image), before);
}

// $MFT's $BITMAP with bits 0 to 63 set and those of the records from first on cleared.
void ClearMftBits(const std::string& image, uint32_t first, uint32_t count) {
  const uint64_t bitmap = DataOffset(image, 0, 0xB0);
  ASSERT_NE(bitmap, 0u);
  std::vector<uint8_t> bytes = ntfs_test::ReadBytes(image, bitmap, 32);
  std::fill_n(bytes.begin(), 8, 0xFF);
  for (uint32_t bit = first; bit < first + count; ++bit) {
    bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] & ~(1u << (bit % 8)));
  }
  Patch(image, bitmap, bytes);
}

TEST(NtfsVolumeTest, RecordsStillInUseUnderAClearBitAreSkippedAndKeepTheirBit) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string made = ntfs_test::MakeNtfsImage(dir, "inuse.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(
      made, "i=0; while [ $i -lt 70 ]; do printf $i > f$i; i=$((i + 1)); done"));
  const uint32_t first = ntfs_test::RecordOf(made, "/f0");
  ASSERT_EQ(ntfs_test::RecordOf(made, "/f69"), first + 69) << "the files' records are apart";
  struct Case {
    const char* what;
    uint32_t cleared;  // bits of records in use cleared from the first file's on
    int32_t error;     // of Create; 0: a record past the cleared ones
  };
  const Case cases[] = {
      {"one record in use offered", 1, 0},
      {"every offer of one call a record in use", 65, fe_corrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image = ntfs_test::CopyOf(dir, made, "case.img");
    ClearMftBits(image, first, c.cleared);
    {
      NtfsVolume volume(image);
      ASSERT_NE(volume.driver, nullptr);
      uint64_t number = 0;
      const int32_t error = ErrorOf([&] {
        ntfs::RecordHolder created(*volume.driver, volume.driver->file_records->Create());
        number = ntfs::RecordNumberOf(created->GetReference());
      });
      EXPECT_EQ(error, c.error);
      if (c.error == 0) {
        EXPECT_GE(number, first + 70);
      }
    }
    const std::string bits = vtest::NtfsCat(image, 0, 0xB0);
    for (uint32_t n = first; n < first + c.cleared; ++n) {
      ASSERT_TRUE(bits[n / 8] & (1 << (n % 8))) << "bit " << n << " lost";
    }
    EXPECT_EQ(vtest::NtfsCat(image, first), "0");
  }
}

// The $FILE_NAME values of a record, in record order.
std::vector<std::vector<uint8_t>> NamesOf(ntfs::BaseFileRecord& file) {
  std::vector<std::vector<uint8_t>> names;
  ntfs::AttributeHolder at(file.NextAttribute(nullptr), &file);
  while (at) {
    if (Processor::LoadLe<uint32_t>(at->GetHeader()) == 0x30) {
      std::vector<uint8_t>& value = names.emplace_back(at->GetSize());
      EXPECT_EQ(at->Read(0, static_cast<uint32_t>(value.size()), value.data()), value.size());
    }
    at.Assign(file.NextAttribute(at.get()), &file);
  }
  return names;
}

std::u16string NameIn(const std::vector<uint8_t>& value) {
  std::u16string name(value[0x40], u'\0');
  for (size_t i = 0; i < name.size(); ++i) {
    name[i] = Processor::LoadLe<uint16_t>(value.data() + 0x42 + 2 * i);
  }
  return name;
}

uint16_t LinkCount(ntfs::BaseFileRecord& file) {
  return Processor::LoadLe<uint16_t>(static_cast<ntfs::BaseFileRecordImpl&>(file).BaseRecord() +
                                     0x12);
}

TEST(NtfsVolumeTest, RemovingANameTakesItsDosPartnerAndAddingOneCountsAnIndexedLink) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "names.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, R"(printf w > LongWindowsName.txt
setfattr -n system.ntfs_dos_name -v 'LONGWI~1.TXT' LongWindowsName.txt
printf d > LongDosPartner.txt
setfattr -n system.ntfs_dos_name -v 'LONGDO~1.TXT' LongDosPartner.txt
printf p > posix; ln posix posix_link)"));
  struct Case {
    const char* path;
    uint8_t space;  // the namespace of the name removed
    std::u16string removed;
    std::u16string partner;
    uint16_t links_left;
  };
  const Case cases[] = {
      {"/LongWindowsName.txt", 1, u"LongWindowsName.txt", u"LONGWI~1.TXT", 0},
      {"/LongDosPartner.txt", 2, u"LONGDO~1.TXT", u"LongDosPartner.txt", 0},
      {"/posix", 0, u"posix", u"", 1},
  };
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const uint32_t record = ntfs_test::RecordOf(image, c.path);
    ntfs::RecordHolder file(*volume.driver, volume.driver->file_records->Open(record));
    const auto names = NamesOf(*file.get());
    ASSERT_EQ(names.size(), 2u);
    const auto value = std::find_if(names.begin(), names.end(), [&](const auto& name) {
      return name[0x41] == c.space && NameIn(name) == c.removed;
    });
    ASSERT_NE(value, names.end());
    EXPECT_EQ(file->RemoveName(value->data()), std::make_pair(c.removed, c.partner));
    EXPECT_EQ(LinkCount(*file.get()), c.links_left);
    EXPECT_EQ(NamesOf(*file.get()).size(), c.links_left);
    // The name comes back as an indexed link.
    file->AddName(value->data(), static_cast<uint32_t>(value->size()));
    EXPECT_EQ(LinkCount(*file.get()), c.links_left + 1);
    vtest::OpenAttribute added(*volume.driver, record, 0x30);
    EXPECT_EQ(added.header()[0x16], 1);
  }
}

TEST(NtfsVolumeTest, AnAttributeListOfABadLengthFailsEveryLookup) {
  if (!ntfs_test::CanMountNtfs()) GTEST_SKIP() << "ntfs-3g, /dev/fuse or root missing";
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "list.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, R"(printf linked > linked
i=0; while [ $i -lt 60 ]; do ln linked link_with_a_long_name_to_fill_the_record_$i; i=$((i + 1)); done)"));
  const uint32_t record = ntfs_test::RecordOf(image, "/linked");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  for (uint64_t length : {uint64_t{0}, uint64_t{0x40001}}) {
    SCOPED_TRACE(length);
    ntfs::RecordHolder holder(*volume.driver, volume.driver->file_records->Open(record));
    uint8_t* base = static_cast<ntfs::BaseFileRecordImpl*>(holder.get())->BaseRecord();
    uint8_t* list = base + Processor::LoadLe<uint16_t>(base + 0x14);
    while (Processor::LoadLe<uint32_t>(list) != 0x20) list += Processor::LoadLe<uint32_t>(list + 4);
    // Changed in the cached record only: the last release drops it unwritten.
    const bool resident = list[8] == 0;
    uint8_t* size = list + (resident ? 0x10 : 0x30);
    const std::vector<uint8_t> kept(size, size + (resident ? 4 : 8));
    if (resident) {
      Processor::StoreLe(size, static_cast<uint32_t>(length));
    } else {
      Processor::StoreLe(size, length);
    }
    EXPECT_EQ(ErrorOf([&] { holder->OpenAttribute(0x80, 0, u""); }), fe_corrupted);
    EXPECT_EQ(ErrorOf([&] { holder->NextAttribute(nullptr); }), fe_corrupted);
    std::copy(kept.begin(), kept.end(), size);
  }
  EXPECT_EQ(ReadData(*volume.driver, record), "linked");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
