#pragma once
// The count of handles on a shared record. While the process has a single thread the count
// changes by plain arithmetic; from the moment a second thread exists, by locked atomic operations.
// A locked add and subtract per copy and release cost as much as copying a short text outright,
// and most of the program's texts are copied on its one GUI thread.
//
// Why this is sound: glibc clears __libc_single_threaded before it starts the second thread and
// never sets it again in that process (a forked child starts single-threaded again, with one
// thread). Starting a thread orders every earlier plain write before everything the new thread
// does, so the first atomic operation on a count sees every plain change before it.

#include <sys/single_threaded.h>

#include <atomic>
#include <cstdint>

class FXHandleCount {
 public:
  constexpr explicit FXHandleCount(int32_t count) noexcept : count_(count) {}
  FXHandleCount(const FXHandleCount&) = delete;
  FXHandleCount& operator=(const FXHandleCount&) = delete;

  // One handle more. A count that is only ever raised wraps around instead of overflowing.
  void take() noexcept {
    if (__libc_single_threaded) {
      count_ = int32_t(uint32_t(count_) + 1);
    } else {
      shared().fetch_add(1, std::memory_order_relaxed);
    }
  }

  // One handle fewer; true when it was the last one. The last release sees every change the
  // other handles' threads made before releasing theirs.
  bool drop() noexcept {
    if (__libc_single_threaded) {
      count_ = int32_t(uint32_t(count_) - 1);
      return count_ == 0;
    }
    return shared().fetch_sub(1, std::memory_order_acq_rel) == 1;
  }

  // The count, read with acquire order: a handle that finds itself alone sees every change the
  // released handles made.
  int32_t load() const noexcept { return shared().load(std::memory_order_acquire); }

  // Sets the count of a record no other handle can reach yet.
  void reset(int32_t count) noexcept { shared().store(count, std::memory_order_relaxed); }

 private:
  std::atomic_ref<int32_t> shared() const noexcept { return std::atomic_ref<int32_t>(count_); }

  alignas(std::atomic_ref<int32_t>::required_alignment) mutable int32_t count_;
};
