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

#include "core/byte_order.h"
#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_bitmap.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace {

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

// The byte offset of the first cluster of a record's unnamed $DATA, through the processor.
uint64_t DataOffset(const std::string& image, uint32_t record) {
  ntfs_test::Opened opened = ntfs_test::Open(image);
  opened.volume->ReadSuperblock();
  opened.volume->LoadMFT();
  const auto runs = ntfs_test::AttributeClusters(*opened.volume, record, 0x80);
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

int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (file_error code) {
    return code;
  }
  return 0;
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
  vtest::TempDir dir;
  const std::string image = ntfs_test::MakeNtfsImage(dir, "gone.img", 8 * kMiB, 4096, "");
  ASSERT_TRUE(ntfs_test::RunInMount(image, "head -c 40000 /dev/urandom > victim"));
  const uint32_t record = ntfs_test::RecordOf(image, "/victim");
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  uint64_t total = 0, free_before = 0, free_after = 0, available = 0;
  volume.driver->GetSizes(total, free_before, available);
  uint16_t sequence = 0;
  {
    ntfs::RecordHolder file(*volume.driver, volume.driver->file_records->Open(record));
    sequence = static_cast<uint16_t>(file->GetReference() >> 48);
    std::vector<uint8_t> name;
    {
      vtest::OpenAttribute attribute(*volume.driver, record, 0x30);
      name.resize(attribute->GetSize());
      ASSERT_EQ(attribute->Read(0, static_cast<uint32_t>(name.size()), name.data()), name.size());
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
  EXPECT_EQ(free_after, free_before + 10 * kCluster);
  uint8_t* bytes = volume.driver->mft->Load(record);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(bytes + 0x16) & 1, 0);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(bytes + 0x10), sequence + 1);
  volume.driver->mft->Release(record);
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

}  // namespace
