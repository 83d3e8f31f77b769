// Geometry: move, position, resize, the layout requests and layout hints.

#include <vector>

#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/windows/window.h"

namespace {

// The windows whose hidden platform window waits for its geometry, and whether they are being
// given it (GUI thread only).
std::vector<FXWindow*> pendingGeometry;
bool applyingGeometry = false;

}  // namespace

// Every position is taken relative to the parent's platform window as it stands, and moving a
// platform window carries its children along: the waiting windows may be served in any order.
void FXWindow::applyPendingGeometry() {
  if (applyingGeometry) return;
  applyingGeometry = true;
  while (!pendingGeometry.empty()) {
    FXWindow* window = pendingGeometry.back();
    const uint8_t pending = window->geometryPending;
    window->dropPendingGeometry();
    window->givePlatformGeometry(pending);
  }
  applyingGeometry = false;
}

bool FXWindow::listPendingGeometry(uint8_t pending) {
  const GrWindow* window = grWindow();
  if (window == nullptr || window->visible()) return false;
  geometryPending = pending;
  windowCore()->geometrySlot = int32_t(pendingGeometry.size());
  pendingGeometry.push_back(this);
  pendingGeometryCount = int32_t(pendingGeometry.size());
  return true;
}

void FXWindow::dropPendingGeometry() {
  if (geometryPending == 0) return;
  FXWindowCore* part = windowCore();
  FXWindow* moved = pendingGeometry.back();
  pendingGeometry[size_t(part->geometrySlot)] = moved;
  moved->windowCore()->geometrySlot = part->geometrySlot;
  pendingGeometry.pop_back();
  pendingGeometryCount = int32_t(pendingGeometry.size());
  part->geometrySlot = -1;
  geometryPending = 0;
}

// Where the window's position lands on the screen: its parent's platform origin plus it.
void FXWindow::platformOrigin(int32_t& x, int32_t& y) const {
  x = xpos;
  y = ypos;
  if (parent != nullptr && parent->grWindow() != nullptr) {
    x += parent->grWindow()->rect().x1;
    y += parent->grWindow()->rect().y1;
  }
}

void FXWindow::movePlatformWindow() {
  GrWindow* window = grWindow();
  if (window == nullptr) return;
  int32_t x = 0, y = 0;
  platformOrigin(x, y);
  window->move(x, y);
}

void FXWindow::moveKeepingPixels(int32_t x, int32_t y) {
  GrWindow* window = grWindow();
  if (!(flags & FlagCreated) || window == nullptr || !window->visible() ||
      (flags & FlagNeedsLayout))
    return move(x, y);
  xpos = x;
  ypos = y;
  int32_t screenX = 0, screenY = 0;
  platformOrigin(screenX, screenY);
  window->moveKeepingPixels(screenX, screenY);
}

// The reshape reports the new size at the old place, and a shell takes a reported place for its
// own: a place that only echoes where the platform window stood is not a new one, and the place
// asked before the reshape holds. A window placed anew meanwhile (by its parent's layout) goes
// where that put it.
void FXWindow::givePlatformGeometry(uint8_t pending) {
  GrWindow* window = grWindow();
  if (window == nullptr) return;
  int32_t askedX = 0, askedY = 0;
  platformOrigin(askedX, askedY);
  const int32_t oldX = window->rect().x1;
  const int32_t oldY = window->rect().y1;
  if (pending & FXWindowCore::ShapePending) reshapePlatformWindow();
  window = grWindow();
  if (!(pending & FXWindowCore::PlacePending) || window == nullptr) return;
  int32_t x = 0, y = 0;
  platformOrigin(x, y);
  if (x == oldX && y == oldY) {
    x = askedX;
    y = askedY;
  }
  window->move(x, y);
}

void FXWindow::reshapePlatformWindow() {
  GrWindow* window = grWindow();
  if (window == nullptr) return;
  // One region serves every reshape (GUI thread only): a layout reshapes each window it sizes,
  // and a fresh region would cost allocations each time.
  static FXRegion shape;
  shape.grRegion().setRect(0, 0, 0, 0);
  getShapeRegion(shape);
  window->setGeometry(shape.grRegion());
}

void FXWindow::move(int32_t x, int32_t y) {
  const bool pending = (flags & FlagNeedsLayout) != 0;
  if (x == xpos && y == ypos && !pending) return;
  xpos = x;
  ypos = y;
  if ((flags & FlagCreated) && !deferPlatformGeometry(FXWindowCore::PlacePending))
    movePlatformWindow();
  if (width > 1 && height > 0 && pending) layout();
}

void FXWindow::position(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  if (flags & (FlagCreated | FlagWindowless)) return positionShown(x, y, newWidth, newHeight);
  // Not on screen yet and no layout before create: the new rectangle is all there is to keep.
  const bool sizeChanged = newWidth != width || newHeight != height;
  xpos = x;
  ypos = y;
  width = newWidth;
  height = newHeight;
  if (sizeChanged) invalidate();
}

void FXWindow::positionShown(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  const bool sizeChanged = newWidth != width || newHeight != height;
  const bool created = (flags & FlagCreated) != 0;
  const bool windowless = (flags & FlagWindowless) != 0;
  if (sizeChanged || x != xpos || y != ypos) {
    if (!created && parent != nullptr) parent->updateRect(xpos, ypos, width, height);
    xpos = x;
    ypos = y;
    width = newWidth;
    height = newHeight;
    if (windowless && parent != nullptr) parent->updateRect(xpos, ypos, width, height);
  } else if (created && platformWindowInPlace()) {
    // A relayout places most windows where they are: their platform window stays put.
    if ((flags & FlagNeedsLayout) && width > 0 && height > 0) layout();
    return;
  }
  // A hidden platform window takes its new shape and place together, later.
  const uint8_t pending = sizeChanged ? FXWindowCore::ShapePending | FXWindowCore::PlacePending
                                      : FXWindowCore::PlacePending;
  if (created && !deferPlatformGeometry(pending)) givePlatformGeometry(pending);
  if (sizeChanged) invalidate();
  if (width > 0 && height > 0 && ((flags & FlagNeedsLayout) || sizeChanged)) layout();
}

// The platform window stands where the window's position puts it, and no move or reshape of
// it waits: moving it there again would change nothing.
bool FXWindow::platformWindowInPlace() const {
  const GrWindow* window = grWindow();
  if (window == nullptr || geometryPending != 0) return false;
  int32_t parentX = 0, parentY = 0;
  if (parent != nullptr && parent->grWindow() != nullptr) {
    parentX = parent->grWindow()->rect().x1;
    parentY = parent->grWindow()->rect().y1;
  }
  return window->rect().x1 == xpos + parentX && window->rect().y1 == ypos + parentY;
}

void FXWindow::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  if ((flags & FlagNeedsLayout) == 0 && newWidth == width && newHeight == height) return;
  width = newWidth;
  height = newHeight;
  if ((flags & FlagCreated) && !deferPlatformGeometry(FXWindowCore::ShapePending))
    reshapePlatformWindow();
  invalidate();
  if (width > 1 && height > 0) layout();
}

void FXWindow::setX(int32_t x) {
  xpos = x;
  requestLayout();
}

void FXWindow::setY(int32_t y) {
  ypos = y;
  requestLayout();
}

void FXWindow::setWidth(int32_t newWidth) { resize(newWidth < 0 ? 0 : newWidth, height); }
void FXWindow::setHeight(int32_t newHeight) { resize(width, newHeight < 0 ? 0 : newHeight); }

void FXWindow::setLayoutHints(uint32_t hints) {
  const uint32_t changed = (options & ~LayoutHintMask) | (hints & LayoutHintMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

void FXWindow::layout() { flags &= ~uint32_t(FlagNeedsLayout); }

void FXWindow::requestLayout() {
  if (parent != nullptr) parent->requestLayout();
  flags |= FlagNeedsLayout;
}
