// The tree's mouse, crossing, focus, timer and query handlers, and the notices it forwards.
#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/tree_list.h"

namespace {

const FXEvent* eventOf(void* data) { return static_cast<const FXEvent*>(data); }

}  // namespace

int32_t FXTreeList::forward(uint32_t selector, void* data) {
  return notifyTarget(fxseltype(selector), data);
}

// The notices the tree only passes on to its target, as their own type.
int32_t FXTreeList::onForwarded(FXObject*, uint32_t selector, void* data) {
  return forward(selector, data);
}
int32_t FXTreeList::onChanged(FXObject*, uint32_t selector, void* data) {
  forward(selector, data);
  return 1;
}

int32_t FXTreeList::onExpanded(FXObject*, uint32_t selector, void* data) {
  auto* item = static_cast<FXTreeItem*>(data);
  item->setExpanded(true);
  if (!(options & TreeListAutoSelect)) {
    if (item->firstChild != nullptr)
      requestLayout();
    else
      updateItem(item);
  }
  return forward(selector, data);
}

int32_t FXTreeList::onDoubleClicked(FXObject*, uint32_t selector, void* data) {
  if (forward(selector, data)) return 1;
  auto* item = static_cast<FXTreeItem*>(data);
  if (item == nullptr) return 0;
  if (isItemExpanded(item))
    collapseTree(item, true);
  else
    expandTree(item, true);
  return 1;
}

int32_t FXTreeList::onTripleClicked(FXObject*, uint32_t selector, void* data) {
  if (forward(selector, data)) return 1;
  auto* item = static_cast<FXTreeItem*>(data);
  if (item == nullptr) return 0;
  expandAll(item, true);
  return 1;
}

int32_t FXTreeList::onQueryTip(FXObject* sender, uint32_t, void*) {
  if (!(flags & FlagTip) || (options & TreeListAutoSelect)) return 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  FXTreeItem* item = getItemAt(x, y);
  if (item == nullptr) return 0;
  FXUnicodeString tip = item->getText();
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &tip);
  return 1;
}

int32_t FXTreeList::onQueryHelp(FXObject* sender, uint32_t, void*) {
  if (helpText.empty() || !(flags & FlagHelp)) return 0;
  FXUnicodeString help = helpText;
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &help);
  return 1;
}

int32_t FXTreeList::onTipTimer(FXObject*, uint32_t, void*) {
  flags |= FlagTip;
  tipTimer = {};
  return 1;
}

int32_t FXTreeList::onLookupTimer(FXObject*, uint32_t, void*) {
  lookup.clear();
  lookupTimer = {};
  return 1;
}

int32_t FXTreeList::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onEnter(sender, selector, data);
  if (!tipTimer) tipTimer = getApp()->addTimeout(getApp()->getMenuPause(), this, IdTipTimer);
  cursorItem = nullptr;
  return 1;
}

int32_t FXTreeList::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onLeave(sender, selector, data);
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  tipTimer = {};
  cursorItem = nullptr;
  return 1;
}

void FXTreeList::showCurrentFocus(bool focused) {
  if (currentItem == nullptr) return;
  currentItem->setFocus(focused);
  updateItem(currentItem);
}

int32_t FXTreeList::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onFocusIn(sender, selector, data);
  showCurrentFocus(true);
  return 1;
}

int32_t FXTreeList::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onFocusOut(sender, selector, data);
  showCurrentFocus(false);
  anchorItem = nullptr;
  if (!isEnabled()) return 1;
  const bool wasHeld = (flags & FlagPressed) || (options & TreeListAutoSelect);
  const bool wasDragging = (flags & FlagDragging) != 0;
  ungrab();
  stopAutoScroll();
  flags &= ~(FlagPressed | FlagTryDrag | FlagDragging);
  if (wasHeld && wasDragging) handle(this, fxsel(MsgEndDrag, 0), data);
  return 1;
}

int32_t FXTreeList::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onUngrabbed(sender, selector, data);
  flags &= ~(FlagPressed | FlagChanged | FlagTryDrag | FlagDragging | FlagPanning);
  flags |= FlagUpdate;
  stopAutoScroll();
  return 1;
}

// The item under the pointer becomes current while a button is held or the pointer tracks.
bool FXTreeList::followPointer(int32_t x, int32_t y) {
  FXTreeItem* item = getItemAt(x, y);
  if (item == nullptr || item == currentItem) return false;
  setCurrentItem(item, true);
  if (selectMode() == TreeListExtendedSelect) {
    pressState = false;
    selectRangeTo(item, true);
  }
  return true;
}

int32_t FXTreeList::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = eventOf(data);
  FXTreeItem* const oldCursor = cursorItem;
  const uint32_t oldFlags = flags;
  flags &= ~FlagTip;
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  tipTimer = {};
  if (flags & FlagPanning) {
    setPosition(event->winX - grabX, event->winY - grabY);
    return 1;
  }
  if (flags & FlagDragging) {
    if (startAutoScroll(event->winX, event->winY, true)) return 1;
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  if ((flags & FlagTryDrag) && event->moved) {
    flags &= ~FlagTryDrag;
    if (handle(this, fxsel(MsgBeginDrag, 0), data)) flags |= FlagDragging;
    return 1;
  }
  if ((flags & FlagPressed) || (options & TreeListAutoSelect)) {
    if (startAutoScroll(event->winX, event->winY, false)) return 1;
    followPointer(event->winX, event->winY);
    return 1;
  }
  tipTimer = getApp()->addTimeout(getApp()->getMenuPause(), this, IdTipTimer);
  cursorItem = getItemAt(event->winX, event->winY);
  return (cursorItem != oldCursor || (oldFlags & FlagTip)) ? 1 : 0;
}

int32_t FXTreeList::onAutoScroll(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onAutoScroll(sender, selector, data);
  if (flags & FlagDragging) {
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  if (!(flags & FlagPressed) && !(options & TreeListAutoSelect)) return 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  x = std::clamp(x, 0, std::max(shownWidth - 1, 0));
  y = std::clamp(y, 0, std::max(shownHeight - 1, 0));
  followPointer(x, y);
  return 1;
}

bool FXTreeList::beginPress(void* data) {
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return false;
  grab();
  flags &= ~FlagUpdate;
  return true;
}

int32_t FXTreeList::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = eventOf(data);
  if (!beginPress(data)) return 0;
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  if (options & TreeListAutoSelect) return 1;
  FXTreeItem* item = getItemAt(event->winX, event->winY);
  if (item == nullptr) return 1;
  const int32_t hit = hitTestItem(item, event->winX, event->winY);
  if (hit == 3) {
    if (isItemExpanded(item))
      collapseTree(item, true);
    else
      expandTree(item, true);
    return 1;
  }
  flags |= FlagPressed;
  setCurrentItem(item, true);
  pressState = item->isSelected();
  pressSelect(item, event->state);
  if ((hit == 1 || hit == 2) && item->isSelected() && item->isDraggable()) flags |= FlagTryDrag;
  return 1;
}

// What a left press does to the selection, by mode and modifiers.
void FXTreeList::pressSelect(FXTreeItem* item, uint32_t state) {
  const bool enabled = item->isEnabled();
  switch (selectMode()) {
    case TreeListSingleSelect:
    case TreeListMultipleSelect:
      if (enabled && !pressState) selectItem(item, true);
      return;
    case TreeListExtendedSelect:
      break;
    default:
      return;
  }
  if (state & FXStateShift) {
    if (anchorItem != nullptr) {
      if (anchorItem->isEnabled()) selectItem(anchorItem, true);
      selectRangeTo(item, true);
      return;
    }
    if (enabled) selectItem(item, true);
  } else if (state & FXStateControl) {
    if (enabled && !pressState) selectItem(item, true);
  } else if (enabled && !pressState) {
    clearSelection(true);
    selectItem(item, true);
  }
  setAnchorItem(item);
}

int32_t FXTreeList::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  const FXEvent* event = eventOf(data);
  if (!isEnabled()) return 0;
  const uint32_t oldFlags = flags;
  ungrab();
  stopAutoScroll();
  flags |= FlagUpdate;
  flags &= ~(FlagPressed | FlagTryDrag | FlagDragging);
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (!(oldFlags & FlagPressed) && !(options & TreeListAutoSelect)) return 1;
  if (oldFlags & FlagDragging) {
    handle(this, fxsel(MsgEndDrag, 0), data);
    return 1;
  }
  if (currentItem != nullptr && currentItem->isEnabled()) releaseSelect(event->state);
  setAnchorItem(currentItem);
  if (event->clickCount == 1)
    notifySelf(MsgClicked, currentItem);
  else if (event->clickCount == 2)
    notifySelf(MsgDoubleClicked, currentItem);
  if (currentItem != nullptr && currentItem->isEnabled()) notifySelf(MsgCommand, currentItem);
  return 1;
}

// Press state is kept to the release: a click on an already selected item reduces to it here.
void FXTreeList::releaseSelect(uint32_t state) {
  switch (selectMode()) {
    case TreeListSingleSelect:
    case TreeListMultipleSelect:
      if (pressState) deselectItem(currentItem, true);
      return;
    case TreeListExtendedSelect:
      if (state & FXStateControl) {
        if (pressState) deselectItem(currentItem, true);
      } else if (!(state & FXStateShift) && pressState) {
        clearSelection(true);
        selectItem(currentItem, true);
        if (!isItemVisible(currentItem)) ensureItemVisible(currentItem);
      }
      return;
    default:
      return;
  }
}

int32_t FXTreeList::onRightBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = eventOf(data);
  if (!beginPress(data)) return 0;
  if (notifyTarget(MsgRightButtonPress, data)) return 1;
  flags |= FlagPanning;
  grabX = event->winX - positionX;
  grabY = event->winY - positionY;
  return 1;
}

int32_t FXTreeList::onRightBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  flags &= ~FlagPanning;
  flags |= FlagUpdate;
  notifyTarget(MsgRightButtonRelease, data);
  return 1;
}
