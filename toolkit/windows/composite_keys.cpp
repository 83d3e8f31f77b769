// Key routing and focus moves of a composite: keys go down the focus chain first, then to the
// default window (Return), the target and the accelerator table; what nobody takes becomes a
// focus move among the children.

#include "toolkit/windows/composite.h"

#include "toolkit/app/event.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/key_codes.h"

namespace {

// Set by the multi-line text widget while enabled: Return stays with it.
constexpr uint32_t FlagKeepsReturn = 0x100000;

struct Navigation {
  uint32_t key;
  uint32_t type;
};

// Tab and the context-menu key are decided apart; every other navigation key maps here.
constexpr Navigation navigationKeys[] = {
    {0xFF50, MsgFocusHome},  {0x7F95, MsgFocusHome},  {0xFF51, MsgFocusLeft},
    {0x7F96, MsgFocusLeft},  {0xFF52, MsgFocusUp},    {0x7F97, MsgFocusUp},
    {0xFF53, MsgFocusRight}, {0x7F98, MsgFocusRight}, {0xFF54, MsgFocusDown},
    {0x7F99, MsgFocusDown},  {0xFF57, MsgFocusEnd},   {0x7F9C, MsgFocusEnd},
    {0xFE20, MsgFocusPrev},  {0xFF55, MsgFocusPrev},  {0xFF56, MsgFocusNext},
};

}  // namespace

bool FXComposite::routeKeyToFocusChain(FXObject* sender, uint32_t selector, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  FXWindow* defaultWindow = findDefault();
  FXWindow* focusChild = getFocus();
  if (focusChild && focusChild->handle(sender, selector, data)) {
    if (event->code == KeyReturn && isShell() && defaultWindow) {
      FXWindow* focused = getFocusWindow();
      bool keepsReturn =
          (flags & FlagKeepsReturn) || (focused && (focused->getFlags() & FlagKeepsReturn));
      if (!keepsReturn) defaultWindow->handle(sender, selector, data);
    }
    return true;
  }
  return event->code == KeyReturn && defaultWindow && defaultWindow->handle(sender, selector, data);
}

int32_t FXComposite::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (routeKeyToFocusChain(sender, selector, data)) return 1;
  if (isEnabled() && notifyTarget(MsgKeyPress, data)) return 1;
  if (accelTable && fxaccelhandle(accelTable, sender, selector, data)) return 1;
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (event->code == 0xFF09) {
    uint32_t type = (event->state & FXStateShift) ? MsgFocusPrev : MsgFocusNext;
    return handle(this, fxsel(type, 0), data);
  }
  if (event->code == 0xFF67) return handle(this, fxsel(MsgCommand, IdContextMenu), nullptr);
  for (const Navigation& navigation : navigationKeys) {
    if (navigation.key == event->code) return handle(this, fxsel(navigation.type, 0), data);
  }
  return 0;
}

int32_t FXComposite::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (routeKeyToFocusChain(sender, selector, data)) return 1;
  if (isEnabled() && notifyTarget(MsgKeyRelease, data)) return 1;
  if (accelTable && fxaccelhandle(accelTable, sender, selector, data)) return 1;
  return 0;
}

bool FXComposite::moveFocusFrom(FXWindow* start, bool forwards, uint32_t selector, void* data) {
  for (FXWindow* child = start; child; child = forwards ? child->getNext() : child->getPrev()) {
    if (!child->isShown()) continue;
    if (child->isEnabled() && child->canFocus()) {
      child->handle(this, fxsel(MsgFocusSelf, 0), data);
      return true;
    }
    if (child->routesKeys() && child->handle(this, selector, data)) return true;
  }
  return false;
}

int32_t FXComposite::onFocusNext(FXObject*, uint32_t selector, void* data) {
  FXWindow* focusChild = getFocus();
  return moveFocusFrom(focusChild ? focusChild->getNext() : getFirst(), true, selector, data);
}

int32_t FXComposite::onFocusPrev(FXObject*, uint32_t selector, void* data) {
  FXWindow* focusChild = getFocus();
  return moveFocusFrom(focusChild ? focusChild->getPrev() : getLast(), false, selector, data);
}
