#include "disk/backup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/partition_parameter_block.h"
#include "disk/tests/engine_fixture.h"
#include "disk/tests/scripted_queries.h"
#include "disk/vol_handler.h"
#include "testing/file_disk.h"

namespace dtest {
namespace VELMORA_TEST_FILE {
namespace {

const uint8_t kWriteFailed[] = "\004Write error";
const uint8_t kCancelled[] = "\042Operation canceled by user";

// Notes every call; answers the scripted message at the call whose name matches.
class recording_sink : public backup_sink {
 public:
  explicit recording_sink(std::vector<std::string>& log) : log_(log) {}
  ~recording_sink() override { log_.push_back("deleted"); }

  void prepare_partition(fs_record& record, const partition_info&) override {
    log_.push_back("prepare " + std::to_string(record.start()));
  }
  const uint8_t* end_preparation() override { return answer("end"); }
  void SetOptions(const uint32_t* words) override {
    log_.push_back("options " + std::to_string(words[1]));
  }
  const uint8_t* BackupHardDisk(const backup_disk_parameters& parameters, stddisk*, const region*,
                                uint32_t count, const cancel_byte*, ProgressHook, bool) override {
    return answer("disk " + std::to_string(parameters.index) + " " + std::to_string(count));
  }
  const uint8_t* BackupPartitionDirect(fs_record& record, const partition_info& info, ProgressHook,
                                       bool) override {
    // Reads the partition's first sectors as the builder would.
    std::vector<uint8_t> sectors(4 * 512);
    uint32_t done = 0;
    record.holder->disk->sector_op(kSectorRead, record.start(), sectors.data(), 4, done);
    return answer("direct " + std::to_string(record.start()) + " copy " +
                  std::to_string(info[kInfoSectorCopy]));
  }
  const uint8_t* BackupPartition(snapshot_volume*, fs_record&, const partition_info&, ProgressHook,
                                 bool) override {
    return answer("view");
  }
  const uint8_t* Finish() override { return answer("finish"); }
  bool wants_locked_volumes() override { return wants_locks; }
  bool skip_target() override { return false; }
  file_object* target_object() override { return nullptr; }

  std::string fail_at;
  const uint8_t* message = nullptr;
  bool wants_locks = false;

 private:
  const uint8_t* answer(const std::string& call) {
    log_.push_back(call);
    return call.rfind(fail_at, 0) == 0 && !fail_at.empty() ? message : nullptr;
  }
  std::vector<std::string>& log_;
};

struct reported_error {
  int disk, partition, operation, code;
  std::string text;
};
std::vector<reported_error> errors;
int note_error(int disk, int partition, int operation, int code, intptr_t text, uint8_t flag) {
  errors.push_back({disk, partition, operation, code, reinterpret_cast<const char*>(text)});
  return flag;
}
int skip_sector(int, int, int, int) { return 4; }

std::vector<std::pair<int, int>> step_reports;
int note_step_progress(int, uint8_t, int done, int total) {
  step_reports.emplace_back(done, total);
  return 0;
}

std::vector<std::pair<int, int>> lock_reports;
int note_lock_progress(int, int done, int total) {
  lock_reports.emplace_back(done, total);
  return 0;
}

// Disk 1: a first partition at 2048 and a second at 4096; each with its file-system record.
class BackupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    queries_ = std::make_unique<ScriptedQueries>();
    errors.clear();
    set_hook_error(note_error);
    disk_ = AddDisk("label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=83\n");
    ASSERT_TRUE(disk_);
    parts_ = Partitions(disk_);
    ASSERT_EQ(parts_.size(), 2u);
    for (holder* node : parts_) get_or_create_fs_record(node, nullptr, 0);
  }
  void TearDown() override {
    set_hook_error(nullptr);
    set_hook_io_error(nullptr);
    set_hook_lock_progress(nullptr);
    set_hook_step_progress(nullptr);
    queries_.reset();
    da_set_cancel(false);
    EngineTest::TearDown();
  }

  // Disk level and the two partitions' levels.
  void Mark(intptr_t disk_level, intptr_t first, intptr_t second) {
    da_command(42, disk_->handle);
    da_command(101, disk_level);
    da_command(51, parts_[0]->get_handle());
    da_command(104, first);
    da_command(51, parts_[1]->get_handle());
    da_command(104, second);
  }

  void ExpectLevelsCleared() {
    EXPECT_EQ(disk_->backup_level, 0u);
    for (holder* node : parts_) EXPECT_EQ(node->get_link(), 0u);
  }

  recording_sink* Sink() { return new recording_sink(log_); }

  std::unique_ptr<ScriptedQueries> queries_;
  stddisk* disk_ = nullptr;
  std::vector<holder*> parts_;
  std::vector<std::string> log_;
};

TEST_F(BackupTest, TheSinkHearsEveryStepInOrderAndAnExcludedPartitionIsLeftOut) {
  Mark(2, 0, kExcludedLevel);
  da_command(103, reinterpret_cast<intptr_t>(new uint32_t[3]{1, 0x10000, 0}));
  EXPECT_EQ(da_query(100), 1);
  EXPECT_EQ(da_command(100, reinterpret_cast<intptr_t>(Sink())), 1);
  EXPECT_EQ(da_query(116), 0);
  const std::vector<std::string> expected = {
      "prepare 2048",       "end",    "options 65536", "disk 1 2",
      "direct 2048 copy 1", "finish", "deleted"};
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(errors.empty());
  ExpectLevelsCleared();
  EXPECT_EQ(da_query(100), 0);
}

TEST_F(BackupTest, AMessageFromTheSinkStopsTheRunWithoutFinishing) {
  struct fail_case {
    std::string at;
    std::vector<std::string> log;
    int disk, partition;
  };
  const std::vector<fail_case> cases = {
      {"end", {"prepare 2048", "prepare 4096", "end", "deleted"}, 0, 0},
      {"disk", {"prepare 2048", "prepare 4096", "end", "disk 1 1", "deleted"}, 1, 0},
      {"direct 4096",
       {"prepare 2048", "prepare 4096", "end", "disk 1 1", "direct 2048 copy 0",
        "direct 4096 copy 0", "deleted"},
       1,
       2},
  };
  for (const fail_case& c : cases) {
    SCOPED_TRACE(c.at);
    log_.clear();
    errors.clear();
    Mark(1, 1, 1);
    recording_sink* sink = Sink();
    sink->fail_at = c.at;
    sink->message = kWriteFailed;
    da_command(100, reinterpret_cast<intptr_t>(sink));
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(da_query(116), kDaBackupStep);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].disk, c.disk ? disk_->handle : 0);
    EXPECT_EQ(errors[0].partition, c.partition ? parts_[1]->get_handle() : 0);
    EXPECT_EQ(errors[0].operation, 100);
    EXPECT_EQ(errors[0].code, 4);
    EXPECT_EQ(errors[0].text, "Write error");
    EXPECT_EQ(da_engine.probe_message, kWriteFailed);
    ExpectLevelsCleared();
  }
}

TEST_F(BackupTest, ACancelFromBelowSetsTheCancelRequestAndNeverFinishes) {
  Mark(0, 1, 1);
  recording_sink* sink = Sink();
  sink->fail_at = "direct 2048";
  sink->message = kCancelled;
  da_command(100, reinterpret_cast<intptr_t>(sink));
  const std::vector<std::string> expected = {"prepare 2048", "prepare 4096", "end",
                                             "direct 2048 copy 0", "deleted"};
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(da_cancel_requested());
  EXPECT_EQ(da_query(116), 0);
  EXPECT_TRUE(errors.empty());
  ExpectLevelsCleared();
}

TEST_F(BackupTest, SkippedReadsAreReportedAsANoticeAndTheBackupGoesOn) {
  auto* disk = static_cast<vtest::FileDisk*>(disk_);
  disk->FailReads(2049);
  set_hook_io_error(skip_sector);
  Mark(0, 1, 0);
  da_command(100, reinterpret_cast<intptr_t>(Sink()));
  EXPECT_EQ(log_.back(), "deleted");
  EXPECT_EQ(log_[log_.size() - 2], "finish");
  EXPECT_EQ(da_query(116), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].partition, parts_[0]->get_handle());
  EXPECT_EQ(errors[0].code, 3);
  EXPECT_EQ(errors[0].text, "Read error");
}

// Before imaging, the records of access-locked volumes are checked: a loaded record whose volume
// reports another snapshot stamp is loaded again, unless a forced lock holds the volume.
TEST_F(BackupTest, AChangedSnapshotStampIsProbedAgainBeforeTheBackup) {
  struct stamp_case {
    uint64_t stamp;
    uint32_t lock_mode;
    bool probed;
  };
  const stamp_case cases[] = {
      {2, kLockAccess, true},
      {1, kLockAccess, false},
      {2, kLockForced | kLockAccess, false},
      {2, 0, false},  // a free volume is read through its handler, unchecked
  };
  set_hook_step_progress(note_step_progress);
  holder* node = parts_[0];
  for (const stamp_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << " lock " << c.lock_mode);
    auto* volume = new StampedVolume;
    node->volume = volume;
    fs_record* record = node_fs(node)->record;
    record->set_byte(kBlockLoaded, 1);
    Processor::StoreLe<uint64_t>(record->params.data() + kBlockSnapshotStamp, 1);
    volume->stamp = c.stamp;
    volume->lock_mode = c.lock_mode;
    ScriptedQueries::loads = 0;
    step_reports.clear();
    Mark(0, 1, 0);
    da_command(100, reinterpret_cast<intptr_t>(Sink()));
    EXPECT_EQ(da_query(116), 0);
    EXPECT_EQ(ScriptedQueries::loads, c.probed ? 1 : 0);
    if (c.probed) {
      ASSERT_FALSE(step_reports.empty());
      EXPECT_EQ(step_reports.back(), std::make_pair(1, 1));
    } else {
      EXPECT_TRUE(step_reports.empty());
    }
    // The forced lock was set by hand: the release at the end of the run counted it down.
    forced_lock_count = forced_write_count = 0;
    volume->lock_mode = 0;
    node->volume = nullptr;
    delete volume;
  }
}

// With a lock object and a sink that wants locked volumes, the partitions whose volumes hold a
// read lock only go first.
TEST_F(BackupTest, LockedVolumesAreImagedFirstWhenTheSinkWantsThem) {
  std::vector<std::string> lock_log;
  recording_sink lock_object(lock_log);
  da_backup.lock_object = &lock_object;
  Mark(0, 1, 1);
  parts_[1]->set_backup_lock_flag(1);
  recording_sink* sink = Sink();
  sink->wants_locks = true;
  da_command(100, reinterpret_cast<intptr_t>(sink));
  const std::vector<std::string> expected = {
      "prepare 2048",       "prepare 4096", "end",    "direct 4096 copy 0",
      "direct 2048 copy 0", "finish",       "deleted"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(da_backup.lock_object, nullptr);
}

TEST_F(BackupTest, TheLockStepLocksTheMarkedVolumesThatAreFree) {
  for (holder* node : parts_) node->volume = new vol_handler;
  lock_reports.clear();
  set_hook_lock_progress(note_lock_progress);
  std::vector<std::string> lock_log;
  recording_sink lock_object(lock_log);
  lock_object.wants_locks = true;
  Mark(0, 1, kExcludedLevel);
  da_command(105, reinterpret_cast<intptr_t>(&lock_object));
  EXPECT_EQ(da_query(116), 0);
  EXPECT_EQ(lock_reports.back(), std::make_pair(1, 1));
  EXPECT_NE(parts_[0]->volume->lock_mode, 0u);
  EXPECT_EQ(parts_[1]->volume->lock_mode, 0u);
  // The write request of a mode-3 lock leaves an access lock: the volume is held for reading only.
  EXPECT_EQ(parts_[0]->volume->lock_mode, uint32_t(kLockAccess));
  EXPECT_EQ(parts_[0]->get_backup_lock_flag(), 1);
  EXPECT_EQ(parts_[1]->get_backup_lock_flag(), 0);
  da_command(100, reinterpret_cast<intptr_t>(Sink()));
  EXPECT_EQ(log_[log_.size() - 2], "finish");
  ExpectLevelsCleared();
}

TEST_F(BackupTest, WithoutASinkOrLockObjectTheBackupStopsWithError4) {
  Mark(1, 1, 1);
  da_command(105, 0);
  EXPECT_EQ(da_query(116), kDaBackupLock);
  EXPECT_EQ(disk_->backup_level, 1u);
  EXPECT_EQ(da_query(100), 1);
  EXPECT_EQ(da_command(100, 0), 0);
  EXPECT_EQ(da_query(116), kDaBackupLock);
  ExpectLevelsCleared();
}

TEST_F(BackupTest, TheDescriptionListsTheMarkedDiskAndPartitionsAndTheTotal) {
  Mark(1, 2, kExcludedLevel);
  da_command(99, 500);
  da_command(102, 1);
  std::vector<std::pair<int, uint32_t>> items;
  for (da_item* item = da_engine.items_first; item; item = item->next)
    items.emplace_back(item->code, item->weight);
  const std::vector<std::pair<int, uint32_t>> expected = {{101, 63}, {104, 2048}, {99, 500}};
  EXPECT_EQ(items, expected);
  da_command(102, 0);
  EXPECT_EQ(da_engine.items_first, nullptr);
  // The reset clears the levels and the weight and frees the options.
  da_command(103, reinterpret_cast<intptr_t>(new uint32_t[3]{}));
  da_command(22, 0);
  EXPECT_EQ(da_query(103), 0);
  ExpectLevelsCleared();
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace dtest
