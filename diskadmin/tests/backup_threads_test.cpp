// The backup road: a job run through the commit, the backup pending dialog's texts and its clock
// on an injected monotonic clock. The job's commit runs on a worker like any other.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "core/monotonic_clock.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/windows/root_window.h"

namespace VELMORA_TEST_FILE {
namespace {

std::atomic<uint64_t> nowMs{0};
uint64_t fakeMicroseconds() { return nowMs.load() * 1000; }

class BackupTest : public datest::DaTest {
 protected:
  void SetUp() override {
    // Past 2^32 milliseconds: a clock kept in 32 bits would have wrapped.
    nowMs = (uint64_t(1) << 32) + 5000;
    previous = Processor::SetMonotonicSource(&fakeMicroseconds);
    DaTest::SetUp();
  }
  void TearDown() override {
    DaTest::TearDown();
    Processor::SetMonotonicSource(previous);
  }
  Processor::MonotonicSource previous = nullptr;
};

TEST_F(BackupTest, AJobRunsThroughTheEngineAndTheDialogSaysSo) {
  int stand_in = 0;  // never read: the engine takes the job's address
  auto* job = reinterpret_cast<DaProcessor::Backup*>(&stand_in);
  DaProcessor::testing::ScriptedEngine::Entry start{99, {}, 0};
  engine.journal = {start};
  // The scripted engine replays its journal when told to run the job.
  engine.command_effects[100] = [this](intptr_t) { engine.CommitJournal(); };
  da().stepDuration = 3000;
  EXPECT_EQ(da().commitBackup(job), 0);
  EXPECT_EQ(da().getBackupJob(), nullptr);
  const auto commands = engine.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(),
                      std::pair<int, intptr_t>(100, reinterpret_cast<intptr_t>(job))),
            commands.end());
  EXPECT_NE(std::find(da().dialogTexts.begin(), da().dialogTexts.end(),
                      datest::catalogueText(1697)),
            da().dialogTexts.end());
  // The backup's start disabled Cancel and set the step to the job's duration.
  EXPECT_EQ(da().afterStepOf[99].stepTotal, 3000u);
  EXPECT_EQ(da().afterStepOf[99].stepPosition, 0u);
  EXPECT_FALSE(da().afterStepOf[99].cancelEnabled);
}

TEST_F(BackupTest, TheClockMovesTheStepBarByElapsedTime) {
  FXVBackupPendingDialog dialog(da().getRootWindow(), FXUnicodeString(), 0x320000, 0, 0, 0, 0,
                                10, 10, 10, 10, 4, 4);
  dialog.create();
  dialog.setTotalLocked(5000);
  dialog.setOverallTotalLocked(100);
  dialog.setOverallProgressLocked(40);
  dialog.handle(nullptr, fxsel(MsgCommand, FXVBackupPendingDialog::IdStartClock), nullptr);
  EXPECT_TRUE(dialog.clockRunning());
  EXPECT_EQ(dialog.getClockStartOverall(), 40u);
  const auto tick = [&] {
    dialog.handle(nullptr, fxsel(MsgTimeout, FXVBackupPendingDialog::IdClockTick), nullptr);
  };
  nowMs += 2000;
  tick();
  EXPECT_EQ(dialog.getStepProgress(), 2000u);
  // Once elapsed reaches the step's total the bars stay, and the clock keeps ticking.
  nowMs += 4000;
  tick();
  EXPECT_EQ(dialog.getStepProgress(), 2000u);
  EXPECT_TRUE(dialog.clockRunning());
  dialog.destroy();
}

TEST_F(BackupTest, ThePausedClockHoldsTheBars) {
  FXVBackupPendingDialog dialog(da().getRootWindow(), FXUnicodeString(), 0x320000, 0, 0, 0, 0,
                                10, 10, 10, 10, 4, 4);
  dialog.create();
  dialog.setTotalLocked(10000);
  dialog.handle(nullptr, fxsel(MsgCommand, FXVBackupPendingDialog::IdStartClock), nullptr);
  const auto tick = [&] {
    dialog.handle(nullptr, fxsel(MsgTimeout, FXVBackupPendingDialog::IdClockTick), nullptr);
  };
  nowMs += 1000;
  tick();
  EXPECT_EQ(dialog.getStepProgress(), 1000u);
  dialog.pauseClock();
  nowMs += 3000;
  tick();
  EXPECT_EQ(dialog.getStepProgress(), 1000u) << "a paused clock moved the step bar";
  EXPECT_TRUE(dialog.clockRunning()) << "the clock stopped ticking while paused";
  dialog.resumeClock();
  nowMs += 1000;
  tick();
  EXPECT_EQ(dialog.getStepProgress(), 5000u);
  dialog.destroy();
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
