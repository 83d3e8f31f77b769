#pragma once
// The view items of a browser view by their items' identity keys, so that the element of one
// item among 100,000 is found by comparing only the items that share its key. An open-addressed
// table of (key, element) slots, several to a key; items of a kind that keeps key 0 are not held
// (their look-up walks the view). Holds pointers only; GUI thread, no lock.

#include <cstddef>
#include <cstdint>
#include <vector>

class FXVBrowserViewItem;

class FXVViewItemIndex {
 public:
  // Holds the element under its item's key; nothing for key 0.
  void add(FXVBrowserViewItem* element);
  // Lets go of that very element; nothing when it is not held.
  void remove(FXVBrowserViewItem* element);
  // Keeps the table for a refill of about as many items.
  void clear();
  size_t size() const { return count; }

  // Calls visit(element) for each held element of the key, in no particular order.
  template <typename Visit>
  void visitKey(uint64_t key, Visit visit) const {
    if (key == 0 || count == 0) return;
    if (waiting.element != nullptr && waiting.key == key) visit(waiting.element);
    for (size_t at = home(key); slots[at].element != nullptr; at = (at + 1) & mask())
      if (slots[at].key == key) visit(slots[at].element);
  }

 private:
  struct Slot {
    uint64_t key = 0;
    FXVBrowserViewItem* element = nullptr;
  };

  // Fibonacci hashing: keys that count up, as many do, spread over the whole table.
  size_t home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift); }
  size_t mask() const { return slots.size() - 1; }
  void place(const Slot& slot);
  void grow();
  // Empties the slot and moves up the entries behind it that it kept from their home.
  void vacate(size_t at);

  // A power of two in size, at most half full with the waiting entry, or empty.
  std::vector<Slot> slots;
  // The last entry added, placed by the next addition: its slot, far off in a large table, is
  // fetched meanwhile, so a fill of many rows does not wait for memory at every row.
  Slot waiting;
  size_t count = 0;
  int shift = 64;
};
