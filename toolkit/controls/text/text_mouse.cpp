// The mouse, the selection, the primary selection and the clipboard, and drag-and-drop of the
// text widget, as source and as target.

#include <algorithm>
#include <cstdlib>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/memory.h"

namespace {

constexpr uint32_t kCopy = 2;
constexpr uint32_t kMove = 3;

// The cursors of a drag: the text I-beam, refused, copy, move.
constexpr uint32_t kTextCursor = 2;
constexpr uint32_t kRefusedCursor = 12;
constexpr uint32_t kCopyCursor = 13;
constexpr uint32_t kMoveCursor = 14;

// The pointer moved beyond the drag distance from the press position.
bool leftPress(const FXEvent* event, int32_t delta) {
  return std::abs(event->winX - event->clickX) > delta ||
         std::abs(event->winY - event->clickY) > delta;
}

}  // namespace

void FXText::placeAnchor(int32_t position) { anchor = clampPosition(position); }

int32_t FXText::selectUpTo(int32_t position, int32_t mode, bool notify) {
  if (options & TextNoSelection) return 0;
  const int32_t p = clampPosition(position);
  const int32_t lo = std::min(anchor, p);
  const int32_t hi = std::max(anchor, p);
  int32_t start = lo;
  int32_t end = hi;
  if (mode == SelectWords) {
    start = wordStartAt(lo);
    end = wordEndAfter(hi);
  } else if (mode == SelectRows) {
    start = rowStart(lo);
    end = nextRow(hi, 1);
  }
  if (start == end) {
    if (notify) {
      int32_t what[2] = {selectionStart, selectionEnd - selectionStart};
      FXWindow::notifyTarget(MsgDeselected, what);
    }
    releaseSelection();
  }
  bool changed = false;
  if (start != selectionStart) {
    repaintRange(start, selectionStart);
    selectionStart = start;
    changed = true;
  }
  if (end != selectionEnd) {
    repaintRange(end, selectionEnd);
    selectionEnd = end;
    changed = true;
  }
  if (start != end) {
    if (!hasSelection()) acquireSelection(&dragTypeString, 1);
    if (notify) {
      int32_t what[2] = {start, end - start};
      FXWindow::notifyTarget(MsgSelected, what);
    }
  }
  return changed ? 1 : 0;
}

int32_t FXText::dropSelection(bool notify) {
  if (!hasSelection()) return 0;
  if (notify) {
    int32_t what[2] = {selectionStart, selectionEnd - selectionStart};
    FXWindow::notifyTarget(MsgDeselected, what);
  }
  releaseSelection();
  repaintRange(selectionStart, selectionEnd);
  selectionStart = selectionEnd = anchor;
  return 1;
}

int32_t FXText::selectWholeText(bool notify) {
  anchor = 0;
  setCursorPos(length, false);
  return selectUpTo(cursor, SelectChars, notify);
}

int32_t FXText::selectRange(int32_t position, int32_t count, bool notify) {
  anchor = clampPosition(position);
  setCursorPos(anchor + std::max(count, 0), false);
  return selectUpTo(cursor, SelectChars, notify);
}

bool FXText::isPositionSelected(int32_t position) const {
  return hasSelection() && selectionStart <= position && position <= selectionEnd;
}

// Mouse.

int32_t FXText::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (FXWindow::notifyTarget(MsgLeftButtonPress, data)) return 1;
  flags &= ~FlagUpdate;
  if (event->clickCount == 1) {
    const int32_t p = positionAt(event->winX, event->winY);
    setCursorPos(p, true);
    scrollToPosition(p);
    if (event->state & FXStateShift) {
      selectUpTo(p, SelectChars, true);
    } else {
      dropSelection(true);
      placeAnchor(p);
      flashMatchingBracket();
    }
    mouseMode = MouseChars;
  } else {
    const bool words = event->clickCount == 2;
    anchor = cursor;
    selectUpTo(cursor, words ? SelectWords : SelectRows, true);
    mouseMode = words ? MouseWords : MouseRows;
  }
  return 1;
}

int32_t FXText::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  mouseMode = MouseNone;
  flags |= FlagUpdate;
  stopAutoScroll();
  FXWindow::notifyTarget(MsgLeftButtonRelease, data);
  return 1;
}

int32_t FXText::onRightBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (FXWindow::notifyTarget(MsgRightButtonPress, data)) return 1;
  mouseMode = MouseScroll;
  grabOffsetX = event->winX - positionX;
  grabOffsetY = event->winY - positionY;
  flags &= ~FlagUpdate;
  return 1;
}

int32_t FXText::onRightBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  flags |= FlagUpdate;
  mouseMode = MouseNone;
  FXWindow::notifyTarget(MsgRightButtonRelease, data);
  return 1;
}

int32_t FXText::onMiddleBtnPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (FXWindow::notifyTarget(MsgMiddleButtonPress, data)) return 1;
  const int32_t p = positionAt(event->winX, event->winY);
  setCursorPos(p, true);
  scrollToPosition(p);
  if (isPositionSelected(p))
    mouseMode = MouseMiddlePressed;
  else if (canEdit())
    mouseMode = MouseTryDrag;
  else
    getApp()->beep();
  flags &= ~FlagUpdate;
  return 1;
}

int32_t FXText::onMiddleBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  flags |= FlagUpdate;
  stopAutoScroll();
  if (FXWindow::notifyTarget(MsgMiddleButtonRelease, data)) return 1;
  if (mouseMode == MouseDrag) {
    handle(this, fxsel(MsgEndDrag, 0), data);
  } else if (mouseMode == MouseTryDrag) {
    FXUnicodeString text;
    if (getDNDText(FXChannelSelection, dragTypeString, text))
      handle(this, fxsel(MsgCommand, IdInsertString), const_cast<char16_t*>(text.text()));
  }
  mouseMode = MouseNone;
  return 1;
}

// The selection and the cursor follow the pointer once it left the drag distance.
void FXText::selectionAtPointer(const FXEvent* event) {
  if (!leftPress(event, getApp()->getDragDelta())) return;
  const int32_t p = positionAt(event->winX, event->winY);
  selectUpTo(p, mouseMode - 1, true);
  setCursorPos(p, true);
}

int32_t FXText::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  switch (mouseMode) {
    case MouseChars:
    case MouseWords:
    case MouseRows:
      if (startAutoScroll(event->winX, event->winY, false)) return 1;
      selectionAtPointer(event);
      return 1;
    case MouseScroll:
      setPosition(event->winX - grabOffsetX, event->winY - grabOffsetY);
      return 1;
    case MouseDrag:
      handle(this, fxsel(MsgDragged, 0), data);
      return 1;
    case MouseTryDrag:
      if (startAutoScroll(event->winX, event->winY, false)) return 1;
      if (leftPress(event, getApp()->getDragDelta()))
        setCursorPos(positionAt(event->winX, event->winY), true);
      return 1;
    case MouseMiddlePressed:
      if (event->moved) {
        mouseMode = MouseNone;
        if (handle(this, fxsel(MsgBeginDrag, 0), data)) mouseMode = MouseDrag;
      }
      return 1;
    default:
      return 0;
  }
}

int32_t FXText::onAutoScroll(FXObject* sender, uint32_t selector, void* data) {
  FXScrollArea::onAutoScroll(sender, selector, data);
  if (mouseMode < MouseChars || mouseMode > MouseRows) return 0;
  selectionAtPointer(getApp()->getCurrentEvent());
  return 1;
}

int32_t FXText::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUngrabbed(sender, selector, data);
  flags |= FlagUpdate;
  mouseMode = MouseNone;
  stopAutoScroll();
  return 1;
}

// The primary selection and the clipboard.

int32_t FXText::onSelectionLost(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onOwnershipChange(sender, selector, data);
  repaintRange(selectionStart, selectionEnd);
  return 1;
}

int32_t FXText::onSelectionGained(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onOwnershipChange(sender, selector, data);
  return 1;
}

int32_t FXText::onSelectionRequest(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (FXWindow::notifyTarget(MsgSelectionRequest, data)) return 1;
  if (event->requestedType != dragTypeString) return 0;
  setDNDText(FXChannelSelection, dragTypeString,
             extractText(selectionStart, selectionEnd - selectionStart));
  return 1;
}

int32_t FXText::onClipboardLost(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onOwnershipChange(sender, selector, data);
  clipboardText.clear();
  return 1;
}

int32_t FXText::onClipboardGained(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onOwnershipChange(sender, selector, data);
  return 1;
}

int32_t FXText::onClipboardRequest(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (FXWindow::notifyTarget(MsgClipboardRequest, data)) return 1;
  if (event->requestedType != dragTypeString) return 0;
  setDNDText(FXChannelClipboard, dragTypeString, clipboardText);
  return 1;
}

// Drag-and-drop, as the source.

int32_t FXText::onBeginDrag(FXObject*, uint32_t, void* data) {
  if (FXWindow::notifyTarget(MsgBeginDrag, data)) return 1;
  beginDrag(&dragTypeText, 1);
  setDragCursor(getApp()->getCursor(kRefusedCursor));
  return 1;
}

int32_t FXText::onEndDrag(FXObject*, uint32_t, void* data) {
  if (FXWindow::notifyTarget(MsgEndDrag, data)) return 1;
  endDrag(didAccept() != 0);
  setDragCursor(getApp()->getCursor(kTextCursor));
  return 1;
}

int32_t FXText::onDragged(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (FXWindow::notifyTarget(MsgDragged, data)) return 1;
  uint32_t action = kCopy;
  if (canEdit()) {
    const bool control = (event->state & FXStateControl) != 0;
    if ((event->state & FXStateShift) || (isDropTarget() && !control)) action = kMove;
  }
  handleDrag(event->rootX, event->rootY, action);
  const uint32_t accepted = didAccept();
  const uint32_t cursorIndex =
      accepted == 0 ? kRefusedCursor : accepted == kMove ? kMoveCursor : kCopyCursor;
  setDragCursor(getApp()->getCursor(cursorIndex));
  return 1;
}

int32_t FXText::onDndRequest(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (FXWindow::notifyTarget(MsgDndRequest, data)) return 1;
  if (event->requestedType == dragTypeText) {
    setDNDText(FXChannelDrag, dragTypeText,
               extractText(selectionStart, selectionEnd - selectionStart));
    return 1;
  }
  if (event->requestedType == dragTypeDelete) {
    if (canEdit()) handle(this, fxsel(MsgCommand, IdDeleteSel), nullptr);
    return 1;
  }
  return 0;
}

// Drag-and-drop, as the target.

int32_t FXText::onDndEnter(FXObject*, uint32_t, void* data) {
  FXWindow::notifyTarget(MsgDndEnter, data);
  return 1;
}

int32_t FXText::onDndLeave(FXObject*, uint32_t, void* data) {
  stopAutoScroll();
  FXWindow::notifyTarget(MsgDndLeave, data);
  return 1;
}

int32_t FXText::onDndMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (startAutoScroll(event->winX, event->winY, true)) return 1;
  if (FXWindow::notifyTarget(MsgDndMotion, data)) return 1;
  if (!offeredDNDType(FXChannelDrag, dragTypeText)) return 0;
  const uint32_t action = getDragAction();
  if (!canEdit() || (action != kCopy && action != kMove)) return 1;
  const int32_t p = positionAt(event->winX, event->winY);
  setCursorPos(p, true);
  scrollToPosition(p);
  if (!isPositionSelected(p)) acceptDrop(1);
  return 1;
}

int32_t FXText::onDndDrop(FXObject*, uint32_t, void* data) {
  stopAutoScroll();
  if (FXWindow::notifyTarget(MsgDndDrop, data)) return 1;
  if (!canEdit()) return 0;
  FXUnicodeString text;
  if (!getDNDText(FXChannelDrag, dragTypeText, text)) return 1;
  if (getDragAction() == kMove) {
    uint8_t* nothing = nullptr;
    uint32_t size = 0;
    getDNDData(FXChannelDrag, dragTypeDelete, nothing, size);
    fxfree(&nothing);
  }
  handle(this, fxsel(MsgCommand, IdInsertString), const_cast<char16_t*>(text.text()));
  return 1;
}
