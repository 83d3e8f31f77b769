#include "core/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/counting_semaphore.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using std::chrono::milliseconds;

TEST(SemaphoreTest, TryWaitTakesExactlyTheCount) {
  for (const unsigned count : {0u, 1u, 3u}) {
    SCOPED_TRACE(count);
    auto semaphore = Processor::CreateSemaphore(count);
    for (unsigned i = 0; i < count; ++i) EXPECT_TRUE(semaphore->TryWait());
    EXPECT_FALSE(semaphore->TryWait());
    semaphore->Post();
    EXPECT_TRUE(semaphore->TryWait());
    EXPECT_FALSE(semaphore->TryWait());
  }
}

// Checks that wait blocks while the count is 0 and passes after one post from another thread.
template <typename Post, typename Wait>
void ExpectWaitBlocksUntilPost(Post post, Wait wait) {
  std::atomic<bool> passed{false};
  core_test::FinishWithin("semaphore wait", [&] {
    std::thread waiter([&] {
      wait();
      passed = true;
    });
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(passed.load());
    post();
    waiter.join();
  });
  EXPECT_TRUE(passed.load());
}

TEST(SemaphoreTest, WaitBlocksUntilPost) {
  auto semaphore = Processor::CreateSemaphore(0);
  ExpectWaitBlocksUntilPost([&] { semaphore->Post(); }, [&] { semaphore->Wait(); });
}

TEST(CountingSemaphoreTest, WaitTakesTheInitialCountThenBlocksUntilPost) {
  CountingSemaphore semaphore(2);
  core_test::FinishWithin("initial count", [&] {
    semaphore.Wait();
    semaphore.Wait();
  });
  ExpectWaitBlocksUntilPost([&] { semaphore.Post(); }, [&] { semaphore.Wait(); });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
