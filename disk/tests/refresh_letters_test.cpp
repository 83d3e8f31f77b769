// The computer refresh and the letter sets over disks partitioned by sfdisk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/drive_letters.h"
#include "disk/holder.h"
#include "disk/partition_types.h"
#include "disk/table_editing.h"
#include "disk/tests/disk_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t kSectors = 16384;

class RefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  }

  // A disk partitioned by the script, with a BIOS number when bios is not negative.
  vtest::FileDisk* AddDisk(const std::string& script, int bios = -1, uint32_t sectors = kSectors) {
    const std::string name = "disk" + std::to_string(paths_.size()) + ".img";
    paths_.push_back(dtest::MakeImage(dir_, name, sectors, script));
    auto disk = dtest::OpenDisk(paths_.back());
    if (!disk) return nullptr;
    if (bios >= 0) {
      disk->bios_number = uint8_t(bios);
      disk->bios_number_known = 1;
    }
    vtest::FileDisk* raw = disk.get();
    computer_.append_disk(disk.release());
    return raw;
  }

  // The non-extended partitions in walk order.
  static std::vector<holder*> Partitions(stddisk& disk) {
    std::vector<holder*> nodes;
    for (const dtest::visited& seen : dtest::WalkOrder(disk)) {
      if (seen.table || seen.type == 0) continue;
      for (holder* node = disk.partitions.first; node; node = node->next)
        if (node->is_partition() && node->start == seen.start) nodes.push_back(node);
    }
    return nodes;
  }

  // The set's letters of the disk's partitions, '-' for none.
  static std::string Letters(stddisk& disk, int set) {
    std::string letters;
    for (holder* node : Partitions(disk)) {
      const uint8_t letter = node->get_os_letter(set);
      letters += letter == kNoLetter ? '-' : char(letter);
    }
    return letters;
  }

  static std::vector<holder*> FreeRegions(stddisk& disk) {
    std::vector<holder*> regions;
    for (holder* node = disk.partitions.first; node; node = node->next)
      if (node->is_free() && !node->is_table()) regions.push_back(node);
    return regions;
  }

  vtest::TempDir dir_;
  std::vector<std::string> paths_;
  da_computer computer_;
};

TEST_F(RefreshTest, NumbersPartitionsInTheThreeSchemes) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::vector<uint32_t>> extra;  // per partition in walk order
  };
  const Case cases[] = {
      {"one primary", "label: dos\nstart=2048, size=4096, type=b\n", {{1, 1, 1}}},
      {"logicals from 5 after one primary",
       "label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=12288, type=5\n"
       "start=6144, size=1024, type=6\nstart=10240, size=1024, type=83\n"
       "start=14336, size=1024, type=7\n",
       {{1, 1, 1}, {5, 2, 2}, {6, 3, 3}, {7, 4, 4}}},
      {"logicals from 5 after three primaries",
       "label: dos\nstart=2048, size=1024, type=6\nstart=3072, size=1024, type=6\n"
       "start=4096, size=1024, type=83\nstart=6144, size=10240, type=5\n"
       "start=8192, size=1024, type=6\nstart=12288, size=1024, type=6\n",
       {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {5, 4, 4}, {6, 5, 5}}},
  };
  for (const Case& c : cases) {
    computer_.delete_all_disks();
    stddisk* disk = AddDisk(c.script, 0x80);
    ASSERT_TRUE(disk);
    refresh_computer(&computer_);
    std::vector<std::vector<uint32_t>> extra;
    for (holder* node : Partitions(*disk))
      extra.push_back(
          {node->get_extra_value(0), node->get_extra_value(1), node->get_extra_value(2)});
    EXPECT_EQ(extra, c.extra) << c.name;
  }
}

TEST_F(RefreshTest, AFreeRegionAtTheEndLeavesRoomInTheMbr) {
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=4096, type=b\n", 0x80);
  ASSERT_TRUE(disk);
  refresh_computer(&computer_);
  std::vector<holder*> regions = FreeRegions(*disk);
  ASSERT_FALSE(regions.empty());
  holder* last = regions.back();
  EXPECT_EQ(last->start, 6144u);
  // The aligned end: the last whole cylinder of 63 x 16 sectors.
  EXPECT_EQ(last->start + last->size, kSectors / 1008 * 1008);
  EXPECT_EQ(disk->get_option_byte3(), 1);
  EXPECT_EQ(computer_.refresh_flag, 1);
}

TEST_F(RefreshTest, AGapInsideOneCylinderIsNoFreeRegion) {
  // Cylinder 2 runs from 2016 to 3023: the gap 2100-2199 reaches neither end of it.
  stddisk* disk = AddDisk(
      "label: dos\nstart=1008, size=1092, type=83\nstart=2200, size=14184, type=83\n", 0x80);
  ASSERT_TRUE(disk);
  refresh_computer(&computer_);
  for (holder* region : FreeRegions(*disk))
    EXPECT_FALSE(region->start >= 2100 && region->start < 2200) << region->start;
}

TEST_F(RefreshTest, HideStateTwoKeepsTheOtherSchemesUnset) {
  stddisk* disk =
      AddDisk("label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=6\n", 0x80);
  ASSERT_TRUE(disk);
  refresh_computer(&computer_);
  set_entry_hide_state(Partitions(*disk)[0], 2, false);
  refresh_computer(&computer_);
  std::vector<holder*> nodes = Partitions(*disk);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]->get_extra_value(1), 0xFFFFu);
  EXPECT_EQ(nodes[0]->get_extra_value(2), 0xFFFFu);
  EXPECT_EQ(nodes[1]->get_extra_value(1), 1u);
}

TEST_F(RefreshTest, WithADiskGivenOtherDisksTablesAreNotWritten) {
  const char* script = "label: dos\nstart=2048, size=2048, type=6\n";
  stddisk* first = AddDisk(script, 0x80);
  stddisk* second = AddDisk(script, 0x81);
  ASSERT_TRUE(first && second);
  refresh_computer(&computer_);
  for (stddisk* disk : {first, second}) {
    holder* partition = Partitions(*disk)[0];
    set_entry_type(partition, 0x0B, false);
    partition->parent->set_dirty(true);
  }
  refresh_computer(&computer_, true, first, 0);
  EXPECT_EQ(dtest::SfdiskPartitions(paths_[0])[0].type, 0x0B);
  EXPECT_EQ(dtest::SfdiskPartitions(paths_[1])[0].type, 0x06);
}

// Two BIOS disks, each: an active FAT16 primary, a second inactive FAT16 primary, and a FAT16
// logical partition.
const char* const kBootDisk =
    "label: dos\nstart=2048, size=1024, type=6, bootable\nstart=3072, size=1024, type=6\n"
    "start=4096, size=8192, type=5\nstart=6144, size=1024, type=6\n";
// NTFS, FAT32 and a FAT16 logical inside an LBA extended partition.
const char* const kMixedDisk =
    "label: dos\nstart=2048, size=1024, type=7\nstart=3072, size=1024, type=b\n"
    "start=4096, size=8192, type=f\nstart=6144, size=1024, type=6\n";

TEST_F(RefreshTest, LetterSetsFollowTheirRules) {
  struct Case {
    const char* name;
    std::vector<const char*> scripts;
    int set;
    std::vector<std::string> letters;  // per disk, partitions in walk order
  };
  const Case cases[] = {
      {"set 0: FAT in walk order", {kBootDisk, kBootDisk}, 0, {"CDE", "FGH"}},
      {"set 1: every primary first", {kBootDisk, kBootDisk}, 1, {"CDG", "EFH"}},
      {"set 2: boot, logicals, then the rest", {kBootDisk, kBootDisk}, 2, {"CGE", "DHF"}},
      {"set 3", {kBootDisk, kBootDisk}, 3, {"CGE", "DHF"}},
      {"set 4: one primary per disk", {kBootDisk, kBootDisk}, 4, {"C-E", "D-F"}},
      {"set 5", {kBootDisk, kBootDisk}, 5, {"CDE", "FGH"}},
      {"set 6", {kBootDisk, kBootDisk}, 6, {"CGE", "DHF"}},
      {"set 7", {kBootDisk, kBootDisk}, 7, {"CGE", "DHF"}},
      {"mixed, set 0", {kMixedDisk}, 0, {"-CD"}},
      {"mixed, set 1", {kMixedDisk}, 1, {"---"}},
      {"mixed, set 2", {kMixedDisk}, 2, {"---"}},
      {"mixed, set 3", {kMixedDisk}, 3, {"-CD"}},
      {"mixed, set 4", {kMixedDisk}, 4, {"C--"}},
      {"mixed, set 5", {kMixedDisk}, 5, {"---"}},
      {"mixed, set 6", {kMixedDisk}, 6, {"C--"}},
      {"mixed, set 7", {kMixedDisk}, 7, {"CED"}},
  };
  for (const Case& c : cases) {
    computer_.delete_all_disks();
    std::vector<stddisk*> disks;
    for (const char* script : c.scripts) disks.push_back(AddDisk(script, 0x80 + int(disks.size())));
    refresh_computer(&computer_);
    std::vector<std::string> letters;
    for (stddisk* disk : disks) letters.push_back(Letters(*disk, c.set));
    EXPECT_EQ(letters, c.letters) << c.name;
  }
}

TEST_F(RefreshTest, DisksWithoutBiosNumberContinueTheLettering) {
  stddisk* bios = AddDisk(kBootDisk, 0x80);
  stddisk* other = AddDisk(kBootDisk);
  ASSERT_TRUE(bios && other);
  refresh_computer(&computer_);
  EXPECT_EQ(Letters(*bios, 2), "CED");
  EXPECT_EQ(Letters(*other, 2), "FHG");
  EXPECT_EQ(Letters(*other, 1), "---");
  EXPECT_EQ(Letters(*other, 0), "---");
}

TEST_F(RefreshTest, ADiskWithItsOptionByteIsLetteredAlone) {
  stddisk* first = AddDisk(kBootDisk, 0x80);
  vtest::FileDisk* second = AddDisk(kBootDisk, 0x81);
  ASSERT_TRUE(first && second);
  second->set_option_byte(1);
  refresh_computer(&computer_);
  EXPECT_EQ(Letters(*first, 2), "CGE");
  EXPECT_EQ(Letters(*second, 2), "CED");
}

TEST_F(RefreshTest, LettersBeyondBiosReachCarryTheirMark) {
  // 16 sectors a cylinder: the BIOS reaches sector 16383 only.
  vtest::FileDisk* disk = AddDisk(
      "label: dos\nstart=2048, size=2048, type=6, bootable\nstart=20480, size=4096, type=6\n", 0x80,
      32768);
  ASSERT_TRUE(disk);
  set_geometry(*disk, 8, 1);
  refresh_computer(&computer_);
  std::vector<holder*> nodes = Partitions(*disk);
  ASSERT_EQ(nodes.size(), 2u);
  for (int set : {1, 2, 3}) {
    EXPECT_EQ(nodes[0]->get_os_value(set), 1u) << set;
    EXPECT_EQ(nodes[1]->get_os_value(set), 3u) << set;
  }
  EXPECT_EQ(nodes[1]->get_os_letter(4), kNoLetter) << "set 4 letters one primary a disk";
  EXPECT_EQ(nodes[1]->get_os_value(6), 0u);
}

TEST_F(RefreshTest, LettersStopAtZ) {
  std::string script =
      "label: dos\nstart=2048, size=1024, type=6, bootable\n"
      "start=4096, size=126976, type=5\n";
  // sfdisk leaves a 1 MiB grain for each logical partition's table.
  for (int i = 0; i < 24; ++i)
    script += "start=" + std::to_string(6144 + i * 4096) + ", size=1024, type=6\n";
  stddisk* disk = AddDisk(script, 0x80, 131072);
  ASSERT_TRUE(disk);
  refresh_computer(&computer_);
  EXPECT_EQ(Letters(*disk, 2), "CDEFGHIJKLMNOPQRSTUVWXYZ-");
}

TEST_F(RefreshTest, NormalizingGivesLbaTypesToSet3LettersBeyondBiosReach) {
  // 16 sectors a cylinder: the BIOS reaches sector 16383 only.
  vtest::FileDisk* disk = AddDisk(
      "label: dos\nstart=2048, size=2048, type=6\nstart=20480, size=4096, type=b\n"
      "start=24576, size=4096, type=b\n",
      0x80, 32768);
  ASSERT_TRUE(disk);
  set_geometry(*disk, 8, 1);
  refresh_computer(&computer_);
  std::vector<holder*> nodes = Partitions(*disk);
  ASSERT_EQ(nodes.size(), 3u);
  set_entry_hide_state(nodes[2], 1, false);
  normalize_partition_types(&computer_, true, nullptr, false);
  EXPECT_EQ(nodes[1]->get_os_letter(3), 'D');
  EXPECT_EQ(nodes[1]->parent_entry()->type, 0x0C);
  EXPECT_EQ(nodes[2]->get_os_letter(3), kNoLetter);
  EXPECT_EQ(nodes[2]->parent_entry()->type, 0x0B);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
