#include "core/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/scoped_mutex.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using std::chrono::milliseconds;

// Starts a thread that takes the mutex and sets taken; the caller joins it.
std::thread Contender(Mutex& mutex, std::atomic<bool>& taken) {
  return std::thread([&] {
    mutex.Lock();
    taken = true;
    mutex.Unlock();
  });
}

TEST(MutexTest, OwnerMayRelockAndHoldsItUntilUnlockedAsOften) {
  Mutex mutex;
  std::atomic<bool> taken{false};
  core_test::FinishWithin("recursive lock", [&] {
    mutex.Lock();
    mutex.Lock();
    std::thread contender = Contender(mutex, taken);
    mutex.Unlock();
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(taken.load());
    mutex.Unlock();
    contender.join();
  });
  EXPECT_TRUE(taken.load());
}

TEST(ScopedMutexTest, UnlocksOnScopeExitAndAcceptsNone) {
  Mutex mutex;
  std::atomic<bool> taken{false};
  core_test::FinishWithin("scoped lock", [&] {
    std::thread contender;
    {
      ScopedMutex hold(mutex);
      ScopedMutex none(nullptr);
      contender = Contender(mutex, taken);
      std::this_thread::sleep_for(milliseconds(50));
      EXPECT_FALSE(taken.load());
    }
    contender.join();
  });
  EXPECT_TRUE(taken.load());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
