#include "core/call_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/event.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using std::chrono::milliseconds;

// One call that notes its value in a shared log; calls run on one consumer thread at a time.
struct Step {
  std::vector<int>* log;
  int value;
};

int Note(void* arg) {
  const Step* step = static_cast<Step*>(arg);
  step->log->push_back(step->value);
  return step->value;
}

int Nothing(void*) { return 0; }

int Double(void* arg) { return 2 * *static_cast<int*>(arg); }

// A queue with a consumer in Run; Started returns once Run is inside its loop.
class RunningQueue {
 public:
  RunningQueue() : consumer_([this] { queue.Run(); }) {}
  ~RunningQueue() {
    queue.Close();
    consumer_.join();
  }
  void Started() { EXPECT_EQ(queue.Call(Nothing, nullptr), 0); }

  CallQueue queue;

 private:
  std::thread consumer_;
};

TEST(CallQueueTest, RunDrainsWhatWasPostedBeforeCloseAndDropsTheRest) {
  std::vector<int> log;
  std::vector<Step> steps;
  for (int i = 0; i < 100; ++i) steps.push_back({&log, i});
  Step late{&log, -1};
  core_test::FinishWithin("drain", [&] {
    CallQueue queue;
    std::thread consumer([&] { queue.Run(); });
    EXPECT_EQ(queue.Call(Nothing, nullptr), 0);  // Run has started
    EXPECT_TRUE(queue.IsRunning());
    for (Step& step : steps) EXPECT_TRUE(queue.Post(Note, &step));
    queue.Close();
    EXPECT_FALSE(queue.Post(Note, &late));
    consumer.join();
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_FALSE(queue.ProcessOne());
  });
  ASSERT_EQ(log.size(), steps.size());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(log[i], i);
}

TEST(CallQueueTest, ConcurrentCallsEachGetTheirOwnResult) {
  constexpr int kCallers = 8;
  constexpr int kCalls = 50;
  core_test::FinishWithin("concurrent calls", [&] {
    RunningQueue running;
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
      callers.emplace_back([&running, c] {
        for (int n = 0; n < kCalls; ++n) {
          int value = c * 1000 + n;
          EXPECT_EQ(running.queue.Call(Double, &value), 2 * value);
        }
      });
    }
    for (std::thread& caller : callers) caller.join();
  });
}

TEST(CallQueueTest, CallOnClosedQueueFailsAtOnce) {
  std::vector<int> log;
  Step step{&log, 7};
  core_test::FinishWithin(milliseconds(2000), "call on closed queue", [&] {
    CallQueue queue;
    queue.Close();
    EXPECT_EQ(queue.Call(Note, &step), std::nullopt);
  });
  EXPECT_TRUE(log.empty());
}

TEST(CallQueueTest, DestroyingTheQueueWakesAPendingCall) {
  std::vector<int> log;
  Step step{&log, 7};
  std::optional<int> result = 0;
  core_test::FinishWithin("pending call", [&] {
    auto queue = std::make_unique<CallQueue>();  // no consumer: the call can never run
    std::thread caller([&, raw = queue.get()] { result = raw->Call(Note, &step); });
    EXPECT_TRUE(queue->WaitForWork());  // returns once the call is queued
    queue.reset();
    caller.join();
  });
  EXPECT_EQ(result, std::nullopt);
  EXPECT_TRUE(log.empty());
}

TEST(CallQueueTest, DestructorWaitsForRunToFinishQueuedWork) {
  std::vector<int> log;
  Step step{&log, 1};
  core_test::FinishWithin("shutdown", [&] {
    auto queue = std::make_unique<CallQueue>();
    std::thread consumer([raw = queue.get()] { raw->Run(); });
    EXPECT_EQ(queue->Call(Nothing, nullptr), 0);  // Run has started
    queue->Post(
        [](void* arg) {
          std::this_thread::sleep_for(milliseconds(50));
          return Note(arg);
        },
        &step);
    queue.reset();
    EXPECT_EQ(log, std::vector<int>{1});
    consumer.join();
  });
}

TEST(CallQueueTest, TakeOverAppendsTheOtherQueueInOrder) {
  std::vector<int> log;
  Step steps[] = {{&log, 1}, {&log, 2}, {&log, 3}, {&log, 4}};
  CallQueue mine;
  CallQueue other;
  mine.Post(Note, &steps[0]);
  mine.Post(Note, &steps[1]);
  other.Post(Note, &steps[2]);
  other.Post(Note, &steps[3]);
  mine.TakeOver(other);
  EXPECT_FALSE(other.ProcessOne());
  mine.ProcessAll();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

int SetEvent(void* arg) {
  auto* done = static_cast<Processor::Event*>(arg);
  done->Set();
  return 0;
}

TEST(CallQueueTest, TakenOverWorkRunsWithoutFurtherPosts) {
  std::vector<int> log;
  Step steps[] = {{&log, 1}, {&log, 2}};
  auto done = Processor::CreateEvent(true);
  core_test::FinishWithin("taken-over work", [&] {
    RunningQueue running;
    running.Started();
    CallQueue other;
    for (Step& step : steps) other.Post(Note, &step);
    other.Post(SetEvent, done.get());
    running.queue.TakeOver(other);
    EXPECT_TRUE(done->Wait(5000));
  });
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
