#include "core/counting_semaphore.h"

#include <cerrno>

CountingSemaphore::CountingSemaphore(unsigned count) { sem_init(&semaphore_, 0, count); }

CountingSemaphore::~CountingSemaphore() { sem_destroy(&semaphore_); }

void CountingSemaphore::Post() { sem_post(&semaphore_); }

void CountingSemaphore::Wait() {
  // A signal handler run on this thread interrupts the wait without taking a unit.
  while (sem_wait(&semaphore_) != 0 && errno == EINTR) {
  }
}
