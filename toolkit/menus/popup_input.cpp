// The open pop-up's input: the mouse grab handed between the grab holder (the grab owner, or the
// pop-up itself) and the entries as the pointer comes and goes, closing on a click outside, the
// highlight moved by the arrow keys, and plain letters as Alt hot keys.

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/menus/menu_keys.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/popup.h"

int32_t FXPopup::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onEnter(sender, selector, data);
  FXWindow* holder = getGrabOwner();
  // The entries get the pointer directly while it is over the pop-up.
  if (fxcrossingkind(data) == FXPlainCrossing && holder->grabbed()) holder->ungrab();
  return 1;
}

int32_t FXPopup::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onLeave(sender, selector, data);
  FXWindow* holder = getGrabOwner();
  if (fxcrossingkind(data) != FXPlainCrossing || !isShown() || holder->grabbed()) return 1;
  if (holder != this)
    holder->handle(this, selector, data);
  else if (data != nullptr && !contains(fxeventof(data)->rootX, fxeventof(data)->rootY))
    grab();
  return 1;
}

int32_t FXPopup::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = fxeventof(data);
  FXWindow* holder = getGrabOwner();
  if (contains(event->rootX, event->rootY)) {
    if (holder->grabbed()) holder->ungrab();
    return 1;
  }
  int16_t x = event->rootX;
  int16_t y = event->rootY;
  if (holder->getParent() != nullptr) holder->getParent()->translateFromScreen(x, y);
  if (!holder->contains(x, y) && !holder->grabbed()) holder->grab();
  return 1;
}

int32_t FXPopup::onMapped(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgMapped, data);
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  const bool inside =
      getCursorPosition(x, y, buttons) && x >= 0 && y >= 0 && x < width && y < height;
  FXWindow* holder = getGrabOwner();
  if (inside && holder->grabbed()) holder->ungrab();
  return 1;
}

// A press on the pop-up itself (its border, or an entry while the pop-up held the grab) only
// closes it; a press elsewhere closes it and goes to the window there as an entry and a press.
int32_t FXPopup::onButtonPress(FXObject*, uint32_t, void* data) {
  FXEvent* event = fxeventof(data);
  const bool onPopup = contains(event->rootX, event->rootY);
  handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  if (onPopup) return 1;
  FXWindow* window = getApp()->getWindowAt(event->rootX, event->rootY);
  if (window == nullptr || window == this) return 1;
  const uint32_t press =
      (event->state & FXStateLeftButton) ? MsgLeftButtonPress : MsgRightButtonPress;
  return fxredeliverpress(this, window, press, data);
}

int32_t FXPopup::onButtonRelease(FXObject*, uint32_t, void* data) {
  if (fxeventof(data)->moved) handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(0));
  return 1;
}

FXWindow* FXPopup::findHighlightable(FXWindow* start, FXWindow* stop, bool forwards) {
  for (FXWindow* child = start; child != nullptr && child != stop;
       child = forwards ? child->getNext() : child->getPrev()) {
    // Entries answer the question without looking at their state: a hidden or greyed one must
    // not take the highlight.
    if (!child->isEnabled()) continue;
    if (child->handle(this, fxsel(MsgActivate, 0), fxdataword(1))) return child;
  }
  return nullptr;
}

int32_t FXPopup::moveHighlight(bool forwards, void* data) {
  FXWindow* highlighted = getActiveChild();
  FXWindow* winner = nullptr;
  if (highlighted != nullptr) {
    winner = findHighlightable(forwards ? highlighted->getNext() : highlighted->getPrev(), nullptr,
                               forwards);
  }
  // Round again from the far end, up to and with the highlighted entry.
  if (winner == nullptr) {
    FXWindow* stop = highlighted != nullptr
                         ? (forwards ? highlighted->getNext() : highlighted->getPrev())
                         : nullptr;
    winner = findHighlightable(forwards ? getFirst() : getLast(), stop, forwards);
  }
  if (winner == nullptr) return 0;
  if (highlighted != nullptr) highlighted->handle(this, fxsel(MsgDeactivate, 0), data);
  winner->handle(this, fxsel(MsgActivate, 0), nullptr);
  return 1;
}

int32_t FXPopup::onFocusNext(FXObject*, uint32_t, void* data) { return moveHighlight(true, data); }

int32_t FXPopup::onFocusPrev(FXObject*, uint32_t, void* data) { return moveHighlight(false, data); }

int32_t FXPopup::offerToAccelerators(FXObject* sender, uint32_t selector, void* data,
                                     bool pressed) {
  return fxofferasaltkey(getAccelTable(), sender, selector, data, pressed);
}

int32_t FXPopup::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  FXEvent* event = fxeventof(data);
  const uint32_t code = event->code;
  if (code == KeyHelp || code == KeyAltLeft || code == KeyAltRight) {
    handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
    event->state &= ~uint32_t(FXStateModifierAfterKey);
    // The Alt's release must not put the bar back in the menu mode.
    getApp()->getCore()->keyPressSpent = true;
    return 1;
  }
  FXWindow* highlighted = getActiveChild();
  if (highlighted != nullptr && highlighted->handle(sender, selector, data)) return 1;
  if (fxisupkey(code)) return handle(this, fxsel(MsgFocusPrev, 0), fxdataword(1));
  if (fxisdownkey(code)) return handle(this, fxsel(MsgFocusNext, 0), fxdataword(1));
  return offerToAccelerators(sender, selector, data, true);
}

int32_t FXPopup::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  const uint32_t code = fxeventof(data)->code;
  FXWindow* highlighted = getActiveChild();
  if (highlighted != nullptr && highlighted->handle(sender, selector, data)) return 1;
  if (code == KeyEscape || code == KeyHelp) {
    handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(0));
    return 1;
  }
  if (fxisupkey(code) || fxisdownkey(code)) return 1;
  return offerToAccelerators(sender, selector, data, false);
}
