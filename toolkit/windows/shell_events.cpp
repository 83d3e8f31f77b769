// A shell's messages: keys and focus moves that wrap around, geometry reported by the graphics
// layer, modal changes, the actions on the top-level windows it owns, and help.

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/windows/shell.h"

int32_t FXShell::passReturnToDefault(FXObject* sender, uint32_t selector, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (event->code != KeyReturn && event->code != KeyKeypadEnter) return 0;
  if (FXWindow* defaultWindow = findDefault()) defaultWindow->handle(sender, selector, data);
  return 0;
}

int32_t FXShell::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (FXComposite::onKeyPress(sender, selector, data)) return 1;
  return passReturnToDefault(sender, selector, data);
}

int32_t FXShell::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (FXComposite::onKeyRelease(sender, selector, data)) return 1;
  return passReturnToDefault(sender, selector, data);
}

int32_t FXShell::wrapFocus(bool forwards, uint32_t selector, void* data) {
  if (FXWindow* focusChild = getFocus()) {
    FXWindow* after = forwards ? focusChild->getNext() : focusChild->getPrev();
    if (moveFocusFrom(after, forwards, selector, data)) return 1;
    focusChild->killFocus();
  }
  return moveFocusFrom(forwards ? getFirst() : getLast(), forwards, selector, data) ? 1 : 0;
}

int32_t FXShell::onFocusNext(FXObject*, uint32_t selector, void* data) {
  return wrapFocus(true, selector, data);
}

int32_t FXShell::onFocusPrev(FXObject*, uint32_t selector, void* data) {
  return wrapFocus(false, selector, data);
}

int32_t FXShell::onConfigure(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgConfigure, data);
  const FXRectangle& reported = static_cast<const FXEvent*>(data)->rect;
  xpos = reported.x;
  ypos = reported.y;
  if (reported.w != width || reported.h != height) {
    width = reported.w;
    height = reported.h;
    layout();
  }
  return 1;
}

int32_t FXShell::onModalChange(FXObject*, uint32_t, void* data) {
  if (data || !getOwner()) return 1;
  FXWindow* ownerShell = getOwner()->getShell();
  if (ownerShell->id() && ownerShell != getRoot()) ownerShell->raise();
  return 1;
}

int32_t FXShell::onPendingUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (!(flags & FlagUpdateOnDemand)) return FXComposite::onChgPendingUpdate(sender, selector, data);
  updateFromTarget(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
  return 1;
}

void FXShell::applyToOwnedWindow(FXWindow* window, uintptr_t action) {
  switch (action) {
    case HideOwned:
      if (window->isShown()) {
        window->hide();
        window->setFlagBits(FlagHiddenWithOwner, true);
      }
      break;
    case ShowOwned:
      if (window->getFlags() & FlagHiddenWithOwner) {
        window->setFlagBits(FlagHiddenWithOwner, false);
        window->show();
      }
      break;
    case DestroyOwned:
      window->destroy();
      break;
    case RaiseOwned:
      window->raise();
      break;
    case SelectOwned:
      window->handle(this, fxsel(MsgSelected, 0), nullptr);
      break;
    case DeselectOwned:
      window->handle(this, fxsel(MsgDeselected, 0), nullptr);
      break;
    default:
      break;
  }
}

int32_t FXShell::onCmdOwnedWindows(FXObject*, uint32_t, void* data) {
  uintptr_t action = reinterpret_cast<uintptr_t>(data);
  for (FXWindow* window = getRoot()->getFirst(); window; window = window->getNext()) {
    if (window->getOwner() && window->getOwner()->getShell() == this)
      applyToOwnedWindow(window, action);
  }
  return 0;
}

int32_t FXShell::onCmdHelp(FXObject*, uint32_t, void*) {
  int32_t topic = handle(this, fxsel(MsgCommand, IdQueryHelpTopic), nullptr);
  if (topic == 0) return 0;
  FXHelpRequest request;
  request.kind = FXHelpRequest::KindTopic;
  request.shell = this;
  request.topic = topic;
  getApp()->showHelp(&request);
  return 0;
}

// Context help climbs from the window to its shell and stops here.
int32_t FXShell::onCmdContextHelp(FXObject*, uint32_t, void*) { return 0; }

int32_t FXShell::onCmdQueryHelpTopic(FXObject*, uint32_t, void*) { return helpTopic; }
