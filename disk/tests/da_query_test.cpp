// The engine's queries over a local computer of sfdisk-made image disks: which queries clear
// last_error, the failure answers, the tables of disk, partition, parameter block and list item.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "core/byte_order.h"
#include "disk/backup.h"
#include "disk/change_notices.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_query.h"
#include "disk/da_query_tables.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/fs_record.h"
#include "disk/fs_scan.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/tests/scripted_queries.h"
#include "disk/vol_handler.h"

namespace VELMORA_TEST_FILE {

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

// Every id: the ids with a row answer what the model holds, with the error their table gives
// without the object they need; every other id is unknown. The model's fields carry values that
// differ from 0 and from each other wherever the model allows, so a row that answers a fixed
// value or another field shows.
TEST_F(QueryTest, EveryIdWithARowAnswersFromTheModel) {
  dtest::ScriptedQueries queries;
  holder* fat = NthPartition(*disk_, 0);
  holder* ext = NthPartition(*disk_, 1);
  ASSERT_TRUE(get_or_create_fs_record(fat, nullptr, 0));
  ASSERT_TRUE(get_or_create_fs_record(ext, nullptr, 0));
  virt_fs* fs = node_fs(ext);
  ASSERT_TRUE(fs);
  SelectPartition(ext);
  da_computer* computer = local_.computer();
  const pending_record saved_pending = da_pending;
  const da_engine_state& e = da_engine;

  da_engine.include_volume_disk = true;
  da_engine.rate_divisor = 3;
  da_engine.word_110 = 11;
  da_engine.keep_locks = true;
  da_engine.item_variant_a = da_engine.item_variant_b = true;  // only the item branch reads them
  da_engine.option_block = {true, true, true, true, 31, 33, 2, 1, 5};
  da_engine.word_143 = 143;
  da_engine.word_144 = 144;
  da_engine.view_count = 5;
  da_engine.value_stack.push_back({139, 0});
  const uint8_t message[] = {15, 'b', 'a', 'd', 0};
  da_engine.probe_message = message;

  computer->value_108 = 108;
  computer->options |= kComputerOption2;
  computer->device_error = 159;
  computer->letter_mask = 0x209;
  computer->needs_restart = 1;

  disk_->value_44 = 44;
  disk_->set_lba_mode(53);
  disk_->set_option_byte(0x14);
  disk_->value_179 = 179;
  disk_->value_180 = 180;
  disk_->marked = 1;
  disk_->bus_kind = 184;
  disk_->controller = 185;
  disk_->channel = 186;
  disk_->unit = 187;
  disk_->model_text = "model";
  disk_->speed = 198;
  disk_->set_probe_type(200);

  ext->marked = 1;
  ext->set_link(1);
  ext->set_extra_value(0, 41);
  ext->set_extra_value(1, 250);
  ext->set_os_letter(2, 'K', 238);
  da_pending.source_holder = ext;
  da_pending.merge_holder = ext;
  da_pending.copy_attributes = 1;
  da_pending.requested_start = 161;
  da_pending.requested_size = 170;
  fs->user_value = 66;
  fs->keep_fs_size = 1;
  fs->format.format_flag = 79;
  fs->format.fs_byte = 87;
  fs->loader_byte = 148;

  uint8_t* block = fs->params.data();
  // clang-format off
  const BlockWord words[] = {
      {kBlockFsType, 8},          {kBlockOptions, 4 | 16},      {kBlockBlockSectors, 8},
      {kBlockMetaStart, 80},      {kBlockFatCount, 2},          {kBlockFsWordB, 83},
      {kBlockRootDirSectors, 32}, {kBlockBlockCount, 152},      {kBlockBadBlocks, 153},
      {kBlockFreeBlocks, 154},    {kBlockDirectoryCount, 173},  {kBlockFatSectors, 202},
      {kBlockFileCount, 205},     {kBlockFsSectors, 214},       {kBlockFlags, 215},
      {kBlockRecordSize, 219},    {kBlockRecordCount, 220},     {kBlockFsWordC, 221},
      {kBlockFsWordD, 236},       {kBlockFsWordA, 259},         {kBlockUsedEndSectors, 260},
      {kBlockFileBytes, 268},     {kBlockFileBytes + 4, 267},   {kBlockUnixCounts, 239},
      {kBlockUnixCounts + 4, 240}, {kBlockUnixCounts + 8, 171}, {kBlockUnixCounts + 12, 172},
      {kBlockUnixCounts + 16, 263}, {kBlockUnixCounts + 20, 204},
  };
  // clang-format on
  for (const BlockWord& word : words) Processor::StoreLe<uint32_t>(block + word.offset, word.value);
  block[kBlockLoaded] = 1;

  constexpr intptr_t kText = INTPTR_MIN;  // an identifier text the query builds
  struct Row {
    int id;
    intptr_t value;
    int error = 0;
  };
  // clang-format off
  const Row rows[] = {
      // The engine's state.
      {36, e.current_computer}, {42, e.current_disk}, {46, 1}, {50, pointer_answer(ext)},
      {100, 1}, {102, 0}, {103, 0}, {106, 3}, {107, 0}, {109, 0}, {110, 11},
      {120, 1}, {121, 0}, {122, 1}, {123, 0}, {124, 0}, {125, 1}, {126, 0},
      {128, notice_depth() >= 0}, {129, notice_depth()}, {130, 1}, {131, 31}, {132, 1},
      {133, 33}, {134, 2}, {135, 5}, {136, 1}, {137, 1}, {138, 1}, {142, e.journal_off},
      {143, 143}, {144, 144}, {213, 2}, {218, 0}, {251, 0}, {252, 0}, {253, 0}, {257, 15},
      {258, pointer_answer(message + 1)}, {264, 5}, {265, 1},
      // 116 keeps the error of the id asked before it, 115, which no table knows.
      {116, kDaNoSuchCode, kDaNoSuchCode},
      // The local computer.
      {6, 0}, {7, 1}, {34, -1, kDaNoComputer}, {37, computer->get_option8()}, {61, kText},
      {108, 108}, {150, 0, kDaNoComputer}, {151, 0, kDaNoComputer}, {158, 1}, {159, 159},
      {201, 1}, {209, 0x209}, {248, 1},
      // The disk.
      {14, 0}, {26, count_due_probes(disk_) == 0}, {43, 1}, {44, 44}, {45, disk_->get_number()},
      {53, 53}, {62, kText}, {101, 0}, {112, 0}, {114, 0x14}, {118, 0},
      {174, pointer_answer(disk_->get_bios_value())},
      {175, pointer_answer(disk_->get_bios_info())}, {176, disk_->get_reserved_value()},
      {177, 0x80}, {178, pointer_answer(disk_->attached_block.get())}, {179, 179}, {180, 180},
      {181, pointer_answer(disk_->get_aux_block())}, {182, 1}, {183, 1}, {184, 184}, {185, 185},
      {186, 186}, {187, 187}, {188, disk_->is_geometry_valid()}, {189, disk_->is_physical()},
      {190, disk_->has_mbr_record()}, {191, 1}, {192, 1},
      {193, pointer_answer(disk_->model_text.c_str())}, {194, bios_reachable(*disk_)},
      {195, 0xABCD}, {196, pointer_answer(disk_)}, {197, 8191}, {198, 198},
      {199, pointer_answer(disk_->get_aux_block2())}, {200, 200}, {242, disk_->cylinders},
      {243, max_chs_cylinder(*disk_)}, {244, disk_->highest_head},
      {245, disk_->sectors_per_track}, {261, 512},
      // The partition and its volume (it has none).
      {2, ext->is_active()}, {10, 1}, {27, 1}, {41, 41}, {49, ext->get_hide_state()},
      {51, ext->get_handle()}, {54, 'K'}, {58, 0}, {63, kText}, {65, 0x83}, {66, 66},
      {67, user_word()}, {70, 1}, {72, 1}, {73, 1}, {74, disk_->handle}, {76, 4096}, {77, 1},
      {79, 79}, {84, 1}, {86, 0}, {87, 87}, {91, 1}, {93, 2048}, {94, 0}, {104, 1}, {111, 0},
      {117, 2}, {119, 0}, {141, kText}, {148, 148}, {149, 0}, {155, 154},
      {156, any_refresh_flag()}, {208, 8 * 154}, {211, 0}, {212, pointer_answer(kNoErrorText)},
      {222, 0}, {224, 0}, {225, 0}, {226, 0}, {227, 0}, {229, 0}, {230, 0}, {231, 1}, {233, 0},
      {234, ext->is_table_node()}, {235, 0}, {237, pointer_answer(ext->get_volume_text())},
      {238, 238}, {249, forced_lock_count}, {250, 250}, {255, 0}, {266, ext->state_flags},
      {269, 0}, {270, 0}, {271, 0}, {272, ext->extent_count},
      {273, pointer_answer(ext->extents.get())}, {274, pointer_answer(ext->get_volume_name())},
      {275, 0}, {276, 0},
      // Its file system's parameter block.
      {24, 1}, {52, pointer_answer(block + kBlockLabel)}, {78, 8}, {80, 80}, {81, 2}, {82, 8},
      {83, 83}, {88, 2}, {89, 1}, {90, 1}, {92, 512}, {152, 152}, {153, 153}, {154, 154},
      {157, 1}, {171, 171}, {172, 172}, {173, 173}, {202, 202}, {203, 16}, {204, 204},
      {205, 205}, {206, 8 * 154}, {214, 214}, {215, 215}, {219, 219}, {220, 220}, {221, 221},
      {228, 1}, {236, 236}, {239, 239}, {240, 240}, {254, 2}, {259, 259}, {260, 260},
      {262, pointer_answer(block + kBlockVolumeId)}, {263, 263}, {267, 267}, {268, 268},
      // The pending operation: its stored fields answer without one, its results do not.
      {161, 161}, {162, 0}, {163, 0}, {164, 0}, {165, 0}, {166, 0}, {167, 0}, {168, 0},
      {169, 0}, {170, 170},
      {160, 0, kDaNoPendingOperation}, {207, 0, kDaNoPendingOperation},
      {210, 0, kDaNoPendingOperation}, {216, 0, kDaNoPendingOperation},
      {217, 0, kDaNoPendingOperation}, {223, 0, kDaNoPendingOperation},
      {232, 0, kDaNoPendingOperation}, {246, 0, kDaNoPendingOperation},
      {247, 0, kDaNoPendingOperation},
  };
  // clang-format on
  std::map<int, Row> expected;
  for (const Row& row : rows) EXPECT_TRUE(expected.emplace(row.id, row).second) << row.id;
  for (int id = 0; id <= 280; ++id) {
    auto row = expected.find(id);
    if (row == expected.end()) {
      EXPECT_EQ(Ask(id), (Answer{0, kDaNoSuchCode})) << id << " has no row";
    } else if (row->second.value == kText) {
      EXPECT_NE(IdentifierText(id), "(none)") << id;
      EXPECT_EQ(da_engine.last_error, 0) << id;
    } else {
      EXPECT_EQ(Ask(id), (Answer{row->second.value, row->second.error})) << id;
    }
  }

  da_pending = saved_pending;
  da_engine.rate_divisor = 0;
  da_engine.word_110 = 0;
  da_engine.keep_locks = false;
  da_engine.include_volume_disk = false;
  da_engine.word_143 = da_engine.word_144 = 0;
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

}  // namespace VELMORA_TEST_FILE
