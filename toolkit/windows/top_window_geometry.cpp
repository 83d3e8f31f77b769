// The top-level window's geometry: its x, y, width and height are its content's inside the root
// MDI client, and the frame is placed around them; placement on showing; layout of the children
// and default sizes.

#include <algorithm>

#include "toolkit/layout/packer.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/windows/dummy_content.h"
#include "toolkit/windows/top_mdi_child.h"
#include "toolkit/windows/top_window.h"
#include "toolkit/windows/top_window_core.h"

namespace {

// The distance from a placement's anchor to the pointer when the pointer is outside the window.
constexpr int32_t PointerOffset = 20;

struct ScreenRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// A window's rectangle on the screen. Shells stand in the root at their own x, y (a top-level
// window's platform window follows its frame's layout, which may still be pending).
ScreenRect screenRectOf(const FXWindow* window) {
  int16_t x = 0, y = 0;
  if (window->isShell()) {
    window->getRoot()->translateToScreen(x, y);
    return {x + window->getX(), y + window->getY(), window->getWidth(), window->getHeight()};
  }
  window->translateToScreen(x, y);
  return {x, y, window->getWidth(), window->getHeight()};
}

// Centres `size` over the span [start, start + length) and, when the pointer lies before or
// after it, moves it so that the pointer stands just inside its near edge.
int32_t besidePointer(int32_t start, int32_t length, int32_t size, int32_t pointer) {
  int32_t at = start + (length - size) / 2;
  if (pointer < at)
    at = pointer - PointerOffset;
  else if (pointer >= at + size)
    at = pointer - size + PointerOffset;
  return at;
}

}  // namespace

void FXTopWindow::raiseToMinimum(int32_t& w, int32_t& h) {
  const bool created = getFrame() != nullptr;
  w = std::max(w, created ? getMinWidth() : 1);
  h = std::max(h, created ? getMinHeight() : 1);
}

void FXTopWindow::move(int32_t x, int32_t y) {
  if (x == xpos && y == ypos) return;
  xpos = x;
  ypos = y;
  if (FXTopMDIChild* frame = getFrame()) {
    frame->moveForContent(x, y);
    requestRootLayout();
  }
}

void FXTopWindow::resize(int32_t w, int32_t h) {
  if ((flags & FlagNeedsLayout) == 0 && w == width && h == height) return;
  raiseToMinimum(w, h);
  width = w;
  height = h;
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  frame->resizeForContent(w, h);
  requestRootLayout();
  update();
  if (w > 1 && h > 0) layout();
}

void FXTopWindow::position(int32_t x, int32_t y, int32_t w, int32_t h) {
  if ((flags & FlagNeedsLayout) == 0 && x == xpos && y == ypos && w == width && h == height) return;
  const bool resized = w != width || h != height;
  xpos = x;
  ypos = y;
  raiseToMinimum(w, h);
  width = w;
  height = h;
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  frame->positionForContent(x, y, w, h);
  requestRootLayout();
  if (w > 1 && h > 0 && resized) layout();
}

void FXTopWindow::followFrame() {
  const FXTopWindowCore* platformPart = topCore();
  const FXTopMDIChild* frame = platformPart->frame;
  const FXWindow* content = platformPart->content;
  // A minimised frame hides the content at no size: the window keeps its normal geometry.
  if (frame == nullptr || content == nullptr || !content->isShown()) return;
  if (content->getWidth() < 1 || content->getHeight() < 1) return;
  const bool resized = content->getWidth() != width || content->getHeight() != height;
  xpos = frame->getX() + content->getX();
  ypos = frame->getY() + content->getY();
  width = content->getWidth();
  height = content->getHeight();
  if (resized) layout();
}

void FXTopWindow::addFrameSize(int16_t&, int16_t&, int16_t& w, int16_t& h) {
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  FXRectangle rectangle(0, 0, w, h);
  frame->addFrameSize(rectangle);
  w = rectangle.w;
  h = rectangle.h;
}

void FXTopWindow::clampFrameToRoot(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  FXTopMDIChild* frame = getFrame();
  const bool framed = frame != nullptr && !frame->isMaximized() && !frame->isMinimized();
  const int32_t border = framed ? frame->getFrameBorder() : 0;
  const int32_t top = framed ? border + frame->frameTitleHeight() : 0;
  int16_t unusedX = 0, unusedY = 0, frameW = int16_t(w), frameH = int16_t(h);
  addFrameSize(unusedX, unusedY, frameW, frameH);
  int32_t frameX = x - border, frameY = y - top, outerW = frameW, outerH = frameH;
  clampToRoot(frameX, frameY, outerW, outerH);
  x = frameX + border;
  y = frameY + top;
  w = outerW - (frameW - w);
  h = outerH - (frameH - h);
}

void FXTopWindow::place(int32_t placement) {
  int32_t x = xpos, y = ypos, w = width, h = height;
  const ScreenRect root = screenRectOf(getRoot());
  const ScreenRect over = getOwner() != nullptr ? screenRectOf(getOwner()) : root;
  switch (placement) {
    case PlaceNearCursor: {
      const ScreenRect self = screenRectOf(this);
      int32_t px = 0, py = 0;
      uint32_t buttons = 0;
      getRoot()->getCursorPosition(px, py, buttons);
      x = self.x;
      y = self.y;
      const bool inside = px >= x && px < x + w && py >= y && py < y + h;
      if ((x == 0 && y == 0) || !inside) {
        x = besidePointer(over.x, over.width, w, px);
        y = besidePointer(over.y, over.height, h, py);
      }
      clampFrameToRoot(x, y, w, h);
      break;
    }
    case PlaceOnScreen:
      clampFrameToRoot(x, y, w, h);
      break;
    case PlaceOverOwner:
      x = over.x + (over.width - w) / 2;
      y = over.y + (over.height - h) / 2;
      clampFrameToRoot(x, y, w, h);
      break;
    case PlaceScreenCentre:
      x = (root.width - w) / 2;
      y = (root.height - h) / 2;
      break;
    case PlaceFullScreen:
      x = y = 0;
      w = root.width;
      h = root.height;
      break;
    default:
      break;
  }
  position(x, y, w, h);
}

void FXTopWindow::layout() {
  if (width == 0 || height == 0) return;
  int32_t left = padLeft, right = width - padRight, top = padTop, bottom = height - padBottom;
  const int32_t uniformW = (options & PackUniformWidth) ? maxChildWidth() : 0;
  const int32_t uniformH = (options & PackUniformHeight) ? maxChildHeight(right - left) : 0;
  const auto kept = [](bool keep, int32_t own, bool uniform, int32_t uniformSize, bool stretch,
                       int32_t span, auto askDefault) {
    if (keep) return own;
    if (uniform) return uniformSize;
    return stretch ? span : askDefault();
  };
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    const bool keepW = hints & LayoutKeepWidth, keepH = hints & LayoutKeepHeight;
    const bool uniW = options & PackUniformWidth, uniH = options & PackUniformHeight;
    const bool stretchX = hints & LayoutStretchX, stretchY = hints & LayoutStretchY;
    int32_t x = child->getX(), y = child->getY(), w = 0, h = 0;
    if (hints & LayoutHorizontalSide) {
      h = kept(keepH, child->getHeight(), uniH, uniformH, stretchY, bottom - top,
               [child] { return child->getDefaultHeight(0); });
      w = kept(keepW, child->getWidth(), uniW, uniformW, stretchX, right - left,
               [child, h] { return child->defaultWidthForHeight(h); });
      if (!fxkeepsy(hints)) {
        if (hints & LayoutMiddleY)
          y = top + (bottom - top - h) / 2;
        else
          y = (hints & LayoutAlignBottom) ? bottom - h : top;
      }
      if (!fxkeepsx(hints)) {
        if (hints & LayoutMiddleX) {
          x = left + (right - left - w) / 2;
        } else if (hints & LayoutFarSide) {
          x = right - w;
          right -= w + hSpacing;
        } else {
          x = left;
          left += w + hSpacing;
        }
      }
    } else {
      w = kept(keepW, child->getWidth(), uniW, uniformW, stretchX, right - left,
               [child] { return child->getDefaultWidth(); });
      h = kept(keepH, child->getHeight(), uniH, uniformH, stretchY, bottom - top,
               [child, w] { return child->getDefaultHeight(w); });
      if (!fxkeepsx(hints)) {
        if (hints & LayoutMiddleX)
          x = left + (right - left - w) / 2;
        else
          x = (hints & LayoutAlignRight) ? right - w : left;
      }
      if (!fxkeepsy(hints)) {
        if (hints & LayoutMiddleY) {
          y = top + (bottom - top - h) / 2;
        } else if (hints & LayoutFarSide) {
          y = bottom - h;
          bottom -= h + vSpacing;
        } else {
          y = top;
          top += h + vSpacing;
        }
      }
    }
    child->position(x, y, w, h);
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXTopWindow::getDefaultWidth() {
  const int32_t uniform = (options & PackUniformWidth) ? maxChildWidth() : 0;
  int32_t keptExtent = 0, sum = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t w = 0;
    if (hints & LayoutKeepWidth)
      w = child->getWidth();
    else if (options & PackUniformWidth)
      w = uniform;
    else if (!(hints & LayoutNoDefaultWidth))
      w = child->getDefaultWidth();
    if (fxkeepsx(hints))
      keptExtent = std::max(keptExtent, child->getX() + w);
    else if (hints & LayoutHorizontalSide)
      sum += w + (child->getNext() ? hSpacing : 0);
    else
      sum = std::max(sum, w);
  }
  return padLeft + padRight + std::max(keptExtent, sum);
}

int32_t FXTopWindow::getDefaultHeight(int32_t offered) {
  const int32_t inner = offered - padLeft - padRight;
  const int32_t uniform = (options & PackUniformHeight) ? maxChildHeight(inner) : 0;
  int32_t keptExtent = 0, sum = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t h = 0;
    if (hints & LayoutKeepHeight)
      h = child->getHeight();
    else
      h = (options & PackUniformHeight) ? uniform : child->getDefaultHeight(inner);
    if (fxkeepsy(hints))
      keptExtent = std::max(keptExtent, child->getY() + h);
    else if (hints & LayoutHorizontalSide)
      sum = std::max(sum, h);
    else
      sum += h + (child->getNext() ? vSpacing : 0);
  }
  return padTop + padBottom + std::max(keptExtent, sum);
}
