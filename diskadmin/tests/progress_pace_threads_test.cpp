// The operation's progress reaches the pending dialog at the pace of the screen: a step's edges
// and a new total at once, the updates between them at most one an interval on the monotonic
// clock, and a held update later by the application's timer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/monotonic_clock.h"
#include "diskadmin/progress_throttle.h"
#include "diskadmin/tests/da_fixture.h"
#include "widgets/dialogs/pending_dialog.h"

namespace VELMORA_TEST_FILE {
namespace {

using DaProcessor::EngineHooks;
using DaProcessor::testing::ScriptedEngine;

constexpr uint64_t kIntervalMs = ProgressThrottle::IntervalMicroseconds / 1000;

std::atomic<uint64_t> nowMs{0};
uint64_t fakeMicroseconds() { return nowMs.load() * 1000; }

class FakeClock {
 public:
  FakeClock() : previous(Processor::SetMonotonicSource(&fakeMicroseconds)) {
    // Past 2^32 milliseconds: a clock kept in 32 bits would have wrapped.
    nowMs = (uint64_t(1) << 32) + 7000;
  }
  ~FakeClock() { Processor::SetMonotonicSource(previous); }

 private:
  Processor::MonotonicSource previous;
};

struct Update {
  uint64_t advanceMs;
  uint32_t done;
  uint32_t total;
  bool shown;
};

TEST(ProgressThrottleTest, ShowsTheEdgesAtOnceAndTheRestOnceAnInterval) {
  FakeClock clock;
  const Update updates[] = {
      {0, 0, 100, true},    // a step's first update
      {0, 10, 100, false},  // too soon
      {kIntervalMs - 1, 20, 100, false},
      {1, 30, 100, true},  // the interval is over
      {0, 40, 200, true},  // a new total
      {0, 50, 200, false},
      {0, 200, 200, true},  // the step's last update
      {0, 0, 200, true},    // the next step's first
      {5, 7, 0, true},      // no total yet: nothing to hold
  };
  ProgressThrottle throttle;
  for (const Update& u : updates) {
    SCOPED_TRACE(testing::Message() << u.done << " of " << u.total);
    nowMs += u.advanceMs;
    EXPECT_EQ(throttle.admit(u.done, u.total), u.shown);
  }
}

TEST(ProgressThrottleTest, KeepsTheNewestHeldUpdateUntilItIsTaken) {
  FakeClock clock;
  ProgressThrottle throttle;
  uint32_t done = 0;
  uint32_t total = 0;
  EXPECT_TRUE(throttle.admit(0, 100));
  EXPECT_FALSE(throttle.takeHeld(done, total));
  nowMs += 15;
  EXPECT_FALSE(throttle.admit(10, 100));
  EXPECT_FALSE(throttle.admit(20, 100));
  EXPECT_TRUE(throttle.hasHeld());
  EXPECT_EQ(throttle.heldDueInMs(), uint32_t(kIntervalMs - 15));
  ASSERT_TRUE(throttle.takeHeld(done, total));
  EXPECT_EQ(done, 20u);
  EXPECT_EQ(total, 100u);
  EXPECT_FALSE(throttle.hasHeld());
  // Taken counts as shown: the next update waits a whole interval again.
  EXPECT_FALSE(throttle.admit(30, 100));
  throttle.reset();
  EXPECT_FALSE(throttle.hasHeld());
  EXPECT_TRUE(throttle.admit(40, 100));
}

class ProgressPaceTest : public datest::DaTest {
 protected:
  static ScriptedEngine::Entry entry(int code, std::function<void(const EngineHooks&)> events) {
    return ScriptedEngine::Entry{code, std::move(events), 0};
  }
  // The dialog's step bar as the worker sees it, read holding the GUI.
  uint32_t shownStep() {
    FXVelmoraApp::lockGui();
    const uint32_t value = da().getPendingDialog()->getStepProgress();
    FXVelmoraApp::unlockGui(false);
    return value;
  }
  // The held-progress timer's message, delivered holding the GUI as the loop delivers it.
  void timerFires() {
    FXVelmoraApp::lockGui();
    da().handle(&da(), fxsel(MsgTimeout, FXVDaApp::IdShowHeldProgress), nullptr);
    FXVelmoraApp::unlockGui(true);
  }
  FakeClock clock;
};

// The fake clock stands still here, so the loop's own timer never comes due: the test delivers
// its message where the loop would.
TEST_F(ProgressPaceTest, TheDialogShowsTheEdgesAndTheHeldUpdateWhenItsTimeComes) {
  std::vector<uint32_t> seen;
  engine.journal = {entry(12, [&](const EngineHooks& hooks) {
    hooks.progress(0, 100);
    hooks.progress(10, 100);
    hooks.progress(20, 100);
    seen.push_back(shownStep());  // 0: the updates between came too soon
    timerFires();
    seen.push_back(shownStep());  // 20: the newest held one
    timerFires();
    seen.push_back(shownStep());  // 20: nothing held, nothing moves
    hooks.progress(50, 100);
    hooks.progress(100, 100);
    seen.push_back(shownStep());  // 100: the step's end always shows
  })};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 20, 20, 100}));
}

// The loop's own timer: once the fake clock has passed the interval, the GUI thread shows the
// held update with no further word from the engine. The worker only waits for that thread's turn.
TEST_F(ProgressPaceTest, TheLoopsTimerShowsTheHeldUpdate) {
  uint32_t shown = 0;
  engine.journal = {entry(12, [&](const EngineHooks& hooks) {
    hooks.progress(0, 100);
    hooks.progress(30, 100);
    nowMs += kIntervalMs;
    FXVelmoraApp::wakeEventLoop();
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((shown = shownStep()) != 30 && std::chrono::steady_clock::now() < giveUpAt)
      std::this_thread::yield();
  })};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(shown, 30u);
}

// An update held at the end of one step is not shown over the next one.
TEST_F(ProgressPaceTest, ANewStepDropsWhatWasHeld) {
  std::vector<uint32_t> seen;
  engine.journal = {entry(12,
                          [](const EngineHooks& hooks) {
                            hooks.progress(0, 100);
                            hooks.progress(60, 100);
                          }),
                    entry(13, [&](const EngineHooks& hooks) {
                      timerFires();
                      seen.push_back(shownStep());
                      hooks.progress(5, 50);
                      seen.push_back(shownStep());
                    })};
  EXPECT_EQ(da().commit(), 0);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 5}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
