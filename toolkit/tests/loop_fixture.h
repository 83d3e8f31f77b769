#pragma once
// An application whose loop runs on a fake monotonic clock, and a target that records the
// messages it gets. Loops that need no display never block: with the display closed a turn
// does not wait.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"

namespace looptest {

inline std::atomic<uint64_t> fakeMicroseconds{0};
inline uint64_t FakeClock() { return fakeMicroseconds.load(); }

struct Received {
  uint32_t type;
  uint32_t identifier;
  void* data;
  friend bool operator==(const Received&, const Received&) = default;
};

// Records every message; `reaction` runs inside the handler and decides the answer.
class Recorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    received.push_back({fxseltype(selector), fxselid(selector), data});
    return reaction ? reaction(fxselid(selector)) : 0;
  }
  std::vector<uint32_t> identifiers() const {
    std::vector<uint32_t> result;
    for (const Received& message : received) result.push_back(message.identifier);
    return result;
  }

  std::vector<Received> received;
  std::function<int32_t(uint32_t identifier)> reaction;
};

class LoopTest : public ::testing::Test {
 protected:
  LoopTest() { previous = Processor::SetMonotonicSource(&FakeClock); }
  ~LoopTest() override {
    app.reset();
    Processor::SetMonotonicSource(previous);
  }
  void at(uint64_t microseconds) { fakeMicroseconds = microseconds; }
  void advanceMs(uint64_t milliseconds) { fakeMicroseconds += milliseconds * 1000; }
  FXAppCore& core() { return *app->getCore(); }

  std::optional<FXApp> app{std::in_place};
  Processor::MonotonicSource previous = nullptr;
};

}  // namespace looptest
