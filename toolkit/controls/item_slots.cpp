#include "toolkit/controls/item_slots.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kSlotsPerChunk = 4096;

}  // namespace

// Under AddressSanitizer a free slot is poisoned past its link, so a use of a removed item is
// still reported.
#if defined(__SANITIZE_ADDRESS__)
void FXItemSlots::poison(void* slot) const {
  ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(slot) + sizeof(FreeSlot),
                            slotSize_ - sizeof(FreeSlot));
}
void FXItemSlots::unpoison(void* slot, size_t count) const {
  ASAN_UNPOISON_MEMORY_REGION(slot, slotSize_ * count);
}
#else
void FXItemSlots::poison(void*) const {}
void FXItemSlots::unpoison(void*, size_t) const {}
#endif

void FXItemSlots::grow() {
  auto* chunk = new std::byte[slotSize_ * kSlotsPerChunk];
  chunks_.emplace_back(chunk);
  for (size_t index = kSlotsPerChunk; index-- > 0;) {
    freeList_ = new (chunk + index * slotSize_) FreeSlot{freeList_};
    poison(freeList_);
  }
}

void* FXItemSlots::take(size_t size) {
  if (size != slotSize_) return ::operator new(size);
  if (freeList_ == nullptr) grow();
  FreeSlot* slot = freeList_;
  freeList_ = slot->next;
  unpoison(slot);
  ++live_;
  return slot;
}

void FXItemSlots::give(void* slot, size_t size) {
  if (size != slotSize_) {
    ::operator delete(slot, size);
    return;
  }
  freeList_ = new (slot) FreeSlot{freeList_};
  poison(slot);
  if (--live_ == 0) {
    freeList_ = nullptr;
    for (const std::unique_ptr<std::byte[]>& chunk : chunks_) unpoison(chunk.get(), kSlotsPerChunk);
    chunks_.clear();
  }
}
