// Selection, the current item, opening and expansion.
#include "toolkit/controls/tree_list.h"
#include "toolkit/controls/tree_list_checks.h"
#include "toolkit/core/diagnostics.h"

int32_t FXTreeList::notifySelf(uint32_t type, void* data) {
  return handle(this, fxsel(type, 0), data);
}

void FXTreeList::markSelected(FXTreeItem* item, bool selected, bool notify) {
  item->setSelected(selected);
  updateItem(item);
  if (notify) notifySelf(selected ? MsgSelected : MsgDeselected, item);
}

bool FXTreeList::enableItem(FXTreeItem* item) {
  fxtreerequire(this, item, "enableItem");
  if (item->isEnabled()) return false;
  item->setEnabled(true);
  updateItem(item);
  return true;
}

bool FXTreeList::disableItem(FXTreeItem* item) {
  fxtreerequire(this, item, "disableItem");
  if (!item->isEnabled()) return false;
  item->setEnabled(false);
  updateItem(item);
  return true;
}

bool FXTreeList::selectItem(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "selectItem");
  if (item->isSelected()) return false;
  switch (selectMode()) {
    case TreeListNoSelect:
      return true;
    case TreeListSingleSelect:
    case TreeListBrowseSelect:
      clearSelection(notify);
      break;
    default:
      break;
  }
  markSelected(item, true, notify);
  return true;
}

bool FXTreeList::deselectItem(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "deselectItem");
  if (!item->isSelected()) return false;
  const uint32_t mode = selectMode();
  if (mode != TreeListBrowseSelect && mode != TreeListNoSelect) markSelected(item, false, notify);
  return true;
}

bool FXTreeList::toggleItem(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "toggleItem");
  switch (selectMode()) {
    case TreeListExtendedSelect:
    case TreeListMultipleSelect:
      markSelected(item, !item->isSelected(), notify);
      break;
    case TreeListSingleSelect:
      if (item->isSelected()) {
        markSelected(item, false, notify);
        break;
      }
      clearSelection(notify);
      markSelected(item, true, notify);
      break;
    case TreeListBrowseSelect:
      if (item->isSelected()) break;
      clearSelection(notify);
      markSelected(item, true, notify);
      break;
    default:
      break;
  }
  return true;
}

bool FXTreeList::clearSelection(bool notify) {
  bool changed = false;
  for (FXTreeItem* item = firstRoot; item != nullptr; item = item->getBelow()) {
    if (!item->isSelected()) continue;
    markSelected(item, false, notify);
    changed = true;
  }
  return changed;
}

// The three ends ordered along the pre-order; the span of the new end gets selected, the span the
// old extent leaves gets deselected, the middle one stays.
bool FXTreeList::selectRangeTo(FXTreeItem* item, bool notify) {
  if (item == nullptr || anchorItem == nullptr || extentItem == nullptr) return false;
  FXTreeItem* order[3] = {nullptr, nullptr, nullptr};
  int32_t found = 0;
  for (FXTreeItem* walk = firstRoot; walk != nullptr && found < 3; walk = walk->getBelow()) {
    if (walk == item) order[found++] = walk;
    if (walk == anchorItem) order[found++] = walk;
    if (walk == extentItem) order[found++] = walk;
  }
  if (found < 3) return false;
  FXTreeItem* const i1 = order[0];
  FXTreeItem* const i2 = order[1];
  FXTreeItem* const i3 = order[2];
  bool changed = false;
  auto apply = [&](FXTreeItem* walk, bool select) {
    if (walk->isSelected() == select) return;
    markSelected(walk, select, notify);
    changed = true;
  };
  for (FXTreeItem* walk = i1; walk != nullptr && walk != i2; walk = walk->getBelow()) {
    if (i1 == item)
      apply(walk, true);
    else if (i1 == extentItem)
      apply(walk, false);
  }
  if (i2 != i3) {
    for (FXTreeItem* walk = i2->getBelow(); walk != nullptr; walk = walk->getBelow()) {
      if (i3 == item)
        apply(walk, true);
      else if (i3 == extentItem)
        apply(walk, false);
      if (walk == i3) break;
    }
  }
  extentItem = item;
  return changed;
}

bool FXTreeList::openItem(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "openItem");
  if (item->isOpened()) return false;
  item->setOpened(true);
  updateItem(item);
  if (notify) notifySelf(MsgOpened, item);
  return true;
}

bool FXTreeList::closeItem(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "closeItem");
  if (!item->isOpened()) return false;
  item->setOpened(false);
  updateItem(item);
  if (notify) notifySelf(MsgClosed, item);
  return true;
}

// The expanded bit is set by the expanded notice's handler, so a derived tree that takes the
// notice may hold the expansion back; without notify nothing expands.
bool FXTreeList::expandTree(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "expandTree", "tree");
  if (item->isExpanded() || !canExpand(item, notify)) return false;
  if (notify) notifySelf(MsgExpanded, item);
  return true;
}

bool FXTreeList::collapseTree(FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "collapseTree", "tree");
  if (!item->isExpanded()) return false;
  item->setExpanded(false);
  if (!(options & TreeListAutoSelect)) {
    if (item->firstChild != nullptr)
      requestLayout();
    else
      updateItem(item);
  }
  if (notify) notifySelf(MsgCollapsed, item);
  return true;
}

void FXTreeList::expandAll(FXTreeItem* item, bool notify) {
  if (item != nullptr) expandTree(item, notify);
  for (FXTreeItem* child = item ? item->firstChild : firstRoot; child != nullptr;
       child = child->next)
    if (child->hasItems()) expandAll(child, notify);
}

void FXTreeList::setCurrentItem(FXTreeItem* item, bool notify) {
  if (item != currentItem) {
    if (FXTreeItem* old = currentItem) {
      if (hasFocus()) {
        old->setFocus(false);
        updateItem(old);
      }
      closeItem(old, notify);
    }
    currentItem = item;
    if (item != nullptr) {
      if (hasFocus()) {
        item->setFocus(true);
        updateItem(item);
      }
      const bool keepsReturn = item->isExpanded() || item->isActivatable();
      if (keepsReturn != ((flags & KeepsReturnFlag) != 0)) {
        setFlagBits(KeepsReturnFlag, keepsReturn);
      }
      setDefault(2);
      openItem(item, notify);
    }
    if (notify) notifySelf(MsgChanged, currentItem);
  }
  if (selectMode() == TreeListBrowseSelect && currentItem != nullptr && currentItem->isEnabled())
    selectItem(currentItem, notify);
}

void FXTreeList::setAnchorItem(FXTreeItem* item) { anchorItem = extentItem = item; }
