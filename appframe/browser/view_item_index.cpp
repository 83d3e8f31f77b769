// The view items' index: linear probing, and deletion by moving entries back rather than leaving
// marks, so that the many removals of a long-lived view never slow its look-ups.
#include "appframe/browser/view_item_index.h"

#include <algorithm>
#include <utility>

#include "appframe/browser/browser_view.h"

namespace {

constexpr size_t kFirstSize = 16;

}  // namespace

void FXVViewItemIndex::add(FXVBrowserViewItem* element) {
  const uint64_t key = element->getItem()->identityKey();
  if (key == 0) return;
  if ((count + 1) * 2 > slots.size()) grow();
  __builtin_prefetch(&slots[home(key)], 1);
  if (waiting.element != nullptr) place(waiting);
  waiting = {key, element};
  ++count;
}

void FXVViewItemIndex::place(const Slot& slot) {
  size_t at = home(slot.key);
  while (slots[at].element != nullptr) at = (at + 1) & mask();
  slots[at] = slot;
}

void FXVViewItemIndex::grow() {
  std::vector<Slot> old(slots.empty() ? kFirstSize : slots.size() * 2);
  old.swap(slots);
  shift = 64 - __builtin_ctzll(slots.size());
  for (const Slot& slot : old)
    if (slot.element != nullptr) place(slot);
  if (waiting.element != nullptr) place(std::exchange(waiting, Slot{}));
}

void FXVViewItemIndex::remove(FXVBrowserViewItem* element) {
  if (count == 0) return;
  if (waiting.element != nullptr) place(std::exchange(waiting, Slot{}));
  const uint64_t key = element->getItem()->identityKey();
  if (key != 0) {
    for (size_t at = home(key); slots[at].element != nullptr; at = (at + 1) & mask())
      if (slots[at].element == element) return vacate(at);
  }
  // An item whose key changed since it was added: it must not stay behind its element.
  for (size_t at = 0; at < slots.size(); ++at)
    if (slots[at].element == element) return vacate(at);
}

void FXVViewItemIndex::vacate(size_t at) {
  --count;
  for (size_t next = (at + 1) & mask(); slots[next].element != nullptr;
       next = (next + 1) & mask()) {
    // The entry may fill the hole when the hole lies between its home and where it sits.
    const size_t from = home(slots[next].key);
    if (((next - from) & mask()) >= ((next - at) & mask())) {
      slots[at] = slots[next];
      at = next;
    }
  }
  slots[at] = {};
}

// A refill mostly brings as many items as were cleared: the table keeps its size for them rather
// than growing through every power of two again, unless it was far too large for what it held.
void FXVViewItemIndex::clear() {
  if (count * 8 < slots.size()) {
    std::vector<Slot>().swap(slots);
    shift = 64;
  } else {
    std::fill(slots.begin(), slots.end(), Slot{});
  }
  waiting = {};
  count = 0;
}
