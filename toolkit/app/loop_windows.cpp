// The window tree as the event loop sees it: the update walk's step and the modal filter's
// questions.

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/windows/window.h"

FXObject* fxwindowobject(FXWindow* window) { return window; }
FXWindow* fxwindowshell(const FXWindow* window) {
  return window != nullptr ? window->getShell() : nullptr;
}
bool fxwindowisbelow(const FXWindow* window, const FXWindow* ancestor) {
  return window != nullptr && window->isChildOf(ancestor);
}
bool fxwindowallowsinputwhenmodal(const FXWindow* shell) { return shell->allowsInputWhenModal(); }

void fxraiseandfocusshell(FXWindow* window) {
  FXWindow* shell = window->getShell();
  if (shell == nullptr) return;
  shell->raise();
  shell->setFocus();
}

namespace {

// The next window in pre-order: the first child, else the next sibling of the nearest
// ancestor-or-self that has one; none past the top.
FXWindow* nextInPreOrder(FXWindow* window) {
  if (window->getFirst() != nullptr) return window->getFirst();
  for (; window != nullptr; window = window->getParent()) {
    if (window->getNext() != nullptr) return window->getNext();
  }
  return nullptr;
}

}  // namespace

void fxupdateonewindow(FXAppCore* core) {
  FXWindow* window = core->updateWindow;
  const uint32_t windowless = FXWindow::FlagWindowless;
  if (window->hasPlatformWindow() || (window->getFlags() & windowless)) {
    window->handle(core->getApp(), fxsel(MsgUpdate, 0), core->getCurrentEvent());
    // The handler may have destroyed the window: the position then stands at its parent.
    window = core->updateWindow;
    if (window == nullptr) return;
  }
  window->showAfterLayout();
  core->updateWindow = nextInPreOrder(window);
}
