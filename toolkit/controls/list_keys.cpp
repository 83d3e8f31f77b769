// The list from the keyboard: selection keys, row movement, paging, type-ahead search; focus,
// the value messages, queries and the notices the list forwards to its target.

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/layout/scrollbar.h"

namespace {

constexpr uint32_t kListKeyHome = 0xFF50;
constexpr uint32_t kListKeyUp = 0xFF52;
constexpr uint32_t kListKeyDown = 0xFF54;
constexpr uint32_t kListKeyPageUp = 0xFF55;
constexpr uint32_t kListKeyPageDown = 0xFF56;
constexpr uint32_t kListKeyEnd = 0xFF57;
constexpr uint32_t kListKeyMenu = 0xFF67;
// The keypad's forms are the same codes less 0x8000.
constexpr uint32_t kListKeypadOffset = 0x8000;

const FXEvent& keyEventOf(void* data) { return *static_cast<const FXEvent*>(data); }

bool isListModifierKey(uint32_t code) {
  return (code >= 0xFFE1 && code <= 0xFFE4) || code == KeyAltLeft || code == KeyAltRight;
}

bool isListKey(uint32_t code, uint32_t key) { return code == key || code == key - kListKeypadOffset; }

intptr_t indexInData(void* data) { return reinterpret_cast<intptr_t>(data); }

}  // namespace

bool FXList::currentUsable() const { return current >= 0 && items[current]->isEnabled(); }

void FXList::commandIfUsable() {
  if (currentUsable()) noticeSelf(MsgCommand, current);
}

int32_t FXList::onKeyPress(FXObject*, uint32_t, void* data) {
  const FXEvent& event = keyEventOf(data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  const uint32_t code = event.code;
  if (fxisspacekey(code)) {
    spaceOnCurrent(event);
    return 1;
  }
  if (code == KeyReturn || code == KeyKeypadEnter) {
    lookup.clear();
    noticeSelf(MsgClicked, current);
    commandIfUsable();
    return 1;
  }
  if (isListKey(code, kListKeyHome)) return moveToRow(0, event);
  if (isListKey(code, kListKeyUp)) return moveToRow(current - 1, event);
  if (isListKey(code, kListKeyDown)) return moveToRow(current + 1, event);
  if (isListKey(code, kListKeyEnd)) return moveToRow(count - 1, event);
  if (isListKey(code, kListKeyPageUp) || isListKey(code, kListKeyPageDown)) {
    lookup.clear();
    const int32_t page = vertical->getPage();
    setPosition(positionX, positionY + (isListKey(code, kListKeyPageUp) ? page : -page));
    return 1;
  }
  if (code == kListKeyMenu)
    return handle(this, fxsel(MsgCommand, IdContextMenu),
                  reinterpret_cast<void*>(intptr_t(current)));
  if (isListModifierKey(code)) {
    if (flags & FlagDragging) handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  typeAhead(event);
  return 0;
}

void FXList::spaceOnCurrent(const FXEvent& event) {
  lookup.clear();
  if (currentUsable()) {
    switch (selectMode()) {
      case ListSingleSelect:
      case ListToggleSelect:
        toggleItem(current, true);
        break;
      case ListBrowseSelect:
        break;
      default:
        if (event.state & FXStateShift) {
          if (anchor >= 0) {
            selectItem(anchor, true);
            selectRangeTo(current, true);
          } else {
            selectItem(current, true);
          }
        } else if (event.state & FXStateControl) {
          toggleItem(current, true);
        } else {
          clearSelection(true);
          selectItem(current, true);
        }
        break;
    }
    setAnchorItem(current);
  }
  noticeSelf(MsgClicked, current);
  commandIfUsable();
}

int32_t FXList::moveToRow(int32_t row, const FXEvent& event) {
  lookup.clear();
  if (row >= 0 && row < count) {
    setCurrentItem(row, true);
    ensureItemVisible(row);
    if (selectMode() == ListRangeSelect && items[row]->isEnabled()) {
      const bool shift = (event.state & FXStateShift) != 0;
      const bool control = (event.state & FXStateControl) != 0;
      if (shift) {
        if (anchor >= 0) {
          selectItem(anchor, true);
          selectRangeTo(row, true);
        } else {
          selectItem(row, true);
          setAnchorItem(row);
        }
      } else if (!control) {
        clearSelection(true);
        selectItem(row, true);
        setAnchorItem(row);
      }
    }
  }
  commandIfUsable();
  return 1;
}

// Keys with Control or Alt and function keys search nothing; the key stays unhandled either way
// so that accelerators still see it.
void FXList::typeAhead(const FXEvent& event) {
  if (event.state & (FXStateControl | FXStateAlt)) return;
  if (event.code >= 0x8000 && event.code <= 0xFFFF) return;
  lookup.append(event.text);
  if (lookupTimer) getApp()->removeTimeout(lookupTimer);
  lookupTimer = getApp()->addTimeout(getApp()->getTypingSpeed(), this, IdLookupTimer);
  const int32_t row = findItem(lookup, current, ListSearchWrap | ListSearchPrefix);
  if (row >= 0) {
    setCurrentItem(row, true);
    ensureItemVisible(row);
    if (selectMode() == ListRangeSelect && items[row]->isEnabled()) {
      clearSelection(true);
      selectItem(row, true);
    }
    setAnchorItem(row);
  }
  commandIfUsable();
}

int32_t FXList::onLookupTimer(FXObject*, uint32_t, void*) {
  lookupTimer = {};
  lookup.clear();
  return 1;
}

int32_t FXList::onKeyRelease(FXObject*, uint32_t, void* data) {
  const FXEvent& event = keyEventOf(data);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  if (!isListModifierKey(event.code)) return 0;
  if (flags & FlagDragging) handle(this, fxsel(MsgDragged, 0), data);
  return 1;
}

int32_t FXList::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onFocusIn(sender, selector, data);
  if (current >= 0) {
    items[current]->setFocus(true);
    updateItem(current);
  }
  return 1;
}

int32_t FXList::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onFocusOut(sender, selector, data);
  if (current >= 0) {
    items[current]->setFocus(false);
    updateItem(current);
  }
  anchor = -1;
  return 1;
}

int32_t FXList::onNoticeToTarget(FXObject*, uint32_t selector, void* data) {
  return notifyTarget(fxseltype(selector), data);
}

int32_t FXList::onChanged(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgChanged, data);
  return 1;
}

int32_t FXList::onQueryTip(FXObject* sender, uint32_t, void*) {
  if (!(flags & FlagTip) || (options & ListAutoSelect) || cursorRow < 0 || cursorRow >= count)
    return 0;
  if (sender == nullptr) return 0;
  FXUnicodeString text = items[cursorRow]->getText();
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &text);
  return 1;
}

int32_t FXList::onQueryHelp(FXObject* sender, uint32_t, void*) {
  if (helpText.empty() || !(flags & FlagHelp) || sender == nullptr) return 0;
  FXUnicodeString text = helpText;
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &text);
  return 1;
}

int32_t FXList::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setCurrentItem(int32_t(indexInData(data)), false);
  return 1;
}

int32_t FXList::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  setCurrentItem(*static_cast<const int32_t*>(data), false);
  return 1;
}

int32_t FXList::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = current;
  return 1;
}
