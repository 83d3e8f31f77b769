#include "core/monotonic_clock.h"

#include <time.h>

#include <atomic>

namespace Processor {
namespace {

uint64_t SystemMonotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

std::atomic<MonotonicSource> source{&SystemMonotonic};

}  // namespace

uint64_t MonotonicMicroseconds() { return source.load(std::memory_order_acquire)(); }

uint32_t MonotonicMilliseconds() { return uint32_t(MonotonicMicroseconds() / 1000u); }

MonotonicSource SetMonotonicSource(MonotonicSource replacement) {
  return source.exchange(replacement ? replacement : &SystemMonotonic, std::memory_order_acq_rel);
}

}  // namespace Processor
