// Mouse and keyboard grabs and the window's two pointer shapes. The screen has one pointer
// image: a window shows its drag cursor while it holds the mouse grab, its default cursor
// otherwise, and neither while the wait cursor is up.

#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/windows/window.h"

namespace {

FXAppCore& appCore() { return *FXAppCore::current(); }

void createIfNeeded(FXCursor* cursor) {
  if (cursor != nullptr && cursor->id() == nullptr) cursor->create();
}

void showUnlessWaiting(FXCursor* cursor) {
  if (cursor != nullptr && !appCore().isWaitCursorShowing()) cursor->showAsPointer();
}

}  // namespace

bool FXWindow::underCursor() const { return appCore().cursorWindow == this; }

void FXWindow::setDefaultCursor(FXCursor* cursor) {
  if (cursor == nullptr) fxfatal("%s::setDefaultCursor: NULL cursor argument.", getClassName());
  if (cursor == defaultCursor) return;
  if (flags & FlagCreated) {
    createIfNeeded(cursor);
    // The one pointer image belongs to the window under it, unless a grab holds the pointer.
    if (underCursor() && appCore().mouseGrabWindow == nullptr) showUnlessWaiting(cursor);
  }
  defaultCursor = cursor;
}

void FXWindow::setDragCursor(FXCursor* cursor) {
  if (cursor == nullptr) fxfatal("%s::setDragCursor: NULL cursor argument.", getClassName());
  if (cursor == dragCursor) return;
  if (flags & FlagCreated) {
    createIfNeeded(cursor);
    if (grabbed()) showUnlessWaiting(cursor);
  }
  dragCursor = cursor;
}

bool FXWindow::grabbed() const { return appCore().mouseGrabWindow == this; }

void FXWindow::grab() {
  if (!(flags & FlagCreated)) return;
  createIfNeeded(dragCursor);
  if (!isShown()) fxwarn("%s::grab: Window is not visible.", getClassName());
  if (FXWindow* holder = appCore().mouseGrabWindow)
    holder->handle(this, fxsel(MsgUngrabbed, 0), appCore().getCurrentEvent());
  showUnlessWaiting(dragCursor);
  appCore().mouseGrabWindow = this;
}

void FXWindow::ungrab() {
  if (!(flags & FlagCreated)) return;
  appCore().mouseGrabWindow = nullptr;
  showUnlessWaiting(defaultCursor);
}

bool FXWindow::grabbedKeyboard() const { return appCore().keyboardGrabWindow == this; }

void FXWindow::grabKeyboard() {
  // The text names ungrabKeyboard; it is kept as users and logs know it.
  if (!isShown()) fxwarn("%s::ungrabKeyboard: Window is not visible.", getClassName());
  appCore().keyboardGrabWindow = this;
}

void FXWindow::ungrabKeyboard() { appCore().keyboardGrabWindow = nullptr; }

int32_t FXWindow::onUngrabbed(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgUngrabbed, data);
  return 1;
}
