// The engine's queries over a local computer of sfdisk-made image disks: which queries clear
// last_error, the failure answers, the tables of disk, partition, parameter block and list item.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_query.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/vol_handler.h"

namespace {

using dtest::NthPartition;

struct Answer {
  intptr_t value;
  int error;
  bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
  return out << "{" << answer.value << ", error " << answer.error << "}";
}

Answer Ask(int id) {
  intptr_t value = da_query(id);
  return {value, da_engine.last_error};
}

std::string Text(intptr_t answer) { return reinterpret_cast<const char*>(answer); }

// An identifier text a query built, as 8-bit text; frees it.
std::string IdentifierText(int id) {
  return dtest::Take(reinterpret_cast<identifier_unit*>(da_query(id)));
}

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
    disk_ = local_.AddDisk("start=2048, size=2048, type=6\nstart=4096, size=2048, type=83\n",
                           0xABCD, 0x80);
    ASSERT_TRUE(disk_);
    local_.Refresh();
  }

  void SelectPartition(holder* partition) {
    da_engine.current_computer = local_.computer()->handle;
    da_engine.current_disk = disk_->handle;
    da_engine.current_partition = partition;
  }

  dtest::ImageComputer local_{dtest::ImageComputer::kLocal};
  stddisk* disk_ = nullptr;
};

TEST_F(QueryTest, OnlyTheLastErrorQueryKeepsTheLastError) {
  da_engine.last_error = kDaNoPartition;
  EXPECT_EQ(Ask(da_qry::kLastError), (Answer{kDaNoPartition, kDaNoPartition}));
  EXPECT_EQ(Ask(da_qry::kLastError), (Answer{kDaNoPartition, kDaNoPartition}));
  EXPECT_EQ(Ask(42), (Answer{0, 0}));
  EXPECT_EQ(Ask(da_qry::kLastError), (Answer{0, 0}));
}

TEST_F(QueryTest, FailureAnswers) {
  struct Case {
    int id;
    Answer answer;
  };
  const Case cases[] = {
      {277, {0, kDaNoSuchCode}},         {1000, {0, kDaNoSuchCode}},
      {-1, {0, kDaNoSuchCode}},          {5, {0, kDaNoSuchCode}},
      {7, {0, kDaNoComputer}},           {195, {0, kDaNoDisk}},
      {76, {0, kDaNoPartition}},         {82, {0, kDaNoPartition}},
      {160, {0, kDaNoPendingOperation}}, {216, {0, kDaNoPendingOperation}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.id), c.answer) << c.id;
}

TEST_F(QueryTest, ProbeTextsAndTheNoErrorText) {
  EXPECT_EQ(Ask(da_qry::kProbeCode), (Answer{0, 0}));
  EXPECT_EQ(Text(da_query(da_qry::kProbeText)), "No error");
  const uint8_t message[] = {15, 'b', 'a', 'd', 0};
  da_engine.probe_message = message;
  EXPECT_EQ(Ask(da_qry::kProbeCode), (Answer{15, 0}));
  EXPECT_EQ(Text(da_query(da_qry::kProbeText)), "bad");
}

TEST_F(QueryTest, EngineStateAndOptionBlock) {
  da_engine.option_block.sort_key = 4;
  da_engine.option_block.letter_set = 3;
  da_engine.option_block.descending = true;
  da_engine.value_stack.push_back({139, 0});
  da_engine.view_count = 5;
  struct Case {
    int id;
    intptr_t value;
  };
  const Case cases[] = {{135, 4}, {134, 3}, {132, 1}, {131, 0}, {121, 0},
                        {265, 1}, {264, 5}, {253, 0}, {124, 0}, {251, 0}};
  for (const Case& c : cases) EXPECT_EQ(Ask(c.id), (Answer{c.value, 0})) << c.id;
}

TEST_F(QueryTest, TheLocalComputerHasNoBackupSetFilter) {
  da_engine.current_computer = local_.computer()->handle;
  EXPECT_EQ(Ask(34), (Answer{-1, kDaNoComputer}));
  EXPECT_EQ(Ask(7), (Answer{1, 0}));
  EXPECT_EQ(Ask(6), (Answer{0, 0}));
  EXPECT_EQ(Ask(201), (Answer{1, 0}));
  local_.computer()->letter_mask = 0x5;
  EXPECT_EQ(Ask(209), (Answer{0x5, 0}));
  EXPECT_EQ(IdentifierText(61), "\\local");
}

TEST_F(QueryTest, DiskAndPartitionAnswers) {
  holder* ext_partition = NthPartition(*disk_, 1);
  SelectPartition(ext_partition);
  struct Case {
    int id;
    intptr_t value;
  };
  const Case cases[] = {
      {195, 0xABCD},
      {43, 1},
      {261, 512},
      {197, 8191},
      {177, 0x80},
      {183, 1},
      {192, 1},
      {76, 4096},
      {93, 2048},
      {65, 0x83},
      {231, 1},
      {227, 0},
      {233, 0},
      {91, 1},
      {70, 1},
      {51, ext_partition->get_handle()},
      {74, disk_->handle},
      {117, 2},
      {235, 0},
      {24, 0},
      {82, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.id), (Answer{c.value, 0})) << c.id;
  EXPECT_EQ(Text(da_query(212)), "No error");
  EXPECT_EQ(IdentifierText(62), "\\local\\hd_sign(0000ABCD)");
  EXPECT_EQ(IdentifierText(63), "\\local\\hd_sign(0000ABCD)\\part_type(83)num(1)");

  da_engine.partition_variant = true;
  EXPECT_EQ(Ask(76), (Answer{0, kDaNoPartition})) << "no saved file-system record";
  EXPECT_EQ(Ask(2), (Answer{0, 0}));
}

TEST_F(QueryTest, TheBackupGateAndTheVolumeStates) {
  holder* fat = NthPartition(*disk_, 0);
  holder* ext = NthPartition(*disk_, 1);
  SelectPartition(fat);
  EXPECT_EQ(Ask(100), (Answer{0, 0}));
  fat->set_link(1);
  EXPECT_EQ(Ask(100), (Answer{1, 0}));
  fat->set_link(3);
  EXPECT_EQ(Ask(100), (Answer{0, 0})) << "level 3 excludes the partition";

  holder* root = disk_->get_partition_root();
  ASSERT_TRUE(root && root->volume);
  EXPECT_EQ(Ask(118), (Answer{0, 0}));
  EXPECT_EQ(Ask(112), (Answer{0, 0})) << "the root's volume is unlocked";
  root->volume->lock_mode = kLockAccess;
  EXPECT_EQ(Ask(118), (Answer{1, 0}));
  EXPECT_EQ(Ask(112), (Answer{1, 0})) << "partitions without a volume count as locked";
  auto* volume = new vol_handler;
  bind_volume_ref(fat, volume);
  struct Case {
    uint32_t lock_mode;
    uint8_t locked_for_write;
    intptr_t state, every_partition_locked, locked_for_read, kind;
  };
  // The volume has no device: kind 1, and never attached and unlocked (255).
  const Case cases[] = {
      {0, 0, 0, 0, 0, 1},
      {kLockAccess, 0, 1, 1, 1, 1},
      {kLockAccess | kLockForced, 0, 5, 1, 0, 1},
      {kLockWrite, 1, 2, 1, 0, 1},
  };
  for (const Case& c : cases) {
    volume->lock_mode = c.lock_mode;
    volume->locked_for_write = c.locked_for_write;
    EXPECT_EQ(Ask(117), (Answer{c.state, 0})) << c.lock_mode;
    EXPECT_EQ(Ask(112), (Answer{c.every_partition_locked, 0})) << c.lock_mode;
    EXPECT_EQ(Ask(111), (Answer{c.locked_for_read, 0})) << c.lock_mode;
    EXPECT_EQ(Ask(235), (Answer{c.kind, 0})) << c.lock_mode;
    EXPECT_EQ(Ask(255), (Answer{0, 0})) << c.lock_mode;
  }
  SelectPartition(ext);
  EXPECT_EQ(Ask(235), (Answer{0, 0})) << "no volume, no error";
  volume->lock_mode = root->volume->lock_mode = 0;
}

TEST_F(QueryTest, TheFreeRegionTestsFollowTheDiskOptionsAndTheCylinders) {
  holder* free_end = nullptr;
  for (holder* node = disk_->partitions.first; node; node = node->next)
    if (node->is_free() && node->start == 6144) free_end = node;
  ASSERT_TRUE(free_end);
  rebuild_free_copies(*disk_);
  struct Case {
    const char* name;
    holder* node;
    uint8_t highest_head;  // 32 sectors a track: a cylinder of 32 sectors a head
    bool align_check;
    uint8_t option_byte3;
    intptr_t alignment, option3, either, listed;
  };
  holder* partition = NthPartition(*disk_, 1);
  const Case cases[] = {
      {"no option", free_end, 0, false, 0, 0, 0, 0, 0},
      {"alignment", free_end, 0, true, 0, 1, 0, 1, 1},
      {"option byte 3", free_end, 0, false, 1, 0, 1, 1, 1},
      {"both", free_end, 0, true, 1, 1, 1, 1, 1},
      {"no cylinder starts inside", free_end, 254, true, 1, 0, 0, 0, 0},
      {"a partition", partition, 0, true, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    set_geometry(*disk_, 32, c.highest_head);
    disk_->set_align_check(c.align_check);
    disk_->set_option_byte3(c.option_byte3);
    SelectPartition(c.node);
    EXPECT_EQ(Ask(225), (Answer{c.alignment, 0})) << c.name;
    EXPECT_EQ(Ask(226), (Answer{c.option3, 0})) << c.name;
    EXPECT_EQ(Ask(224), (Answer{c.either, 0})) << c.name;
    EXPECT_EQ(Ask(94), (Answer{c.listed, 0})) << c.name;
  }
  set_geometry(*disk_, 32, 0);
  SelectPartition(free_end);
  while (holder* copy = disk_->free_copies.first) delete copy;
  EXPECT_EQ(Ask(94), (Answer{0, 0})) << "no longer among the free-space copies";
}

TEST_F(QueryTest, TheSelectionTextFallsBackFromPartitionToDiskToComputer) {
  SelectPartition(NthPartition(*disk_, 0));
  EXPECT_EQ(IdentifierText(da_qry::kSelectionText),
            "\\local\\hd_sign(0000ABCD)\\part_type(06)num(1)");
  da_engine.current_partition = nullptr;
  EXPECT_EQ(IdentifierText(da_qry::kSelectionText), "\\local\\hd_sign(0000ABCD)");
  da_engine.current_disk = 0;
  EXPECT_EQ(IdentifierText(da_qry::kSelectionText), "\\local");
}

// Parameter-block words the file-system table reads.
struct BlockWord {
  uint32_t offset;
  uint32_t value;
};

TEST_F(QueryTest, TheFileSystemTableReadsTheParameterBlock) {
  struct Case {
    const char* name;
    std::vector<BlockWord> words;
    int id;
    intptr_t value;
  };
  const Case cases[] = {
      {"32 root sectors hold 512 entries",
       {{kBlockFsType, 8}, {kBlockRootDirSectors, 32}},
       92,
       512},
      {"FAT12", {{kBlockFsType, 8}, {kBlockOptions, 1}}, 203, 12},
      {"FAT16", {{kBlockFsType, 8}}, 203, 16},
      {"FAT32", {{kBlockFsType, 9}}, 203, 32},
      {"no FAT", {{kBlockFsType, 6}}, 203, 0},
      {"option 4 set", {{kBlockOptions, 4}}, 88, 2},
      {"option 4 clear", {{kBlockOptions, 8}}, 88, 1},
      {"option 16 set", {{kBlockOptions, 16}}, 254, 2},
      {"free sectors", {{kBlockBlockSectors, 8}, {kBlockFreeBlocks, 100}}, 206, 800},
      {"free blocks through 155", {{kBlockFreeBlocks, 77}}, 155, 77},
      {"file bytes low", {{kBlockFileBytes, 5}, {kBlockFileBytes + 4, 9}}, 268, 5},
      {"file bytes high", {{kBlockFileBytes, 5}, {kBlockFileBytes + 4, 9}}, 267, 9},
      {"blocks of a supported kind", {{kBlockFsType, 4}, {kBlockBlockCount, 10}}, 228, 1},
      {"blocks of no kind", {{kBlockFsType, 0}, {kBlockBlockCount, 10}}, 228, 0},
      {"sockets", {{kBlockUnixCounts + 16, 3}}, 263, 3},
      {"NTFS type byte", {{kBlockFsType, 6}}, 157, 0},
      {"FAT32 type byte", {{kBlockFsType, 9}}, 157, 1},
  };
  holder* partition = NthPartition(*disk_, 0);
  SelectPartition(partition);
  for (const Case& c : cases) {
    dtest::SetFileSystem(partition, 0, {});
    auto* block = const_cast<uint8_t*>(partition->get_user_data()->partition_parameters());
    for (const BlockWord& word : c.words)
      Processor::StoreLe<uint32_t>(block + word.offset, word.value);
    EXPECT_EQ(Ask(c.id), (Answer{c.value, 0})) << c.name;
  }
}

class ItemQueryTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 2; ++i)
      snapshots_[i] = std::make_unique<partition_copy>(NthPartition(*disk_, i), nullptr);
    item_.code = 12;
    item_.value = 42;
    item_.words[0] = 7;
    item_.words[1] = 8;
    item_.locked_volumes = 3;
    da_engine.list_mode = true;
  }

  std::unique_ptr<partition_copy> snapshots_[2];
  da_item item_;
};

TEST_F(ItemQueryTest, WithoutACurrentItemEveryPartitionIdFails) {
  // Item, snapshot and parameter-block ids, and partition and pending-operation ids that the
  // item branch has no answer for.
  for (int id : {2, 76, 82, 93, 256, 63, 117, 141, 160})
    EXPECT_EQ(Ask(id), (Answer{0, kDaNoPartition})) << id;
  EXPECT_EQ(Ask(123), (Answer{1, 0})) << "engine ids still answer";
  EXPECT_EQ(Ask(5), (Answer{0, kDaNoSuchCode}));
  da_engine.list_mode = false;
  da_engine.description_mode = true;
  EXPECT_EQ(Ask(117), (Answer{0, kDaNoPartition})) << "so does the backup description mode";
}

TEST_F(ItemQueryTest, TheVariantSwitchesPickTheSnapshot) {
  da_engine.item_cursor = &item_;
  struct Case {
    const char* name;
    partition_copy* first;
    partition_copy* second;
    partition_copy* third;
    bool variant_122;
    bool variant_125;
    intptr_t start;
  };
  partition_copy* fat = snapshots_[0].get();
  partition_copy* ext = snapshots_[1].get();
  const Case cases[] = {
      {"first", fat, ext, nullptr, false, false, 2048},
      {"second with 125", fat, ext, nullptr, false, true, 4096},
      {"the other one when the wanted is missing", fat, nullptr, nullptr, false, true, 2048},
      {"the second when the first is missing", nullptr, ext, nullptr, false, false, 4096},
      {"third only with 122", fat, ext, ext, true, false, 4096},
      {"no third with 122", fat, ext, nullptr, true, false, 0},
      {"none", nullptr, nullptr, nullptr, false, false, 0},
  };
  for (const Case& c : cases) {
    item_.first = c.first;
    item_.second = c.second;
    item_.third = c.third;
    da_engine.item_variant_a = c.variant_122;
    da_engine.item_variant_b = c.variant_125;
    EXPECT_EQ(Ask(76), (Answer{c.start, 0})) << c.name;
  }
  item_.first = fat;
  item_.second = item_.third = nullptr;
  da_engine.item_variant_a = da_engine.item_variant_b = false;
  EXPECT_EQ(Ask(65), (Answer{0x06, 0}));
  EXPECT_EQ(Ask(231), (Answer{1, 0}));
  EXPECT_EQ(Ask(256), (Answer{42, 0}));
  EXPECT_EQ(Ask(249), (Answer{3, 0}));
  EXPECT_EQ(Ask(67), (Answer{7, 0}));
  da_engine.item_variant_b = true;
  EXPECT_EQ(Ask(67), (Answer{8, 0}));
  EXPECT_EQ(Ask(251), (Answer{12, 0}));
}

}  // namespace
