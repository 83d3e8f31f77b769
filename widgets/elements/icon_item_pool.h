#pragma once
// Memory for the icon list's many small objects (items, their cells and cell texts): a block pool
// (core/block_pool.h) per thread, as these objects live on the GUI thread.

#include <cstddef>
#include <cstdint>
#include <new>

namespace fxviconpool {

// A block of at least size bytes, aligned as operator new aligns.
void* take(std::size_t size);
// Gives back a block that take answered for the same size.
void give(void* block, std::size_t size) noexcept;

}  // namespace fxviconpool

// Class-wide allocation through the pool, for a base class and all its derived classes (the
// release gets the derived size through the virtual destructor).
#define FXV_ICON_POOLED                                                                        \
  static void* operator new(std::size_t size) { return fxviconpool::take(size); }             \
  static void operator delete(void* block, std::size_t size) noexcept {                      \
    fxviconpool::give(block, size);                                                            \
  }

// Bytes an owner keeps inside itself for one block of its allocator: an item's first cell lives
// beside the item rather than in a block of its own, read and written with the item's own memory.
struct FXVIconReservedBlock {
  unsigned char* bytes = nullptr;
  uint32_t size = 0;
  bool used = false;
};

// A standard allocator over the pool, for the nodes of a cell map; with a reserved block, the
// first node that fits is placed there. Copies of a container start without the reserve.
template <typename T>
struct FXVIconPoolAllocator {
  using value_type = T;
  FXVIconPoolAllocator() = default;
  explicit FXVIconPoolAllocator(FXVIconReservedBlock* reserve) noexcept : reserved(reserve) {}
  template <typename U>
  FXVIconPoolAllocator(const FXVIconPoolAllocator<U>& other) noexcept : reserved(other.reserved) {}
  FXVIconPoolAllocator select_on_container_copy_construction() const { return {}; }

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (reserved != nullptr && !reserved->used && bytes <= reserved->size &&
        alignof(T) <= alignof(std::max_align_t)) {
      reserved->used = true;
      return reinterpret_cast<T*>(reserved->bytes);
    }
    return static_cast<T*>(fxviconpool::take(bytes));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (reserved != nullptr && reinterpret_cast<unsigned char*>(block) == reserved->bytes) {
      reserved->used = false;
      return;
    }
    fxviconpool::give(block, count * sizeof(T));
  }
  template <typename U>
  bool operator==(const FXVIconPoolAllocator<U>& other) const noexcept {
    return reserved == other.reserved;
  }

  FXVIconReservedBlock* reserved = nullptr;
};
