#include "diskadmin/progress_throttle.h"

#include <algorithm>

#include "core/monotonic_clock.h"

bool ProgressThrottle::admit(uint32_t done, uint32_t total) {
  const bool edge = !shownAny || done == 0 || done >= total || total != lastTotal;
  if (edge || Processor::MonotonicMicroseconds() - lastShownAt >= IntervalMicroseconds) {
    markShown(total);
    return true;
  }
  held = true;
  heldDone = done;
  heldTotal = total;
  return false;
}

bool ProgressThrottle::takeHeld(uint32_t& done, uint32_t& total) {
  if (!held) return false;
  done = heldDone;
  total = heldTotal;
  markShown(total);
  return true;
}

uint32_t ProgressThrottle::heldDueInMs() const {
  const uint64_t passed = Processor::MonotonicMicroseconds() - lastShownAt;
  if (passed >= IntervalMicroseconds) return 1;
  return uint32_t(std::max<uint64_t>(1, (IntervalMicroseconds - passed + 999) / 1000));
}

void ProgressThrottle::reset() { *this = ProgressThrottle(); }

void ProgressThrottle::markShown(uint32_t total) {
  shownAny = true;
  lastShownAt = Processor::MonotonicMicroseconds();
  lastTotal = total;
  held = false;
}
