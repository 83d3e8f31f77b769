#pragma once
// A watchdog for tests that wait on threads: a hang fails the test program instead of blocking CI.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace core_test {

constexpr std::chrono::milliseconds kPatience{10000};

// Runs body on a helper thread and waits at most limit for it. A body that hangs still holds
// references into the test, so the program aborts with a message rather than carry on.
template <typename Body>
void FinishWithin(std::chrono::milliseconds limit, const char* what, Body&& body) {
  std::promise<void> finished;
  std::future<void> done = finished.get_future();
  std::thread runner([&] {
    body();  // a failed ASSERT returns from body only, so finished is always set
    finished.set_value();
  });
  if (done.wait_for(limit) == std::future_status::timeout) {
    std::fprintf(stderr, "watchdog: %s did not finish within %lld ms\n", what,
                 static_cast<long long>(limit.count()));
    std::abort();
  }
  runner.join();
}

template <typename Body>
void FinishWithin(const char* what, Body&& body) {
  FinishWithin(kPatience, what, std::forward<Body>(body));
}

}  // namespace core_test
