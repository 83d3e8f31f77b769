#include "toolkit/menus/menubar.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/menus/menu_messages.h"

static const FXMapEntry menubarMap[] = {
    fxmapentry<&FXMenubar::onEnter>(MsgEnter, 0),
    fxmapentry<&FXMenubar::onLeave>(MsgLeave, 0),
    fxmapentry<&FXMenubar::onMotion>(MsgMotion, 0),
    fxmapentry<&FXMenubar::onButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMenubar::onButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXMenubar::onButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXMenubar::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXMenubar::onButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXMenubar::onButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXMenubar::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXMenubar::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXMenubar::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXMenubar::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXMenubar::onCmdPost>(MsgCommand, FXWindow::IdPost),
    fxmapentry<&FXMenubar::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
};
FX_REGISTER_CLASS(FXMenubar, FXToolbar, menubarMap);

FXMenubar::FXMenubar() = default;

FXMenubar::FXMenubar(FXComposite* parent, FXComposite* dock, uint32_t options, int32_t x,
                     int32_t y, int32_t w, int32_t h, int32_t padLeft, int32_t padRight,
                     int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXToolbar(parent, dock, options, x, y, w, h, padLeft, padRight, padTop, padBottom, hSpacing,
                vSpacing) {
  flags |= FlagEnabled;
}

FXMenubar::FXMenubar(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t w,
                     int32_t h, int32_t padLeft, int32_t padRight, int32_t padTop,
                     int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXToolbar(parent, options, x, y, w, h, padLeft, padRight, padTop, padBottom, hSpacing,
                vSpacing) {
  flags |= FlagEnabled;
}

void FXMenubar::create() {
  FXToolbar::create();
  for (const uint32_t key : MenuModeKeys) addHotKey(key);
}

void FXMenubar::destroy() {
  for (const uint32_t key : MenuModeKeys) removeHotKey(key);
  FXToolbar::destroy();
}

bool FXMenubar::contains(int32_t x, int32_t y) const {
  if (FXToolbar::contains(x, y)) return true;
  return current != nullptr && current->contains(x - xpos, y - ypos);
}

bool FXMenubar::canPost(FXWindow* title) {
  return title->handle(this, fxsel(MsgCommand, IdPost), fxdataword(1)) != 0;
}

void FXMenubar::grabFollowUp() {
  if (grabbed()) return;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  if (!getCursorPosition(x, y, buttons)) return;
  if (!contains(x + xpos, y + ypos)) grab();
}

int32_t FXMenubar::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onEnter(sender, selector, data);
  if (current == nullptr || !current->isActive() || fxcrossingkind(data) != FXPlainCrossing) return 1;
  const FXEvent* event = fxeventof(data);
  if (contains(event->winX + xpos, event->winY + ypos) && grabbed()) ungrab();
  return 1;
}

int32_t FXMenubar::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onLeave(sender, selector, data);
  if (current != nullptr && current->isActive() && fxcrossingkind(data) == FXPlainCrossing)
    grabFollowUp();
  return 1;
}

int32_t FXMenubar::onMotion(FXObject*, uint32_t, void* data) {
  if (current == nullptr || !current->isActive()) {
    if (grabbed()) ungrab();
    return 1;
  }
  const FXEvent* event = fxeventof(data);
  const bool inside = contains(event->winX + xpos, event->winY + ypos);
  if (inside && grabbed()) ungrab();
  if (!inside && !grabbed()) grab();
  return 0;
}

// Any press while a menu is open closes it; what lies under the pointer, other than the bar and
// the title that was open, gets the press as an entry and a left press.
int32_t FXMenubar::onButtonPress(FXObject*, uint32_t, void* data) {
  FXWindow* wasOpen = current;
  handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  FXEvent* event = fxeventof(data);
  FXWindow* window = getApp()->getWindowAt(event->rootX, event->rootY);
  if (window == nullptr || window == this || window == wasOpen) return 1;
  return fxredeliverpress(this, window, MsgLeftButtonPress, data);
}

int32_t FXMenubar::onButtonRelease(FXObject*, uint32_t, void* data) {
  if (fxeventof(data)->moved) handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(0));
  return 1;
}

bool FXMenubar::postFrom(FXWindow* start, FXWindow* stop, bool forwards) {
  for (FXWindow* child = start; child != stop;
       child = forwards ? child->getNext() : child->getPrev()) {
    if (child->isEnabled() && handle(child, fxsel(MsgCommand, IdPost), fxdataword(1))) return true;
  }
  return false;
}

int32_t FXMenubar::onFocusNext(FXObject*, uint32_t, void*) {
  if (current == nullptr) return 0;
  return postFrom(current->getNext(), nullptr, true) || postFrom(getFirst(), nullptr, true);
}

int32_t FXMenubar::onFocusPrev(FXObject*, uint32_t, void*) {
  if (current == nullptr) return 0;
  return postFrom(current->getPrev(), nullptr, false) || postFrom(getLast(), nullptr, false);
}

int32_t FXMenubar::onHotKeyPress(FXObject*, uint32_t, void*) { return 0; }

int32_t FXMenubar::onHotKeyRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  const FXEvent* event = fxeventof(data);
  const bool altKey = event->code == KeyAltLeft || event->code == KeyAltRight;
  // An Alt released after another key went up is the end of an Alt combination, not a toggle.
  if (altKey && (event->state & FXStateModifierAfterKey) == 0) return 0;
  if (current != nullptr && current->isActive()) {
    handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
    return 1;
  }
  flags &= ~uint32_t(FlagActive);
  current = nullptr;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isEnabled() || !canPost(child)) continue;
    current = child;
    child->handle(this, fxsel(MsgActivate, 0), fxdataword(1));
    break;
  }
  grabFollowUp();
  return 1;
}

int32_t FXMenubar::onCmdPost(FXObject* sender, uint32_t, void* data) {
  auto* title = static_cast<FXWindow*>(sender);
  const bool question = data != nullptr;
  int32_t result = 0;
  if (title != current) result = switchTo(title, question);
  if (question) getShell()->setPopupOpen(true);
  return result;
}

// Steps 2 to 5 of a post: the old title gives way, and the new one opens its pane when the old
// one had its own open, else only takes the highlight (and the keyboard grab the old one held).
int32_t FXMenubar::switchTo(FXWindow* title, bool question) {
  const int32_t answer = canPost(title) ? 1 : 0;
  bool hadKeyboard = false;
  bool wasOpen = false;
  if (current != nullptr) {
    if (question && answer == 0) return 0;
    hadKeyboard = current->grabbedKeyboard();
    wasOpen = current->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(0)) != 0;
  }
  if (answer == 0) return 0;
  if (question && wasOpen) {
    const int32_t opened = title->handle(this, fxsel(MsgCommand, IdPost), fxdataword(0));
    if (opened != 0) current = title;
    return opened;
  }
  current = title;
  if (question) {
    title->handle(this, fxsel(MsgActivate, 0), fxdataword(hadKeyboard ? 1 : 0));
    grabFollowUp();
  }
  return answer;
}

int32_t FXMenubar::onCmdUnpost(FXObject*, uint32_t selector, void* data) {
  if (current == nullptr) return 1;
  current->handle(this, selector, data);
  if (!current->isActive()) current = nullptr;
  // Out of menu mode (a command chosen, a click away): the grab must not outlive the menu, or
  // whatever the command opens runs with the pointer held here.
  if (current == nullptr && grabbed()) ungrab();
  getShell()->setPopupOpen(false);
  return 1;
}
