#include "core/event_unx.h"

#include <cerrno>
#include <ctime>

namespace Processor {

namespace {

// Deadlines are on the monotonic clock, so setting the time of day does not move them.
timespec DeadlineAfter(uint32_t ms) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
  if (deadline.tv_nsec >= 1000000000) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000;
  }
  return deadline;
}

}  // namespace

std::unique_ptr<Event> CreateEvent(bool manual_reset) {
  return std::make_unique<EventUnx>(manual_reset);
}

EventUnx::EventUnx(bool manual_reset) : manual_reset_(manual_reset) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&changed_, &attributes);
  pthread_condattr_destroy(&attributes);
}

EventUnx::~EventUnx() {
  pthread_cond_destroy(&changed_);
  pthread_mutex_destroy(&mutex_);
}

void EventUnx::Set() {
  pthread_mutex_lock(&mutex_);
  signalled_ = true;
  if (manual_reset_)
    pthread_cond_broadcast(&changed_);
  else
    pthread_cond_signal(&changed_);
  pthread_mutex_unlock(&mutex_);
}

void EventUnx::Reset() {
  pthread_mutex_lock(&mutex_);
  signalled_ = false;
  pthread_mutex_unlock(&mutex_);
}

void EventUnx::Pulse() {
  pthread_mutex_lock(&mutex_);
  if (signalled_) {
    signalled_ = false;
  } else {
    ++pulses_;
    pthread_cond_broadcast(&changed_);
  }
  pthread_mutex_unlock(&mutex_);
}

bool EventUnx::Wait(uint32_t ms) {
  const bool limited = ms != kInfinite;
  const timespec deadline = limited ? DeadlineAfter(ms) : timespec{};
  pthread_mutex_lock(&mutex_);
  const uint64_t pulse = pulses_;
  if (ms != 0) Block(pulse, limited ? &deadline : nullptr);
  // A waiter released by a pulse leaves a later Set to the next waiter.
  bool passed = pulses_ != pulse;
  if (!passed && signalled_) {
    passed = true;
    if (!manual_reset_) signalled_ = false;
  }
  pthread_mutex_unlock(&mutex_);
  return passed;
}

void EventUnx::Block(uint64_t pulse, const timespec* deadline) {
  while (!signalled_ && pulses_ == pulse) {
    if (!deadline)
      pthread_cond_wait(&changed_, &mutex_);
    else if (pthread_cond_timedwait(&changed_, &mutex_, deadline) == ETIMEDOUT)
      return;
  }
}

}  // namespace Processor
