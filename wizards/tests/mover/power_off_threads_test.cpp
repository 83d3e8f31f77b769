// An error report during the wizard's commit, from the commit's worker: the replay is asked to
// stop at once and runs no later step, and the machine is halted only after the commit returned.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "graphics/testing/command_recorder.h"
#include "operations/callback.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using DaProcessor::EngineHooks;
using DaProcessor::testing::ScriptedEngine;

constexpr int kSource = 0x200;
constexpr int kTarget = 0x210;
constexpr int kWipe = 35;

class PowerOffTest : public movertest::MoverTest {
 protected:
  void SetUp() override {
    MoverTest::SetUp();
    grtest::ClearRecordedCommands();
  }
  // Replays the journal on a worker as the commit does; the events in order.
  void commit() {
    onWorker([&] {
      engine.CommitJournal();
      haltsWhenCommitReturned = grtest::RecordedCommands().size();
    });
  }
  size_t haltsWhenCommitReturned = 99;
  std::atomic<bool> wipeRan{false};
};

struct Case {
  int kind;
  bool halts;
};

// One commit per test: the application keeps a cancel request until its next commit begins.
class PowerOffCase : public PowerOffTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PowerOffCase, HaltsOnlyAfterTheCommitReturned) {
  {
    const Case c = GetParam();
    grtest::ClearRecordedCommands();
    wipeRan = false;
    FXVMoverCallback fresh(&da());
    DaProcessor::PushCallback(&fresh);
    fresh.activate(kSource, kTarget);
    engine.journal = {
        ScriptedEngine::Entry{10,
                              [&](const EngineHooks& hooks) {
                                hooks.error(kTarget, 0x300, c.kind, 17,
                                            reinterpret_cast<intptr_t>("write failed"), 0);
                              }},
        ScriptedEngine::Entry{kWipe, [&](const EngineHooks&) { wipeRan = true; }},
    };
    engine.ClearCommands();
    commit();
    const std::vector<movertest::Sent> sent = engine.Commands();
    const bool cancelled =
        std::find(sent.begin(), sent.end(), movertest::Sent(da_cmd::kCancel, 1)) != sent.end();
    EXPECT_EQ(cancelled, c.halts);
    // The wipe after the failing step never runs once the halt is due.
    EXPECT_EQ(wipeRan.load(), !c.halts);
    EXPECT_EQ(haltsWhenCommitReturned, 0u);
    EXPECT_EQ(fresh.powerOffAfterCommit(), c.halts);
    EXPECT_EQ(grtest::RecordedCommands(),
              c.halts ? std::vector<std::string>{"halt"} : std::vector<std::string>{});
    if (c.halts) {
      ASSERT_FALSE(askedBoxes().empty());
      EXPECT_NE(askedBoxes().back().text.find(u"write failed"), std::u16string::npos);
    }
    DaProcessor::PopCallback(&fresh);
  }
}

// The wizard's Finish through the application's commit: the failing step ends the replay, the
// wipe queued after it never starts, and the box and the halt come once `commit` returned.
TEST_F(PowerOffTest, FinishPowersOffAfterTheApplicationsCommit) {
  engine.queries[36] = 0x100;
  engine.queries[201] = 2;
  ASSERT_TRUE(wizard().startWizard());
  size_t haltsDuringCommit = 99;
  engine.journal = {
      ScriptedEngine::Entry{10,
                            [&](const EngineHooks& hooks) {
                              hooks.error(kTarget, 0x300, 9, 17,
                                          reinterpret_cast<intptr_t>("write failed"), 0);
                              haltsDuringCommit = grtest::RecordedCommands().size();
                            }},
      ScriptedEngine::Entry{kWipe, [&](const EngineHooks&) { wipeRan = true; }},
  };
  const size_t boxesBefore = askedBoxes().size();
  EXPECT_NE(wizard().commitJournal(0, kTarget), DaCommitDone);
  EXPECT_EQ(haltsDuringCommit, 0u);
  EXPECT_EQ(engine.entries_started, 1);
  EXPECT_FALSE(wipeRan.load());
  EXPECT_EQ(grtest::RecordedCommands(), std::vector<std::string>{"halt"});
  ASSERT_GT(askedBoxes().size(), boxesBefore);
  EXPECT_NE(askedBoxes().back().text.find(u"write failed"), std::u16string::npos);
  wizard().destroy();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerOffCase, ::testing::Values(Case{9, true}, Case{24, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.halts ? std::string("FailedCopy")
                                                   : std::string("Kind24");
                         });

}  // namespace
}  // namespace VELMORA_TEST_FILE
