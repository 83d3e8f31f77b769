#pragma once
// Memory for the icon list's many small objects (items, their cells and cell texts): blocks of a
// few fixed sizes carved from large chunks and kept on a free stack per thread when released.
// Filling a list of 100,000 rows makes and drops several such objects a row; the general heap
// spends a quarter of that time merging and splitting its free space. Chunks are never given
// back. Under the address and thread sanitizers every block comes from the general heap, so that
// a use after release is still found.

#include <cstddef>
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

// A standard allocator over the pool, for the nodes of a cell map.
template <typename T>
struct FXVIconPoolAllocator {
  using value_type = T;
  FXVIconPoolAllocator() = default;
  template <typename U>
  FXVIconPoolAllocator(const FXVIconPoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(fxviconpool::take(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept {
    fxviconpool::give(block, count * sizeof(T));
  }
  template <typename U>
  bool operator==(const FXVIconPoolAllocator<U>&) const noexcept {
    return true;
  }
};
