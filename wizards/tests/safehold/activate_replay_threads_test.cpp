// The activation run by the journal's replay on the commit's worker, with the management wizard's
// callback on top of the engine's callback stack: the installer runs when the replay reaches the
// operation's entry, and a failed installation stops the replay there.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "operations/callback.h"
#include "operations/engine_seam.h"
#include "operations/user_operation.h"
#include "wizards/safehold/activate_op.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/safehold/manage_wizard_callback.h"
#include "wizards/tests/safehold/safehold_fixture.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

using Entry = ScriptedEngine::Entry;

TEST_F(SafeholdTest, ReplayOnTheWorkerRunsTheInstallerAtTheActivationsEntry) {
  struct Case {
    int answer;
    int entriesStarted;
    intptr_t lastError;
  };
  for (const Case& c : std::vector<Case>{{1, 4, 0}, {0, 3, 23}}) {
    SCOPED_TRACE(c.answer);
    installCalls.clear();
    installerAnswer = c.answer;
    wizards::queueActivateOp(nullptr, false, false, recordingInstaller);
    const int id = int(journal.queued.back());
    int lockAnswer = 0;
    engine.journal = {Entry{da_cmd::kFinishPending, nullptr, 0},
                      Entry{da_cmd::kCheckpoint,
                            [&lockAnswer](const DaProcessor::EngineHooks& hooks) {
                              // A partition the engine does not know: the question goes on to
                              // the commit, whose default gives up.
                              lockAnswer = hooks.volume_lock_answer(99, 4, 0);
                            },
                            0},
                      Entry{da_cmd::kSetUserWord, nullptr, id},
                      Entry{da_cmd::kRemovePartition, nullptr, 0}};
    FXVManageWizardCallback callback(nullptr);
    DaProcessor::PushCallback(&callback);
    std::thread worker([this] { engine.CommitJournal(); });
    worker.join();
    DaProcessor::PopCallback(&callback);
    EXPECT_EQ(engine.entries_started, c.entriesStarted);
    EXPECT_EQ(engine.Query(da_qry::kLastError), c.lastError);
    ASSERT_EQ(installCalls.size(), 1u);
    EXPECT_EQ(installCalls[0].flags, uint32_t(wizards::InstallBootSide));
    EXPECT_EQ(installCalls[0].marker, std::u16string(wizards::kSafeholdMarkerName));
    EXPECT_EQ(lockAnswer, 1);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
