#pragma once

#include <pthread.h>

// The system's lock: one recursive POSIX mutex, so code that holds it may call code that
// locks it again (and unlocks it as often). Any thread may lock it; embed it by value or
// hold it through a pointer. Constant-initialised, so a static Mutex is usable before main.
struct Mutex {
  constexpr Mutex() = default;
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();
  // True when the lock was taken without waiting (also when this thread already holds it).
  bool TryLock();

 private:
  pthread_mutex_t mutex_ = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};
