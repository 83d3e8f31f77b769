#include "core/thread_safe.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/run_and_release.h"
#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::RunAndRelease;
using Processor::RunAndReleaseRecord;

// Reports, as it is destroyed, whether that happens on the thread that ran its work.
class Worker : public Processor::ThreadSafe {
 public:
  explicit Worker(std::promise<bool> destroyed) : destroyed_(std::move(destroyed)) {}
  ~Worker() override { destroyed_.set_value(std::this_thread::get_id() == ran_on_); }

  int Start() {
    thread_ = Processor::CreateThread();
    return thread_->Start(RunAndRelease, new RunAndReleaseRecord{this, Work, this});
  }

 private:
  static int Work(void* self) {
    static_cast<Worker*>(self)->ran_on_ = std::this_thread::get_id();
    return 0;
  }

  std::promise<bool> destroyed_;
  std::thread::id ran_on_;
};

TEST(ThreadSafeTest, LastReleaseOnItsOwnThreadDoesNotWaitForItself) {
  std::promise<bool> destroyed;
  std::future<bool> destroyed_on_own_thread = destroyed.get_future();
  // The worker's one reference goes to its thread, which drops it and so deletes the worker.
  ASSERT_EQ((new Worker(std::move(destroyed)))->Start(), 0);
  ASSERT_EQ(destroyed_on_own_thread.wait_for(core_test::kPatience), std::future_status::ready);
  EXPECT_TRUE(destroyed_on_own_thread.get());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
