// The field's keys and mouse: cursor keys and edit shortcuts, typing, clicks, drags with
// auto-scroll, and the middle button's paste of the primary selection.
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/controls/text_field_keys.h"
#include "toolkit/core/key_codes.h"

namespace {

// The key's unshifted letters for the Control shortcuts.
constexpr uint32_t KeyLetterA = 0x61;
constexpr uint32_t KeyLetterC = 0x63;
constexpr uint32_t KeyLetterV = 0x76;
constexpr uint32_t KeyLetterX = 0x78;

// Function keys (bit 0x8000) are never typed text, unless marked as carrying a character.
constexpr uint32_t KeyFunctionBit = 0x8000;
constexpr uint32_t KeyCharacterBit = 0x80000000;

// The cursor command of a movement key, 0 for other keys.
uint32_t movementCommand(uint32_t code) {
  switch (code) {
    case KeyHome:
    case KeyKeypadHome:
      return FXTextField::IdCursorHome;
    case KeyEnd:
    case KeyKeypadEnd:
      return FXTextField::IdCursorEnd;
    case KeyRight:
    case KeyKeypadRight:
      return FXTextField::IdCursorRight;
    case KeyLeft:
    case KeyKeypadLeft:
      return FXTextField::IdCursorLeft;
    default:
      return 0;
  }
}

}  // namespace

int32_t FXTextField::command(uint32_t identifier, void* data) {
  return handle(this, fxsel(MsgCommand, identifier), data);
}

int32_t FXTextField::editCommand(uint32_t identifier) {
  if (canEdit())
    command(identifier);
  else
    getApp()->beep();
  return 1;
}

int32_t FXTextField::onKeyPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data) != 0) return 1;
  flags &= ~uint32_t(FlagUpdate);
  const bool shifted = (event->state & FXStateShift) != 0;
  const bool control = (event->state & FXStateControl) != 0;
  if (const uint32_t movement = movementCommand(event->code)) {
    command(movement);
    command(shifted ? IdExtend : IdMark);
    return 1;
  }
  switch (event->code) {
    case KeyBackSpace:
      return editCommand(hasSelection() ? IdDeleteSel : IdBackspace);
    case KeyDeleteChar:
    case KeyKeypadDelete:
      return editCommand(hasSelection() ? IdDeleteSel : IdDelete);
    case KeyReturn:
    case KeyKeypadEnter:
      confirm();
      return 1;
    case KeyInsert:
    case KeyKeypadInsert:
      if (control) return command(IdCopySel), 1;
      if (shifted) return editCommand(IdPasteSel);
      return command(IdToggleOverstrike), 1;
    case KeyLetterA:
      if (control) return command(IdSelectAll), 1;
      break;
    case KeyLetterC:
      if (control) return command(IdCopySel), 1;
      break;
    case KeyLetterV:
      if (control) return editCommand(IdPasteSel);
      break;
    case KeyLetterX:
      if (control) return editCommand(IdCutSel);
      break;
    default:
      break;
  }
  return typeText(*event);
}

void FXTextField::confirm() {
  if (!canEdit()) {
    getApp()->beep();
    return;
  }
  flags |= FlagUpdate;
  if ((flags & FlagChanged) == 0) return;
  flags &= ~uint32_t(FlagChanged);
  sendCommand();
}

int32_t FXTextField::typeText(const FXEvent& event) {
  if (event.state & (FXStateControl | FXStateAlt)) return 0;
  if ((event.code & KeyFunctionBit) && (event.code & KeyCharacterBit) == 0) return 0;
  // Tab, Escape and other control characters belong to the parent.
  if (!event.text.empty() && event.text.unitAt(0) < 0x20) return 0;
  if (!canEdit()) {
    getApp()->beep();
    return 1;
  }
  if (event.text.empty()) return 1;
  if (hasSelection()) command(IdDeleteSel);
  FXUnicodeString typed = event.text;
  command((options & TextFieldOverstrike) ? IdOverstString : IdInsertString,
          const_cast<char16_t*>(typed.text()));
  return 1;
}

int32_t FXTextField::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~uint32_t(FlagTip);
  if ((options & TextFieldNoFocus) == 0) handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data) != 0) return 1;
  if (options & TextFieldNoClickEdit) return 0;
  if (event->clickCount == 1) {
    setCursorPos(positionAtX(event->winX));
    if (event->state & FXStateShift) {
      selectUpTo(cursor);
    } else {
      dropSelection();
      placeAnchor(cursor);
    }
    scrollToPosition(cursor);
    flags = (flags & ~uint32_t(FlagUpdate)) | FlagPressed;
  } else {
    placeAnchor(0);
    setCursorPos(contents.length());
    selectUpTo(cursor);
    scrollToPosition(cursor);
  }
  return 1;
}

int32_t FXTextField::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (grabbed()) ungrab();
  flags &= ~uint32_t(FlagPressed);
  stopAutoScroll();
  notifyTarget(MsgLeftButtonRelease, data);
  return 1;
}

int32_t FXTextField::onMiddleButtonPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  flags &= ~uint32_t(FlagTip);
  if ((options & TextFieldNoFocus) == 0) handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgMiddleButtonPress, data) != 0) return 1;
  setCursorPos(positionAtX(event->winX));
  placeAnchor(cursor);
  scrollToPosition(cursor);
  updateInside();
  flags &= ~uint32_t(FlagUpdate);
  return 1;
}

int32_t FXTextField::onMiddleButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (grabbed()) ungrab();
  if (notifyTarget(MsgMiddleButtonRelease, data) != 0) return 1;
  if (!canEdit()) {
    getApp()->beep();
    return 1;
  }
  FXUnicodeString primary;
  if (getDNDText(FXChannelSelection, dragTypeString, primary))
    command(IdInsertString, const_cast<char16_t*>(primary.text()));
  return 1;
}

int32_t FXTextField::onMotion(FXObject*, uint32_t, void* data) {
  if ((flags & FlagPressed) == 0) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  if (event->winX < border + padLeft || event->winX > width - border - padRight) {
    if (!scrollTimer)
      scrollTimer = getApp()->addTimeout(getApp()->getScrollSpeed(), this, IdAutoScrollTimer);
    return 1;
  }
  stopAutoScroll();
  moveSelectionEnd(positionAtX(event->winX));
  return 1;
}

void FXTextField::moveSelectionEnd(int32_t position) {
  drawCursor(0);
  setCursorPos(position);
  selectUpTo(cursor);
}

void FXTextField::stopAutoScroll() {
  if (!scrollTimer) return;
  getApp()->removeTimeout(scrollTimer);
  scrollTimer = FXTimer{};
}

int32_t FXTextField::onAutoScroll(FXObject*, uint32_t, void*) {
  // The handle named the timer that just fired.
  scrollTimer = FXTimer{};
  if ((flags & FlagPressed) == 0) return 1;
  int32_t x = 0, y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  const int32_t lo = border + padLeft;
  const int32_t hi = width - border - padRight;
  if (x >= lo && x <= hi) return 1;
  const int32_t before = shift;
  if (autoScrollShift(x, lo, hi))
    scrollTimer = getApp()->addTimeout(getApp()->getScrollSpeed(), this, IdAutoScrollTimer);
  if (shift != before) updateInside();
  const int32_t position = positionAtX(x < lo ? lo : hi);
  if (position != cursor) moveSelectionEnd(position);
  return 1;
}

bool FXTextField::autoScrollShift(int32_t x, int32_t lo, int32_t hi) {
  const int32_t tw = unitsWidth(0, contents.length());
  if ((options & TextFieldRight) == 0) {
    const int32_t spare = (hi - lo) - tw;
    if (spare >= 0) return false;
    if (x < lo) {
      shift += lo - x;
      if (shift < 0) return true;
      shift = 0;
      return false;
    }
    shift += hi - x;
    if (shift > spare) return true;
    shift = spare;
    return false;
  }
  const int32_t spare = tw - (hi - lo);
  if (spare <= 0) return false;
  if (x < lo) {
    shift += lo - x;
    if (shift < spare) return true;
    shift = spare;
    return false;
  }
  shift += hi - x;
  if (shift >= 1) return true;
  shift = 0;
  return false;
}
