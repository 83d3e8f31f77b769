// The commit over the real engine and file-backed disks: the journal committed on a worker while
// the test's thread polls the progress record, questions answered by a scripted messenger, the
// images read back with sfdisk.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "core/message_catalogue.h"
#include "core/tests/watchdog.h"
#include "disk/da_engine.h"
#include "disk/simpledisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "operations/callback.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "operations/tests/test_messenger.h"
#include "operations/user_operation.h"
#include "testing/file_disk.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;
using testing::LogCapture;
using testing::ScriptedMessenger;

constexpr uint32_t kCylinder = 63 * 16;
constexpr uint32_t kDiskSectors = 65536;
// The first partition begins after the first track and ends on the last sector of its cylinder,
// so the second begins on the next cylinder.
constexpr uint32_t kFirstStart = 63;
constexpr uint32_t kSecondStart = 31 * kCylinder;

// Reads one sector of its disk when the journal is committed; counts its runs in the test.
class ReadSectorOperation : public UserOperation {
 public:
  ReadSectorOperation(stddisk* disk, uint32_t sector, std::atomic<int>& runs)
      : disk_(disk), sector_(sector), runs_(runs) {}

  int32_t EngineValue() override { return 100; }
  void Describe(Processor::String& text) override { text = u"read a sector"; }
  bool Run() override {
    ++runs_;
    std::vector<uint8_t> buffer(disk_->sector_size);
    uint32_t done = 0;
    return disk_->sector_op(kSectorRead, sector_, buffer.data(), 1, done) && done == 1;
  }

 private:
  stddisk* disk_;
  uint32_t sector_;
  std::atomic<int>& runs_;
};

// A FAT16 primary of size sectors at start (0: the largest), as the screens' create script.
void JournalCreate(stddisk* disk, uint32_t start, uint32_t size) {
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kStepMark, 0);
  Engine().Command(da_cmd::kSelectDisk, disk->handle);
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk->handle);
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, size);
  Engine().Command(da_cmd::kWantPrimary, 1);
  Engine().Command(da_cmd::kFsType, 8);
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kJournalOff, 1);
}

// Cancels from the test's thread when the first entry has run, before the second starts.
class CancellingCommit : public Commit {
 public:
  void OnJournalStep(int code) override {
    if (++steps == 2) {
      at_second.set_value();
      cancelled.get_future().wait();
    }
    Commit::OnJournalStep(code);
  }

  int steps = 0;
  std::promise<void> at_second;
  std::promise<void> cancelled;
};

class CommitDiskTest : public dtest::ApplyTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }

  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    disk_ = Disk("label: dos\n", kDiskSectors);
    ASSERT_NE(disk_, nullptr);
  }

  // Two partitions and a user operation that reads the second sector of the second, where its
  // format writes too. The user operation is set on the first partition.
  void JournalThreeSteps() {
    JournalCreate(disk_, 0, 30 * kCylinder);
    JournalCreate(disk_, 0, 0);
    Select(disk_, 0);
    (new ReadSectorOperation(disk_, kSecondStart + 1, runs_))->Enqueue();
  }

  // Begin, the journal committed on a worker while this thread polls, End; the final state.
  uint32_t Run(Commit& commit, const std::function<void()>& meanwhile = {}) {
    commit.SetDelegate(&messenger_);
    commit.Begin(false);
    std::atomic<bool> done{false};
    core_test::FinishWithin("the commit", [&] {
      std::thread worker([&] {
        Engine().CommitJournal();
        done = true;
      });
      if (meanwhile) meanwhile();
      ProgressRecord poll;
      while (!done) {
        poll.flags = Processor::kProgressState | Processor::kProgressChangedOnly;
        commit.Read(poll);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      worker.join();
    });
    commit.End();
    ProgressRecord record;
    record.flags = Processor::kProgressState | Processor::kProgressRunning;
    commit.Read(record);
    EXPECT_EQ(record.running, 0);
    return record.state;
  }

  vtest::FileDisk& File() { return static_cast<vtest::FileDisk&>(*disk_); }
  std::vector<dtest::listed> Listed() { return dtest::SfdiskPartitions(Image(0)); }

  stddisk* disk_ = nullptr;
  ScriptedMessenger messenger_;
  std::atomic<int> runs_{0};
};

TEST_F(CommitDiskTest, TwoPartitionsAndAUserOperationAreCommitted) {
  JournalThreeSteps();
  Commit commit;
  LogCapture log;
  EXPECT_EQ(Run(commit), 5u);
  const std::vector<dtest::listed> partitions = Listed();
  ASSERT_EQ(partitions.size(), 2u);
  EXPECT_EQ(partitions[0].start, kFirstStart);
  EXPECT_EQ(partitions[1].start, kSecondStart);
  EXPECT_EQ(runs_.load(), 1);
  EXPECT_TRUE(messenger_.Asked().empty());
  const std::vector<uint16_t> logged = log.Numbers();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), 504), 3);
}

TEST_F(CommitDiskTest, ACancelAfterTheFirstStepLeavesOnePartition) {
  JournalThreeSteps();
  CancellingCommit commit;
  EXPECT_EQ(Run(commit,
                [&] {
                  commit.at_second.get_future().wait();
                  commit.Cancel();
                  commit.cancelled.set_value();
                }),
            4u);
  const std::vector<dtest::listed> partitions = Listed();
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start, kFirstStart);
  EXPECT_EQ(runs_.load(), 0);
}

TEST_F(CommitDiskTest, ACancelBeforeTheReplayBeginsWritesNothing) {
  JournalThreeSteps();
  const std::vector<dtest::listed> before = Listed();
  Commit commit;
  commit.SetDelegate(&messenger_);
  commit.Begin(false);
  commit.Cancel();
  core_test::FinishWithin("the commit",
                          [&] { std::thread([] { Engine().CommitJournal(); }).join(); });
  commit.End();
  EXPECT_EQ(commit.EndState(), 4u);
  EXPECT_EQ(Listed().size(), before.size());
  EXPECT_EQ(runs_.load(), 0);
}

TEST_F(CommitDiskTest, AWriteFaultInTheSecondStepFailsTheRun) {
  JournalThreeSteps();
  File().FailWrites(kSecondStart + 1);
  messenger_.answers.push_back(Processor::kButtonCancel);
  Commit commit;
  LogCapture log;
  EXPECT_EQ(Run(commit), 6u);
  const std::vector<uint16_t> logged = log.Numbers();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), 502), 1);
  EXPECT_EQ(runs_.load(), 0);
}

TEST_F(CommitDiskTest, AReadFaultAnsweredRetryEndsWell) {
  JournalThreeSteps();
  // The whole request fails, then the sector alone: the question; then the retry reads it.
  File().FailReads(kSecondStart + 1, 2);
  messenger_.answers.push_back(Processor::kButtonRetry);
  Commit commit;
  EXPECT_EQ(Run(commit), 5u);
  const std::vector<Processor::Message> asked = messenger_.Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].code, 0x101F4u);
  EXPECT_EQ(asked[0].flags, 0x20E11u);
  EXPECT_EQ(runs_.load(), 1);
  EXPECT_EQ(Listed().size(), 2u);
}

// The disk check walks the real engine's disks of the selected computer.
TEST_F(CommitDiskTest, DescribeDiskFindsTheUsableImageDisk) {
  Engine().Command(da_cmd::kSelectComputer, computer_->handle);
  ASSERT_NE(Engine().Query(da_qry::kCurrentComputer), 0);
  EXPECT_TRUE(DescribeDisk(messenger_, 0, true));
  EXPECT_TRUE(messenger_.Asked().empty());
  EXPECT_EQ(Engine().Query(da_qry::kCurrentDisk), 0) << "the walk leaves no disk selected";
  EXPECT_EQ(Engine().Query(da_qry::kCurrentComputer), computer_->handle)
      << "a usable computer stays open";
}

// Code that moves the selection between the pair finds computer, disk and partition back.
TEST_F(CommitDiskTest, ThePushedEngineSelectionComesBack) {
  stddisk* other =
      Disk("label: dos\nstart=2048, size=8192\nstart=12288, size=8192\n", kDiskSectors);
  ASSERT_NE(other, nullptr);
  Engine().Command(da_cmd::kSelectComputer, computer_->handle);
  Select(other, 1);
  const intptr_t partition = Engine().Query(da_qry::kPartitionHandle);
  ASSERT_NE(partition, 0);
  PushEngineSelection2();
  Select(other, 0);
  ASSERT_NE(Engine().Query(da_qry::kPartitionHandle), partition);
  Engine().Command(da_cmd::kSelectDisk, disk_->handle);
  PopEngineSelection2();
  EXPECT_EQ(Engine().Query(da_qry::kCurrentComputer), computer_->handle);
  EXPECT_EQ(Engine().Query(da_qry::kCurrentDisk), other->handle);
  EXPECT_EQ(Engine().Query(da_qry::kPartitionHandle), partition);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
