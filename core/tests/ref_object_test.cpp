#include "core/ref_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::RefObject;

class Counted : public RefObject {
 public:
  void Destroy() override { ++destroyed; }
  int destroyed = 0;
};

struct CountCase {
  const char* steps;           // A AddRef, R Release, on a fresh object
  std::vector<int> destroyed;  // Destroy calls so far, after each step
};

TEST(RefObjectTest, DestroyRunsOnceWhenTheLastReferenceGoes) {
  const CountCase cases[] = {
      {"R", {1}},     {"AR", {0, 0}},     {"AARRR", {0, 0, 0, 0, 1}},
      {"RR", {1, 1}}, {"RAR", {1, 1, 1}},  // an AddRef at 0 does not revive the object
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.steps);
    Counted object;
    for (size_t i = 0; c.steps[i]; ++i) {
      if (c.steps[i] == 'A') object.AddRef();
      if (c.steps[i] == 'R') object.Release();
      EXPECT_EQ(object.destroyed, c.destroyed[i]) << "after step " << i;
    }
  }
}

TEST(RefObjectTest, CountsStayExactUnderConcurrentUse) {
  Counted object;
  core_test::FinishWithin("reference churn", [&] {
    std::vector<std::thread> users;
    for (int i = 0; i < 8; ++i) {
      users.emplace_back([&] {
        for (int n = 0; n < 2000; ++n) {
          object.AddRef();
          object.Release();
        }
      });
    }
    for (std::thread& user : users) user.join();
  });
  EXPECT_EQ(object.destroyed, 0);
  object.Release();
  EXPECT_EQ(object.destroyed, 1);
}

// Destroy may release other objects, which needs the count lock free; another thread proves it.
class ProbesCountLock : public RefObject {
 public:
  void Destroy() override {
    std::future<void> taken = std::async(std::launch::async, [] {
      Processor::LockReferenceCounts();
      Processor::UnlockReferenceCounts();
    });
    lock_was_free = taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    probe = std::move(taken);  // joined after Release returns, when a held lock is dropped
  }
  bool lock_was_free = false;
  std::future<void> probe;
};

TEST(RefObjectTest, DestroyRunsWithoutTheCountLock) {
  ProbesCountLock object;
  object.Release();
  EXPECT_TRUE(object.lock_was_free);
  core_test::FinishWithin("lock probe", [&] { object.probe.wait(); });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
