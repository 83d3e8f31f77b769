#pragma once

#include <pthread.h>

#include "core/event.h"

namespace Processor {

// The POSIX event behind Event: a plain mutex, a condition variable on the monotonic clock
// and the signalled flag. Made by CreateEvent; any thread may use it.
class EventUnx final : public Event {
 public:
  explicit EventUnx(bool manual_reset);
  ~EventUnx() override;

  void Set() override;
  void Reset() override;
  void Pulse() override;
  bool Wait(uint32_t ms) override;

 private:
  // Waits under mutex_ until signalled, pulsed or past the deadline (null: no limit).
  void Block(uint64_t pulse, const timespec* deadline);

  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed_;
  const bool manual_reset_;
  bool signalled_ = false;
  // Counts pulses, so a waiter can tell a pulse from a spurious wake-up.
  uint64_t pulses_ = 0;
};

}  // namespace Processor
