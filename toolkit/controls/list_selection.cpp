// The list's selection rules by mode, the range selection from the anchor and the current item.

#include <algorithm>
#include <cstdint>

#include "toolkit/controls/list.h"

void FXList::tellTarget(bool notify, uint32_t type, int32_t index) {
  if (!notify || getTarget() == nullptr) return;
  getTarget()->handle(this, fxsel(type, message), reinterpret_cast<void*>(intptr_t(index)));
}

void FXList::noticeSelf(uint32_t type, int32_t index) {
  handle(this, fxsel(type, 0), reinterpret_cast<void*>(intptr_t(index)));
}

bool FXList::selectItem(int32_t index, bool notify) {
  checkIndex(index, 0, count - 1, "selectItem");
  if (items[index]->isSelected()) return false;
  const uint32_t mode = selectMode();
  if (mode == ListSingleSelect || mode == ListBrowseSelect) clearSelection(notify);
  items[index]->setSelected(true);
  updateItem(index);
  tellTarget(notify, MsgSelected, index);
  return true;
}

bool FXList::deselectItem(int32_t index, bool notify) {
  checkIndex(index, 0, count - 1, "deselectItem");
  if (!items[index]->isSelected()) return false;
  // Browse mode always has its selection: the answer says the request was taken.
  if (selectMode() == ListBrowseSelect) return true;
  items[index]->setSelected(false);
  updateItem(index);
  tellTarget(notify, MsgDeselected, index);
  return true;
}

bool FXList::toggleItem(int32_t index, bool notify) {
  checkIndex(index, 0, count - 1, "toggleItem");
  FXListItem* item = items[index];
  const uint32_t mode = selectMode();
  if (mode == ListSingleSelect || mode == ListBrowseSelect) {
    if (item->isSelected()) {
      if (mode == ListSingleSelect) deselectItem(index, notify);
      return true;
    }
    clearSelection(notify);
    item->setSelected(true);
    updateItem(index);
    tellTarget(notify, MsgSelected, index);
    return true;
  }
  const bool selected = !item->isSelected();
  item->setSelected(selected);
  updateItem(index);
  tellTarget(notify, selected ? MsgSelected : MsgDeselected, index);
  return true;
}

bool FXList::clearSelection(bool notify) {
  bool changed = false;
  for (int32_t i = 0; i < count; ++i) {
    if (!items[i]->isSelected()) continue;
    items[i]->setSelected(false);
    updateItem(i);
    tellTarget(notify, MsgDeselected, i);
    changed = true;
  }
  return changed;
}

// The items between the old extent and the new index change; the span between anchor and the
// nearer end keeps its state. Positions i1 < i2 < i3 are anchor, extent and index in order.
bool FXList::selectRangeTo(int32_t index, bool notify) {
  if (index < 0 || anchor < 0 || extent < 0 || index >= count) return false;
  const int32_t a = std::min(index, anchor);
  const int32_t b = std::max(index, anchor);
  int32_t i1 = a;
  int32_t i2 = b;
  int32_t i3 = extent;
  if (extent < a) {
    i1 = extent;
    i2 = a;
    i3 = b;
  } else if (extent < b) {
    i2 = extent;
    i3 = b;
  }
  bool changed = false;
  auto apply = [&](int32_t i, bool select) {
    FXListItem* item = items[i];
    if (item->isSelected() == select) return;
    item->setSelected(select);
    updateItem(i);
    tellTarget(notify, select ? MsgSelected : MsgDeselected, i);
    changed = true;
  };
  for (int32_t i = i1; i < i2; ++i) {
    if (i1 == index) {
      apply(i, true);
    } else if (i1 == extent) {
      apply(i, false);
    }
  }
  for (int32_t i = i2 + 1; i <= i3; ++i) {
    if (i3 == index) {
      apply(i, true);
    } else if (i3 == extent) {
      apply(i, false);
    }
  }
  extent = index;
  return changed;
}

void FXList::setCurrentItem(int32_t index, bool notify) {
  checkIndex(index, -1, count - 1, "setCurrentItem");
  if (index != current) {
    if (current >= 0 && hasFocus()) {
      items[current]->setFocus(false);
      updateItem(current);
    }
    current = index;
    if (current >= 0 && hasFocus()) {
      items[current]->setFocus(true);
      updateItem(current);
    }
    if (notify) noticeSelf(MsgChanged, current);
  }
  if (selectMode() == ListBrowseSelect && current >= 0 && items[current]->isEnabled())
    selectItem(current, notify);
  ensureItemVisible(current);
}

void FXList::setAnchorItem(int32_t index) {
  checkIndex(index, -1, count - 1, "setAnchorItem");
  anchor = index;
  extent = index;
}
