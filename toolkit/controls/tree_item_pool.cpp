#include "toolkit/controls/tree_item_pool.h"

#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "toolkit/controls/tree_list.h"

namespace {

constexpr size_t kSlotSize = sizeof(FXTreeItem);
constexpr size_t kSlotsPerChunk = 4096;

// Under AddressSanitizer a free slot is poisoned past its link, so a use of a removed item is
// still reported.
#if defined(__SANITIZE_ADDRESS__)
void poison(void* slot) {
  ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(slot) + sizeof(void*),
                            sizeof(FXTreeItem) - sizeof(void*));
}
void unpoison(void* slot, size_t count = 1) {
  ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(FXTreeItem) * count);
}
#else
void poison(void*) {}
void unpoison(void*, size_t = 1) {}
#endif

struct FreeSlot {
  FreeSlot* next;
};

struct SlotPool {
  std::vector<std::unique_ptr<std::byte[]>> chunks;
  FreeSlot* freeList = nullptr;
  size_t live = 0;

  void grow() {
    static_assert(alignof(FXTreeItem) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    auto* chunk = new std::byte[kSlotSize * kSlotsPerChunk];
    chunks.emplace_back(chunk);
    for (size_t index = kSlotsPerChunk; index-- > 0;) {
      freeList = new (chunk + index * kSlotSize) FreeSlot{freeList};
      poison(freeList);
    }
  }
};

// Never destroyed: a tree that goes during the program's exit still gives its slots back.
SlotPool& pool = *new SlotPool;

}  // namespace

void* fxtreeitemslot(size_t size) {
  if (size != kSlotSize) return ::operator new(size);
  if (pool.freeList == nullptr) pool.grow();
  FreeSlot* slot = pool.freeList;
  pool.freeList = slot->next;
  unpoison(slot);
  ++pool.live;
  return slot;
}

void fxtreeitemrelease(void* slot, size_t size) {
  if (size != kSlotSize) {
    ::operator delete(slot, size);
    return;
  }
  pool.freeList = new (slot) FreeSlot{pool.freeList};
  poison(slot);
  if (--pool.live == 0) {
    pool.freeList = nullptr;
    for (const std::unique_ptr<std::byte[]>& chunk : pool.chunks)
      unpoison(chunk.get(), kSlotsPerChunk);
    pool.chunks.clear();
  }
}
