// The standard handlers of pointer, button, key and crossing messages, hot keys and the
// context-help request. Input counts only while the window is enabled and shown.

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/windows/help_request.h"
#include "toolkit/windows/window.h"

namespace {

// Crossing codes of enter and leave: those that a grab or an ungrab causes.
constexpr uint32_t CrossingGrab = 1;
constexpr uint32_t CrossingUngrab = 2;
// Shift, Control and the three buttons: while any is held no tip may show.
constexpr uint32_t TipBlockingState =
    FXStateShift | FXStateControl | FXStateLeftButton | FXStateMiddleButton | FXStateRightButton;

// A crossing without an event record counts as a plain one with nothing held.
uint32_t crossingCode(const void* data) {
  return data != nullptr ? static_cast<const FXEvent*>(data)->code : 0;
}
uint32_t eventState(const void* data) {
  return data != nullptr ? static_cast<const FXEvent*>(data)->state : 0;
}

FXAccelTable* nearestAccelTable(const FXWindow* window) {
  for (; window != nullptr; window = window->getParent())
    if (window->getAccelTable() != nullptr) return window->getAccelTable();
  return nullptr;
}

}  // namespace

int32_t FXWindow::onEnter(FXObject*, uint32_t, void* data) {
  if (crossingCode(data) != CrossingGrab) {
    FXAppCore::current()->cursorWindow = this;
    if ((eventState(data) & TipBlockingState) == 0) flags |= FlagTip;
    flags |= FlagHelp;
  }
  if (isEnabled()) notifyTarget(MsgEnter, data);
  return 1;
}

int32_t FXWindow::onLeave(FXObject*, uint32_t, void* data) {
  if (crossingCode(data) != CrossingUngrab) {
    FXAppCore::current()->cursorWindow = parent;
    flags &= ~uint32_t(FlagTip | FlagHelp);
  }
  if (isEnabled()) notifyTarget(MsgLeave, data);
  return 1;
}

int32_t FXWindow::onButtonPress(FXObject*, uint32_t selector, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  if (!grabbed()) grab();
  return notifyTarget(fxseltype(selector), data) != 0 ? 1 : 0;
}

int32_t FXWindow::onButtonRelease(FXObject*, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (grabbed()) ungrab();
  return notifyTarget(fxseltype(selector), data) != 0 ? 1 : 0;
}

// Key press, key release and wheel: the target's answer.
int32_t FXWindow::onKeyPress(FXObject*, uint32_t selector, void* data) {
  return isEnabled() ? notifyTarget(fxseltype(selector), data) : 0;
}

int32_t FXWindow::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  return onKeyPress(sender, selector, data);
}

int32_t FXWindow::onMouseWheel(FXObject* sender, uint32_t selector, void* data) {
  return onKeyPress(sender, selector, data);
}

uint32_t FXWindow::addHotKey(uint32_t code) {
  FXAccelTable* table = nearestAccelTable(this);
  if (table == nullptr) return 0;
  return uint32_t(
      fxacceladd(table, code, this, fxsel(MsgKeyPress, IdHotKey), fxsel(MsgKeyRelease, IdHotKey)));
}

void FXWindow::removeHotKey(uint32_t code) {
  if (FXAccelTable* table = nearestAccelTable(this)) fxaccelremove(table, code);
}

// A window without a value in its shell's map hands the request up to its parent.
int32_t FXWindow::onCmdContextHelp(FXObject* sender, uint32_t selector, void* data) {
  int32_t value = handle(this, fxsel(MsgCommand, IdQueryShellValue), nullptr);
  if (value == 0) return parent != nullptr ? parent->handle(sender, selector, data) : 0;
  FXHelpRequest request;
  request.kind = FXHelpRequest::KindValue;
  request.shell = getShell();
  request.value = value;
  translateToScreen(request.x, request.y);
  getApp()->showHelp(&request);
  return 1;
}
