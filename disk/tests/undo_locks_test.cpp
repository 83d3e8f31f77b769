// The volume locks that journaled steps take, as undo and redo leave them.

#include <gtest/gtest.h>

#include <vector>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/tests/apply_fixture.h"
#include "disk/vol_handler.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr char kTable[] =
    "label: dos\nstart=1008, size=2016, type=83\nstart=4032, size=4032, type=83\n";
constexpr uint32_t kTargetStart = 4032;

// The partition of the disk's saved tree at the start, or null.
holder* SavedPartitionAt(stddisk* disk, uint32_t start) {
  table_holder** root = disk->saved_root_slot();
  std::vector<holder*> pending;
  if (root && *root) pending.push_back(*root);
  while (!pending.empty()) {
    holder* node = pending.back();
    pending.pop_back();
    if (node->is_partition() && node->start == start) return node;
    table_entry* entries = node->is_table() ? node->get_entries() : nullptr;
    for (int i = 0; entries && i < 4; ++i)
      if (entries[i].child) pending.push_back(entries[i].child);
  }
  return nullptr;
}

class UndoLocksTest : public dtest::ApplyTest {
 protected:
  void TearDown() override {
    ApplyTest::TearDown();
    release_volume(volume_);
  }

  // The disk, its first partition scanned, and a volume on its second partition that every
  // rebuilt model shares.
  stddisk* DiskWithTargetVolume() {
    stddisk* disk = Disk(kTable, 16128);
    if (!disk) return nullptr;
    EXPECT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
    holder* saved = SavedPartitionAt(disk, kTargetStart);
    EXPECT_NE(saved, nullptr);
    if (!saved) return nullptr;
    volume_ = new vol_handler;
    ++volume_->references;
    bind_volume_ref(saved, volume_);
    da_refresh();
    return disk;
  }

  // One step: the first partition copied in place of the second, as a restore onto a chosen
  // partition journals it.
  static void JournalCopyOntoTarget(stddisk* disk) {
    da_command(142, 0);
    da_command(55, reinterpret_cast<intptr_t>(u"MARK"));
    Select(disk, 0);
    da_command(10, 0);
    da_command(75, Partitions(disk)[1]->get_handle());
    da_command(15, 0);
    da_command(142, 1);
    EXPECT_EQ(da_engine.last_error, 0);
  }

  vol_handler* volume_ = nullptr;
};

// Whatever the volume held before the step (nothing, or an exclusive lock of its own), the undo
// gives back exactly that, the redo takes the write lock again, and dropping the redo part keeps
// the undone state.
TEST_F(UndoLocksTest, UndoGivesBackTheWriteLockOfTheUndoneStep) {
  for (uint32_t before : {0u, uint32_t(kLockExclusive)}) {
    SCOPED_TRACE(testing::Message() << "held before " << before);
    if (!da_is_initialized()) SetUp();
    stddisk* disk = DiskWithTargetVolume();
    ASSERT_TRUE(disk);
    volume_->lock_mode = before;
    JournalCopyOntoTarget(disk);
    EXPECT_EQ(volume_->lock_mode, before | kLockWrite) << "the step locks its target";

    da_set_undo_position(false, false, 0);
    ASSERT_EQ(da_engine.undo_mark, da_engine.journal_first);
    EXPECT_EQ(volume_->lock_mode, before) << "undone";

    da_set_undo_position(true, false, 0);
    EXPECT_EQ(da_engine.undo_mark, nullptr);
    EXPECT_EQ(volume_->lock_mode, before | kLockWrite) << "redone";

    da_set_undo_position(false, false, 0);
    da_command(111, 0);
    EXPECT_EQ(da_engine.journal_first, nullptr);
    EXPECT_EQ(volume_->lock_mode, before) << "redo part dropped";

    da_shutdown();
    release_volume(volume_);
    volume_ = nullptr;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
