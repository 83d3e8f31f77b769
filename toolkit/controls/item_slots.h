#pragma once
// Slots for the items of the big item controls (list and tree): a list of a hundred thousand rows
// makes and drops its items by the hundred thousand, and one heap block each costs more than the
// item's own work. Slots of one size come from chunks of many and go back to a free list; when the
// last live slot goes, the chunks go too. Blocks of another size (derived items) use the heap.
// Under AddressSanitizer free slots are poisoned. GUI thread only.

#include <cstddef>
#include <memory>
#include <vector>

class FXItemSlots {
 public:
  explicit FXItemSlots(size_t slotSize) : slotSize_(slotSize) {}
  FXItemSlots(const FXItemSlots&) = delete;
  FXItemSlots& operator=(const FXItemSlots&) = delete;

  void* take(size_t size);
  void give(void* slot, size_t size);

 private:
  struct FreeSlot {
    FreeSlot* next;
  };

  void grow();
  void poison(void* slot) const;
  void unpoison(void* slot, size_t count = 1) const;

  size_t slotSize_;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  FreeSlot* freeList_ = nullptr;
  size_t live_ = 0;
};
