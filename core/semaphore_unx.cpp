#include "core/semaphore_unx.h"

#include <cerrno>

namespace Processor {

std::unique_ptr<Semaphore> CreateSemaphore(unsigned count) {
  return std::make_unique<SemaphoreUnx>(count);
}

SemaphoreUnx::SemaphoreUnx(unsigned count) { sem_init(&semaphore_, 0, count); }

SemaphoreUnx::~SemaphoreUnx() { sem_destroy(&semaphore_); }

void SemaphoreUnx::Post() { sem_post(&semaphore_); }

void SemaphoreUnx::Wait() {
  // A signal handler run on this thread interrupts the wait without taking a unit.
  while (sem_wait(&semaphore_) != 0 && errno == EINTR) {
  }
}

bool SemaphoreUnx::TryWait() {
  int result;
  while ((result = sem_trywait(&semaphore_)) != 0 && errno == EINTR) {
  }
  return result == 0;
}

}  // namespace Processor
