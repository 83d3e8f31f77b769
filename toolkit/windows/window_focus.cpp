// The focus chain and the shell's default and initial windows. Every composite's focus field
// names the child on the way to the focused window; FlagFocused marks the chain while its shell
// holds the application's focus.

#include "toolkit/windows/window.h"

namespace {

// The default window of the window's shell, when that is another window.
FXWindow* otherDefault(const FXWindow* window) {
  FXWindow* shell = window->getShell();
  FXWindow* found = shell != nullptr ? shell->findDefault() : nullptr;
  return found != window ? found : nullptr;
}

}  // namespace

void FXWindow::setFocus() {
  if (parent != nullptr && parent->focus != this) {
    // Either the sibling on the chain lets go, or the chain is built upward to the shell.
    if (parent->focus != nullptr)
      parent->focus->killFocus();
    else
      parent->setFocus();
    parent->focus = this;
    if (parent->flags & FlagFocused) handle(this, fxsel(MsgFocusIn, 0), nullptr);
  }
  flags |= FlagHelp;
}

void FXWindow::killFocus() {
  if (parent != nullptr && parent->focus == this) {
    if (focus != nullptr) focus->killFocus();
    if (flags & FlagFocused) handle(this, fxsel(MsgFocusOut, 0), nullptr);
    parent->focus = nullptr;
  }
  flags &= ~uint32_t(FlagHelp);
}

int32_t FXWindow::onFocusIn(FXObject*, uint32_t, void* data) {
  flags |= FlagFocused;
  if (focus != nullptr)
    focus->handle(this, fxsel(MsgFocusIn, 0), nullptr);
  else if (FXWindow* other = otherDefault(this))
    other->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  notifyTarget(MsgFocusIn, data);
  return 1;
}

int32_t FXWindow::onFocusOut(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagFocused);
  if (focus != nullptr)
    focus->handle(this, fxsel(MsgFocusOut, 0), nullptr);
  else if (FXWindow* other = otherDefault(this))
    other->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  notifyTarget(MsgFocusOut, data);
  return 1;
}

int32_t FXWindow::onFocusSelf(FXObject*, uint32_t, void*) {
  if (!isEnabled() || !canFocus()) return 0;
  setFocus();
  return 1;
}

FXWindow* FXWindow::findDefault() {
  if (flags & FlagDefault) return this;
  for (FXWindow* child = first; child != nullptr; child = child->next)
    if (FXWindow* found = child->findDefault()) return found;
  return nullptr;
}

void FXWindow::setDefault(int32_t mode) {
  FXWindow* shell = getShell();
  FXWindow* current = shell != nullptr ? shell->findDefault() : nullptr;
  if (mode == 1) {
    if (current != nullptr) {
      current->flags &= ~uint32_t(FlagDefault);
      current->update();
    }
    flags |= FlagDefault;
  } else {
    if (current != nullptr) current->update();
    if (mode != 2) flags &= ~uint32_t(FlagDefault);
  }
  update();
}

void FXWindow::setInitial(bool enable) {
  if ((flags & FlagInitial) && !enable) flags &= ~uint32_t(FlagInitial);
  if ((flags & FlagInitial) || !enable) return;
  // At most one window of a shell carries the flag.
  if (FXWindow* shell = getShell()) {
    for (FXWindow* flagged = shell->findInitial(); flagged != nullptr && flagged->isInitial();
         flagged = shell->findInitial())
      flagged->flags &= ~uint32_t(FlagInitial);
  }
  flags |= FlagInitial;
}

// The flagged window, else the first window in tree order that can take the focus.
FXWindow* FXWindow::findInitial() {
  if (flags & FlagInitial) return this;
  FXWindow* candidate = this;
  for (FXWindow* child = last; child != nullptr; child = child->prev) {
    FXWindow* found = child->findInitial();
    if (found == nullptr) continue;
    if (found->isInitial()) return found;
    candidate = found;
  }
  return candidate->canFocus() ? candidate : nullptr;
}
