#pragma once

#include <new>

#include "fsproc/generic/error.h"

// Turns failures, memory exhaustion among them, into message pointers at the public entry
// points of the processors and the image engine.
//
// The allocation-failure handler is process-wide. Swapping it in and out around each call
// would race between threads (one call restoring the old handler while another still runs),
// so one handler is installed once, for good, and it throws NotEnoughMemory, which is both a
// std::bad_alloc (as the standard asks of such a handler) and a resizer::Error with code 2.
// The entry points catch std::bad_alloc as well, so a failing allocator that bypasses the
// handler reports the same "Not enough memory".

namespace resizer {

class NotEnoughMemory : public std::bad_alloc, public Error {
 public:
  NotEnoughMemory() noexcept : Error(kNotEnoughMemory) {}
  const char* what() const noexcept override;
};

// Throws NotEnoughMemory. Also called wherever an aligned or reallocated buffer cannot be had.
[[noreturn]] void ThrowNotEnoughMemory();

// Stores in *saved the handler in force and makes sure the process's handler is the one that
// throws NotEnoughMemory (installed by the first call of any thread, and kept).
void InstallNewHandler(std::new_handler* saved);
// Ends a guarded stretch. The process's handler stays: it is right for every thread, and a
// swap back would pull it from under calls still running elsewhere. *saved is cleared.
void RestoreNewHandler(std::new_handler* saved);

// The pair as a scope object.
class MemoryGuard {
 public:
  MemoryGuard() { InstallNewHandler(&saved_); }
  ~MemoryGuard() { RestoreNewHandler(&saved_); }
  MemoryGuard(const MemoryGuard&) = delete;
  MemoryGuard& operator=(const MemoryGuard&) = delete;

 private:
  std::new_handler saved_ = nullptr;
};

// Call inside a catch block: the message of the exception being handled. An Error gives its
// own message, a std::bad_alloc "Not enough memory", anything else "Internal error: unhandled
// exception". A thread's forced unwinding is passed on.
ErrorText CurrentExceptionMessage();

// Runs body() under the memory guard: null when it returns, else the message of what it threw.
template <typename Body>
ErrorText RunGuarded(Body&& body) {
  MemoryGuard guard;
  try {
    body();
    return nullptr;
  } catch (...) {
    return CurrentExceptionMessage();
  }
}

}  // namespace resizer
