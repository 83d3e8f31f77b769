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

struct FreeBlock {
  FreeBlock* next;
};

// Every chunk stays reachable from here: blocks may outlive the thread that carved them.
std::mutex chunksLock;
std::vector<void*>& allChunks() {
  static auto* chunks = new std::vector<void*>;
  return *chunks;
}

struct ThreadPool {
  FreeBlock* free[kClasses] = {};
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
  if (FreeBlock* block = pool.free[index]) {
    pool.free[index] = block->next;
    return block;
  }
  return pool.carve(index * kGrain);
}

void give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t index = classOf(size);
  if (!kPooled || index == 0 || index >= kClasses) return ::operator delete(block);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[index];
  pool.free[index] = freed;
}

}  // namespace fxviconpool
