// The block pool: size classes, chunks and free stacks.
#include "core/block_pool.h"

#include <sys/single_threaded.h>

#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kLine = 64;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// Every chunk of every pool stays reachable from here: blocks may outlive the pool's thread.
std::mutex chunksLock;
std::vector<void*>& allChunks() {
  static auto* chunks = new std::vector<void*>;
  return *chunks;
}

}  // namespace

// A block that finds no room (the heap refused to grow the array) is left unused.
void FXBlockPool::FreeStack::push(void* block) noexcept {
  if (count == capacity && !grow()) return;
  slots[count++] = block;
}

bool FXBlockPool::FreeStack::grow() noexcept {
  const std::size_t larger = capacity < 256 ? 256 : capacity * 2;
  auto** moved = static_cast<void**>(::operator new(larger * sizeof(void*), std::nothrow));
  if (moved == nullptr) return false;
  for (std::size_t i = 0; i < count; ++i) moved[i] = slots[i];
  ::operator delete(slots);
  slots = moved;
  capacity = larger;
  return true;
}

// Once a second thread has started, glibc never reports the process single-threaded again.
FXBlockPool::Hold::Hold(FXBlockPool& pool) noexcept {
  if (!pool.shared_ || __libc_single_threaded) return;
  held_ = &pool.busy_;
  while (held_->exchange(true, std::memory_order_acquire))
    while (held_->load(std::memory_order_relaxed)) std::this_thread::yield();
}

FXBlockPool::Hold::~Hold() {
  if (held_ != nullptr) held_->store(false, std::memory_order_release);
}

void* FXBlockPool::carve(std::size_t bytes) {
  if (next_ == nullptr || std::size_t(end_ - next_) < bytes) {
    next_ = static_cast<char*>(::operator new(kChunkBytes));
    end_ = next_ + kChunkBytes;
    const std::lock_guard<std::mutex> hold(chunksLock);
    allChunks().push_back(next_);
  }
  void* block = next_;
  next_ += bytes;
  return block;
}

// The block the next take of this size answers, fetched while the caller fills this one: blocks
// released long ago have left the cache.
void FXBlockPool::prefetchNext(const FreeStack& stack, std::size_t bytes) noexcept {
  if (stack.count == 0) return;
  const auto* block = static_cast<const char*>(stack.slots[stack.count - 1]);
  for (std::size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(block + offset, 1);
  // Blocks are not aligned to lines: one that starts inside a line ends in one more.
  __builtin_prefetch(block + bytes - 1, 1);
}

void* FXBlockPool::take(std::size_t size) {
  const std::size_t index = classOf(size);
  if (!kPooled || index == 0 || index >= kClasses) return ::operator new(size);
  const Hold hold(*this);
  if (void* block = free_[index].pop()) {
    prefetchNext(free_[index], index * kGrain);
    return block;
  }
  return carve(index * kGrain);
}

void FXBlockPool::give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t index = classOf(size);
  if (!kPooled || index == 0 || index >= kClasses) return ::operator delete(block);
  const Hold hold(*this);
  free_[index].push(block);
}
