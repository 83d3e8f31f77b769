#pragma once

#include <semaphore.h>

// A plain process-private counting semaphore (no virtual operations). Any thread may Post
// or Wait; Wait is a cancellation point.
struct CountingSemaphore {
  explicit CountingSemaphore(unsigned count);
  ~CountingSemaphore();
  CountingSemaphore(const CountingSemaphore&) = delete;
  CountingSemaphore& operator=(const CountingSemaphore&) = delete;

  // Adds one to the count and wakes one waiter.
  void Post();
  // Blocks until the count is positive, then takes one.
  void Wait();

 private:
  sem_t semaphore_;
};
