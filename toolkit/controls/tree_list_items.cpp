// Linking, unlinking, moving, sorting and finding the tree's items.
#include "toolkit/controls/tree_list.h"
#include "toolkit/controls/tree_list_checks.h"
#include "toolkit/core/diagnostics.h"

namespace {

bool matches(const FXUnicodeString& candidate, const FXUnicodeString& text, uint32_t flags) {
  const bool prefix = (flags & TreeSearchPrefix) != 0;
  if (flags & TreeSearchIgnoreCase)
    return (prefix ? candidate.caseCompareN(text, text.length()) : candidate.caseCompare(text)) ==
           0;
  return (prefix ? candidate.comparePrefix(text, text.length()) : candidate.compare(text)) == 0;
}

}  // namespace

int32_t FXTreeList::getNumItems() const {
  int32_t count = 0;
  for (const FXTreeItem* item = firstRoot; item != nullptr; item = item->next) ++count;
  return count;
}

FXTreeItem* FXTreeList::createItem(const FXUnicodeString& text, FXIcon* openIcon,
                                   FXIcon* closedIcon, void* data) {
  return new FXTreeItem(text, openIcon, closedIcon, data);
}

void FXTreeList::deleteItem(FXTreeItem* item) { delete item; }

bool FXTreeList::canExpand(FXTreeItem*, bool) { return true; }

// Links the item under `parentItem` between `before` and `after` (either may be none).
void FXTreeList::linkItem(FXTreeItem* item, FXTreeItem* parentItem, FXTreeItem* before,
                          FXTreeItem* after) {
  item->firstChild = item->lastChild = nullptr;
  item->x = item->y = 0;
  item->parent = parentItem;
  item->previous = before;
  item->next = after;
  FXTreeItem*& chainFirst = parentItem ? parentItem->firstChild : firstRoot;
  FXTreeItem*& chainLast = parentItem ? parentItem->lastChild : lastRoot;
  (before ? before->next : chainFirst) = item;
  (after ? after->previous : chainLast) = item;
}

void FXTreeList::unlinkItem(FXTreeItem* item) {
  FXTreeItem*& chainFirst = item->parent ? item->parent->firstChild : firstRoot;
  FXTreeItem*& chainLast = item->parent ? item->parent->lastChild : lastRoot;
  (item->previous ? item->previous->next : chainFirst) = item->next;
  (item->next ? item->next->previous : chainLast) = item->previous;
  item->previous = item->next = item->parent = nullptr;
}

// The first root of an empty tree becomes current; 42 goes to the target before the 38.
void FXTreeList::adoptFirstRoot(FXTreeItem* item, bool notify) {
  FXTreeItem* const old = currentItem;
  if (currentItem == nullptr && item == firstRoot && item == lastRoot) currentItem = item;
  if (notify) notifyTarget(MsgInserted, item);
  if (currentItem != old && notify) notifySelf(MsgChanged, currentItem);
  if (currentItem == item) {
    // The current item carries the opened bit; the first root takes it without a notice.
    item->setOpened(true);
    if (hasFocus()) item->setFocus(true);
    if (selectMode() == TreeListBrowseSelect && item->isEnabled()) selectItem(item, notify);
  }
  requestLayout();
}

FXTreeItem* FXTreeList::addItemFirst(FXTreeItem* parentItem, FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "addItemFirst");
  linkItem(item, parentItem, nullptr, parentItem ? parentItem->firstChild : firstRoot);
  if (parentItem) parentItem->state |= TreeItemHasItems;
  adoptFirstRoot(item, notify);
  return item;
}

FXTreeItem* FXTreeList::addItemLast(FXTreeItem* parentItem, FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "addItemLast");
  linkItem(item, parentItem, parentItem ? parentItem->lastChild : lastRoot, nullptr);
  if (parentItem) parentItem->state |= TreeItemHasItems;
  adoptFirstRoot(item, notify);
  return item;
}

FXTreeItem* FXTreeList::addItemAfter(FXTreeItem* other, FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "addItemAfter");
  if (other == nullptr) fxfatal("%s::addItemAfter: other item is NULL.\n", getClassName());
  linkItem(item, other->parent, other, other->next);
  if (notify) notifyTarget(MsgInserted, item);
  requestLayout();
  return item;
}

FXTreeItem* FXTreeList::addItemBefore(FXTreeItem* other, FXTreeItem* item, bool notify) {
  fxtreerequire(this, item, "addItemBefore");
  if (other == nullptr) fxfatal("%s::addItemBefore: other item is NULL.\n", getClassName());
  linkItem(item, other->parent, other->previous, other);
  if (notify) notifyTarget(MsgInserted, item);
  requestLayout();
  return item;
}

FXTreeItem* FXTreeList::addItemFirst(FXTreeItem* parentItem, const FXUnicodeString& text,
                                     FXIcon* openIcon, FXIcon* closedIcon, void* data,
                                     bool notify) {
  return addItemFirst(parentItem, createItem(text, openIcon, closedIcon, data), notify);
}

FXTreeItem* FXTreeList::addItemLast(FXTreeItem* parentItem, const FXUnicodeString& text,
                                    FXIcon* openIcon, FXIcon* closedIcon, void* data, bool notify) {
  return addItemLast(parentItem, createItem(text, openIcon, closedIcon, data), notify);
}

FXTreeItem* FXTreeList::addItemAfter(FXTreeItem* other, const FXUnicodeString& text,
                                     FXIcon* openIcon, FXIcon* closedIcon, void* data,
                                     bool notify) {
  return addItemAfter(other, createItem(text, openIcon, closedIcon, data), notify);
}

FXTreeItem* FXTreeList::addItemBefore(FXTreeItem* other, const FXUnicodeString& text,
                                      FXIcon* openIcon, FXIcon* closedIcon, void* data,
                                      bool notify) {
  return addItemBefore(other, createItem(text, openIcon, closedIcon, data), notify);
}

// Children first; references to the item slide to a sibling, never to the parent.
void FXTreeList::removeSubtree(FXTreeItem* item, bool notify) {
  while (item->firstChild != nullptr) removeSubtree(item->firstChild, notify);
  if (notify) notifyTarget(MsgDeleted, item);
  FXTreeItem* const sibling = item->next ? item->next : item->previous;
  FXTreeItem* const old = currentItem;
  if (anchorItem == item) anchorItem = sibling;
  if (extentItem == item) extentItem = sibling;
  if (currentItem == item) currentItem = sibling;
  if (cursorItem == item) cursorItem = nullptr;
  unlinkItem(item);
  deleteItem(item);
  if (currentItem != old) {
    if (notify) notifySelf(MsgChanged, currentItem);
    afterCurrentRemoved(notify);
  }
}

void FXTreeList::afterCurrentRemoved(bool notify) {
  if (currentItem == nullptr) return;
  // The current item carries the opened bit; the one that slides in takes it without a notice.
  currentItem->setOpened(true);
  if (hasFocus()) currentItem->setFocus(true);
  if (selectMode() == TreeListBrowseSelect && currentItem->isEnabled())
    selectItem(currentItem, notify);
}

void FXTreeList::removeItem(FXTreeItem* item, bool notify) {
  if (item == nullptr) return;
  removeSubtree(item, notify);
  requestLayout();
}

void FXTreeList::removeItems(FXTreeItem* fromItem, FXTreeItem* toItem, bool notify) {
  if (fromItem == nullptr || toItem == nullptr) return;
  for (;;) {
    FXTreeItem* const following = fromItem->next;
    removeItem(fromItem, notify);
    if (fromItem == toItem || following == nullptr) break;
    fromItem = following;
  }
}

void FXTreeList::clearItems(bool notify) {
  while (firstRoot != nullptr) removeSubtree(firstRoot, notify);
  anchorItem = currentItem = extentItem = cursorItem = nullptr;
  requestLayout();
}

// A new parent inside the item's own subtree would make a cycle that every walk loops on.
void FXTreeList::reparentItem(FXTreeItem* item, FXTreeItem* newParent) {
  fxtreerequire(this, item, "reparentItem");
  if (item->parent == newParent) return;
  for (const FXTreeItem* above = newParent; above != nullptr; above = above->parent)
    if (above == item)
      fxfatal("%s::reparentItem: new parent lies inside the item's own subtree.\n", getClassName());
  FXTreeItem* const first = item->firstChild;
  FXTreeItem* const last = item->lastChild;
  unlinkItem(item);
  linkItem(item, newParent, newParent ? newParent->lastChild : lastRoot, nullptr);
  item->firstChild = first;
  item->lastChild = last;
  requestLayout();
}

void FXTreeList::setItemText(FXTreeItem* item, const FXUnicodeString& text) {
  fxtreerequire(this, item, "setItemText");
  item->setText(text);
  requestLayout();
}

FXUnicodeString FXTreeList::getItemText(const FXTreeItem* item) const {
  fxtreerequire(this, item, "getItemText");
  return item->text;
}

void FXTreeList::setItemOpenIcon(FXTreeItem* item, FXIcon* icon) {
  fxtreerequire(this, item, "setItemOpenIcon");
  item->setOpenIcon(icon);
  requestLayout();
}

FXIcon* FXTreeList::getItemOpenIcon(const FXTreeItem* item) const {
  fxtreerequire(this, item, "getItemOpenIcon");
  return item->openIcon;
}

void FXTreeList::setItemClosedIcon(FXTreeItem* item, FXIcon* icon) {
  fxtreerequire(this, item, "setItemClosedIcon");
  item->setClosedIcon(icon);
  requestLayout();
}

FXIcon* FXTreeList::getItemClosedIcon(const FXTreeItem* item) const {
  fxtreerequire(this, item, "getItemClosedIcon");
  return item->closedIcon;
}

void FXTreeList::setItemData(FXTreeItem* item, void* value) const {
  fxtreerequire(this, item, "setItemData");
  item->data = value;
}

void* FXTreeList::getItemData(const FXTreeItem* item) const {
  fxtreerequire(this, item, "getItemData");
  return item->data;
}

bool FXTreeList::isItemSelected(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemSelected");
  return item->isSelected();
}

bool FXTreeList::isItemCurrent(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemCurrent");
  return item == currentItem;
}

bool FXTreeList::isItemExpanded(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemExpanded");
  return showsExpanded(item);
}

bool FXTreeList::isItemLeaf(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemLeaf");
  return item->firstChild == nullptr;
}

bool FXTreeList::isItemEnabled(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemEnabled");
  return item->isEnabled();
}

bool FXTreeList::isItemOpen(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemOpen");
  return item->isOpened();
}

bool FXTreeList::isItemVisible(const FXTreeItem* item) const {
  fxtreerequire(this, item, "isItemVisible");
  const int32_t top = item->y + positionY;
  return 0 <= top && top < shownHeight;
}

FXTreeItem* FXTreeList::findItem(const FXUnicodeString& text, FXTreeItem* start,
                                 uint32_t flags) const {
  if (firstRoot == nullptr) return nullptr;
  const bool backward = (flags & TreeSearchBackward) != 0;
  FXTreeItem* from = start ? start : (backward ? lastRoot : firstRoot);
  auto step = [backward](FXTreeItem* item) { return backward ? item->previous : item->next; };
  for (FXTreeItem* item = from; item != nullptr; item = step(item))
    if (matches(item->text, text, flags)) return item;
  if (!(flags & TreeSearchWrap)) return nullptr;
  FXTreeItem* levelParent = from->parent;
  FXTreeItem* end = backward ? (levelParent ? levelParent->lastChild : lastRoot)
                             : (levelParent ? levelParent->firstChild : firstRoot);
  for (FXTreeItem* item = end; item != nullptr && item != from; item = step(item))
    if (matches(item->text, text, flags)) return item;
  return nullptr;
}

int32_t FXTreeList::ascendingByText(const FXTreeItem* a, const FXTreeItem* b) {
  return a->text.caseCompare(b->text);
}

int32_t FXTreeList::descendingByText(const FXTreeItem* a, const FXTreeItem* b) {
  return b->text.caseCompare(a->text);
}

// Bottom-up merge sort on the sibling links: stable, no allocation.
void FXTreeList::sortItemChain(FXTreeItem*& chainFirst, FXTreeItem*& chainLast) {
  FXTreeItem* list = chainFirst;
  for (size_t width = 1;; width *= 2) {
    FXTreeItem* head = nullptr;
    FXTreeItem** tail = &head;
    size_t merges = 0;
    while (list != nullptr) {
      ++merges;
      FXTreeItem* left = list;
      FXTreeItem* right = list;
      size_t leftSize = 0;
      while (right != nullptr && leftSize < width) {
        right = right->next;
        ++leftSize;
      }
      size_t rightSize = width;
      while (leftSize > 0 || (rightSize > 0 && right != nullptr)) {
        FXTreeItem** take = nullptr;
        if (leftSize == 0 || (rightSize > 0 && right != nullptr && sortFunction(right, left) < 0)) {
          take = &right;
          --rightSize;
        } else {
          take = &left;
          --leftSize;
        }
        FXTreeItem* item = *take;
        *take = item->next;
        *tail = item;
        tail = &item->next;
      }
      list = right;
    }
    *tail = nullptr;
    list = head;
    if (merges <= 1) break;
  }
  FXTreeItem* before = nullptr;
  for (FXTreeItem* item = list; item != nullptr; item = item->next) {
    item->previous = before;
    before = item;
  }
  chainFirst = list;
  chainLast = before;
}

void FXTreeList::sortRootItems() {
  if (sortFunction == nullptr) return;
  sortItemChain(firstRoot, lastRoot);
  requestLayout();
}

void FXTreeList::sortChildItems(FXTreeItem* item) {
  if (sortFunction == nullptr || item == nullptr) return;
  sortItemChain(item->firstChild, item->lastChild);
  if (item->isExpanded()) requestLayout();
}
