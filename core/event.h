#pragma once

#include <cstdint>
#include <memory>

namespace Processor {

// A flag that threads wait on. A manual-reset event stays signalled until Reset and lets
// every waiter pass; an automatic-reset event lets exactly one waiter pass (a current one
// or the next Wait) and returns to non-signalled. Any thread may call any operation.
class Event {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  virtual void Set() = 0;
  virtual void Reset() = 0;
  // A signalled event only becomes non-signalled; otherwise every thread waiting at this
  // moment is released and the event stays non-signalled.
  virtual void Pulse() = 0;
  // True when the event was signalled or pulsed within ms milliseconds; 0 polls,
  // kInfinite waits without limit.
  virtual bool Wait(uint32_t ms) = 0;
  virtual ~Event() = default;

 protected:
  Event() = default;
};

// A new non-signalled event.
std::unique_ptr<Event> CreateEvent(bool manual_reset);

}  // namespace Processor
