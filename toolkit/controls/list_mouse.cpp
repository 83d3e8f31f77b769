// The list under the pointer: presses and releases by selection mode, tracking, drags, panning,
// auto-scroll, crossing and the tip timer.

#include <algorithm>
#include <optional>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/list.h"

namespace {

const FXEvent& mouseEventOf(void* data) { return *static_cast<const FXEvent*>(data); }

bool withShiftHeld(const FXEvent& event) { return (event.state & FXStateShift) != 0; }
bool withControlHeld(const FXEvent& event) { return (event.state & FXStateControl) != 0; }

}  // namespace

void FXList::startTipTimer() {
  tipTimer = getApp()->addTimeout(getApp()->getMenuPause(), this, IdTipTimer);
}

void FXList::stopTipTimer() {
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  tipTimer = {};
}

// A row the pointer reached while the button is held or tracking is on.
void FXList::trackTo(int32_t row) {
  if (row < 0 || row == current) return;
  setCurrentItem(row, true);
  if (selectMode() == ListRangeSelect) {
    pressState = false;
    selectRangeTo(row, true);
  }
}

int32_t FXList::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onEnter(sender, selector, data);
  if (!tipTimer) startTipTimer();
  cursorRow = -1;
  return 1;
}

int32_t FXList::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onLeave(sender, selector, data);
  stopTipTimer();
  cursorRow = -1;
  return 1;
}

int32_t FXList::onTipTimer(FXObject*, uint32_t, void*) {
  flags |= FlagTip;
  tipTimer = {};
  return 1;
}

int32_t FXList::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent& event = mouseEventOf(data);
  const int32_t oldCursor = cursorRow;
  const uint32_t oldFlags = flags;
  flags &= ~uint32_t(FlagTip);
  stopTipTimer();
  if (flags & FlagPanning) {
    setPosition(event.winX - grabX, event.winY - grabY);
    return 1;
  }
  if (flags & FlagDragging) {
    if (startAutoScroll(event.winX, event.winY, true)) return 1;
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  if ((flags & FlagTryDrag) && event.moved) {
    flags &= ~uint32_t(FlagTryDrag);
    if (handle(this, fxsel(MsgBeginDrag, 0), data)) flags |= FlagDragging;
    return 1;
  }
  if ((flags & FlagPressed) || (options & ListAutoSelect)) {
    if (startAutoScroll(event.winX, event.winY, false)) return 1;
    const int32_t row = getItemAt(event.winY);
    if (row >= 0 && row != current) {
      trackTo(row);
      return 1;
    }
  }
  startTipTimer();
  cursorRow = getItemAt(event.winY);
  return cursorRow != oldCursor || (oldFlags & FlagTip) ? 1 : 0;
}

int32_t FXList::onAutoScroll(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onAutoScroll(sender, selector, data);
  if (flags & FlagDragging) {
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  if (!(flags & FlagPressed) && !(options & ListAutoSelect)) return 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  y = std::clamp(y, 0, std::max(shownHeight - 1, 0));
  trackTo(getItemAt(y));
  return 1;
}

std::optional<int32_t> FXList::beginPress(uint32_t type, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  flags &= ~uint32_t(FlagUpdate);
  if (notifyTarget(type, data)) return 1;
  return std::nullopt;
}

int32_t FXList::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent& event = mouseEventOf(data);
  if (const std::optional<int32_t> answer = beginPress(MsgLeftButtonPress, data)) return *answer;
  if (options & ListAutoSelect) return 1;
  const int32_t row = getItemAt(event.winY);
  if (row < 0) return 1;
  const int32_t hit = hitTestItem(row, event.winX, event.winY);
  setCurrentItem(row, true);
  FXListItem* item = items[row];
  pressState = item->isSelected();
  const bool unselectedEnabled = item->isEnabled() && !pressState;
  switch (selectMode()) {
    case ListSingleSelect:
    case ListToggleSelect:
      if (unselectedEnabled) selectItem(row, true);
      break;
    case ListBrowseSelect:
      break;
    default:
      pressInRangeMode(row, event, unselectedEnabled);
      break;
  }
  if (hit != 0 && item->isSelected() && item->isDraggable()) flags |= FlagTryDrag;
  flags |= FlagPressed;
  return 1;
}

bool FXList::extendFromAnchor(int32_t row, bool onlyEnabledAnchor) {
  if (anchor < 0) return false;
  if (!onlyEnabledAnchor || items[anchor]->isEnabled()) selectItem(anchor, true);
  selectRangeTo(row, true);
  return true;
}

void FXList::pressInRangeMode(int32_t row, const FXEvent& event, bool unselectedEnabled) {
  if (withShiftHeld(event)) {
    if (!extendFromAnchor(row, true)) {
      if (items[row]->isEnabled()) selectItem(row, true);
      setAnchorItem(row);
    }
    return;
  }
  if (withControlHeld(event)) {
    if (unselectedEnabled) selectItem(row, true);
  } else if (unselectedEnabled) {
    clearSelection(true);
    selectItem(row, true);
  }
  setAnchorItem(row);
}

int32_t FXList::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  const FXEvent& event = mouseEventOf(data);
  const uint32_t oldFlags = flags;
  if (!isEnabled()) return 0;
  ungrab();
  stopAutoScroll();
  flags |= FlagUpdate;
  flags &= ~uint32_t(FlagPressed | FlagTryDrag | FlagDragging);
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (!(oldFlags & FlagPressed) && !(options & ListAutoSelect)) return 1;
  if (oldFlags & FlagDragging) {
    handle(this, fxsel(MsgEndDrag, 0), data);
    return 1;
  }
  if (current >= 0 && items[current]->isEnabled()) releaseOnCurrent(event);
  ensureItemVisible(current);
  setAnchorItem(current);
  if (event.clickCount >= 1 && event.clickCount <= 3)
    noticeSelf(MsgClicked + uint32_t(event.clickCount - 1), current);
  if (current >= 0 && items[current]->isEnabled()) noticeSelf(MsgCommand, current);
  return 1;
}

// The press kept a selected item as it was, so that a drag could take the whole selection; the
// release settles it.
void FXList::releaseOnCurrent(const FXEvent& event) {
  if (!pressState) return;
  switch (selectMode()) {
    case ListSingleSelect:
    case ListToggleSelect:
      deselectItem(current, true);
      break;
    case ListBrowseSelect:
      break;
    default:
      if (withControlHeld(event)) {
        deselectItem(current, true);
      } else if (!withShiftHeld(event)) {
        clearSelection(true);
        selectItem(current, true);
      }
      break;
  }
}

int32_t FXList::onRightBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent& event = mouseEventOf(data);
  if (const std::optional<int32_t> answer = beginPress(MsgRightButtonPress, data)) return *answer;
  const int32_t row = getItemAt(event.winY);
  if (row < 0) {
    clearSelection(false);
  } else if (!items[row]->isSelected()) {
    setCurrentItem(row, true);
  }
  if (handle(this, fxsel(MsgCommand, IdContextMenu), reinterpret_cast<void*>(intptr_t(row))))
    return 0;
  flags |= FlagPanning;
  grabX = event.winX - positionX;
  grabY = event.winY - positionY;
  return 1;
}

int32_t FXList::onRightBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  flags &= ~uint32_t(FlagPanning);
  flags |= FlagUpdate;
  notifyTarget(MsgRightButtonRelease, data);
  return 1;
}

int32_t FXList::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onUngrabbed(sender, selector, data);
  flags &= ~uint32_t(FlagPressed | FlagChanged | FlagTryDrag | FlagDragging | FlagPanning);
  flags |= FlagUpdate;
  stopAutoScroll();
  return 1;
}
