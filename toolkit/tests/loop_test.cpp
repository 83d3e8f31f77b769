// Timers, chores, suspension and the stack of running loops, on a fake clock.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/tests/loop_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using looptest::LoopTest;
using looptest::Recorder;

const char kTimerNotFound[] = " FXAppCore::removeTimeout timer not found!\r\n";
const char kChoreNotFound[] = " FXAppCore::removeChore chore not found!\r\n";

TEST_F(LoopTest, TimersFireInDueOrderAndAmongEqualTimesTheNewestFirst) {
  at(1000000);
  Recorder target;
  app->addTimeout(100, &target, 1);
  app->addTimeout(100, &target, 2);
  app->addTimeout(50, &target, 3);
  app->addTimeout(101, &target, 4);
  advanceMs(100);
  EXPECT_FALSE(app->handleTimeouts());
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_EQ(target.received[0].type, uint32_t(MsgTimeout));
  EXPECT_EQ(target.received[0].data, app->getCurrentEvent());
}

TEST_F(LoopTest, ATimerOf1500MsAddedAt10Point8SecondsFallsDueAt12Point3) {
  at(10800000);
  Recorder target;
  app->addTimeout(1500, &target, 7);
  int64_t seconds = 0;
  int64_t microseconds = 0;
  ASSERT_TRUE(core().getRemainingTime(seconds, microseconds));
  EXPECT_EQ(seconds, 1);
  EXPECT_EQ(microseconds, 500000);
  at(12299999);
  app->handleTimeouts();
  EXPECT_TRUE(target.received.empty());
  at(12300000);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{7}));
  EXPECT_FALSE(core().getRemainingTime(seconds, microseconds));
  // Overdue timers report no time left, not a negative one.
  app->addTimeout(10, &target, 8);
  at(13000000);
  ASSERT_TRUE(core().getRemainingTime(seconds, microseconds));
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(microseconds, 0);
}

TEST_F(LoopTest, AHandlerThatAddsATimerForItselfGetsAnIndependentOne) {
  at(0);
  Recorder target;
  FXTimer again;
  target.reaction = [&](uint32_t identifier) {
    if (identifier == 1) again = app->addTimeout(20, &target, 2);
    return 1;
  };
  const FXTimer first = app->addTimeout(10, &target, 1);
  advanceMs(10);
  app->handleTimeouts();
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  // The fired handle is gone: removing it warns and leaves the new timer alone.
  testing::internal::CaptureStderr();
  app->removeTimeout(first);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kTimerNotFound);
  advanceMs(20);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{1, 2}));
  // A handled message asks for a refresh.
  EXPECT_TRUE(core().refreshRequested);
}

TEST_F(LoopTest, AStaleHandleDoesNotRemoveTheTimerThatReusesItsRecord) {
  at(0);
  Recorder target;
  const FXTimer removed = app->addTimeout(10, &target, 1);
  app->removeTimeout(removed);
  const FXTimer reuser = app->addTimeout(10, &target, 2);
  EXPECT_EQ(reuser.slot, removed.slot);
  testing::internal::CaptureStderr();
  app->removeTimeout(removed);
  app->removeTimeout(FXTimer{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kTimerNotFound);
  advanceMs(10);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{2}));
}

TEST_F(LoopTest, WhileSuspendedNewTimersFireAndParkedOnesWaitThenFireInDueOrder) {
  at(0);
  Recorder target;
  app->addTimeout(100, &target, 1);
  app->addTimeout(300, &target, 2);
  ASSERT_TRUE(app->suspend());
  EXPECT_FALSE(app->suspend());
  app->addTimeout(200, &target, 3);
  app->addTimeout(500, &target, 4);
  at(300000);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{3}));
  core().refreshRequested = false;
  ASSERT_TRUE(app->resume());
  EXPECT_TRUE(core().refreshRequested);
  // Merged by due time: the parked timers are not held back behind the later one added
  // meanwhile.
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{3, 1, 2}));
  at(500000);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{3, 1, 2, 4}));
}

TEST_F(LoopTest, ATimerParkedWithTheSameDueTimeFiresAfterTheOneAddedMeanwhile) {
  at(0);
  Recorder target;
  app->addTimeout(100, &target, 1);
  app->suspend();
  app->addTimeout(100, &target, 2);
  app->resume();
  at(100000);
  app->handleTimeouts();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{2, 1}));
}

TEST_F(LoopTest, ChoresRunOnePerCallInTheOrderAdded) {
  Recorder target;
  app->addChore(&target, 1);
  const FXChore removed = app->addChore(&target, 2);
  app->addChore(&target, 3);
  app->removeChore(removed);
  testing::internal::CaptureStderr();
  app->removeChore(removed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kChoreNotFound);
  EXPECT_TRUE(app->handleChores());
  EXPECT_FALSE(app->handleChores());
  EXPECT_FALSE(app->handleChores());
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(target.received[0].type, uint32_t(MsgChore));
}

TEST_F(LoopTest, ChoresParkedBySuspendComeBackAfterTheOnesAddedMeanwhile) {
  Recorder target;
  app->addChore(&target, 1);
  app->suspend();
  app->addChore(&target, 2);
  app->resume();
  app->handleChores();
  app->handleChores();
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{2, 1}));
}

TEST_F(LoopTest, PeekEventSeesRefreshesChoresAndDueTimersOnly) {
  at(0);
  Recorder target;
  core().refreshRequested = false;
  core().updateWindow = nullptr;
  core().freeChangeNotices();
  EXPECT_FALSE(app->peekEvent());
  app->addTimeout(10, &target, 1);
  EXPECT_FALSE(app->peekEvent());
  advanceMs(10);
  EXPECT_TRUE(app->peekEvent());
  app->handleTimeouts();
  core().refreshRequested = false;
  const FXChore chore = app->addChore(&target, 2);
  EXPECT_TRUE(app->peekEvent());
  app->removeChore(chore);
  EXPECT_FALSE(app->peekEvent());
}

// A chore per nested loop: each one opens the next loop from inside the one before.
class NestedLoops : public LoopTest {
 protected:
  // The codes the loops returned, innermost first.
  std::vector<int32_t> codes;
};

TEST_F(NestedLoops, StopModalAllGivesTheOutermostLoopTheCodeAndTheOthersZero) {
  Recorder opener;
  opener.reaction = [&](uint32_t depth) {
    if (depth < 3) {
      app->addChore(&opener, depth + 1);
      codes.push_back(app->runModal());
    } else {
      EXPECT_EQ(app->getModality(), uint32_t(FXLoopModal));
      app->stopModalAll(7);
    }
    return 0;
  };
  app->addChore(&opener, 1);
  codes.push_back(app->runModal());
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 7}));
  EXPECT_EQ(core().getInvocation(), nullptr);
}

TEST_F(NestedLoops, StopModalCodeEndsTheInnermostModalLoopAndThePlainLoopsAboveIt) {
  static volatile uint32_t never = 0;
  Recorder opener;
  opener.reaction = [&](uint32_t depth) {
    if (depth == 1) {
      app->addChore(&opener, 2);
      codes.push_back(int32_t(app->runUntil(never, true)));
    } else {
      app->stopModalCode(5);
    }
    return 0;
  };
  app->addChore(&opener, 1);
  codes.push_back(app->runModal());
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 5}));
}

TEST_F(NestedLoops, RunUntilEndsWhenTheFlagIsSet) {
  static volatile uint32_t flag = 0;
  flag = 0;
  Recorder setter;
  setter.reaction = [&](uint32_t) {
    flag = 3;
    return 0;
  };
  app->addChore(&setter, 1);
  EXPECT_EQ(app->runUntil(flag, false), 3u);
  EXPECT_EQ(core().getInvocation(), nullptr);
}

TEST_F(NestedLoops, RunWhileEventsReturnsOnceNothingIsPending) {
  Recorder target;
  app->addChore(&target, 1);
  app->addChore(&target, 2);
  EXPECT_TRUE(app->runWhileEvents(nullptr));
  EXPECT_EQ(target.identifiers(), (std::vector<uint32_t>{1, 2}));
  EXPECT_FALSE(app->peekEvent());
}

TEST_F(NestedLoops, AnExceptionFromAHandlerPopsEveryLoopItLeaves) {
  Recorder opener;
  opener.reaction = [&](uint32_t depth) -> int32_t {
    if (depth == 1) {
      app->addChore(&opener, 2);
      app->runModal();
      return 0;
    }
    throw std::runtime_error("handler failed");
  };
  app->addChore(&opener, 1);
  EXPECT_THROW(app->runModal(), std::runtime_error);
  EXPECT_EQ(core().getInvocation(), nullptr);
  EXPECT_EQ(app->getModality(), 0u);
}

TEST_F(NestedLoops, BeginAndEndModalKeepARecordWithoutALoop) {
  app->beginModal(nullptr);
  EXPECT_EQ(app->getModality(), uint32_t(FXLoopModal));
  core().getInvocation()->code = 4;
  EXPECT_EQ(app->endModal(nullptr), 4);
  EXPECT_EQ(core().getInvocation(), nullptr);
  EXPECT_EQ(app->endModal(nullptr), 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
