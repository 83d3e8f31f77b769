// Geometry: move, position, resize, the layout requests and layout hints.

#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/windows/window.h"

void FXWindow::movePlatformWindow() {
  GrWindow* window = platformWindow();
  if (window == nullptr) return;
  int32_t parentX = 0, parentY = 0;
  if (parent != nullptr && parent->platformWindow() != nullptr) {
    parentX = parent->platformWindow()->rect().x1;
    parentY = parent->platformWindow()->rect().y1;
  }
  window->move(xpos + parentX, ypos + parentY);
}

void FXWindow::reshapePlatformWindow() {
  GrWindow* window = platformWindow();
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
  if (flags & FlagCreated) movePlatformWindow();
  if (width > 1 && height > 0 && pending) layout();
}

void FXWindow::position(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  const bool sizeChanged = newWidth != width || newHeight != height;
  const bool created = (flags & FlagCreated) != 0;
  const bool windowless = (flags & FlagWindowless) != 0;
  if (sizeChanged || x != xpos || y != ypos) {
    if (!created && windowless && parent != nullptr) parent->updateRect(xpos, ypos, width, height);
    xpos = x;
    ypos = y;
    width = newWidth;
    height = newHeight;
    if (created && sizeChanged) reshapePlatformWindow();
    if (windowless && parent != nullptr) parent->updateRect(xpos, ypos, width, height);
  }
  if (created) movePlatformWindow();
  if (sizeChanged) invalidate();
  if (width > 0 && height > 0 && (created || windowless) &&
      ((flags & FlagNeedsLayout) || sizeChanged))
    layout();
}

void FXWindow::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  if ((flags & FlagNeedsLayout) == 0 && newWidth == width && newHeight == height) return;
  width = newWidth;
  height = newHeight;
  if (flags & FlagCreated) reshapePlatformWindow();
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
