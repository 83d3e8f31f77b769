#include "core/commit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>

#include "core/commit_handler.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

// Every field that reads stamp by stamp; the start time comes with the overall progress.
constexpr uint32_t kAllFields = 0xFFF & ~kProgressStartTime;
constexpr uint32_t kStepProgress =
    kProgressStepMode | kProgressOverallDone | kProgressStepTotal | kProgressStepDone;  // 0x10E

class CountingHandler : public CommitHandler {
 public:
  int changes = 0;

 protected:
  void Changed(const ProgressRecord&) override { ++changes; }
};

ProgressRecord StepProgress(uint32_t done, uint32_t total) {
  ProgressRecord record;
  record.flags = kStepProgress;
  record.stepMode = kStepWithProgress;
  record.overallDone = done;
  record.stepTotal = total;
  record.stepDone = done;
  return record;
}

ProgressRecord Wanted(uint32_t flags, uint32_t since = 0) {
  ProgressRecord record;
  record.flags = flags | kProgressChangedOnly;
  record.revision = since;
  return record;
}

uint32_t Now() { return static_cast<uint32_t>(std::time(nullptr)); }

TEST(CommitHandlerTest, WritesStampChangedFieldsAndReadsDeliverOnlyWhatIsNewer) {
  CountingHandler handler;
  EXPECT_EQ(handler.GetRevision(), 0u);

  ProgressRecord step;
  step.flags = kProgressState | kProgressOverallTotal | kProgressStepText;
  step.state = kRunStarted;
  step.overallTotal = 300;
  step.stepText = u"Copying partition 1";
  handler.Post(step);
  EXPECT_EQ(handler.GetRevision(), 1u);
  handler.Post(StepProgress(10, 100));
  EXPECT_EQ(handler.GetRevision(), 2u);
  EXPECT_EQ(handler.changes, 2);

  ProgressRecord all = Wanted(kAllFields);
  ASSERT_TRUE(handler.Read(all));
  EXPECT_EQ(all.revision, 2u);
  EXPECT_EQ(all.flags & kAllFields,
            kProgressState | kProgressOverallTotal | kProgressStepText | kStepProgress);
  EXPECT_EQ(all.state, kRunStarted);
  EXPECT_EQ(all.overallTotal, 300u);
  EXPECT_EQ(all.stepDone, 10u);
  EXPECT_EQ(all.stepText, String(u"Copying partition 1"));

  ProgressRecord newer = Wanted(kAllFields, 1);
  ASSERT_TRUE(handler.Read(newer));
  EXPECT_EQ(newer.flags & kAllFields, kStepProgress);
  EXPECT_EQ(newer.revision, 2u);

  ProgressRecord current = Wanted(kAllFields, handler.GetRevision());
  EXPECT_FALSE(handler.Read(current));
  EXPECT_EQ(current.flags & kAllFields, 0u);
  EXPECT_EQ(current.revision, 2u);

  ProgressRecord only_done = Wanted(kProgressStepDone | kProgressStatusText, 0);
  ASSERT_TRUE(handler.Read(only_done));
  EXPECT_EQ(only_done.flags & kAllFields, kProgressStepDone);  // the status was never written
}

TEST(CommitHandlerTest, EqualValuesChangeNothing) {
  CountingHandler handler;
  ProgressRecord record = StepProgress(5, 10);
  record.flags |= kProgressStatusText | kProgressExtraText | kProgressExtraValue;
  record.statusText = u"Reading";
  record.extraText = u"extra";
  record.extraValue = 9;
  handler.Post(record);
  ASSERT_EQ(handler.GetRevision(), 1u);

  ProgressRecord same = record;
  same.statusText = String(u"Read") + String(u"ing");  // compared by content
  handler.Post(same);
  ProgressRecord nothing;
  nothing.flags = 0;
  nothing.stepDone = 99;  // not flagged: not stored
  handler.Post(nothing);
  EXPECT_EQ(handler.GetRevision(), 1u);
  EXPECT_EQ(handler.changes, 1);

  ProgressRecord read = Wanted(kAllFields, 0);
  ASSERT_TRUE(handler.Read(read));
  EXPECT_EQ(read.stepDone, 5u);
  EXPECT_EQ(read.extraText, String(u"extra"));
  EXPECT_EQ(read.extraValue, 9u);
}

TEST(CommitHandlerTest, ReadingEverythingGivesInitialValuesForFieldsNeverWritten) {
  CountingHandler handler;
  ProgressRecord read;
  read.flags = kAllFields;
  read.stepDone = 77;
  read.statusText = u"stale";
  EXPECT_FALSE(handler.Read(read));  // nothing was ever written
  EXPECT_EQ(read.flags, kAllFields);
  EXPECT_EQ(read.stepDone, 0u);
  EXPECT_TRUE(read.statusText.isEmpty());
  EXPECT_EQ(read.revision, 0u);

  handler.Post(StepProgress(1, 2));
  read.flags = kAllFields;
  EXPECT_TRUE(handler.Read(read));
  EXPECT_EQ(read.stepTotal, 2u);
}

TEST(CommitHandlerTest, StartTimeComesBackAsSecondsElapsedWithTheOverallProgress) {
  CountingHandler handler;
  ProgressRecord start;
  start.flags = kProgressStartTime;
  start.startTime = Now() - 100;
  handler.Post(start);
  handler.Post(StepProgress(3, 4));

  ProgressRecord with_progress = Wanted(kProgressStartTime | kProgressOverallDone);
  ASSERT_TRUE(handler.Read(with_progress));
  EXPECT_TRUE(with_progress.flags & kProgressStartTime);
  EXPECT_GE(with_progress.startTime, 100u);
  EXPECT_LE(with_progress.startTime, 102u);

  ProgressRecord alone = Wanted(kProgressStartTime);
  EXPECT_FALSE(handler.Read(alone));
  EXPECT_EQ(alone.flags & kAllFields, 0u);

  // The overall progress has not changed since: the time does not come either.
  ProgressRecord unchanged =
      Wanted(kProgressStartTime | kProgressOverallDone, with_progress.revision);
  EXPECT_FALSE(handler.Read(unchanged));
  EXPECT_EQ(unchanged.flags & kAllFields, 0u);
}

TEST(CommitHandlerTest, AFinalStateRestartsTheStampsAndIsStillDelivered) {
  for (const uint32_t final_state : {kRunCancelled, kRunEnded, kRunFailed}) {
    CountingHandler handler;
    handler.Post(StepProgress(1, 10));
    handler.Post(StepProgress(2, 10));
    ProgressRecord poll = Wanted(kAllFields);
    ASSERT_TRUE(handler.Read(poll));
    const uint32_t before_end = poll.revision;

    ProgressRecord end;
    end.flags = kProgressState | kProgressRunning;
    end.state = final_state;
    handler.Post(end);
    EXPECT_EQ(handler.GetRevision(), 0u) << final_state;

    ProgressRecord after = Wanted(kAllFields, before_end);
    ASSERT_TRUE(handler.Read(after)) << final_state;
    EXPECT_EQ(after.flags & kAllFields, kProgressState);
    EXPECT_EQ(after.state, final_state);

    handler.Post(StepProgress(0, 5));  // the next run's first write
    EXPECT_EQ(handler.GetRevision(), 1u) << final_state;
  }
}

// A worker that reuses one record keeps the final state of an earlier run in it. Only writing
// that state ends a run; leftovers must not keep pulling the stamps back to 1.
TEST(CommitHandlerTest, AFinalStateLeftInAReusedRecordDoesNotFreezeReaders) {
  CountingHandler handler;
  ProgressRecord record;
  record.flags = kProgressState | kProgressRunning;
  record.state = kRunEnded;
  handler.Post(record);
  ASSERT_EQ(handler.GetRevision(), 0u);

  uint32_t seen = 0;
  for (uint32_t done = 1; done <= 4; ++done) {
    record.flags = kProgressStepTotal | kProgressStepDone;  // state still holds 5
    record.stepTotal = 4;
    record.stepDone = done;
    handler.Post(record);
    ProgressRecord poll = Wanted(kProgressStepDone, seen);
    ASSERT_TRUE(handler.Read(poll)) << done;
    EXPECT_EQ(poll.stepDone, done);
    seen = poll.revision;
  }
  EXPECT_EQ(handler.GetRevision(), 4u);

  // Posting the same final state again is no new end either.
  record.flags = kProgressState | kProgressStepDone;
  record.stepDone = 5;
  handler.Post(record);
  EXPECT_EQ(handler.GetRevision(), 5u);
  ProgressRecord poll = Wanted(kProgressStepDone, seen);
  ASSERT_TRUE(handler.Read(poll));
  EXPECT_EQ(poll.stepDone, 5u);
}

// The next run's reader starts at revision 0. Stamps kept from the last run would give it a
// revision above the new run's first writes, and it would never see them.
TEST(CommitHandlerTest, AResetRecordShowsTheNextRunFromItsFirstWrite) {
  CountingHandler handler;
  for (uint32_t done = 1; done <= 6; ++done) handler.Post(StepProgress(done, 10));
  ProgressRecord end;
  end.flags = kProgressState;
  end.state = kRunEnded;
  handler.Post(end);

  handler.Reset();
  EXPECT_EQ(handler.GetRevision(), 0u);
  ProgressRecord empty = Wanted(kAllFields);
  EXPECT_FALSE(handler.Read(empty));
  handler.Post(StepProgress(1, 4));
  ProgressRecord first = Wanted(kAllFields);
  ASSERT_TRUE(handler.Read(first));
  EXPECT_EQ(first.stepDone, 1u);
  EXPECT_EQ(first.state, kRunIdle);
  handler.Post(StepProgress(2, 4));
  ProgressRecord second = Wanted(kProgressStepDone, first.revision);
  ASSERT_TRUE(handler.Read(second));
  EXPECT_EQ(second.stepDone, 2u);
}

class FailingCommit : public Commit {
 public:
  uint32_t EndState() override { return kRunFailed; }
};

TEST(CommitTest, PostsStartEndAndCancel) {
  Commit commit;
  commit.PostStarted();
  ProgressRecord started = Wanted(kAllFields | kProgressStartTime);
  ASSERT_TRUE(commit.Read(started));
  EXPECT_EQ(started.state, kRunStarted);
  EXPECT_EQ(started.running, 1);
  EXPECT_FALSE(started.flags & kProgressStartTime);  // only with the overall progress

  commit.Post(StepProgress(5, 10));
  ProgressRecord elapsed = Wanted(kProgressOverallDone | kProgressStartTime);
  ASSERT_TRUE(commit.Read(elapsed));
  EXPECT_LE(elapsed.startTime, 1u);

  commit.End();
  ProgressRecord ended = Wanted(kProgressState | kProgressRunning, started.revision);
  ASSERT_TRUE(commit.Read(ended));
  EXPECT_EQ(ended.state, kRunEnded);
  EXPECT_EQ(ended.running, 0);

  commit.PostStarted();
  commit.Cancel();
  ProgressRecord cancelled = Wanted(kProgressState);
  ASSERT_TRUE(commit.Read(cancelled));
  EXPECT_EQ(cancelled.state, kRunCancelled);
  commit.Post(StepProgress(1, 10));
  EXPECT_EQ(commit.GetRevision(), 1u);  // the write after Cancel is stamped 1

  FailingCommit failing;
  failing.PostStarted();
  failing.End();
  ProgressRecord failed = Wanted(kProgressState);
  ASSERT_TRUE(failing.Read(failed));
  EXPECT_EQ(failed.state, kRunFailed);
}

TEST(CommitTest, ARedirectTakesAllRecordTraffic) {
  Commit commit;
  CountingHandler gui;
  commit.Post(StepProgress(1, 2));
  commit.SetRedirect(&gui);
  EXPECT_EQ(commit.GetRedirect(), &gui);

  commit.PostStarted();
  commit.Post(StepProgress(7, 8));
  EXPECT_EQ(gui.changes, 2);
  EXPECT_EQ(commit.GetRevision(), 2u);
  ProgressRecord through = Wanted(kAllFields);
  ASSERT_TRUE(commit.Read(through));
  EXPECT_EQ(through.state, kRunStarted);
  EXPECT_EQ(through.stepDone, 7u);
  commit.Reset();
  EXPECT_EQ(gui.GetRevision(), 0u);

  commit.SetRedirect(nullptr);
  EXPECT_EQ(commit.GetRevision(), 1u);
  ProgressRecord own = Wanted(kAllFields);
  ASSERT_TRUE(commit.Read(own));
  EXPECT_EQ(own.state, kRunIdle);
  EXPECT_EQ(own.stepDone, 1u);
}

// A worker posts a run while the GUI side polls for what changed since its last look: every
// poll sees the step count grow, and the last one sees the end of the run.
TEST(CommitTest, APollingReaderFollowsAWorkerToTheEnd) {
  constexpr uint32_t kSteps = 3000;
  Commit commit;
  std::atomic<bool> worker_done{false};
  uint32_t last_done = 0;
  uint32_t polls_with_news = 0;
  std::string status;
  core_test::FinishWithin("progress polling", [&] {
    std::thread worker([&] {
      commit.PostStarted();
      for (uint32_t done = 1; done <= kSteps; ++done) {
        commit.Post(StepProgress(done, kSteps));
        if (done % 500 == 0) {
          ProgressRecord status_line;
          status_line.flags = kProgressStatusText;
          status_line.statusText = String(u"At ") + String(std::to_string(done).c_str());
          commit.Post(status_line);
        }
      }
      commit.End();
      worker_done = true;
    });
    uint32_t revision = 0;
    uint32_t state = kRunIdle;
    while (state != kRunEnded) {
      ProgressRecord poll = Wanted(kStepProgress | kProgressState | kProgressStatusText, revision);
      if (commit.Read(poll)) {
        ++polls_with_news;
        EXPECT_GT(poll.revision, revision);
        revision = poll.revision;
        if (poll.flags & kProgressStepDone) {
          EXPECT_GT(poll.stepDone, last_done);
          last_done = poll.stepDone;
        }
        if (poll.flags & kProgressStatusText) {
          status.clear();
          poll.statusText.toUTF8String(status);
        }
        if (poll.flags & kProgressState) state = poll.state;
      } else {
        std::this_thread::yield();
      }
    }
    worker.join();
  });
  EXPECT_TRUE(worker_done);
  EXPECT_EQ(last_done, kSteps);
  EXPECT_GE(polls_with_news, 1u);
  EXPECT_EQ(status, "At 3000");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
