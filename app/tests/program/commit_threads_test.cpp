// The commit wrapper's state word and progress records, its body on a worker thread (inline when
// called off the GUI thread), the after-commit wrapper, and the engine's own commit body over the
// scripted engine.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "app/tests/program/program_fixture.h"
#include "appframe/progress_base.h"

namespace VELMORA_TEST_FILE {

using programtest::ProgramTest;

class CommitTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    start();
  }
};

TEST_F(CommitTest, RequestChoosesTheRecordAndTheBusyLevel) {
  const struct {
    uint32_t request;
    uint32_t flags;
    int32_t busyLevel;
  } cases[] = {{0, 0x20C0, 0}, {1, 0xC0, 1}, {2, 0x30C0, 0}, {3, 0x10C0, 1}};
  for (const auto& each : cases) {
    program().commitBodies.clear();
    // A quiet record refuses busy levels until the next record that is not: each case alone.
    program().clearProgressFlags();
    EXPECT_TRUE(program().commit(each.request));
    ASSERT_EQ(program().commitBodies.size(), 1u);
    const auto& seen = program().commitBodies.front();
    EXPECT_EQ(seen.request, each.request);
    EXPECT_EQ(seen.progressFlags, each.flags) << each.request;
    EXPECT_EQ(seen.busyLevel, each.busyLevel) << each.request;
    EXPECT_FALSE(seen.onGuiThread);
    EXPECT_EQ(program().busyLevel(), 0);
    EXPECT_EQ(program().getCommitState(), StowlineApp::CommitSucceeded);
  }
}

TEST_F(CommitTest, AFailedBodyLeavesStateFailed) {
  program().bodyAnswer = false;
  EXPECT_FALSE(program().commit(1));
  EXPECT_EQ(program().getCommitState(), StowlineApp::CommitFailed);
  EXPECT_EQ(program().busyLevel(), 0);
}

TEST_F(CommitTest, OffTheGuiThreadTheBodyRunsInline) {
  struct Call {
    programtest::TestStowlineApp* application;
    std::thread::id caller;
    bool answer = false;
  } call{&program(), {}};
  program().runInWorkerThread(
      [](void* raw) -> int32_t {
        auto& call = *static_cast<Call*>(raw);
        call.caller = std::this_thread::get_id();
        call.answer = call.application->commit(0);
        return 1;
      },
      &call);
  EXPECT_TRUE(call.answer);
  ASSERT_EQ(program().commitBodies.size(), 1u);
  EXPECT_EQ(program().commitBodies.front().thread, call.caller);
}

TEST_F(CommitTest, AfterCommitPostsItsRecordOnlyWhileTheCommitRuns) {
  const struct {
    int32_t state;
    uint32_t flags;
  } cases[] = {{StowlineApp::CommitRunning, 0x40},
               {StowlineApp::CommitSucceeded, 0},
               {StowlineApp::CommitFailed, 0},
               {StowlineApp::CommitIdle, 0}};
  for (const auto& each : cases) {
    program().afterCommitBodies.clear();
    program().setCommitState(each.state);
    program().clearProgressFlags();
    EXPECT_TRUE(program().afterCommit());
    ASSERT_EQ(program().afterCommitBodies.size(), 1u);
    EXPECT_EQ(program().afterCommitBodies.front().progressFlags, each.flags) << each.state;
    EXPECT_EQ(program().getCommitState(), StowlineApp::CommitIdle);
    EXPECT_EQ(program().busyLevel(), 0);
  }
}

TEST_F(CommitTest, TheEnginesCommitSucceedsOrFailsWithItsJournal) {
  program().realBodies = true;
  EXPECT_TRUE(program().commit(0));
  EXPECT_EQ(program().getCommitState(), StowlineApp::CommitSucceeded);

  DaProcessor::testing::ScriptedEngine::Entry failing;
  failing.code = 1;
  failing.events = [](const DaProcessor::EngineHooks& hooks) {
    hooks.error(0, 0, 5, 12, reinterpret_cast<intptr_t>("write failed"), 0);
  };
  engine.journal.push_back(failing);
  EXPECT_FALSE(program().commit(0));
  EXPECT_EQ(program().getCommitState(), StowlineApp::CommitFailed);
  EXPECT_TRUE(program().afterCommit());
  EXPECT_EQ(program().getCommitState(), StowlineApp::CommitIdle);
}

}  // namespace VELMORA_TEST_FILE
