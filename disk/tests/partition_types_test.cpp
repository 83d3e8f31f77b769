// File-system kinds, partition-type names and classes, and the MBR probe.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "disk/da_computer.h"
#include "disk/fs_kind.h"
#include "disk/holder.h"
#include "disk/partition_types.h"
#include "disk/table_editing.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

class ResizeEnabled {
 public:
  explicit ResizeEnabled(uint8_t on) : saved_(resize_enabled) { resize_enabled = on; }
  ~ResizeEnabled() { resize_enabled = saved_; }

 private:
  uint8_t saved_;
};

TEST(FsKindRules, EdgeCases) {
  ResizeEnabled enabled(1);
  EXPECT_FALSE(fs_kind_compatible(5, 5)) << "an XFS partition never takes an XFS copy";
  EXPECT_TRUE(fs_kind_compatible(3, 4));
  EXPECT_TRUE(fs_kind_compatible(9, 8));
  EXPECT_TRUE(fs_kind_compatible(10, 10));
  EXPECT_FALSE(fs_kind_compatible(6, 8));
  EXPECT_FALSE(fs_kind_compatible(7, 7));

  EXPECT_EQ(fs_kind_from_part_type(0x12), 8);
  EXPECT_FALSE(part_type_matches_fs_kind(8, 0x12));
  EXPECT_EQ(fs_kind_from_part_type(0xBC), 9);
  EXPECT_FALSE(part_type_matches_fs_kind(9, 0xBC));
  EXPECT_TRUE(part_type_matches_fs_kind(0, 0x0F));
  EXPECT_EQ(fs_kind_from_part_type(0x07), 6);
  EXPECT_EQ(fs_kind_from_part_type(0x83), 4);

  struct {
    int kind;
    bool lba;
    uint32_t sectors;
    int options;
    uint8_t type;
  } const cases[] = {
      {8, false, 65536, 0, 0x06}, {8, false, 65535, 0, 0x04}, {8, false, 65535, 1, 0x01},
      {8, true, 100, 1, 0x0E},    {9, false, 1, 0, 0x0B},     {9, true, 1, 0, 0x0C},
      {0, false, 1, 0, 0xBB},     {3, false, 1, 0, 0x83},     {7, false, 1, 0, 0x07},
      {10, false, 1, 0, 0x82},    {11, false, 1, 0, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " sectors " + std::to_string(c.sectors));
    EXPECT_EQ(part_type_for_fs_kind(c.kind, c.lba, c.sectors, c.options), c.type);
  }
  EXPECT_EQ(fs_kind_label_length(6), 64);
  EXPECT_EQ(fs_kind_label_length(5), 12);
  EXPECT_EQ(fs_kind_label_length(10), 0);
  EXPECT_EQ(fs_kind_volume_id_length(6), 8);
  EXPECT_EQ(fs_kind_volume_id_length(8), 4);
}

TEST(FsKindRules, TypeRulesAnswerNothingBeforeTheProcessorsAreRegistered) {
  ResizeEnabled disabled(0);
  EXPECT_EQ(fs_kind_from_part_type(0x07), 0);
  EXPECT_FALSE(part_type_matches_fs_kind(6, 0x07));
  EXPECT_EQ(part_type_for_fs_kind(6, false, 1, 0), 0x07) << "does not depend on registration";
}

TEST(PartitionTypes, NamesAndClasses) {
  struct {
    uint8_t type;
    const char* name;
  } const names[] = {
      {0x0D, nullptr},
      {0x83, "Linux native"},
      {0xBC, "Velmora Safehold"},
      {0xFF, "Xenix BBT"},
      {0x00, "Unused"},
      {0x42, "LDM, SFS, LinuxSwp/DR-DOS"},
      {0xBB, "Velmora hidden"},
      {0xEE, "EFI header"},
      {0xFE, "SpeedStor (>1024), LanStep, PS/2 IML"},
  };
  for (const auto& row : names) {
    SCOPED_TRACE(row.type);
    if (!row.name) {
      EXPECT_EQ(part_type_name(row.type), nullptr);
    } else {
      ASSERT_NE(part_type_name(row.type), nullptr);
      EXPECT_STREQ(part_type_name(row.type), row.name);
    }
  }
  int named = 0;
  for (int type = 0; type < 256; ++type) named += part_type_name(uint8_t(type)) != nullptr;
  EXPECT_EQ(named, 150);

  EXPECT_TRUE(is_fat_type(0x0E) && is_fat_type(0x0C) && !is_fat_type(0x07));
  EXPECT_TRUE(is_fat16_chs_or_ntfs_type(0x07) && !is_fat16_chs_or_ntfs_type(0x0E));
  EXPECT_TRUE(part_type_is_lba(0x0F) && !part_type_is_lba(0x05));
  EXPECT_TRUE(same_type_family(0x01, 0x0E));
  EXPECT_TRUE(same_type_family(0x0B, 0x0C));
  EXPECT_FALSE(same_type_family(0x06, 0x0B));
  EXPECT_TRUE(same_type_family(0x83, 0x83));
}

// An MBR image with the given entry types, or one whose sector 1 holds the real MBR under an
// EZ-BIOS overlay.
void put_types(vtest::FileDisk& disk, uint32_t sector, std::initializer_list<uint8_t> types) {
  std::vector<uint8_t> bytes(disk.sector_size, 0);
  int i = 0;
  for (uint8_t type : types) bytes[0x1C2 + 16 * i++] = type;
  bytes[510] = 0x55;
  bytes[511] = 0xAA;
  disk.Poke(sector, bytes);
}

TEST(MbrProbe, FindsTheFirstSpecialTypeAndFollowsAnEzBiosOverlay) {
  auto dynamic = vtest::FileDisk::InMemory(64);
  put_types(*dynamic, 0, {0x07, 0x42});
  EXPECT_EQ(probe_mbr_type(*dynamic), 0x42);
  put_types(*dynamic, 0, {0x07});
  EXPECT_EQ(probe_mbr_type(*dynamic), 0x42) << "probed once";

  auto overlay = vtest::FileDisk::InMemory(64);
  put_types(*overlay, 0, {0x55});
  put_types(*overlay, 1, {0x06, 0x05});
  EXPECT_EQ(probe_mbr_type(*overlay), 0);
  EXPECT_TRUE(overlay->is_mbr_relocated());

  auto stubborn = vtest::FileDisk::InMemory(64);
  put_types(*stubborn, 0, {0x55});
  put_types(*stubborn, 1, {0x55});
  EXPECT_EQ(probe_mbr_type(*stubborn), 0x55);

  auto unsigned_disk = vtest::FileDisk::InMemory(64);
  EXPECT_EQ(scan_mbr_special_type(*unsigned_disk), 0);
  auto large = vtest::FileDisk::InMemory(64, 4096);
  put_types(*large, 0, {0x42});
  EXPECT_EQ(scan_mbr_special_type(*large), 0) << "only 512-byte sectors are probed";
}

}  // namespace

namespace {

TEST(NormalizeTypes, LbaOnlyForSet3LettersBeyondTheBios) {
  da_computer computer;
  auto owned = vtest::FileDisk::InMemory(20000);
  vtest::FileDisk* disk = owned.get();
  disk->has_table = 1;
  disk->bios_limit = 5000;
  computer.append_disk(owned.release());
  auto* root = new table_holder(disk, 0, 0, nullptr);
  root->mark_table_read();
  disk->set_partition_root(root);
  holder* lettered = create_partition(6000, 6000, 2000, true, disk, 0x0C, nullptr, false, -1);
  // The refresh letters every visible FAT primary: a hidden one has no set-3 letter.
  holder* unlettered = create_partition(9000, 9000, 2000, true, disk, 0x0B, nullptr, false, -1);
  holder* hidden = create_partition(12000, 12000, 2000, true, disk, 0x0E, nullptr, false, -1);
  ASSERT_TRUE(lettered && unlettered && hidden);
  set_entry_hide_state(unlettered, 1, false);
  set_entry_hide_state(hidden, 1, false);

  normalize_partition_types(&computer, false, nullptr, true);
  EXPECT_EQ(lettered->parent_entry()->type, 0x0B);
  EXPECT_EQ(hidden->parent_entry()->type, 0x0E) << "a hidden entry keeps its type";

  normalize_partition_types(&computer, true, nullptr, true);
  EXPECT_EQ(lettered->get_os_letter(3), 'C');
  EXPECT_EQ(unlettered->get_os_letter(3), kNoLetter);
  EXPECT_EQ(lettered->parent_entry()->type, 0x0C);
  EXPECT_EQ(unlettered->parent_entry()->type, 0x0B);
  EXPECT_EQ(hidden->parent_entry()->type, 0x0E);
  EXPECT_TRUE(root->is_dirty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
