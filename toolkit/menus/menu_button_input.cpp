// The menu button's input: presses and drags that post and choose, keys, crossing and grabs.
#include "toolkit/menus/menu_button.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/draw/theme.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/popup.h"

void FXMenuButton::repaintForHover() {
  if (!isEnabled()) return;
  if (options & MenuButtonToolbar) update();
  if (getApp()->getTheme()->repaintOnFocus(nullptr)) update();
}

int32_t FXMenuButton::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (FXLabel::onUpdate(sender, selector, data)) return 1;
  if ((options & MenuButtonAutoHide) && isShown()) {
    hide();
    requestLayout();
  }
  if (options & MenuButtonAutoGray) disable();
  return 1;
}

int32_t FXMenuButton::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onEnter(sender, selector, data);
  repaintForHover();
  return 1;
}

int32_t FXMenuButton::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onLeave(sender, selector, data);
  if (fxcrossingkind(data) == FXPlainCrossing && pane != nullptr && pane->isShown())
    grabFollowUp();
  repaintForHover();
  return 1;
}

// While posted the mouse grab is held only outside the pane, so the pane's entries see the
// pointer directly.
int32_t FXMenuButton::onMotion(FXObject*, uint32_t, void* data) {
  if (state == 0 || pane == nullptr) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  if (pane->contains(event->rootX, event->rootY)) {
    if (grabbed()) ungrab();
  } else if (!grabbed()) {
    grab();
  }
  return 1;
}

int32_t FXMenuButton::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusIn(sender, selector, data);
  updateInside();
  return 1;
}

int32_t FXMenuButton::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onFocusOut(sender, selector, data);
  updateInside();
  return 1;
}

int32_t FXMenuButton::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXLabel::onUngrabbed(sender, selector, data);
  sendUnpost();
  flags &= ~uint32_t(FlagPressed);
  flags |= FlagUpdate;
  return 1;
}

int32_t FXMenuButton::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const auto* event = static_cast<const FXEvent*>(data);
  const bool inside =
      event->winX >= 0 && event->winX < width && event->winY >= 0 && event->winY < height;
  if (state != 0 || !inside) {
    sendUnpost();
  } else if (isEnabled()) {
    sendPost();
    flags |= FlagPressed;
  }
  flags &= ~uint32_t(FlagUpdate);
  return 1;
}

// A release after dragging off the button closes; a click leaves the pane open.
int32_t FXMenuButton::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  flags &= ~uint32_t(FlagPressed);
  flags |= FlagUpdate;
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (static_cast<const FXEvent*>(data)->moved) sendUnpost();
  return 1;
}

// Every key is answered, so none reaches the shell while the button holds the keyboard.
int32_t FXMenuButton::onKeyPress(FXObject*, uint32_t selector, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (pane != nullptr && pane->isShown() && pane->handle(pane, selector, data)) return 1;
  if (notifyTarget(MsgKeyPress, data)) return 1;
  if (static_cast<const FXEvent*>(data)->code == KeyReturn) {
    if (state != 0)
      sendUnpost();
    else if (isEnabled())
      sendPost();
  }
  return 1;
}

int32_t FXMenuButton::onKeyRelease(FXObject*, uint32_t selector, void* data) {
  if (pane != nullptr && pane->isShown() && pane->handle(pane, selector, data)) return 1;
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyRelease, data)) return 1;
  const uint32_t code = static_cast<const FXEvent*>(data)->code;
  return fxisspacekey(code) ? 1 : 0;
}

int32_t FXMenuButton::onHotKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (state != 0)
    sendUnpost();
  else if (isEnabled())
    sendPost();
  return 1;
}

int32_t FXMenuButton::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }
