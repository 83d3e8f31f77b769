#include "fsproc/generic/job_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::JobQueue;
using namespace std::chrono_literals;

// Long enough for a thread that is not blocked to get past the call it is in.
constexpr auto kSettle = 100ms;

enum class Outcome { kSucceed, kFailWithError, kFailWithOutOfRange };

struct Job {
  int id;
  bool hold = false;  // wait in Process until the test releases the job
  Outcome outcome = Outcome::kSucceed;
  ErrorText failure = nullptr;
};

// What the workers of one queue did, shared by the prototype and its clones.
class Board {
 public:
  void Started(int id, const JobQueue::Thread* worker) {
    std::lock_guard lock(mutex_);
    started_.push_back(id);
    workers_.insert(worker);
    changed_.notify_all();
  }
  void AwaitRelease(int id) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return releaseAll_ || released_.count(id) != 0; });
  }
  void Release(int id) {
    std::lock_guard lock(mutex_);
    released_.insert(id);
    changed_.notify_all();
  }
  void ReleaseAll() {
    std::lock_guard lock(mutex_);
    releaseAll_ = true;
    changed_.notify_all();
  }
  void Processed(int id) { Record(processed_, id); }
  void Discarded(int id) { Record(discarded_, id); }
  void Cloned() { Count(clones_); }
  void Destroyed() { Count(destroyed_); }

  void AwaitStarted(std::size_t count) {
    Await([&] { return started_.size() >= count; });
  }
  void AwaitDiscarded(std::size_t count) {
    Await([&] { return discarded_.size() >= count; });
  }

  std::vector<int> processed() { return Read(processed_); }
  std::set<int> discarded() {
    std::vector<int> ids = Read(discarded_);
    return {ids.begin(), ids.end()};
  }
  std::set<const JobQueue::Thread*> workers() {
    std::lock_guard lock(mutex_);
    return workers_;
  }
  int clones() { return Read(clones_); }
  int destroyed() { return Read(destroyed_); }

 private:
  template <typename Ready>
  void Await(Ready ready) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, ready);
  }
  void Record(std::vector<int>& list, int id) {
    std::lock_guard lock(mutex_);
    list.push_back(id);
    changed_.notify_all();
  }
  void Count(int& counter) {
    std::lock_guard lock(mutex_);
    ++counter;
  }
  template <typename T>
  T Read(const T& value) {
    std::lock_guard lock(mutex_);
    return value;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> started_, processed_, discarded_;
  std::set<int> released_;
  bool releaseAll_ = false;
  std::set<const JobQueue::Thread*> workers_;
  int clones_ = 0;
  int destroyed_ = 0;
};

class TestWorker : public JobQueue::Thread {
 public:
  TestWorker(Board& board, bool clonable) : board_(board), clonable_(clonable) {}
  ~TestWorker() override { board_.Destroyed(); }

  void Process(void* raw) override {
    std::unique_ptr<Job> job(static_cast<Job*>(raw));
    board_.Started(job->id, this);
    if (job->hold) board_.AwaitRelease(job->id);
    if (job->outcome == Outcome::kFailWithError) throw resizer::Error(job->failure);
    if (job->outcome == Outcome::kFailWithOutOfRange) throw std::out_of_range("job");
    board_.Processed(job->id);
  }
  void Discard(void* raw) override {
    std::unique_ptr<Job> job(static_cast<Job*>(raw));
    board_.Discarded(job->id);
  }
  std::unique_ptr<Thread> Clone() override {
    if (!clonable_) return nullptr;
    board_.Cloned();
    return std::make_unique<TestWorker>(board_, true);
  }

 private:
  Board& board_;
  bool clonable_;
};

Job* HeldJob(int id) { return new Job{id, true}; }
Job* FailingJob(int id, ErrorText failure, bool hold = true) {
  return new Job{id, hold, Outcome::kFailWithError, failure};
}

// The message of the Error that call throws, null when it throws none.
ErrorText ThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const resizer::Error& error) {
    return error.Message();
  }
  return nullptr;
}

TEST(JobQueue, WorkersArePrototypeAndOnePerProcessorWhenClonable) {
  for (bool clonable : {false, true}) {
    core_test::FinishWithin("worker start-up", [&] {
      SCOPED_TRACE(clonable ? "clonable" : "not clonable");
      Board board;
      auto owned = std::make_unique<TestWorker>(board, clonable);
      const JobQueue::Thread* prototype = owned.get();
      {
        JobQueue queue(std::move(owned), 2);
        const unsigned expected = clonable ? JobQueue::OnlineProcessors() : 1;
        ASSERT_EQ(queue.WorkerCount(), expected);
        EXPECT_EQ(board.clones(), static_cast<int>(expected) - 1);
        // Every worker holds one job at once, so each of them, the prototype too, takes one.
        for (unsigned id = 0; id < expected; ++id) queue.Submit(HeldJob(id));
        board.AwaitStarted(expected);
        EXPECT_EQ(board.workers().size(), expected);
        EXPECT_EQ(board.workers().count(prototype), 1u);
        board.ReleaseAll();
        queue.Finish(true);
        EXPECT_EQ(queue.WorkerCount(), 0u);
        EXPECT_EQ(board.processed().size(), expected);
      }
      EXPECT_EQ(board.destroyed(), board.clones() + 1);
    });
  }
}

// The limit sets the clonable queues' worker count exactly, above the processor count too, and
// leaves a queue that cannot clone with its one worker.
TEST(JobQueue, WorkerLimitSetsTheClonableWorkerCount) {
  struct Case {
    unsigned limit;
    bool clonable;
    unsigned expected;
  };
  const Case cases[] = {{1, true, 1},
                        {3, true, 3},
                        {JobQueue::OnlineProcessors() + 2, true, JobQueue::OnlineProcessors() + 2},
                        {3, false, 1},
                        {0, true, JobQueue::OnlineProcessors()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << (c.clonable ? "" : ", not clonable"));
    core_test::FinishWithin("limited workers", [&] {
      JobQueue::SetWorkerLimit(c.limit);
      Board board;
      JobQueue queue(std::make_unique<TestWorker>(board, c.clonable), 1);
      JobQueue::SetWorkerLimit(0);
      EXPECT_EQ(JobQueue::WorkerLimit(), 0u);
      ASSERT_EQ(queue.WorkerCount(), c.expected);
      // Each worker holds a job at once, so all of them run.
      for (unsigned id = 0; id < c.expected; ++id) queue.Submit(HeldJob(static_cast<int>(id)));
      board.AwaitStarted(c.expected);
      EXPECT_EQ(board.workers().size(), c.expected);
      board.ReleaseAll();
      queue.Finish(true);
    });
  }
}

TEST(JobQueue, RingHoldsExactlyTheSlotCountAndKeepsOrder) {
  core_test::FinishWithin("full ring", [] {
    Board board;
    JobQueue queue(std::make_unique<TestWorker>(board, false), 3);
    queue.Submit(HeldJob(0));
    board.AwaitStarted(1);
    for (int id = 1; id <= 3; ++id) queue.Submit(new Job{id});  // fill the three slots
    std::atomic<bool> fifthQueued{false};
    std::thread feeder([&] {
      queue.Submit(new Job{4});
      fifthQueued = true;
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(fifthQueued) << "a fourth job waiting fitted into three slots";
    board.Release(0);
    feeder.join();
    queue.Finish(true);
    EXPECT_EQ(board.processed(), (std::vector<int>{0, 1, 2, 3, 4}));
  });
}

// Every worker busy and the one slot full, so the feeder blocks; then the jobs fail one after
// the other.
TEST(JobQueue, FirstFailureWakesBlockedSubmitAndIsTheOneRethrown) {
  core_test::FinishWithin("failure path", [] {
    Board board;
    JobQueue queue(std::make_unique<TestWorker>(board, true), 1);
    const int workers = static_cast<int>(queue.WorkerCount());
    queue.Submit(FailingJob(0, resizer::kReadError));
    for (int id = 1; id < workers; ++id)
      queue.Submit(id == 1 ? FailingJob(1, resizer::kWriteError) : HeldJob(id));
    board.AwaitStarted(workers);
    const int queuedId = workers;
    const int blockedId = workers + 1;
    queue.Submit(new Job{queuedId});

    std::atomic<bool> returned{false};
    ErrorText blockedResult = nullptr;
    std::thread feeder([&] {
      blockedResult = ThrownBy([&] { queue.Submit(new Job{blockedId}); });
      returned = true;
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(returned) << "Submit did not wait for a free slot";
    board.Release(0);
    feeder.join();
    EXPECT_EQ(blockedResult, resizer::kReadError);
    EXPECT_EQ(board.discarded(), std::set<int>{blockedId});

    board.ReleaseAll();  // job 1 now fails too, later
    const int lateId = workers + 2;
    EXPECT_EQ(ThrownBy([&] { queue.Submit(new Job{lateId}); }), resizer::kReadError);
    EXPECT_EQ(ThrownBy([&] { queue.Finish(true); }), resizer::kReadError);
    EXPECT_EQ(ThrownBy([&] { queue.Finish(true); }), nullptr) << "a second Finish acts";
    EXPECT_EQ(board.discarded(), (std::set<int>{queuedId, blockedId, lateId}));
    EXPECT_EQ(board.processed().size(), static_cast<std::size_t>(std::max(workers - 2, 0)));
  });
}

TEST(JobQueue, ExceptionsOtherThanErrorBecomeUnhandledException) {
  core_test::FinishWithin("foreign exception", [] {
    Board board;
    JobQueue queue(std::make_unique<TestWorker>(board, false), 2);
    queue.Submit(new Job{0, false, Outcome::kFailWithOutOfRange});
    EXPECT_EQ(ThrownBy([&] { queue.Finish(true); }), resizer::kUnhandledException);
  });
}

TEST(JobQueue, FinishWithoutRethrowDiscardsQueuedJobsAndStaysQuiet) {
  core_test::FinishWithin("finish without rethrow", [] {
    Board board;
    JobQueue queue(std::make_unique<TestWorker>(board, false), 4);
    queue.Submit(FailingJob(0, resizer::kReadError));
    board.AwaitStarted(1);
    queue.Submit(new Job{1});
    queue.Submit(new Job{2});
    std::thread finisher([&] { EXPECT_EQ(ThrownBy([&] { queue.Finish(false); }), nullptr); });
    board.AwaitDiscarded(2);  // before the running job ends
    board.Release(0);
    finisher.join();
    EXPECT_EQ(board.discarded(), (std::set<int>{1, 2}));
    EXPECT_TRUE(board.processed().empty());
    EXPECT_EQ(ThrownBy([&] { queue.Finish(true); }), nullptr) << "a second Finish acts";
  });
}

TEST(JobQueue, DestructionWithoutFinishDiscardsQueuedJobsAndJoins) {
  core_test::FinishWithin("destruction", [] {
    Board board;
    auto queue = std::make_unique<JobQueue>(std::make_unique<TestWorker>(board, true), 4);
    const int workers = static_cast<int>(queue->WorkerCount());
    for (int id = 0; id < workers; ++id) queue->Submit(HeldJob(id));
    board.AwaitStarted(workers);
    for (int id = workers; id < workers + 3; ++id) queue->Submit(new Job{id});
    std::size_t processedAtReturn = 0;
    std::thread destroyer([&] {
      queue.reset();
      processedAtReturn = board.processed().size();
    });
    board.AwaitDiscarded(3);  // while the running jobs still wait
    board.ReleaseAll();
    destroyer.join();
    EXPECT_EQ(processedAtReturn, static_cast<std::size_t>(workers)) << "returned before the join";
    EXPECT_EQ(board.discarded(), (std::set<int>{workers, workers + 1, workers + 2}));
    EXPECT_EQ(board.destroyed(), board.clones() + 1);
  });
}

// A slot count at the top of the 32-bit range must not wrap the ring to nothing.
TEST(JobQueue, RingTooLargeForTheSemaphoreIsNotEnoughMemory) {
  for (const unsigned slots : {0xFFFFFFFFu, 0x80000000u}) {
    Board board;
    EXPECT_EQ(ThrownBy([&] { JobQueue queue(std::make_unique<TestWorker>(board, true), slots); }),
              resizer::kNotEnoughMemory)
        << slots;
    EXPECT_EQ(board.destroyed(), 1) << "the prototype is released";
  }
}

class ByteArrayWorker : public JobQueue::Thread {
 public:
  void Process(void* job) override { delete[] static_cast<char*>(job); }
};

TEST(JobQueue, DefaultDiscardReleasesByteArrays) {
  core_test::FinishWithin("default discard", [] {
    JobQueue queue(std::make_unique<ByteArrayWorker>(), 8);
    // Whatever the worker did not take when Finish came is released by the base Discard;
    // the leak checker sees any that is not.
    for (int i = 0; i < 8; ++i) queue.Submit(new char[64]);
    queue.Finish(false);
  });
}

// A thread object whose Start fails as pthread_create does when the system is out of threads.
class UnstartableThread : public Processor::Thread {
 public:
  int Start(Processor::ThreadFunction, void*) override { return EAGAIN; }
  void Join() override {}
  void Detach(bool) override {}
};

std::atomic<int> startsAllowed{0};

std::unique_ptr<Processor::Thread> MakeThreadWhileAllowed() {
  if (startsAllowed.fetch_sub(1) > 0) return Processor::CreateThread();
  return std::make_unique<UnstartableThread>();
}

TEST(JobQueue, WithoutWorkerThreadsTheFeederProcessesOnThePrototype) {
  core_test::FinishWithin("no worker threads", [] {
    Board board;
    startsAllowed = 0;
    auto owned = std::make_unique<TestWorker>(board, true);
    const JobQueue::Thread* prototype = owned.get();
    JobQueue queue(std::move(owned), 1, &MakeThreadWhileAllowed);
    EXPECT_EQ(queue.WorkerCount(), 0u);
    for (int id = 0; id < 3; ++id) {
      queue.Submit(new Job{id});  // more jobs than slots: nothing may wait for a worker
      EXPECT_EQ(board.processed().size(), static_cast<std::size_t>(id + 1));
    }
    EXPECT_EQ(board.workers(), std::set<const JobQueue::Thread*>{prototype});

    EXPECT_EQ(ThrownBy([&] { queue.Submit(FailingJob(3, resizer::kWriteError, false)); }),
              resizer::kWriteError);
    EXPECT_EQ(ThrownBy([&] { queue.Submit(new Job{4}); }), resizer::kWriteError);
    EXPECT_EQ(board.discarded(), std::set<int>{4});
    EXPECT_EQ(ThrownBy([&] { queue.Finish(true); }), resizer::kWriteError);
  });
}

TEST(JobQueue, WorkersWhoseThreadsStartedServeAlone) {
  if (JobQueue::OnlineProcessors() < 2) GTEST_SKIP() << "one processor: one worker anyway";
  core_test::FinishWithin("some worker threads", [] {
    Board board;
    startsAllowed = 1;
    JobQueue queue(std::make_unique<TestWorker>(board, true), 2, &MakeThreadWhileAllowed);
    EXPECT_EQ(queue.WorkerCount(), 1u);
    for (int id = 0; id < 6; ++id) queue.Submit(new Job{id});
    queue.Finish(true);
    EXPECT_EQ(board.processed(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(board.workers().size(), 1u);
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
