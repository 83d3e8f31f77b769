#include "disk/fs_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/byte_order.h"
#include "disk/da_engine.h"
#include "disk/engine_hooks.h"
#include "disk/fs_kind.h"
#include "disk/partition_parameter_block.h"
#include "disk/region_record.h"
#include "disk/tests/engine_fixture.h"
#include "disk/tests/scripted_queries.h"
#include "disk/vol_handler.h"
#include "fsproc/generic/processor_groups.h"
#include "testing/checker.h"

namespace dtest {
namespace VELMORA_TEST_FILE {
namespace {

int error_reports = 0;
int count_error(int, int, int, int, intptr_t, uint8_t flag) {
  ++error_reports;
  return flag;
}

const char kCancelled[] = "\042Operation canceled by user";
const char kReadFailed[] = "\003Read error";

const uint8_t* AsEngineMessage(const char* message) {
  return reinterpret_cast<const uint8_t*>(message);
}

class FsRecordTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    queries_ = std::make_unique<ScriptedQueries>();
    error_reports = 0;
    set_hook_error(count_error);
  }
  void TearDown() override {
    set_hook_error(nullptr);
    queries_.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<ScriptedQueries> queries_;

  holder* FirstPartition() {
    stddisk* disk = AddDisk("label: dos\nstart=2048, size=4096, type=6\n");
    return disk ? Partitions(disk).at(0) : nullptr;
  }
};

TEST_F(FsRecordTest, GetOrCreateFindsTheFreeRecordOfTheRegionAgain) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->start(), 2048u);
  EXPECT_EQ(record->size(), 4096u);
  EXPECT_EQ(record->word(kBlockFsType), uint32_t(fs_kind_from_part_type(6)));
  EXPECT_EQ(record->extra.disk_handle, uint32_t(node->disk->handle));
  EXPECT_EQ(node_fs(node)->record, record);
  EXPECT_EQ(get_or_create_fs_record(node, nullptr, 0), record);

  // A rebuilt model finds the record of the same region once the old node let it go.
  detach_fs_records();
  EXPECT_EQ(node_fs(node)->record, nullptr);
  EXPECT_EQ(get_or_create_fs_record(node, nullptr, 0), record);
  EXPECT_EQ(first_fs_record(), record);
  EXPECT_EQ(record->next, nullptr);

  // A region that grew keeps its record; one that starts elsewhere gets its own.
  detach_fs_records();
  node->size += 8;
  EXPECT_EQ(get_or_create_fs_record(node, nullptr, 0), record);
  detach_fs_records();
  node->start += 1;
  fs_record* other = get_or_create_fs_record(node, nullptr, 0);
  EXPECT_NE(other, record);
  delete_unowned_fs_records();
  EXPECT_FALSE(fs_record_listed(record));
  EXPECT_TRUE(fs_record_listed(other));
}

// A node that moved gets the record of its new region and lets the old one go.
TEST_F(FsRecordTest, AMovedNodeLetsItsOldRecordGo) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  fs_record* old = get_or_create_fs_record(node, nullptr, 0);
  node->start += 8;
  fs_record* moved = get_or_create_fs_record(node, nullptr, 0);
  ASSERT_NE(moved, old);
  EXPECT_EQ(node_fs(node)->record, moved);
  EXPECT_EQ(old->holder, nullptr);
  EXPECT_EQ(old->owner, nullptr);
  node->set_user_data(nullptr);
  EXPECT_EQ(moved->holder, nullptr);
  delete_unowned_fs_records();
  EXPECT_EQ(first_fs_record(), nullptr);
}

TEST_F(FsRecordTest, ARegionWithoutANodeGetsARecordOfItsOwn) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  fs_record* region = get_or_create_region_record(node->disk, 100, 900, nullptr, 0);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->holder, nullptr);
  EXPECT_EQ(region->start(), 100u);
  EXPECT_EQ(region->byte(kBlockProbe), 1);
  EXPECT_EQ(region->extra.letters[0], kNoLetter);
  EXPECT_EQ(get_or_create_region_record(node->disk, 100, 900, nullptr, 0), region);
  EXPECT_EQ(get_or_create_region_record(node->disk, 100, 0, nullptr, 0), nullptr);
  delete_unowned_fs_records();
  EXPECT_EQ(first_fs_record(), nullptr);
}

TEST_F(FsRecordTest, DeletingANodeLeavesItsRecordToTheOrphanSweep) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  node->set_user_data(nullptr);
  EXPECT_EQ(record->holder, nullptr);
  delete_unowned_fs_records();
  EXPECT_EQ(first_fs_record(), nullptr);
}

TEST_F(FsRecordTest, OverlapLookupsAndDeletesKeepOneSectorOfSlack) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  stddisk* disk = node->disk;
  EXPECT_EQ(find_overlapping_fs_record(disk, 6144, 10), nullptr);
  EXPECT_EQ(find_overlapping_fs_record(disk, 2046, 1), nullptr);
  EXPECT_EQ(find_overlapping_fs_record(disk, 2047, 1), record);  // ends just before the start
  EXPECT_EQ(find_overlapping_fs_record(disk, 6143, 1), record);
  EXPECT_EQ(delete_fs_records(disk, 100, 10), 0);
  EXPECT_EQ(delete_fs_records(disk, 0, 0), 1);
  EXPECT_EQ(node_fs(node)->record, nullptr);
}

// The record is loaded under stamp 1; the volume then reports a stamp and holds a lock mode.
TEST_F(FsRecordTest, AChangedSnapshotStampReprobesUnlessForcedAndAccessLocked) {
  struct lock_case {
    uint64_t stamp;
    uint32_t lock_mode;
    bool probed_again;
  };
  const lock_case cases[] = {
      {1, 0, false},
      {2, 0, true},
      {2, kLockForced | kLockAccess, false},
      {2, kLockForced | kLockWrite, false},
      {2, kLockForced, true},
      {2, kLockAccess, true},
  };
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  for (const lock_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << " lock " << c.lock_mode);
    auto* volume = new StampedVolume;
    vol_handler* bound = node->volume;
    node->volume = volume;
    fs_record* record = get_or_create_fs_record(node, nullptr, 0);
    record->set_byte(kBlockLoaded, 1);
    Processor::StoreLe<uint64_t>(record->params.data() + kBlockSnapshotStamp, 1);
    volume->stamp = c.stamp;
    volume->lock_mode = c.lock_mode;
    ScriptedQueries::loads = 0;
    bool done = false;
    EXPECT_EQ(probe_fs_record(record, false, done, false), nullptr);
    EXPECT_EQ(done, c.probed_again);
    EXPECT_EQ(ScriptedQueries::loads, c.probed_again ? 1 : 0);
    EXPECT_EQ(record->snapshot_stamp(), c.stamp);
    EXPECT_EQ(record->probed, 1);
    volume->lock_mode = 0;
    node->volume = bound;
    delete volume;
  }
}

TEST_F(FsRecordTest, ACancelledProbeIsNotReported) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  struct answer_case {
    const char* message;
    bool quiet;
    int reports;
  };
  const answer_case cases[] = {
      {kCancelled, false, 0},
      {kReadFailed, false, 1},
      {kReadFailed, true, 0},
  };
  for (const answer_case& c : cases) {
    delete_all_fs_records();
    fs_record* record = get_or_create_fs_record(node, nullptr, 0);
    ScriptedQueries::answer = c.message;
    error_reports = 0;
    bool done = false;
    EXPECT_EQ(probe_fs_record(record, true, done, c.quiet), AsEngineMessage(c.message));
    EXPECT_TRUE(done);
    EXPECT_EQ(error_reports, c.reports);
  }
  // A failed probe is not due again.
  fs_record* record = first_fs_record();
  EXPECT_FALSE(fs_record_probe_due(record));
}

TEST_F(FsRecordTest, VirtFsProbeTakesTheResultsAndKeepsAGivenLabel) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  get_or_create_fs_record(node, nullptr, 0);
  virt_fs* fs = node_fs(node);
  fs->format.label_given = 1;
  fs->format.label[0] = 'X';
  bool done = false;
  EXPECT_EQ(fs->probe(false, false, done), nullptr);
  EXPECT_TRUE(done);
  EXPECT_EQ(fs->params[kBlockLoaded], 1);
  EXPECT_EQ(fs->params[kBlockLabel], 'X');
  EXPECT_EQ(fs->record->params[kBlockLabel], 0);
  std::unique_ptr<user_holder_data> copy(fs->clone());
  auto* cloned = dynamic_cast<virt_fs*>(copy.get());
  ASSERT_TRUE(cloned);
  EXPECT_EQ(cloned->record, fs->record);
  EXPECT_EQ(cloned->format.label[0], 'X');
}

// Commands 24 and 66 and the state queries need the partition's virt_fs, not its record.
TEST_F(FsRecordTest, TheStateCommandsAndQueriesReachTheVirtFs) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  da_command(42, node->disk->handle);
  da_command(51, node->get_handle());
  da_command(66, 5);
  EXPECT_EQ(da_query(66), 0);
  EXPECT_EQ(da_query(116), kDaNoPartition);
  da_command(24, 0);
  EXPECT_EQ(da_query(116), kDaNoPartition);

  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  virt_fs* fs = node_fs(node);
  fs->keep_fs_size = 1;
  fs->format.format_flag = 2;
  fs->format.fs_byte = 3;
  fs->loader_byte = 4;
  const std::u16string folder = u"MERGED";
  fs->merge_folder = new char16_t[folder.size() + 1]{};
  folder.copy(fs->merge_folder, folder.size());
  // Without its record the state stays.
  delete_fs_record(record);
  da_command(66, 9);
  const std::pair<int, intptr_t> answers[] = {
      {66, 9},
      {77, 1},
      {79, 2},
      {87, 3},
      {148, 4},
      {73, 0},
      {86, reinterpret_cast<intptr_t>(fs->merge_folder)},
  };
  for (const auto& [id, expected] : answers) {
    EXPECT_EQ(da_query(id), expected) << "query " << id;
    EXPECT_EQ(da_query(116), 0) << "query " << id;
  }
  ScriptedQueries::loads = 0;
  da_command(24, 0);
  EXPECT_EQ(da_query(116), 0);
  EXPECT_EQ(ScriptedQueries::loads, 0);
}

// Variant 126 and queries 211/212 answer from the record of the region, not from the live node.
TEST_F(FsRecordTest, TheSavedRecordAnswersForThePartition) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  da_command(42, node->disk->handle);
  da_command(51, node->get_handle());
  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  record->set_word(kBlockRegionSectors, 4000);
  record->set_byte(kBlockMessageCode, 3);
  record->extra.letters[2] = 'E';
  record->extra.letter_values[2] = 7;
  record->extra.extra_values[1] = 9;
  da_engine.option_block.letter_set = 2;
  da_engine.option_block.extra_value_index = 1;
  EXPECT_EQ(da_query(211), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(da_query(212))), "Read error");
  EXPECT_EQ(da_query(93), 4096);
  da_engine.partition_variant = true;
  const std::pair<int, intptr_t> answers[] = {
      {76, 2048}, {93, 4000}, {54, 'E'}, {238, 7}, {250, 9}, {74, node->disk->handle}, {24, 0},
  };
  for (const auto& [id, expected] : answers) {
    EXPECT_EQ(da_query(id), expected) << "query " << id;
    EXPECT_EQ(da_query(116), 0) << "query " << id;
  }
  delete_fs_record(record);
  EXPECT_EQ(da_query(76), 0);
  EXPECT_EQ(da_query(116), kDaNoPartition);
  da_engine.partition_variant = false;
  EXPECT_EQ(da_query(211), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(da_query(212))), "No error");
}

// The real processors behind the queries: a FAT12 volume made by mkfs.fat inside the partition.
TEST_F(FsRecordTest, TheProcessorsProbeAFatPartitionThroughItsDisk) {
  holder* node = FirstPartition();
  ASSERT_TRUE(node);
  const std::string image = dir_.path() + "/disk0.img";
  const std::string command =
      "mkfs.fat -F 12 -n PROBED --offset=2048 " + image + " 2048 >/dev/null 2>&1";
  if (!vtest::HaveTool("mkfs.fat")) GTEST_SKIP() << "needs mkfs.fat";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  queries_.reset();
  RegisterFSProcessors();
  fs_record* record = get_or_create_fs_record(node, nullptr, 0);
  bool done = false;
  EXPECT_EQ(probe_fs_record(record, false, done, false), nullptr);
  EXPECT_TRUE(done);
  EXPECT_EQ(record->word(kBlockFsType), 8u);
  EXPECT_TRUE(record->loaded());
  EXPECT_EQ(record->start(), 2048u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->params.data() + kBlockLabel), 6),
            "PROBED");
  EXPECT_GT(record->word(kBlockFreeBlocks), 0u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace dtest
