// The icon objects' block pool: size classes of 16 bytes up to 512, carved from 64 KiB chunks.
#include "widgets/elements/icon_item_pool.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Free blocks of one size, in a dense array rather than a list threaded through the blocks: a
// fill that takes 100,000 blocks freed long before reads its next block without first missing
// the cache on the previous one. Trivially destructible, as blocks may be released by static
// destructors after the thread's own objects are gone; the array is never given back.
struct FreeStack {
  void** slots = nullptr;
  std::size_t count = 0;
  std::size_t capacity = 0;

  void* pop() { return count > 0 ? slots[--count] : nullptr; }
  // A block that finds no room (the heap refused to grow the array) is left unused.
  void push(void* block) noexcept {
    if (count == capacity && !grow()) return;
    slots[count++] = block;
  }
  bool grow() noexcept {
    const std::size_t larger = capacity < 256 ? 256 : capacity * 2;
    auto** moved = static_cast<void**>(::operator new(larger * sizeof(void*), std::nothrow));
    if (moved == nullptr) return false;
    for (std::size_t i = 0; i < count; ++i) moved[i] = slots[i];
    ::operator delete(slots);
    slots = moved;
    capacity = larger;
    return true;
  }
};

// Every chunk stays reachable from here: blocks may outlive the thread that carved them.
std::mutex chunksLock;
std::vector<void*>& allChunks() {
  static auto* chunks = new std::vector<void*>;
  return *chunks;
}

struct ThreadPool {
  FreeStack free[kClasses];
  // The part of the current chunk not carved yet.
  char* next = nullptr;
  char* end = nullptr;

  void* carve(std::size_t bytes) {
    if (next == nullptr || std::size_t(end - next) < bytes) {
      next = static_cast<char*>(::operator new(kChunkBytes));
      end = next + kChunkBytes;
      const std::lock_guard<std::mutex> hold(chunksLock);
      allChunks().push_back(next);
    }
    void* block = next;
    next += bytes;
    return block;
  }
};

thread_local ThreadPool pool;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

namespace fxviconpool {

void* take(std::size_t size) {
  const std::size_t index = classOf(size);
  if (!kPooled || index == 0 || index >= kClasses) return ::operator new(size);
  if (void* block = pool.free[index].pop()) return block;
  return pool.carve(index * kGrain);
}

void give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t index = classOf(size);
  if (!kPooled || index == 0 || index >= kClasses) return ::operator delete(block);
  pool.free[index].push(block);
}

}  // namespace fxviconpool
