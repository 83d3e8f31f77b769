// The operation journal: the merge rule, undo and redo, truncation, the commit's stop at the undo
// mark, re-initialisation and the progress weights of the item list.
#include <gtest/gtest.h>

#include <cstdint>

#include "disk/change_notices.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_item_weight.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/tests/engine_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::EngineTest;
using Pairs = std::vector<std::pair<int, intptr_t>>;

class JournalTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    disk_ = AddDisk("label: dos\nstart=63, size=2000, type=7\nstart=2063, size=2000, type=b\n");
    ASSERT_TRUE(disk_);
    da_command(36, computer_->handle);
    da_command(142, 0);
    h_ = Partitions(disk_)[0]->get_handle();
    g_ = Partitions(disk_)[1]->get_handle();
  }

  stddisk* disk_ = nullptr;
  int h_ = 0;
  int g_ = 0;
};

TEST_F(JournalTest, RepeatedEditOfOneObjectReplacesTheFirst) {
  struct Case {
    const char* name;
    Pairs commands;
    Pairs want;
  };
  const intptr_t mark = 0;
  const Case cases[] = {
      {"same option, same partition",
       {{51, h_}, {65, 7}, {51, h_}, {65, 0xb}},
       {{51, h_}, {65, 0xb}}},
      {"a MARK goes with the replaced edit",
       {{51, h_}, {65, 7}, {55, mark}, {51, h_}, {65, 0xb}},
       {{51, h_}, {65, 0xb}}},
      {"another partition keeps both",
       {{51, h_}, {65, 7}, {51, g_}, {65, 0xb}},
       {{51, h_}, {65, 7}, {51, g_}, {65, 0xb}}},
      {"disk option merges under 42",
       {{42, disk_->handle}, {53, 1}, {42, disk_->handle}, {53, 0}},
       {{42, disk_->handle}, {53, 0}}},
      {"codes that never merge",
       {{51, h_}, {13, 0}, {51, h_}, {13, 0}},
       {{51, h_}, {13, 0}, {51, h_}, {13, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    da_refresh();
    da_command(36, computer_->handle);
    da_command(142, 0);
    for (auto [code, value] : c.commands) da_command(code, value);
    EXPECT_EQ(Journal(), c.want);
  }
}

TEST_F(JournalTest, DeletedUserWordNodeCallsTheReleaseHook) {
  static std::vector<int> released;
  released.clear();
  set_hook_user_op_release([](int sequence) {
    released.push_back(sequence);
    return 0;
  });
  da_command(51, h_);
  int sequence = da_command(67, 1);
  da_refresh();
  set_hook_user_op_release(nullptr);
  EXPECT_EQ(released, std::vector<int>{sequence});
}

TEST_F(JournalTest, UndoAndRedo) {
  // Without a MARK undo moves nothing; without an undo mark redo moves nothing.
  da_command(42, disk_->handle);
  da_command(46, 1);
  da_set_undo_position(false, false, 0);
  EXPECT_EQ(da_engine.undo_mark, nullptr);
  da_set_undo_position(true, false, 0);
  EXPECT_EQ(da_engine.undo_mark, nullptr);
  EXPECT_EQ(da_journal_count(), 2);

  const intptr_t step_one = 11, step_two = 22;
  da_command(55, step_one);
  da_command(44, 1);
  da_command(55, step_two);
  da_command(44, 2);
  EXPECT_EQ(da_journal_value_at_undo(false, 0), step_two);
  EXPECT_EQ(da_journal_value_at_undo(false, 1), step_one);
  da_set_undo_position(false, false, 0);
  EXPECT_EQ(disk_->value_44, 1u);
  EXPECT_EQ(da_journal_value_at_undo(true, 0), step_two);
  EXPECT_EQ(da_journal_value_at_undo(false, 0), step_one);
  da_set_undo_position(false, false, 0);
  EXPECT_EQ(da_engine.undo_mark, da_journal_nth(2));
  da_set_undo_position(true, false, 0);
  EXPECT_EQ(da_engine.undo_mark, da_journal_nth(4));
  da_set_undo_position(true, false, 0);
  EXPECT_EQ(da_engine.undo_mark, nullptr);
  EXPECT_EQ(disk_->value_44, 2u);

  // A journaled command after an undo forgets the redo part.
  da_set_undo_position(false, false, 0);
  da_command(46, 0);
  EXPECT_EQ(da_engine.undo_mark, nullptr);
  EXPECT_EQ(da_journal_count(), 5);
  da_set_undo_position(true, false, 0);
  EXPECT_EQ(da_journal_count(), 5);
  EXPECT_EQ(da_engine.journal_last->code, 46);

  da_set_undo_position(false, true, 0);
  EXPECT_EQ(da_engine.undo_mark, da_engine.journal_first);
}

TEST_F(JournalTest, CommitStopsAtTheUndoMarkAndDeletesTheRest) {
  da_command(42, disk_->handle);
  da_command(44, 7);
  da_command(55, 0);
  da_command(44, 9);
  da_set_undo_position(false, false, 0);
  ASSERT_EQ(da_engine.undo_mark, da_journal_nth(2));
  disk_->value_44 = 0;
  static int finished = 0;
  finished = 0;
  set_hook_status([](int code) { finished = code; });
  da_commit_journal();
  set_hook_status(nullptr);
  EXPECT_EQ(disk_->value_44, 7u);
  EXPECT_EQ(da_journal_count(), 0);
  EXPECT_EQ(da_engine.undo_mark, nullptr);
  EXPECT_FALSE(da_engine.committing);
  EXPECT_EQ(finished, 279);
}

TEST_F(JournalTest, InitAgainWithTheSameFlagsOnlyRefreshes) {
  da_command(46, 1);
  const int flags = da_get_init_flags();
  da_init(flags);
  EXPECT_TRUE(da_is_initialized());
  EXPECT_EQ(da_get_init_flags(), flags);
  EXPECT_EQ(da_journal_count(), 0);
  EXPECT_TRUE(da_engine.journal_off);
  EXPECT_EQ(first_computer(), computer_);
  EXPECT_EQ(computer_->first_disk, disk_);
}

TEST_F(JournalTest, NoticeGateAndDevicePoll) {
  EXPECT_EQ(notice_depth(), -1);
  da_command(128, 1);
  EXPECT_EQ(notice_depth(), 0);
  da_command(129, 1);
  EXPECT_EQ(notice_depth(), 1);

  // Held back while notices are suspended, and nothing without a change.
  global_change_flag = 1;
  EXPECT_EQ(da_rescan_devices(), 0u);
  EXPECT_EQ(global_change_flag, 1);
  da_command(129, 0);
  da_command(46, 1);
  EXPECT_EQ(da_rescan_devices(), 0u);
  EXPECT_EQ(global_change_flag, 0);
  EXPECT_EQ(da_journal_count(), 1);
  EXPECT_EQ(da_rescan_devices(), 0u);

  da_shutdown();
  EXPECT_EQ(notice_depth(), -1);
  EXPECT_FALSE(da_is_initialized());
}

weight_figures Figures(const void* disk, uint32_t tables, uint32_t start, uint32_t size,
                       uint32_t used_sectors) {
  weight_figures x;
  x.disk = disk;
  x.table_nodes = tables;
  x.start = start;
  x.size = size;
  x.fs_type = 6;
  x.fs_sectors = size;
  x.block_sectors = 1;
  x.free_blocks = size - used_sectors;
  x.bytes_per_sector = 512;
  x.speed = 512000;  // one sector per millisecond: a time unit is one sector
  return x;
}

weight_step Step(int code, uint32_t amount = 0, intptr_t value = 0) {
  weight_step step;
  step.code = code;
  step.amount = amount;
  step.value = value;
  return step;
}

TEST(ItemWeightTest, HandComputedWeights) {
  int disk_a = 0, disk_b = 0;
  struct Case {
    const char* name;
    weight_step step;
    uint32_t want;
  };
  weight_step set_active = Step(2);
  set_active.first = Figures(&disk_a, 1, 63, 1000, 100);
  set_active.second = set_active.first;
  set_active.has_second = true;

  // A copy onto another disk: T1 = 2 + max(min(500, 500), 50) = 502, T2 = 2, T5 = 2,
  // T6 = 2 + max(min(300, 300), 30, 2 + 300) = 304; in sectors: 502 + 2 + 2 + 304 = 810.
  weight_step copy_apart = Step(8);
  copy_apart.first = Figures(&disk_b, 1, 63, 4000, 500);
  copy_apart.second = Figures(&disk_a, 1, 63, 1000, 300);
  copy_apart.has_second = true;

  // A move by 100 sectors on one disk: end = 63 + 1000 - 1 = 1062;
  // H = G = max(63, 163) + 1000 - min(1062, 1162) - 1 = 100; T1 = 2 + max(min(100, 300), 30) = 102,
  // T2 = 2, T5 = 2, T6 = 2 + max(min(100, 300), 30, 302) = 304: 102 + 2 + 2 + 304 = 410.
  weight_step copy_overlapping = Step(8);
  copy_overlapping.first = Figures(&disk_a, 1, 163, 1000, 300);
  copy_overlapping.second = Figures(&disk_a, 1, 63, 1000, 300);
  copy_overlapping.has_second = true;

  // Copy of an unreadable source: src = size(second) = 1000, dst = size(first) = 2000,
  // T1 = 2000, T3 = used(third) = 0, T5 = 2, T6 = 2 + 1000: 3004.
  weight_step copy_unreadable = Step(10);
  copy_unreadable.first = Figures(&disk_b, 0, 63, 2000, 10);
  copy_unreadable.second = Figures(&disk_a, 1, 63, 1000, 300);
  copy_unreadable.second.fs_type = 0;
  copy_unreadable.has_second = true;

  // Create: T5 = 2, T6 = g0 = 2 + 137 (the second is unreadable: no file system): 141.
  weight_step create = Step(12);
  create.second = Figures(&disk_a, 1, 63, 1000, 0);
  create.second.fs_type = 0;
  create.has_second = true;

  // Erase with 2 passes over an amount of 999: T6 = 1000 x 2 + 1 = 2001 sectors without a disk
  // (512 bytes, speed 1): 2001 x 512 x 1000.
  weight_step erase = Step(35, 999, 2);

  // Wipe of 3 passes: T2 = 3 x 1000 = 3000.
  weight_step wipe = Step(68, 0, 3);
  wipe.first = Figures(&disk_a, 1, 63, 1000, 0);

  const Case cases[] = {
      {"2", set_active, 2},
      {"8 apart", copy_apart, 810},
      {"8 overlapping", copy_overlapping, 410},
      {"10 unreadable", copy_unreadable, 3004},
      {"12", create, 141},
      {"35", erase, uint32_t(uint64_t(2001) * 512 * 1000)},
      {"68", wipe, 3000},
      {"other codes", Step(42), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(da_item_weight(c.step), c.want) << c.name;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
