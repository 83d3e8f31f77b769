// The frame's sizes and places: title heights, the minimised size, the hit test of the drag
// zones, the normal and minimised geometry kept through moves and state changes, and the frame
// around a top-level window's content.

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/theme.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_window_button.h"

namespace {

// What the minimised frame adds to its buttons: room for a few letters of the title.
constexpr int32_t MinimizedTitleRoom = 38;
// The gap above and below the title bar's tallest part.
constexpr int32_t TitlePadding = 4;

}  // namespace

int32_t FXMDIChild::classicTitleHeight() {
  const int32_t tallest = std::max({font->getFontHeight(), windowButton->getDefaultHeight(0),
                                    closeButton->getDefaultHeight(0)});
  return tallest + TitlePadding;
}

int32_t FXMDIChild::layoutTitleHeight() {
  if (!(options & MdiTitle)) return 0;
  int32_t themed = 0;
  if (getApp()->getTheme()->mdiTitleHeight(this, themed)) return themed;
  return classicTitleHeight();
}

int32_t FXMDIChild::frameTitleHeight() {
  if (!(options & MdiTitle)) return 0;
  int32_t themed = 0;
  if (getApp()->getTheme()->mdiTitleHeight(this, themed)) return themed - borderWidth;
  return classicTitleHeight();
}

int32_t FXMDIChild::getDefaultWidth() {
  return windowButton->getDefaultWidth() + 3 * closeButton->getDefaultWidth() + 2 * borderWidth +
         MinimizedTitleRoom;
}

int32_t FXMDIChild::getDefaultHeight(int32_t) {
  int32_t themed = 0;
  if (getApp()->getTheme()->mdiTitleHeight(this, themed))
    return themed + (isMinimized() ? 0 : borderWidth);
  const int32_t borders = isMinimized() ? borderWidth : 2 * borderWidth;
  return classicTitleHeight() + borders + TitlePadding;
}

int32_t FXMDIChild::getMinFrameWidth() { return getDefaultWidth(); }
int32_t FXMDIChild::getMinFrameHeight() { return getDefaultHeight(0); }

int32_t FXMDIChild::frameWidthFor(int32_t contentWidth) { return contentWidth + 2 * borderWidth; }

int32_t FXMDIChild::frameHeightFor(int32_t contentHeight) {
  return contentHeight + frameTitleHeight() + 2 * borderWidth;
}

uint8_t FXMDIChild::hitCode(int32_t x, int32_t y) {
  if (options & MdiMaximizedFrame) return DragNone;
  uint8_t code = DragNone;
  if (!isMinimized() && (options & MdiResizable)) {
    if (x < ResizeZone) code = DragLeft;
    if (x >= width - ResizeZone) code |= DragRight;
    if (y < ResizeZone) code |= DragTop;
    if (y >= height - ResizeZone) code |= DragBottom;
  }
  const int32_t b = borderWidth;
  if (b <= x && x <= width - b && b <= y && y < b + frameTitleHeight()) code = DragTitle;
  return code;
}

void FXMDIChild::recordGeometry() {
  if ((options & MdiStateMask) == 0) {
    normalX = xpos;
    normalY = ypos;
    normalWidth = width;
    normalHeight = height;
  } else if (isMinimized()) {
    minimizedX = xpos;
    minimizedY = ypos;
    minimizedWidth = width;
    minimizedHeight = height;
  }
}

void FXMDIChild::resize(int32_t w, int32_t h) {
  options &= ~MdiMaximizedFrame;
  FXComposite::resize(w, h);
  recordGeometry();
}

void FXMDIChild::move(int32_t x, int32_t y) {
  if (options & (MdiMaximized | MdiMaximizedFrame)) return;
  if (isMinimized()) {
    minimizedX = x;
    minimizedY = y;
  } else {
    normalX = x;
    normalY = y;
  }
  FXComposite::move(x, y);
}

void FXMDIChild::position(int32_t x, int32_t y, int32_t w, int32_t h) {
  FXComposite::position(x, y, std::max(w, getMinFrameWidth()), std::max(h, getMinFrameHeight()));
  recordGeometry();
}

void FXMDIChild::maximize(bool notify) {
  if (options & (MdiMaximized | MdiMaximizedFrame)) return;
  recordGeometry();
  options &= ~MdiMinimized;
  options |= (options & MdiTopFrame) ? MdiMaximizedFrame : MdiMaximized;
  FXWindow::position(0, 0, parent->getWidth(), parent->getHeight());
  requestLayout();
  if (notify) handle(this, fxsel(MsgMaximize, 0), nullptr);
}

void FXMDIChild::minimize(bool notify) {
  if (!(options & MdiMinimizeButton) || isMinimized()) return;
  if (!isMaximized(true)) recordGeometry();
  options = (options & ~MdiStateMask) | MdiMinimized;
  FXWindow::position(minimizedX, minimizedY, getDefaultWidth(), getDefaultHeight(0));
  requestLayout();
  if (notify) handle(this, fxsel(MsgMinimize, 0), nullptr);
}

void FXMDIChild::restore(bool notify) {
  if (!(options & (MdiMinimizeButton | MdiMaximizeButton)) || !(options & MdiStateMask)) return;
  recordGeometry();
  options &= ~MdiStateMask;
  if (notify) handle(this, fxsel(MsgRestore, 0), nullptr);
  FXWindow::position(normalX, normalY, normalWidth, normalHeight);
  requestLayout();
}

void FXMDIChild::moveForContent(int32_t x, int32_t y) {
  if (options & (MdiMaximized | MdiMinimized)) return;
  move(std::max(0, x - borderWidth), std::max(0, y - borderWidth - frameTitleHeight()));
}

void FXMDIChild::resizeForContent(int32_t w, int32_t h) {
  if (options & (MdiMaximized | MdiMinimized)) return;
  resize(frameWidthFor(w), frameHeightFor(h));
}

void FXMDIChild::positionForContent(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (options & (MdiMaximized | MdiMinimized)) return;
  position(std::max(0, x - borderWidth), std::max(0, y - borderWidth - frameTitleHeight()),
           frameWidthFor(w), frameHeightFor(h));
}

void FXMDIChild::addFrameSize(FXRectangle& rectangle) {
  rectangle.w = int16_t(frameWidthFor(rectangle.w));
  rectangle.h = int16_t(frameHeightFor(rectangle.h));
}
