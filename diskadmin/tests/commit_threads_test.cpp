// The commit road over the scripted engine: the journal replays on the commit's worker while the
// GUI thread dispatches, and the engine's callbacks reach the application from that worker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diskadmin/tests/da_fixture.h"
#include "operations/description_list.h"

namespace VELMORA_TEST_FILE {
namespace {

using DaProcessor::EngineHooks;
using DaProcessor::testing::ScriptedEngine;

constexpr int kCancelRequest = 107;

class CommitTest : public datest::DaTest {
 protected:
  // An entry that does what `events` says when replayed.
  static ScriptedEngine::Entry entry(int code, std::function<void(const EngineHooks&)> events = {}) {
    return ScriptedEngine::Entry{code, std::move(events), 0};
  }
  // The user's confirmed cancel in the pending dialog while the engine's worker replays: the
  // dialog's handler runs holding the GUI, as a click's does.
  std::function<void(const EngineHooks&)> userCancels() {
    return [this](const EngineHooks&) {
      FXVelmoraApp::lockGui();
      da().getPendingDialog()->requestCancel();
      FXVelmoraApp::unlockGui(true);
    };
  }
  static std::function<void(const EngineHooks&)> engineError(int code) {
    return [code](const EngineHooks& hooks) {
      hooks.error(0, 0, 5, code, reinterpret_cast<intptr_t>("write failed"), 0);
    };
  }
};

struct ResultCase {
  const char* name;
  bool cancel;
  int errorCode;
  int32_t expected;
};

TEST_F(CommitTest, ResultWords) {
  const ResultCase cases[] = {
      {"no error", false, 0, DaCommitDone},
      {"cancel", true, 0, DaCommitCancelled},
      {"error then cancel", true, 17, 17},
      {"error", false, 17, 17},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.journal.clear();
    // The previous case's cancel request; the real engine drops it when its replay ends.
    engine.Command(kCancelRequest, 0);
    engine.journal.push_back(entry(12, [&](const EngineHooks& hooks) {
      if (c.errorCode != 0) engineError(c.errorCode)(hooks);
      if (c.cancel) userCancels()(hooks);
    }));
    engine.journal.push_back(entry(15));
    EXPECT_EQ(da().commit(), c.expected);
    EXPECT_EQ(da().getPendingDialog(), nullptr);
    // A cancel stops the replay before the second entry.
    EXPECT_EQ(engine.entries_started, c.cancel ? 1 : 2);
    EXPECT_EQ(da().getResultWord(), c.expected);
  }
}

TEST_F(CommitTest, CommitBackupWithoutAJobIsACommit) {
  engine.journal = {entry(12), entry(15)};
  EXPECT_EQ(da().commitBackup(nullptr), 0);
  const auto backupCommands = engine.Commands();
  engine.ClearCommands();
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(engine.Commands(), backupCommands);
  EXPECT_EQ(da().getBackupJob(), nullptr);
}

TEST_F(CommitTest, AnEmptyJournalShowsAndClosesTheDialog) {
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(da().dialogsMade, 1);
  EXPECT_EQ(da().getPendingDialog(), nullptr);
  ASSERT_FALSE(da().dialogTexts.empty());
  EXPECT_EQ(da().dialogTexts.front(), datest::catalogueText(1696));
}

TEST_F(CommitTest, WithoutTheDialogNothingRunsAndTheResultSaysSo) {
  engine.journal = {entry(12)};
  da().refuseDialog = true;
  const int32_t result = da().commit();
  EXPECT_EQ(result, DaCommitNotStarted);
  EXPECT_NE(result, 0) << "callers read 0 as done";
  EXPECT_EQ(engine.entries_started, 0);
  EXPECT_FALSE(da().errorText(result, nullptr).empty());
}

TEST_F(CommitTest, TheFinalStepFillsBothBarsAndDisablesCancel) {
  DaProcessor::ClearDescriptions();
  engine.journal = {entry(12)};
  EXPECT_EQ(da().commit(), 0);
  const auto& state = da().afterStep;
  EXPECT_EQ(state.stepTotal, 1u);
  EXPECT_EQ(state.stepPosition, 0u);
  EXPECT_EQ(state.overallPosition, state.overallTotal);
  EXPECT_FALSE(state.cancelEnabled);
}

// An engine command of the replay clears the user's cancel: it is asked again before the next
// step, so the replay still stops.
TEST_F(CommitTest, ACancelClearedByTheEngineIsSentAgain) {
  engine.journal = {entry(12, [this](const EngineHooks& hooks) {
                      userCancels()(hooks);
                      engine.Command(kCancelRequest, 0);
                    }),
                    entry(15), entry(16)};
  EXPECT_EQ(da().commit(), DaCommitCancelled);
  EXPECT_LE(engine.entries_started, 2);
}

// Progress from the worker while no dialog is shown opens one busy level and closes it; a level
// left open by the engine is closed when the commit ends.
TEST_F(CommitTest, ProgressKeepsTheBusyCountBalanced) {
  const int32_t before = da().busyLevel();
  onWorker([this] {
    const EngineHooks hooks = engine.GetHooks();
    hooks.lock_progress(7, 0, 4);
    hooks.lock_progress(7, 2, 4);
    hooks.lock_progress(7, 4, 4);
  });
  EXPECT_EQ(da().busyLevel(), before);
  engine.journal = {entry(12, [](const EngineHooks& hooks) {
    hooks.lock_progress(7, 1, 4);
    hooks.step_progress(7, 0, 1, 4);
    hooks.progress(1, 4);
    hooks.progress(1, 0);
  })};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(da().busyLevel(), before);
}

TEST_F(CommitTest, ProgressWithoutTheDialogLeavesALevelOpenUntilTheCommitEnds) {
  const int32_t before = da().busyLevel();
  // The engine closes the dialog's place (a backup sub-step) and starts a progress it never ends.
  engine.journal = {entry(12, [this](const EngineHooks& hooks) {
    FXVelmoraApp::lockGui();
    da().closePendingDialog();
    FXVelmoraApp::unlockGui(true);
    hooks.lock_progress(7, 0, 4);
  })};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(da().busyLevel(), before);
}

// The engine's model-changed notice queues the refresh chore; one that arrives while the worker
// replays waits until the commit has finished, so the GUI never calls the engine meanwhile.
TEST_F(CommitTest, TheDeviceRefreshWaitsForTheReplay) {
  onWorker([this] { engine.GetHooks().devices_changed(); });
  da().handleChores();
  EXPECT_EQ(da().rescans, 1);
  engine.journal = {entry(12, [this](const EngineHooks&) {
                      FXVelmoraApp::lockGui();
                      da().handle(&da(), fxsel(MsgChore, FXVDaApp::ChoreRefreshDevices), nullptr);
                      FXVelmoraApp::unlockGui(true);
                    }),
                    entry(15)};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(da().rescans, 2);
  EXPECT_EQ(da().rescansDuringCommit, 0);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
