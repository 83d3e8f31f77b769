// Create, detach, destroy, show, hide, enable and disable.

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/image.h"
#include "toolkit/windows/window.h"

void FXWindow::create() {
  if (flags & FlagCreated) return;
  if ((windowCore()->state & FXWindowCore::SettingsRead) == 0) readSettings();
  flags |= FlagCreated;
  if (flags & FlagWindowless) return;
  if (parent == nullptr || parent->grWindow() == nullptr)
    fxfatal("%s::create: trying to create window before creating parent window.", getClassName());
  if (owner != nullptr && owner->grWindow() == nullptr &&
      (owner->flags & FlagWindowless) == 0)
    fxfatal("%s::create: trying to create window before creating owner window.", getClassName());
  FXDrawable::create();
  if (defaultCursor != nullptr) defaultCursor->create();
  if (dragCursor != nullptr) dragCursor->create();
  // A parent still waiting for its geometry carries the new window along when it gets it.
  GrWindow* parentWindow = parent->grWindow();
  auto* window = new GrWindow;
  GrWindow::create(window, parentWindow, xpos + parentWindow->rect().x1,
                   ypos + parentWindow->rect().y1, width, height, this);
  platformHandle = window;
  // The platform window starts hidden: its shape waits for the show, as sizes set until then do.
  if (!deferPlatformGeometry(FXWindowCore::ShapePending)) reshapePlatformWindow();
  if (platformHandle == nullptr) fxfatal("%s::create: unable to create window.", getClassName());
  flags |= FlagCreated;
  // The platform window starts hidden; the update walk shows it once it is laid out.
  if (flags & FlagShown) show();
}

void FXWindow::detach() {
  FXDrawable::detach();
  defaultCursor = nullptr;
  dragCursor = nullptr;
  flags &= ~uint32_t(FlagCreated);
  dropPendingGeometry();
  if (FXAppCore* appCore = application != nullptr ? application->getCore() : nullptr) {
    if (appCore->mouseGrabWindow == this) appCore->mouseGrabWindow = nullptr;
    if (appCore->keyboardGrabWindow == this) appCore->keyboardGrabWindow = nullptr;
  }
  platformHandle = nullptr;
}

void FXWindow::destroy() {
  if (flags & FlagCreated) writeSettings();
  dropPendingGeometry();
  if (GrWindow* window = grWindow()) {
    if (application->isInitialized()) {
      window->destroy();
      delete window;
    }
  }
  delete backBuffer;
  flags &= ~uint32_t(FlagCreated);
  backBuffer = nullptr;
  platformHandle = nullptr;
}

bool FXWindow::platformWindowVisible() const {
  const GrWindow* window = grWindow();
  return window == nullptr || (flags & FlagWindowless) != 0 || window->visible();
}

void FXWindow::show() {
  if (flags & FlagShown) return;
  flags |= FlagShown;
  GrWindow* window = grWindow();
  if (window != nullptr && (flags & FlagNeedsLayout) == 0 && !window->visible()) {
    FXWindow* ownerShell = owner != nullptr && owner != parent ? owner->getShell() : nullptr;
    const bool ownerWaits =
        ownerShell != nullptr && ownerShell->isShown() && !ownerShell->platformWindowVisible();
    if (!ownerWaits) {
      applyPendingGeometry();
      window->show();
    }
  }
  if (flags & FlagWindowless) update();
}

void FXWindow::showAfterLayout() {
  if (!isShown() || (flags & FlagNeedsLayout) || platformWindowVisible()) return;
  flags &= ~uint32_t(FlagShown);
  show();
}

void FXWindow::hide() {
  if ((flags & FlagShown) == 0) return;
  killFocus();
  flags &= ~uint32_t(FlagShown);
  if (GrWindow* window = grWindow()) window->hide();
  if (grabbedKeyboard()) ungrabKeyboard();
  if (flags & FlagWindowless) update();
}

void FXWindow::enable() { flags |= FlagEnabled; }

void FXWindow::disable() {
  killFocus();
  if ((flags & FlagEnabled) == 0) return;
  flags &= ~uint32_t(FlagEnabled);
  if ((flags & FlagCreated) && grabbedKeyboard()) ungrabKeyboard();
}

void FXWindow::raise() {
  if (GrWindow* window = platformWindow()) window->raise();
}

void FXWindow::lower() {
  if (GrWindow* window = platformWindow()) window->lower();
}

void FXWindow::makeWindowless() {
  for (FXWindow* child = first; child != nullptr; child = child->next) child->makeWindowless();
  if (flags & FlagCreated) destroy();
  flags &= ~uint32_t(FlagWindowless | FlagDoubleBuffered | FlagWindowlessSubtree);
  flags |= FlagWindowless | FlagWindowlessSubtree;
  if (parent != nullptr) parent->flags |= FlagHasWindowlessChildren;
}

void FXWindow::invalidateTree() {
  for (FXWindow* child = first; child != nullptr; child = child->next) child->invalidateTree();
  invalidate();
}

void FXWindow::forceRefresh() {
  handle(this, fxsel(MsgUpdate, 0), nullptr);
  for (FXWindow* child = first; child != nullptr; child = child->next) child->forceRefresh();
}
