#include "core/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/watchdog.h"

namespace VELMORA_TEST_FILE {

namespace {

using Clock = std::chrono::steady_clock;
using Processor::CreateEvent;
using Processor::Event;
using std::chrono::milliseconds;

milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Waits up to five seconds for count to reach want; returns whether it did.
bool Reaches(const std::atomic<int>& count, int want) {
  const auto start = Clock::now();
  while (count.load() < want && Since(start) < milliseconds(5000))
    std::this_thread::sleep_for(milliseconds(2));
  return count.load() >= want;
}

struct PollCase {
  const char* name;
  bool manual_reset;
  const char* actions;      // S Set, R Reset, P Pulse; no thread waits meanwhile
  std::vector<bool> polls;  // the results of successive 0 ms waits
};

TEST(EventTest, ZeroWaitsAnswerAtOnce) {
  const PollCase cases[] = {
      {"fresh auto", false, "", {false}},
      {"fresh manual", true, "", {false}},
      {"set auto passes once", false, "S", {true, false}},
      {"set manual stays set", true, "S", {true, true, true}},
      {"set twice auto does not count", false, "SS", {true, false}},
      {"pulse on set auto only resets", false, "SP", {false}},
      {"pulse on set manual only resets", true, "SP", {false}},
      {"pulse without waiters auto", false, "P", {false}},
      {"pulse without waiters manual", true, "P", {false}},
      {"reset manual", true, "SR", {false}},
      {"set after pulse", true, "PS", {true, true}},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto event = CreateEvent(c.manual_reset);
    for (const char* action = c.actions; *action; ++action) {
      if (*action == 'S') event->Set();
      if (*action == 'R') event->Reset();
      if (*action == 'P') event->Pulse();
    }
    for (const bool expected : c.polls) {
      const auto start = Clock::now();
      EXPECT_EQ(event->Wait(0), expected);
      EXPECT_LT(Since(start), milliseconds(100));
    }
  }
}

TEST(EventTest, TimedWaitOnUnsetEventEndsAtDeadline) {
  for (const bool manual_reset : {false, true}) {
    SCOPED_TRACE(manual_reset ? "manual" : "auto");
    auto event = CreateEvent(manual_reset);
    core_test::FinishWithin("timed wait", [&] {
      const auto start = Clock::now();
      EXPECT_FALSE(event->Wait(250));
      const milliseconds waited = Since(start);
      EXPECT_GE(waited, milliseconds(250));
      EXPECT_LT(waited, milliseconds(2000));
    });
  }
}

TEST(EventTest, EndlessWaitReturnsWhenSetFromAnotherThread) {
  for (const bool manual_reset : {false, true}) {
    SCOPED_TRACE(manual_reset ? "manual" : "auto");
    auto event = CreateEvent(manual_reset);
    core_test::FinishWithin("endless wait", [&] {
      std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(50));
        event->Set();
      });
      EXPECT_TRUE(event->Wait(Event::kInfinite));
      setter.join();
    });
  }
}

TEST(EventTest, AutoResetSetReleasesOneWaiterAtATime) {
  auto event = CreateEvent(false);
  std::atomic<int> passed{0};
  core_test::FinishWithin("auto-reset waiters", [&] {
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
      waiters.emplace_back([&] {
        if (event->Wait(Event::kInfinite)) ++passed;
      });
    }
    event->Set();
    EXPECT_TRUE(Reaches(passed, 1));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(passed.load(), 1);
    event->Set();
    EXPECT_TRUE(Reaches(passed, 2));
    for (std::thread& waiter : waiters) waiter.join();
  });
  EXPECT_FALSE(event->Wait(0));
}

TEST(EventTest, PulseReleasesEveryWaiterAndStaysUnsignalled) {
  constexpr int kWaiters = 3;
  for (const bool manual_reset : {false, true}) {
    SCOPED_TRACE(manual_reset ? "manual" : "auto");
    auto event = CreateEvent(manual_reset);
    std::atomic<int> returned{0};
    std::atomic<int> released{0};
    core_test::FinishWithin("pulsed waiters", [&] {
      std::vector<std::thread> waiters;
      for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
          if (event->Wait(8000)) ++released;
          ++returned;
        });
      }
      // Waiters that are not waiting yet miss a pulse; keep pulsing until all have returned.
      const auto start = Clock::now();
      while (returned.load() < kWaiters && Since(start) < milliseconds(5000)) {
        event->Pulse();
        std::this_thread::sleep_for(milliseconds(5));
      }
      for (std::thread& waiter : waiters) waiter.join();
    });
    EXPECT_EQ(released.load(), kWaiters);
    EXPECT_FALSE(event->Wait(0));
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
