// The file-system scan of all computers with its speed tests and step progress, the detail
// loading of command 26, and the query and load through a volume handler.
#include "disk/fs_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/engine_hooks.h"
#include "disk/fs_kind.h"
#include "disk/fs_record.h"
#include "disk/partition_parameter_block.h"
#include "disk/read_speed.h"
#include "disk/snapshot_volume.h"
#include "disk/speed_test.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/engine_fixture.h"
#include "disk/tests/scripted_queries.h"
#include "disk/tests/system_fixture.h"
#include "disk/vol_handler.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/backup/snapshot_emulation.h"
#include "testing/checker.h"
#include "testing/loop_device.h"

namespace dtest {
namespace VELMORA_TEST_FILE {
namespace {

// Every call of the speed window's clock is 600 ms after the one before, so one piece completes a
// window: the test folds one piece over 600 ms and closes with two pieces over 1200 ms.
uint32_t fake_now = 0;
uint32_t advancing_clock() { return fake_now += 600; }

uint32_t measured_speed(uint32_t piece_sectors, uint32_t sector_size) {
  return uint32_t(uint64_t(piece_sectors) * 2 * sector_size * 1000 / 1800);
}

struct step {
  int handle;
  uint8_t flag;
  int done;
  int total;
  uint32_t speed;  // the first disk's speed word when the step was reported
  bool operator==(const step&) const = default;
};
std::vector<step> steps;
bool cancel_on_step = false;

int record_step(int handle, uint8_t flag, int done, int total) {
  da_computer* computer = first_computer();
  stddisk* disk = computer ? computer->first_disk : nullptr;
  steps.push_back({handle, flag, done, total, disk ? disk->speed : 0});
  if (cancel_on_step) da_set_cancel(true);
  return flag;
}

int allocations = 0;
aligned_bytes refuse_memory(uint32_t, uint32_t) {
  ++allocations;
  return nullptr;
}

// Installs the hooks and seams for one test and takes them away again.
class ScanSeams {
 public:
  ScanSeams() {
    steps.clear();
    cancel_on_step = false;
    allocations = 0;
    fake_now = 0;
    set_hook_step_progress(record_step);
    set_speed_clock(advancing_clock);
  }
  ~ScanSeams() {
    set_hook_step_progress(nullptr);
    set_speed_clock(nullptr);
    set_speed_buffer_allocator(nullptr);
  }
};

std::vector<fs_record*> RecordsOf(stddisk* disk) {
  std::vector<fs_record*> found;
  for (fs_record* record = first_fs_record(); record; record = record->next)
    if (record->disk_handle() == uint32_t(disk->handle)) found.push_back(record);
  return found;
}

const char kFatAndRaw[] =
    "label: dos\nstart=2048, size=4096, type=6\nstart=6144, size=4096, type=da\n";

// The local computer over a loop device: the partitions are found, timed and queried as at start.
TEST(FsScanLoopTest, OneRecordPerPartitionOfALoopDiskAfterItsSpeedTest) {
  if (!vtest::LoopDevice::Available() || !HaveSfdisk() || !vtest::HaveTool("mkfs.fat"))
    GTEST_SKIP() << "needs loop devices, sfdisk and mkfs.fat";
  SystemFixture system;
  vtest::TempDir dir;
  const std::string image = MakeImage(dir, "sda.img", 16384, kFatAndRaw);
  vtest::CheckerResult made = vtest::RunChecker({"mkfs.fat", "--offset=2048", image, "2048"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  vtest::LoopDevice loop(image);
  ASSERT_FALSE(loop.path().empty()) << loop.reason();
  system.Link("/dev/sda", loop.path());
  system.Write("/proc/partitions", "major minor  #blocks  name\n\n   8 0 8192 sda\n");
  const uint8_t saved_resize = resize_enabled;
  RegisterFSProcessors();
  ScanSeams seams;
  struct shutdown {
    uint8_t resize;
    ~shutdown() {
      if (da_is_initialized()) da_shutdown();
      resize_enabled = resize;
    }
  } engine{saved_resize};

  da_init(0);
  da_computer* computer = first_computer();
  stddisk* disk = computer ? computer->first_disk : nullptr;
  ASSERT_TRUE(disk);
  std::vector<fs_record*> records = RecordsOf(disk);
  ASSERT_EQ(records.size(), 2u);
  std::vector<std::pair<uint32_t, uint32_t>> kinds;
  for (fs_record* record : records) kinds.emplace_back(record->start(), record->word(kBlockFsType));
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::pair<uint32_t, uint32_t>>{{2048, 8}, {6144, 0}}));

  std::vector<int> handles;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition()) handles.push_back(node->get_handle());
  ASSERT_EQ(handles.size(), 2u);
  const uint32_t speed = measured_speed(512, 512);
  EXPECT_EQ(steps, (std::vector<step>{{0, 1, 0, 3, kSpeedCounted},
                                      {handles[0], 1, 1, 3, speed},
                                      {handles[1], 1, 2, 3, speed},
                                      {0, 1, 3, 3, speed}}));
  EXPECT_EQ(disk->speed, speed);

  // Nothing is due the second time: only the closing report of a set without steps is left out.
  steps.clear();
  fs_scan_all(false);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(RecordsOf(disk).size(), 2u);
}

class FsScanTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    queries_ = std::make_unique<ScriptedQueries>();
    seams_ = std::make_unique<ScanSeams>();
    saved_resize_ = resize_enabled;
    resize_enabled = 1;
  }
  void TearDown() override {
    resize_enabled = saved_resize_;
    seams_.reset();
    queries_.reset();
    EngineTest::TearDown();
  }

  // Selects the disk's i-th partition (0-based).
  static void Select(stddisk* disk, int i) {
    da_command(42, disk->handle);
    da_command(41, i + 1);
  }

  std::unique_ptr<ScriptedQueries> queries_;
  std::unique_ptr<ScanSeams> seams_;
  uint8_t saved_resize_ = 0;
};

// Bits 10 and 11 of the engine flags leave out the locked query and the speed test, except for
// the partitions a scan with probe again finds marked (the disk's mark is enough).
TEST_F(FsScanTest, MarksOverrideTheFlagsThatLeaveOutLockedQueriesAndSpeedTests) {
  struct scan_case {
    const char* name;
    int flags;
    bool mark;
    bool probe_again;
    uint8_t locked;
    bool timed;
  };
  const scan_case cases[] = {
      {"defaults", 0, false, false, 1, true},
      {"both left out", kInitScanWithoutLocks | kInitNoSpeedTests, false, true, 0, false},
      {"marked", kInitScanWithoutLocks | kInitNoSpeedTests, true, true, 1, true},
      {"marked, not probed again", kInitScanWithoutLocks | kInitNoSpeedTests, true, false, 0,
       false},
  };
  for (const scan_case& c : cases) {
    SCOPED_TRACE(c.name);
    da_engine.init_flags = kInitNoLocalComputer | c.flags;
    stddisk* disk = AddDisk("label: dos\nstart=2048, size=2048, type=6\n");
    ASSERT_TRUE(disk);
    da_command(5, 0);
    if (c.mark) {
      Select(disk, 0);
      da_command(27, 0);
      // Only the disk keeps a mark: its partitions count as marked.
      Partitions(disk)[0]->marked = 0;
    }
    fs_scan_all(c.probe_again);
    fs_record* record = find_node_fs_record(Partitions(disk)[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->locked, c.locked);
    EXPECT_EQ(disk->speed != kSpeedUntested, c.timed);
  }
  // A partition mark of 3 is none.
  da_engine.init_flags = kInitNoLocalComputer | kInitNoSpeedTests;
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=2048, type=6\n");
  ASSERT_TRUE(disk);
  da_command(5, 0);
  Partitions(disk)[0]->marked = 3;
  fs_scan_all(true);
  EXPECT_EQ(disk->speed, kSpeedUntested);
}

TEST_F(FsScanTest, ADiskWithoutMemoryForItsSpeedTestKeeps1002AndIsNotTestedAgain) {
  da_engine.init_flags = kInitNoLocalComputer;
  set_speed_buffer_allocator(refuse_memory);
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=2048, type=6\n");
  ASSERT_TRUE(disk);
  fs_scan_all(false);
  EXPECT_EQ(disk->speed, kSpeedNoMemory);
  EXPECT_EQ(allocations, 1);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), (step{0, 1, 0, 2, kSpeedCounted}));

  steps.clear();
  fs_scan_all(false);
  EXPECT_EQ(disk->speed, kSpeedNoMemory);
  EXPECT_EQ(allocations, 1);
  EXPECT_TRUE(steps.empty());
}

// The counting pass keeps a virt_fs only with the listed record that its node would be given
// again; a stale one goes with its virt_fs, and the work pass starts the partition afresh.
TEST_F(FsScanTest, TheCountingPassDropsRecordsThatAreNotTheReportedOne) {
  stddisk* disk =
      AddDisk("label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=6\n");
  ASSERT_TRUE(disk);
  fs_scan_all(false);
  holder* moved = Partitions(disk)[0];
  holder* copied = Partitions(disk)[1];
  node_fs(moved)->record->set_word(kBlockStartSector, 3000);  // the region the node left
  // A copy of the virt_fs outlives the record it points at.
  fs_record* gone = node_fs(copied)->record;
  copied->set_user_data(node_fs(copied)->clone());
  delete_fs_record(gone);

  fs_scan_all(false);
  std::vector<uint32_t> starts;
  for (fs_record* record : RecordsOf(disk)) starts.push_back(record->start());
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<uint32_t>{2048, 4096}));
  for (holder* node : {moved, copied}) {
    virt_fs* fs = node_fs(node);
    ASSERT_TRUE(fs && fs->record);
    EXPECT_TRUE(fs_record_listed(fs->record));
    EXPECT_EQ(fs->record->start(), node->start);
    EXPECT_EQ(fs->record->holder, node);
  }
}

// The virt_fs of the partition under edit is the pending operation's: a scan meanwhile leaves
// it where it is, record or not.
TEST_F(FsScanTest, ThePartitionUnderEditKeepsItsVirtFs) {
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=2048, type=6\n");
  ASSERT_TRUE(disk);
  fs_scan_all(false);
  holder* edited = Partitions(disk)[0];
  da_command(142, 0);
  Select(disk, 0);
  da_command(8, 0);
  ASSERT_EQ(pending_holder(), edited);
  virt_fs* fs = node_fs(edited);
  ASSERT_TRUE(fs);
  fs_record* record = fs->record;
  fs->record = nullptr;  // as a partition the edit placed anew
  fs->user_value = 77;   // what the edit holds so far
  da_command(23, 0);
  ASSERT_TRUE(node_fs(edited));
  EXPECT_EQ(node_fs(edited)->user_value, 77);
  da_command(93, 1024);
  da_command(15, 0);
  EXPECT_TRUE(fs_record_listed(record));
}

// A new virt_fs takes the partition's kind, letter and slot: a logical partition's slot begins
// at its extended boot record.
TEST_F(FsScanTest, ANewVirtFsDescribesItsPartition) {
  stddisk* disk = AddDisk(
      "label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=4000, type=5\n"
      "start=4160, size=2000, type=83\n");
  ASSERT_TRUE(disk);
  std::vector<holder*> partitions = Partitions(disk);
  ASSERT_EQ(partitions.size(), 2u);
  partitions[0]->set_letter('E');
  fs_scan_all(false);
  struct expected {
    uint32_t start, size;
    uint8_t letter, letter_given;
  };
  // Type 6 gets a letter without asking, type 0x83 does not.
  const expected wanted[] = {{2048, 2048, 'E', 0}, {4096, 2064, 0, 0}};
  for (size_t i = 0; i < partitions.size(); ++i) {
    SCOPED_TRACE(i);
    virt_fs* fs = node_fs(partitions[i]);
    ASSERT_TRUE(fs && fs->record);
    EXPECT_EQ(block_word(fs->params.data(), kBlockStartSector), wanted[i].start);
    EXPECT_EQ(block_word(fs->params.data(), kBlockRegionSectors), wanted[i].size);
    EXPECT_EQ(fs->letter, wanted[i].letter);
    EXPECT_EQ(fs->letter_given, wanted[i].letter_given);
    EXPECT_EQ(fs->format.fs_type, fs->record->word(kBlockFsType));
    EXPECT_EQ(fs->loader_byte, 0);
  }
  EXPECT_EQ(letter_given_byte(partitions[0], false), 1);
  EXPECT_EQ(letter_given_byte(partitions[1], true), 1);
}

// Command 26 loads every due record of the disk with step progress; a cancel stops it after the
// probe that saw it, unless the caller goes on through cancels. Query 26 answers whether any
// record is still due.
TEST_F(FsScanTest, DetailLoadingProbesTheDueRecordsAndStopsOnCancel) {
  const std::string three =
      "label: dos\nstart=2048, size=1024, type=6\nstart=3072, size=1024, type=6\n"
      "start=4096, size=1024, type=6\n";
  stddisk* disk = AddDisk(three);
  ASSERT_TRUE(disk);
  fs_scan_all(false);
  da_command(42, disk->handle);
  EXPECT_EQ(da_query(26), 0);
  steps.clear();
  EXPECT_EQ(da_command(26, 0), 1);
  EXPECT_EQ(ScriptedQueries::loads, 3);
  EXPECT_EQ(da_query(26), 1);
  std::vector<int> handles;
  for (holder* node : Partitions(disk)) handles.push_back(node->get_handle());
  EXPECT_EQ(steps, (std::vector<step>{{handles[0], 0, 0, 3, kSpeedUntested},
                                      {handles[1], 0, 1, 3, kSpeedUntested},
                                      {handles[2], 0, 2, 3, kSpeedUntested},
                                      {0, 0, 3, 3, kSpeedUntested},
                                      {0, 0, 3, 3, kSpeedUntested}}));

  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop on cancel" : "go on");
    stddisk* other = AddDisk(three);
    ASSERT_TRUE(other);
    fs_scan_all(false);
    ScriptedQueries::loads = 0;
    cancel_on_step = true;
    da_set_cancel(false);
    EXPECT_EQ(load_disk_details(other, stop), !stop);
    cancel_on_step = false;
    EXPECT_EQ(ScriptedQueries::loads, stop ? 1 : 3);
    EXPECT_EQ(step_progress.total, 0);
  }
  da_set_cancel(false);
}

// A volume handler whose calls the test scripts and counts.
class ScriptedVolume : public vol_handler {
 public:
  bool try_lock() override {
    ++lock_tries;
    return lockable;
  }
  uint64_t get_size() override { return size; }
  void on_unlocked() override { ++unlocks; }
  snapshot_volume* open_snapshot(bool) override {
    ++snapshots_opened;
    return snapshot ? snapshot() : nullptr;
  }

  bool lockable = false;
  uint64_t size = 0;
  int lock_tries = 0;
  int unlocks = 0;
  int snapshots_opened = 0;
  std::function<snapshot_volume*()> snapshot;
};

TEST_F(FsScanTest, AScanningQueryPairsTheVolumesLockWithItsRelease) {
  struct lock_case {
    const char* name;
    bool scan;
    bool lockable;
    uint64_t size;
    int tries;
    int unlocks;
  };
  const lock_case cases[] = {
      {"without scan", false, true, 1, 0, 0},
      {"made safe", true, true, 0, 1, 1},
      {"held by the operation before", true, false, 8, 1, 1},
      {"neither", true, false, 0, 1, 0},
  };
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=2048, type=6\n");
  ASSERT_TRUE(disk);
  for (const lock_case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedVolume volume;
    volume.lockable = c.lockable;
    volume.size = c.size;
    parameter_block params{};
    Processor::StoreLe<uint32_t>(params.data() + kBlockDiskHandle, uint32_t(disk->handle));
    query_through_volume(params, &volume, nullptr, c.scan);
    EXPECT_EQ(volume.lock_tries, c.tries);
    EXPECT_EQ(volume.unlocks, c.unlocks);
  }
}

// Forwards to the image engine's snapshot emulation and tells when it is released.
class ReleasedSnapshot : public snapshot_volume {
 public:
  ReleasedSnapshot(std::unique_ptr<snapshot_volume> inner, bool& released)
      : inner_(std::move(inner)), released_(released) {
    sector_size = inner_->sector_size;
    last_sector = inner_->last_sector;
  }
  ~ReleasedSnapshot() override { released_ = true; }
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    return inner_->sector_op(op, first, buffer, count, done);
  }
  bool last_failure_was_read_error() override { return inner_->last_failure_was_read_error(); }
  bool start_snapshot(uint32_t first, uint32_t per_unit, uint32_t units, uint32_t bits,
                      const uint32_t* words) override {
    return inner_->start_snapshot(first, per_unit, units, bits, words);
  }
  bool next_unit_to_preserve(uint32_t& unit) override {
    return inner_->next_unit_to_preserve(unit);
  }
  bool take_snapshot(uint64_t& stamp) override { return inner_->take_snapshot(stamp); }
  bool readable_in_place() override { return inner_->readable_in_place(); }
  bool has_stamp() override { return inner_->has_stamp(); }
  uint32_t sectors_per_unit() override { return inner_->sectors_per_unit(); }
  uint32_t transfer_capacity() override { return inner_->transfer_capacity(); }
  void* allocate_transfer_buffer(size_t bytes) override {
    return inner_->allocate_transfer_buffer(bytes);
  }

 private:
  std::unique_ptr<snapshot_volume> inner_;
  bool& released_;
};

// A FAT12 volume read by the real processors through the snapshot its volume hands out.
TEST_F(FsScanTest, LoadThroughAVolumeReadsOnItsSnapshotAndReleasesIt) {
  stddisk* disk = AddDisk("label: dos\nstart=2048, size=4096, type=6\n");
  ASSERT_TRUE(disk);
  const std::string image = dir_.path() + "/disk0.img";
  if (!vtest::HaveTool("mkfs.fat")) GTEST_SKIP() << "needs mkfs.fat";
  vtest::CheckerResult made =
      vtest::RunChecker({"mkfs.fat", "-F", "12", "-n", "SNAPPED", "--offset=2048", image, "2048"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  queries_.reset();
  RegisterFSProcessors();
  bool released = false;
  ScriptedVolume volume;
  volume.snapshot = [&]() -> snapshot_volume* {
    return new ReleasedSnapshot(resizer::detail::CreateSnapshotEmulation(*disk, 2048, 4096),
                                released);
  };
  parameter_block params{};
  Processor::StoreLe<uint32_t>(params.data() + kBlockDiskHandle, uint32_t(disk->handle));
  Processor::StoreLe<uint32_t>(params.data() + kBlockStartSector, 2048);
  Processor::StoreLe<uint32_t>(params.data() + kBlockRegionSectors, 4096);
  params[kBlockProbe] = 1;  // every file system is tried

  EXPECT_EQ(load_through_volume(params, &volume, nullptr), nullptr);
  EXPECT_EQ(volume.snapshots_opened, 1);
  EXPECT_TRUE(released);
  EXPECT_EQ(block_word(params.data(), kBlockFsType), 8u);
  EXPECT_EQ(params[kBlockLoaded], 1);
  EXPECT_EQ(block_word(params.data(), kBlockStartSector), 2048u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(params.data() + kBlockLabel), 7), "SNAPPED");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace dtest
