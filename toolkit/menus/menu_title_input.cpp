// A title's input: the pointer asks the bar to make it current or to let it go, a press opens or
// closes its pane, and in the keyboard menu mode the keys move along the bar, open and close the
// pane, or go on to the shell's hot keys.

#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/menus/menu_keys.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/popup.h"

int32_t FXMenuTitle::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onEnter(sender, selector, data);
  if (isEnabled()) getParent()->handle(this, fxsel(MsgCommand, IdPost), fxdataword(1));
  update();
  return 1;
}

int32_t FXMenuTitle::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onLeave(sender, selector, data);
  // An open pane keeps the title current while the pointer goes down into it.
  if (isEnabled() && isActive() && !paneShown())
    getParent()->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  update();
  return 1;
}

int32_t FXMenuTitle::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  if (paneShown())
    getParent()->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  else
    handle(this, fxsel(MsgCommand, IdPost), fxdataword(0));
  return 1;
}

int32_t FXMenuTitle::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (fxeventof(data)->moved) getParent()->handle(this, fxsel(MsgCommand, IdUnpost), data);
  return 1;
}

bool FXMenuTitle::offerKey(FXObject*, uint32_t selector, void* data) {
  if (!isEnabled()) return false;
  if (notifyTarget(fxseltype(selector), data)) return true;
  return paneShown() && pane->handle(pane, selector, data) != 0;
}

int32_t FXMenuTitle::offerToShellTable(void* data, uint32_t selector, bool pressed) {
  if (paneShown() || !grabbedKeyboard()) return 0;
  return fxofferasaltkey(getShell()->getAccelTable(), this, selector, data, pressed);
}

int32_t FXMenuTitle::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (offerKey(sender, selector, data)) return 1;
  const uint32_t code = fxeventof(data)->code;
  if (fxisleftkey(code) || fxisrightkey(code)) {
    FXWindow* bar = getParent();
    bar->handle(this, fxsel(fxisleftkey(code) ? MsgFocusPrev : MsgFocusNext, 0), data);
    // The title now current opens its pane's first entry when the pane came open.
    if (FXWindow* active = bar->getActiveChild())
      active->handle(bar, fxsel(MsgFocusNext, 0), fxdataword(0));
    return 1;
  }
  return offerToShellTable(data, selector, true);
}

int32_t FXMenuTitle::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (offerKey(sender, selector, data)) return 1;
  const uint32_t code = fxeventof(data)->code;
  if (fxisenterkey(code) || fxisupkey(code) || fxisdownkey(code)) {
    handle(this, fxsel(MsgCommand, IdPost), fxdataword(0));
    handle(this, fxsel(MsgFocusNext, 0), fxdataword(0));
    return 1;
  }
  // Escape closes the pane and stays in the menu mode; F10 leaves the mode.
  if (code == KeyEscape || code == KeyF10) {
    getParent()->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(code == KeyF10 ? 1 : 0));
    return 1;
  }
  if (fxisleftkey(code) || fxisrightkey(code)) return 1;
  return offerToShellTable(data, selector, false);
}

int32_t FXMenuTitle::onHotKeyPress(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 1;
  handle(this, fxsel(MsgCommand, IdPost), fxdataword(0));
  handle(this, fxsel(MsgFocusNext, 0), fxdataword(0));
  return 1;
}

int32_t FXMenuTitle::onHotKeyRelease(FXObject*, uint32_t, void*) { return 0; }

int32_t FXMenuTitle::onActivate(FXObject*, uint32_t, void* data) {
  if (isActive()) return 0;
  flags |= FlagActive;
  if (data != nullptr && !grabbedKeyboard()) grabKeyboard();
  update();
  return 1;
}

int32_t FXMenuTitle::onDeactivate(FXObject*, uint32_t, void*) {
  if (!isActive()) return 0;
  flags &= ~uint32_t(FlagActive);
  if (grabbedKeyboard()) ungrabKeyboard();
  update();
  return 1;
}

int32_t FXMenuTitle::onFocusNext(FXObject*, uint32_t selector, void*) {
  if (!paneShown()) return 0;
  if (FXWindow* active = pane->getActiveChild())
    active->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  return pane->handle(this, selector, fxdataword(0));
}

// Data 1 is the bar's question whether the title can become current.
int32_t FXMenuTitle::onCmdPost(FXObject*, uint32_t, void* data) {
  if (data != nullptr) return 1;
  if (pane != nullptr && !pane->isShown()) post();
  flags |= FlagActive;
  if (!grabbedKeyboard()) grabKeyboard();
  update();
  return 1;
}

void FXMenuTitle::post() {
  int16_t x = 0;
  int16_t y = 0;
  translateToScreen(x, y);
  pane->popup(getParent(), x, y + height - 1, 0, 0);
  if (FXWindow* active = pane->getActiveChild())
    active->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  getParent()->handle(this, fxsel(MsgCommand, IdPost), fxdataword(1));
}

// Data 0 closes the pane and keeps the highlight (the menu mode goes on); any other data, or a
// title with nothing open, also lets the highlight go.
int32_t FXMenuTitle::onCmdUnpost(FXObject*, uint32_t, void* data) {
  if (paneShown()) {
    if (FXWindow* active = pane->getActiveChild())
      active->handle(this, fxsel(MsgDeactivate, 0), nullptr);
    pane->popdown();
    update();
    if (data == nullptr) return 1;
  }
  flags &= ~uint32_t(FlagActive);
  if (grabbedKeyboard()) ungrabKeyboard();
  update();
  return 0;
}
