// Identifier texts of the local computer's image disks: built from signatures, volume
// identifiers and positions, and parsed back with their further-level and partly-matched flags.
#include <gtest/gtest.h>

#include <string>

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ImageComputer;
using dtest::NthPartition;

constexpr uint32_t kNtfs = 6;
constexpr uint32_t kFat16 = 8;

std::basic_string<identifier_unit> Units(const std::string& text) {
  return {text.begin(), text.end()};
}

using dtest::Take;

class IdentifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  }

  stddisk* ParseDisk(const std::string& text) {
    std::basic_string<identifier_unit> units = Units(text);
    return parse_disk_identifier(units.c_str(), match_);
  }
  holder* ParsePartition(const std::string& text) {
    std::basic_string<identifier_unit> units = Units(text);
    return parse_partition_identifier(units.c_str(), match_);
  }

  ImageComputer local_{ImageComputer::kLocal};
  identifier_match match_;
};

const char kTwoPartitions[] = "start=63, size=1000, type=7\nstart=2048, size=1000, type=7\n";

TEST_F(IdentifierTest, ASignedDiskIsNamedBySignatureAndFoundWhateverTheCase) {
  stddisk* disk = local_.AddDisk(kTwoPartitions, 0xABCD);
  ASSERT_TRUE(disk);
  local_.Refresh();
  EXPECT_EQ(Take(computer_identifier_text(local_.computer())), "\\local");
  EXPECT_EQ(Take(disk_identifier_text(disk)), "\\local\\hd_sign(0000ABCD)");

  for (const char* text : {"\\local\\hd_sign(0000ABCD)", "\\LOCAL\\HD_SIGN(0000abcd)"}) {
    EXPECT_EQ(ParseDisk(text), disk) << text;
    EXPECT_FALSE(match_.further_level) << text;
    EXPECT_FALSE(match_.partly_matched) << text;
  }
  EXPECT_EQ(parse_computer_identifier(Units("\\Local").c_str(), match_), local_.computer());
  EXPECT_EQ(ParseDisk("\\local\\hd_sign(0000ABCE)"), nullptr);
  // A wide unit whose low byte is 'h' or '0' names nothing.
  for (size_t at : {7u, 16u}) {
    std::basic_string<identifier_unit> wide = Units("\\local\\hd_sign(0000ABCD)");
    wide[at] += 0x100;
    EXPECT_EQ(parse_disk_identifier(wide.c_str(), match_), nullptr) << at;
  }
  EXPECT_EQ(ParseDisk("\\remote\\hd_sign(0000ABCD)"), nullptr);
}

TEST_F(IdentifierTest, TheFlagsOfWeakAmbiguousAndDeeperTexts) {
  stddisk* first = local_.AddDisk(kTwoPartitions, 0x1234);
  stddisk* second = local_.AddDisk(kTwoPartitions, 0x1234);
  ASSERT_TRUE(first && second);
  local_.Refresh();
  struct Case {
    const char* text;
    stddisk* disk;
    bool further;
    bool partly;
  };
  const Case cases[] = {
      {"\\local\\hd_sign(00001234)", first, false, true},
      {"\\local\\hd_num(2)", second, false, true},
      {"\\local\\hd_num(3)", nullptr, false, true},
      {"\\local\\hd_num(1)\\part_type(07)num(2)", first, true, true},
      {"\\local\\hd_ev", nullptr, false, false},
      {"\\local\\disk(1)", nullptr, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDisk(c.text), c.disk) << c.text;
    EXPECT_EQ(match_.further_level, c.further) << c.text;
    if (c.disk) {
      EXPECT_EQ(match_.partly_matched, c.partly) << c.text;
    }
  }
}

TEST_F(IdentifierTest, WithoutSignatureOrIdentifierPartitionsAreNamedByTypeAndRank) {
  stddisk* disk = local_.AddDisk(
      "start=63, size=1000, type=7\nstart=2048, size=1000, type=6\nstart=4096, size=1000, "
      "type=7\nstart=6144, size=1000, type=e\n",
      0);
  ASSERT_TRUE(disk);
  local_.Refresh();
  holder* second_ntfs = NthPartition(*disk, 2);
  EXPECT_EQ(Take(partition_identifier_text(second_ntfs)),
            "\\local\\hd_num(1)\\part_type(07)num(2)");
  // 0x06 and 0x0E are both FAT16: the 0x0E partition is the second of its kind.
  EXPECT_EQ(Take(partition_identifier_text(NthPartition(*disk, 3))),
            "\\local\\hd_num(1)\\part_type(0E)num(2)");
  EXPECT_EQ(ParsePartition("\\local\\hd_num(1)\\part_type(07)num(2)"), second_ntfs);
  EXPECT_FALSE(match_.further_level);
  EXPECT_EQ(ParsePartition("\\local\\hd_num(1)\\part_type(06)num(2)"), NthPartition(*disk, 3));
  EXPECT_EQ(ParsePartition("\\local\\hd_num(1)\\part_type(07)num(0)"), nullptr);
  EXPECT_EQ(ParsePartition("\\local\\hd_num(1)\\part_type(07)num(3)"), nullptr);
  EXPECT_EQ(Take(partition_identifier_text(disk->get_partition_root())), "(none)")
      << "a table is no partition";
}

TEST_F(IdentifierTest, VolumeIdentifiersNameDisksAndPartitionsAndTheStartPicksAClone) {
  stddisk* disk = local_.AddDisk(kTwoPartitions, 0);
  ASSERT_TRUE(disk);
  local_.Refresh();
  holder* first = NthPartition(*disk, 0);
  holder* clone = NthPartition(*disk, 1);
  const std::vector<uint8_t> serial = {0x01, 0x02, 0x03, 0x04, 0xA5, 0xB6, 0xC7, 0xD8};
  dtest::SetFileSystem(first, kNtfs, serial);
  dtest::SetFileSystem(clone, kNtfs, serial);
  const std::string disk_text = "\\local\\hd_partsn(04030201D8C7B6A5)";
  EXPECT_EQ(Take(disk_identifier_text(disk)), disk_text);
  EXPECT_EQ(Take(partition_identifier_text(clone)),
            disk_text + "\\part_sn(04030201D8C7B6A5)start(2048)");

  EXPECT_EQ(Take(partition_identifier_text(first)),
            disk_text + "\\part_sn(04030201D8C7B6A5)start(63)");

  EXPECT_EQ(ParsePartition(disk_text + "\\part_sn(04030201d8c7b6a5)start(2048)"), clone);
  EXPECT_FALSE(match_.partly_matched) << "the start settles the clone";
  EXPECT_EQ(ParsePartition(disk_text + "\\PART_SN(04030201D8C7B6A5)START(63)"), first);
  EXPECT_FALSE(match_.partly_matched) << "the start settles the first too";
  EXPECT_EQ(ParsePartition(disk_text + "\\part_sn(04030201D8C7B6A5)start(999)"), first);
  EXPECT_TRUE(match_.partly_matched);
  EXPECT_EQ(ParsePartition(disk_text + "\\part_sn(04030201D8C7B6A5)"), first);
  EXPECT_TRUE(match_.partly_matched);

  dtest::SetFileSystem(clone, kFat16, {0xEF, 0xBE, 0xAD, 0xDE});
  EXPECT_EQ(Take(partition_identifier_text(clone)), disk_text + "\\part_sn(DEADBEEF)start(2048)");
  EXPECT_EQ(ParsePartition(disk_text + "\\part_sn(DEADBEEF)"), clone);
  EXPECT_FALSE(match_.partly_matched);
}

TEST_F(IdentifierTest, ADiskFoundByAVolumeOnTwoDisksIsPartlyMatched) {
  stddisk* first = local_.AddDisk(kTwoPartitions, 0);
  stddisk* second = local_.AddDisk(kTwoPartitions, 0);
  ASSERT_TRUE(first && second);
  local_.Refresh();
  dtest::SetFileSystem(NthPartition(*first, 1), kFat16, {1, 0, 0, 0});
  dtest::SetFileSystem(NthPartition(*second, 0), kFat16, {1, 0, 0, 0});
  EXPECT_EQ(ParseDisk("\\local\\hd_partsn(00000001)"), first);
  EXPECT_TRUE(match_.partly_matched);
  EXPECT_EQ(ParseDisk("\\local\\hd_partsn(00000002)"), nullptr);
}

// A simple volume with a GUID; no operation of the engine makes one, the mount manager's may.
class GuidVolume : public partition_holder {
 public:
  GuidVolume(stddisk* disk, const char16_t* guid)
      : partition_holder(disk, 0, 1000, 0, nullptr, next_made_handle()), guid_(guid) {}
  const char16_t* get_volume_text() override { return guid_; }

 private:
  const char16_t* guid_;
};

TEST_F(IdentifierTest, AVolumeOnTheVolumeDiskIsNamedByItsGuid) {
  ASSERT_TRUE(local_.AddDisk(kTwoPartitions, 0xABCD));
  local_.Refresh();
  stddisk* volumes = local_.computer()->volume_disk = new disk_easy_vol;
  local_.computer()->append_disk(volumes);
  // The GUID's 16 bytes 00 01 .. 0F, read as little-endian words.
  const char16_t guid[] = {0x0100, 0x0302, 0x0504, 0x0706, 0x0908, 0x0B0A, 0x0D0C, 0x0F0E, 0};
  auto* volume = new GuidVolume(volumes, guid);
  list_append(volumes->partitions, volume);

  const std::string text = "\\local\\hd_ev\\vol_guid(03020100070605040B0A09080F0E0D0C)";
  EXPECT_EQ(Take(disk_identifier_text(volumes)), "\\local\\hd_ev");
  EXPECT_EQ(Take(partition_identifier_text(volume)), text);
  EXPECT_EQ(ParseDisk("\\local\\HD_EV"), volumes);
  EXPECT_EQ(ParsePartition(text), volume);
  EXPECT_EQ(ParsePartition("\\local\\hd_ev\\vol_guid(03020100070605040B0A09080F0E0D0D)"), nullptr);
}

TEST(IdentifierOther, AComputerThatIsNotTheLocalOneHasNoText) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  ImageComputer other(ImageComputer::kOther);
  stddisk* disk = other.AddDisk(kTwoPartitions, 0xABCD);
  ASSERT_TRUE(disk);
  other.Refresh();
  EXPECT_EQ(computer_identifier_text(other.computer()), nullptr);
  EXPECT_EQ(disk_identifier_text(disk), nullptr);
  EXPECT_EQ(partition_identifier_text(NthPartition(*disk, 0)), nullptr);
  identifier_match match;
  EXPECT_EQ(parse_disk_identifier(Units("\\local\\hd_sign(0000ABCD)").c_str(), match), nullptr)
      << "no local computer was made";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
