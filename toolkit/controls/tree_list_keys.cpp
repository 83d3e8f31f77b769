// The tree's keyboard: moves, selection keys, expansion keys and type-ahead.
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/layout/scrollbar.h"

namespace {

bool isShiftControlAltKey(uint32_t code) {
  return (code >= 0xFFE1 && code <= 0xFFE4) || code == 0xFFE9 || code == 0xFFEA;
}

bool isEnterKey(uint32_t code) { return code == 0xFF0D || code == 0x7F8D; }

}  // namespace

// Clicked, then command when the current item may take it: the notices of every handled move.
void FXTreeList::sendActivation() {
  notifySelf(MsgClicked, currentItem);
  if (currentItem != nullptr && currentItem->isEnabled()) notifySelf(MsgCommand, currentItem);
}

void FXTreeList::moveToItem(FXTreeItem* item, uint32_t state) {
  lookup.clear();
  if (item != nullptr) {
    setCurrentItem(item, true);
    ensureItemVisible(item);
    if (selectMode() == TreeListExtendedSelect && item->isEnabled()) {
      if (state & FXStateShift) {
        if (anchorItem != nullptr) {
          selectItem(anchorItem, true);
          selectRangeTo(item, true);
        } else {
          selectItem(item, true);
          setAnchorItem(item);
        }
      } else if (!(state & FXStateControl)) {
        clearSelection(true);
        selectItem(item, true);
        setAnchorItem(item);
      }
    }
  }
  sendActivation();
}

FXTreeItem* FXTreeList::shownBelow(const FXTreeItem* item) const {
  int32_t column = 0;
  return nextShownItem(item, column);
}

FXTreeItem* FXTreeList::shownAbove(FXTreeItem* item) const {
  if (item->previous == nullptr) return item->parent ? item->parent : item;
  FXTreeItem* above = item->previous;
  while (above->firstChild != nullptr && showsExpanded(above)) above = above->lastChild;
  return above;
}

FXTreeItem* FXTreeList::lastShown() const {
  FXTreeItem* item = lastRoot;
  while (item != nullptr && item->firstChild != nullptr && showsExpanded(item))
    item = item->lastChild;
  return item;
}

void FXTreeList::spaceKey(uint32_t state) {
  lookup.clear();
  FXTreeItem* const item = currentItem;
  if (item == nullptr || !item->isEnabled()) return;
  switch (selectMode()) {
    case TreeListExtendedSelect:
      if (state & FXStateShift) {
        if (anchorItem != nullptr) {
          selectItem(anchorItem, true);
          selectRangeTo(item, true);
        } else {
          selectItem(item, true);
        }
      } else if (state & FXStateControl) {
        toggleItem(item, true);
      } else {
        clearSelection(true);
        selectItem(item, true);
      }
      break;
    case TreeListSingleSelect:
    case TreeListMultipleSelect:
      toggleItem(item, true);
      break;
    default:
      break;
  }
  setAnchorItem(item);
}

int32_t FXTreeList::returnKey() {
  lookup.clear();
  notifySelf(MsgDoubleClicked, currentItem);
  if (currentItem == nullptr || !currentItem->isEnabled()) return 0;
  if (!isItemExpanded(currentItem) && !currentItem->isActivatable()) return 0;
  notifySelf(MsgCommand, currentItem);
  return 1;
}

bool FXTreeList::canOpenOrClose(const FXTreeItem* item) const {
  return !(options & TreeListAutoSelect) && (item->firstChild != nullptr || item->hasItems());
}

int32_t FXTreeList::onKeyPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  FXTreeItem* const item = currentItem ? currentItem : firstRoot;
  switch (event->code) {
    case 0x20:
    case 0x7F80:
      spaceKey(event->state);
      sendActivation();
      return 1;
    case 0xFF0D:
    case 0x7F8D:
      return returnKey();
    case 0xFF50:
    case 0x7F95:
      moveToItem(firstRoot, event->state);
      return 1;
    case 0xFF57:
    case 0x7F9C:
      moveToItem(lastShown(), event->state);
      return 1;
    case 0xFF52:
    case 0x7F97:
      moveToItem(item ? shownAbove(item) : nullptr, event->state);
      return 1;
    case 0xFF54:
    case 0x7F99:
      moveToItem(item ? shownBelow(item) : nullptr, event->state);
      return 1;
    case 0xFF51:
    case 0x7F96:
      moveToItem(leftTarget(item), event->state);
      return 1;
    case 0xFF53:
    case 0x7F98:
      moveToItem(rightTarget(item), event->state);
      return 1;
    case 0x7FAB:
      if (currentItem != nullptr && !isItemExpanded(currentItem))
        notifySelf(MsgDoubleClicked, currentItem);
      return 1;
    case 0x7FAD:
      if (currentItem != nullptr && isItemExpanded(currentItem))
        notifySelf(MsgDoubleClicked, currentItem);
      return 1;
    case 0x7FAA:
      notifySelf(MsgTripleClicked, currentItem);
      return 1;
    case 0xFF55:
    case 0x7F9A:
      lookup.clear();
      setPosition(positionX, positionY + vertical->getPage());
      return 1;
    case 0xFF56:
    case 0x7F9B:
      lookup.clear();
      setPosition(positionX, positionY - vertical->getPage());
      return 1;
    default:
      break;
  }
  if (isShiftControlAltKey(event->code)) {
    if (flags & FlagDragging) handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  return typeAhead(event);
}

// Left closes an open branch in place, else goes to the parent (a root to its previous sibling).
FXTreeItem* FXTreeList::leftTarget(FXTreeItem* item) {
  if (item == nullptr) return nullptr;
  if (canOpenOrClose(item) && item->isExpanded()) {
    collapseTree(item, true);
    return currentItem;
  }
  if (item->parent != nullptr) return item->parent;
  return item->previous ? item->previous : item;
}

// Right opens a closed branch in place, else goes to the first child or the row below.
FXTreeItem* FXTreeList::rightTarget(FXTreeItem* item) {
  if (item == nullptr) return nullptr;
  if (canOpenOrClose(item) && !item->isExpanded()) {
    expandTree(item, true);
    return currentItem;
  }
  if (item->firstChild != nullptr) return item->firstChild;
  return shownBelow(item);
}

int32_t FXTreeList::typeAhead(const FXEvent* event) {
  if (event->state & (FXStateControl | FXStateAlt)) return 0;
  if (event->code >= 0x8000 && event->code <= 0xFFFF) return 0;
  lookup.append(event->text);
  if (lookupTimer) getApp()->removeTimeout(lookupTimer);
  lookupTimer = getApp()->addTimeout(getApp()->getTypingSpeed(), this, IdLookupTimer);
  FXTreeItem* found = findItem(lookup, currentItem, TreeSearchWrap | TreeSearchPrefix);
  if (found != nullptr) {
    setCurrentItem(found, true);
    ensureItemVisible(found);
    if (selectMode() == TreeListExtendedSelect && found->isEnabled()) {
      clearSelection(true);
      selectItem(found, true);
    }
    setAnchorItem(found);
  }
  sendActivation();
  return 1;
}

int32_t FXTreeList::onKeyRelease(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  if (isEnterKey(event->code)) return currentItem != nullptr && isItemExpanded(currentItem) ? 1 : 0;
  if (isShiftControlAltKey(event->code)) {
    if (flags & FlagDragging) handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  return 0;
}
