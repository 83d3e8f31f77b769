#include "core/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <future>
#include <memory>

#include "core/event.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::CreateThread;
using Processor::Event;
using Processor::Thread;

// Signals that a thread mask can hold: glibc keeps two real-time signals for itself.
bool Blockable(int signal) {
  return signal != SIGKILL && signal != SIGSTOP && (signal < 32 || signal >= SIGRTMIN);
}

sigset_t CurrentMask() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

int CountUnblocked(const sigset_t& mask) {
  int unblocked = 0;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (Blockable(signal) && !sigismember(&mask, signal)) ++unblocked;
  }
  return unblocked;
}

int StoreUnblockedCount(void* arg) {
  *static_cast<int*>(arg) = CountUnblocked(CurrentMask());
  return 0;
}

TEST(ThreadTest, StartsWithEverySignalBlockedAndLeavesTheCallerAlone) {
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
  const int caller_unblocked = CountUnblocked(CurrentMask());
  ASSERT_GT(caller_unblocked, 0);

  int thread_unblocked = -1;
  auto thread = CreateThread();
  ASSERT_EQ(thread->Start(StoreUnblockedCount, &thread_unblocked), 0);
  core_test::FinishWithin("join", [&] { thread->Join(); });
  EXPECT_EQ(thread_unblocked, 0);
  EXPECT_EQ(CountUnblocked(CurrentMask()), caller_unblocked);
}

int Idle(void*) { return 0; }

int WaitForRelease(void* arg) { return static_cast<Event*>(arg)->Wait(Event::kInfinite) ? 0 : 1; }

enum class Ending { kNone, kJoin, kDetachWaiting, kDetachAtOnce };

// After Join or Detach the object must forget its thread: a second wait would name a thread that
// is gone, whose identifier the next thread may well reuse.
TEST(ThreadTest, DeletingAfterJoinOrDetachDoesNotWaitAgain) {
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {
      {"delete only", Ending::kNone},
      {"join", Ending::kJoin},
      {"detach waiting", Ending::kDetachWaiting},
      {"detach at once", Ending::kDetachAtOnce},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core_test::FinishWithin(c.name, [&] {
      auto first = CreateThread();
      ASSERT_EQ(first->Start(Idle, nullptr), 0);
      if (c.ending == Ending::kJoin) first->Join();
      if (c.ending == Ending::kDetachWaiting) first->Detach(true);
      if (c.ending == Ending::kDetachAtOnce) first->Detach(false);

      auto release = Processor::CreateEvent(true);
      auto blocker = CreateThread();
      ASSERT_EQ(blocker->Start(WaitForRelease, release.get()), 0);
      first.reset();  // would hang here if it waited on the blocker's reused identifier
      release->Set();
    });
  }
}

// A thread that deletes its own object: it must not wait for itself, and it must end detached
// so that the system reclaims it.
struct SelfDelete {
  Thread* self;
  std::promise<int> detach_state;
};

int DeleteOwnObject(void* arg) {
  std::unique_ptr<SelfDelete> record(static_cast<SelfDelete*>(arg));
  delete record->self;
  pthread_attr_t attributes;
  int state = -1;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getdetachstate(&attributes, &state);
    pthread_attr_destroy(&attributes);
  }
  record->detach_state.set_value(state);
  return 0;
}

TEST(ThreadTest, ThreadDeletingItsOwnObjectEndsDetached) {
  auto* record = new SelfDelete{CreateThread().release(), {}};
  std::future<int> detach_state = record->detach_state.get_future();
  Thread* thread = record->self;
  ASSERT_EQ(thread->Start(DeleteOwnObject, record), 0);
  ASSERT_EQ(detach_state.wait_for(core_test::kPatience), std::future_status::ready);
  EXPECT_EQ(detach_state.get(), PTHREAD_CREATE_DETACHED);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
