#pragma once

#include "core/mutex.h"

// Holds a locked Mutex, or none, for the length of a scope and unlocks it on every exit
// path. Used on the thread that constructed it only.
class ScopedMutex {
 public:
  explicit ScopedMutex(Mutex* mutex) : mutex_(mutex) {
    if (mutex_) mutex_->Lock();
  }
  explicit ScopedMutex(Mutex& mutex) : ScopedMutex(&mutex) {}
  ~ScopedMutex() {
    if (mutex_) mutex_->Unlock();
  }
  ScopedMutex(const ScopedMutex&) = delete;
  ScopedMutex& operator=(const ScopedMutex&) = delete;

 private:
  Mutex* mutex_;
};
