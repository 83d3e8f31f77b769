#pragma once
// Memory for many small objects of a few sizes: blocks in size classes of 16 bytes up to 512,
// carved from 64 KiB chunks and kept on a free stack per class when released. Lists of 100,000
// rows make and drop several such objects a row; the general heap spends a large share of that
// time merging and splitting its free space. Chunks are never given back, so a pool holds at most
// the most blocks it ever had in use at once. Sizes outside the classes go to the general heap.
// Under the address and thread sanitizers every block comes from the general heap, so that a use
// after release is still found.
//
// Threads: a pool used by one thread at a time needs no lock (a thread_local pool). A shared pool
// locks only once the process has a second thread, with a spin lock: a take or give holds it for
// a few instructions, and a sleeping lock's two locked operations and calls cost more than that.

#include <atomic>
#include <cstddef>

class FXBlockPool {
 public:
  explicit constexpr FXBlockPool(bool shared) noexcept : shared_(shared) {}
  FXBlockPool(const FXBlockPool&) = delete;
  FXBlockPool& operator=(const FXBlockPool&) = delete;

  // A block of at least size bytes, aligned as operator new aligns.
  void* take(std::size_t size);
  // Gives back a block that take answered for the same size.
  void give(void* block, std::size_t size) noexcept;

 private:
  static constexpr std::size_t kClasses = 32;

  // Free blocks of one size, in a dense array rather than a list threaded through the blocks: a
  // fill that takes 100,000 blocks freed long before reads its next block without first missing
  // the cache on the previous one. Trivially destructible, as blocks may be released by static
  // destructors after the pool's other users are gone; the array is never given back.
  struct FreeStack {
    void** slots = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;

    void* pop() { return count > 0 ? slots[--count] : nullptr; }
    void push(void* block) noexcept;
    bool grow() noexcept;
  };

  // Holds the lock of a shared pool while the process has more than one thread.
  class Hold {
   public:
    explicit Hold(FXBlockPool& pool) noexcept;
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    std::atomic<bool>* held_ = nullptr;
  };

  void* carve(std::size_t bytes);
  static void prefetchNext(const FreeStack& stack, std::size_t bytes) noexcept;

  bool shared_;
  std::atomic<bool> busy_{false};
  FreeStack free_[kClasses];
  // The part of the current chunk not carved yet.
  char* next_ = nullptr;
  char* end_ = nullptr;
};
