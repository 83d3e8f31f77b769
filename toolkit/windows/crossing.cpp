#include "toolkit/windows/crossing.h"

#include "toolkit/app/event.h"
#include "toolkit/windows/window.h"

namespace {

// Enter to each window from just below `stop` down to `window`, outermost first.
void enterDownTo(FXWindow* window, FXWindow* stop, FXEvent* event) {
  if (window == nullptr || window == stop) return;
  enterDownTo(window->getParent(), stop, event);
  window->handle(nullptr, fxsel(MsgEnter, 0), event);
}

}  // namespace

void fxsendcrossing(FXWindow* from, FXWindow* to, FXEvent* event) {
  event->code = 0;
  if (from == nullptr) {
    FXWindow* root = to != nullptr ? to->getRoot() : nullptr;
    enterDownTo(to, root, event);
    return;
  }
  FXWindow* common = FXWindow::commonAncestor(from, to);
  for (FXWindow* window = from; window != nullptr && window != common; window = window->getParent())
    window->handle(nullptr, fxsel(MsgLeave, 0), event);
  enterDownTo(to, common, event);
}
