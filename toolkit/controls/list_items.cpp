// The list's items: insertion, replacement and removal with the current, anchor and extent
// indices kept on the same items, search and sorting.

#include <algorithm>
#include <cstring>

#include "toolkit/controls/list.h"
#include "toolkit/core/diagnostics.h"

namespace {

// Indices at or after an insertion move up with their items.
void shiftListIndexForInsert(int32_t& position, int32_t index) {
  if (position >= index) ++position;
}

// Indices after a removal move down; one that now lies past the end names the new last item.
void shiftListIndexForRemove(int32_t& position, int32_t index, int32_t newCount) {
  if (position > index || position >= newCount) --position;
}

bool listTextMatches(const FXUnicodeString& itemText, const FXUnicodeString& text, uint32_t flags) {
  const bool prefix = (flags & ListSearchPrefix) != 0;
  if (flags & ListSearchIgnoreCase) {
    return prefix ? text.caseCompareN(itemText, text.length()) == 0
                  : text.compareNoCase(itemText) == 0;
  }
  return prefix ? itemText.comparePrefix(text, text.length()) == 0 : itemText == text;
}

}  // namespace

void FXList::growItems() {
  if (count < capacity) return;
  // Doubling keeps a fill of n items linear; the list never shrinks before clearItems.
  const int32_t grown = std::max(capacity * 2, 8);
  auto** larger = new FXListItem*[size_t(grown)];
  if (count > 0) std::memcpy(larger, items, sizeof(FXListItem*) * size_t(count));
  delete[] items;
  items = larger;
  capacity = grown;
}

int32_t FXList::insertItem(int32_t index, FXListItem* item, bool notify) {
  if (item == nullptr) fxfatal("%s::insertItem: item is NULL.\n", getClassName());
  checkIndex(index, 0, count, "insertItem");
  growItems();
  std::memmove(items + index + 1, items + index, sizeof(FXListItem*) * size_t(count - index));
  items[index] = item;
  ++count;
  const int32_t oldCurrent = current;
  shiftListIndexForInsert(anchor, index);
  shiftListIndexForInsert(extent, index);
  shiftListIndexForInsert(current, index);
  if (current < 0 && count == 1) current = 0;
  tellTarget(notify, MsgInserted, index);
  if (current != oldCurrent && notify) noticeSelf(MsgChanged, current);
  if (index == current) {
    if (hasFocus()) item->setFocus(true);
    if (selectMode() == ListBrowseSelect && item->isEnabled()) selectItem(current, notify);
  }
  requestLayout();
  return index;
}

int32_t FXList::insertItem(int32_t index, const FXUnicodeString& text, FXIcon* icon, void* data,
                           bool notify) {
  return insertItem(index, createItem(text, icon, data), notify);
}

int32_t FXList::appendItem(FXListItem* item, bool notify) {
  return insertItem(count, item, notify);
}

int32_t FXList::appendItem(const FXUnicodeString& text, FXIcon* icon, void* data, bool notify) {
  return insertItem(count, createItem(text, icon, data), notify);
}

int32_t FXList::prependItem(FXListItem* item, bool notify) { return insertItem(0, item, notify); }

int32_t FXList::prependItem(const FXUnicodeString& text, FXIcon* icon, void* data, bool notify) {
  return insertItem(0, createItem(text, icon, data), notify);
}

int32_t FXList::replaceItem(int32_t index, FXListItem* item, bool notify) {
  if (item == nullptr) fxfatal("%s::replaceItem: item is NULL.\n", getClassName());
  checkIndex(index, 0, count - 1, "replaceItem");
  tellTarget(notify, MsgReplaced, index);
  // The item already in its slot stays alive: deleting it would leave the slot dangling.
  if (items[index] != item) {
    item->state = items[index]->state;
    delete items[index];
    items[index] = item;
  }
  requestLayout();
  return index;
}

int32_t FXList::replaceItem(int32_t index, const FXUnicodeString& text, FXIcon* icon, void* data,
                            bool notify) {
  return replaceItem(index, createItem(text, icon, data), notify);
}

void FXList::removeItem(int32_t index, bool notify) {
  checkIndex(index, 0, count - 1, "removeItem");
  tellTarget(notify, MsgDeleted, index);
  --count;
  delete items[index];
  std::memmove(items + index, items + index + 1, sizeof(FXListItem*) * size_t(count - index));
  const int32_t oldCurrent = current;
  shiftListIndexForRemove(anchor, index, count);
  shiftListIndexForRemove(extent, index, count);
  shiftListIndexForRemove(current, index, count);
  if (current != oldCurrent && notify) noticeSelf(MsgChanged, current);
  if (index == oldCurrent && current >= 0) {
    if (hasFocus()) items[current]->setFocus(true);
    if (selectMode() == ListBrowseSelect && items[current]->isEnabled())
      selectItem(current, notify);
  }
  requestLayout();
}

void FXList::clearItems(bool notify) {
  for (int32_t i = 0; i < count; ++i) {
    tellTarget(notify, MsgDeleted, i);
    delete items[i];
  }
  delete[] items;
  items = nullptr;
  capacity = 0;
  count = 0;
  anchor = current = extent = -1;
  requestLayout();
}

int32_t FXList::findItem(const FXUnicodeString& text, int32_t start, uint32_t flags) const {
  if (count == 0) return -1;
  const bool wrap = (flags & ListSearchWrap) != 0;
  if (flags & ListSearchBackward) {
    if (start < 0 || start >= count) start = count - 1;
    for (int32_t i = start; i >= 0; --i)
      if (listTextMatches(items[i]->getText(), text, flags)) return i;
    for (int32_t i = count - 1; wrap && i > start; --i)
      if (listTextMatches(items[i]->getText(), text, flags)) return i;
    return -1;
  }
  start = std::clamp(start, 0, count);
  for (int32_t i = start; i < count; ++i)
    if (listTextMatches(items[i]->getText(), text, flags)) return i;
  for (int32_t i = 0; wrap && i < start; ++i)
    if (listTextMatches(items[i]->getText(), text, flags)) return i;
  return -1;
}

int32_t FXList::ascendingByText(const FXListItem* a, const FXListItem* b) {
  return a->getText().compare(b->getText());
}

int32_t FXList::descendingByText(const FXListItem* a, const FXListItem* b) {
  return b->getText().compare(a->getText());
}

void FXList::sortItems() {
  if (sortFunction == nullptr) return;
  const bool marked = hasFocus() && current >= 0;
  if (marked) items[current]->setFocus(false);
  // Shell sort over positions 1..count (slot = position - 1), gaps 1, 4, 13, ...
  auto slot = [this](int32_t position) -> FXListItem*& { return items[position - 1]; };
  bool moved = false;
  int32_t h = 1;
  while (h <= count / 9) h = 3 * h + 1;
  for (; h > 0; h /= 3) {
    for (int32_t i = h + 1; i <= count; ++i) {
      FXListItem* v = slot(i);
      int32_t j = i;
      while (j > h && sortFunction(slot(j - h), v) > 0) {
        slot(j) = slot(j - h);
        j -= h;
        moved = true;
      }
      slot(j) = v;
    }
  }
  if (marked) items[current]->setFocus(true);
  if (moved) update();
}
