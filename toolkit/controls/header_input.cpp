// The header under the pointer: button presses on cells, boundary drags (live, or a split line
// drawn inverted on the parent), the resize cursor near boundaries, tips and help.
#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/header.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/paint_device.h"

namespace {

// Window flag: a cell boundary is being dragged.
constexpr uint32_t FlagHeaderResizing = 0x40000;
// Window flag the grab-lost handler clears beside the pressed flag.
constexpr uint32_t FlagHeaderGrabLostClears = 0x8000;
// The application's standard cursors: the normal arrow, and the column and row resize shapes.
constexpr uint32_t kHeaderNormalCursor = 0;
constexpr uint32_t kColumnResizeCursor = 3;
constexpr uint32_t kRowResizeCursor = 4;
// Inverting raster function and the split line's thickness.
constexpr int32_t kSplitLineRaster = 10;
constexpr int32_t kSplitLineThickness = 2;

}  // namespace

int32_t FXHeader::alongOf(const FXEvent* event) const {
  return isVertical() ? event->winY : event->winX;
}

void FXHeader::repaintActiveBand() {
  if (isVertical())
    updateRect(0, activePosition, width, activeSize);
  else
    updateRect(activePosition, 0, activeSize, height);
}

void FXHeader::drawSplitLine(int32_t coordinate) {
  FXWindow* under = getParent();
  if (under == nullptr) return;
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(under);
  device->clipChildren(false);
  device->setRasterFunction(kSplitLineRaster);
  if (isVertical())
    device->paintRect(0, ypos + coordinate, under->getWidth(), kSplitLineThickness);
  else
    device->paintRect(xpos + coordinate, 0, kSplitLineThickness, under->getHeight());
}

void FXHeader::beginBoundaryDrag(int32_t index, int32_t start, int32_t span) {
  setDragCursor(getApp()->getCursor(isVertical() ? kRowResizeCursor : kColumnResizeCursor));
  active = index;
  activePosition = start;
  activeSize = span;
  flags &= ~uint32_t(FlagUpdate);
  flags |= FlagPressed | FlagHeaderResizing;
}

void FXHeader::startPressAt(int32_t c) {
  int32_t p = firstStart();
  for (int32_t i = 0; i < getNumItems(); ++i) {
    if (!isItemShown(i)) continue;
    const int32_t s = spanOf(i);
    if ((options & HeaderButton) && p + ResizeZone <= c && c < p + s - ResizeZone) {
      active = i;
      activePosition = p;
      activeSize = s;
      pressed = true;
      repaintActiveBand();
      flags &= ~uint32_t(FlagUpdate);
      flags |= FlagPressed;
      return;
    }
    if (p + s - ResizeZone <= c && c < p + s) {
      beginBoundaryDrag(i, p, s);
      return;
    }
    // Just past the end still resizes this cell, unless a later cell's own zone takes over.
    if (p + s <= c && c < p + s + ResizeZone) beginBoundaryDrag(i, p, s);
    p += s;
  }
}

int32_t FXHeader::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const int32_t c = alongOf(static_cast<const FXEvent*>(data));
  startPressAt(c);
  if (flags & FlagHeaderResizing) {
    grabOffset = c - activePosition - activeSize;
    if (!(options & HeaderLiveResize)) drawSplitLine(activePosition + activeSize);
  }
  return 1;
}

int32_t FXHeader::dragBoundary(int32_t c) {
  const int32_t newSize = std::max(c - grabOffset - activePosition, 0);
  if (newSize == activeSize) return 1;
  if (options & HeaderLiveResize) {
    setItemSize(active, newSize);
    noticeTarget(MsgChanged, active);
  } else {
    drawSplitLine(activePosition + activeSize);
    drawSplitLine(activePosition + newSize);
  }
  activeSize = newSize;
  return 1;
}

int32_t FXHeader::trackButton(const FXEvent* event) {
  const int32_t along = alongOf(event);
  const int32_t across = isVertical() ? event->winX : event->winY;
  const int32_t depth = isVertical() ? width : height;
  const bool inside = activePosition <= along && along < activePosition + activeSize &&
                      0 <= across && across < depth;
  if (inside != pressed) {
    pressed = inside;
    repaintActiveBand();
  }
  return 1;
}

bool FXHeader::nearBoundary(int32_t c) const {
  int32_t end = firstStart();
  for (int32_t i = 0; i < getNumItems(); ++i) {
    if (!isItemShown(i)) continue;
    end += spanOf(i);
    if (end - ResizeZone <= c && c < end + ResizeZone) return true;
  }
  return false;
}

int32_t FXHeader::onMotion(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  const uint32_t before = flags;
  flags &= ~uint32_t(FlagTip);
  if ((flags & (FlagPressed | FlagHeaderResizing)) == (FlagPressed | FlagHeaderResizing))
    return dragBoundary(alongOf(event));
  if (flags & FlagPressed) return trackButton(event);
  if (isEnabled() && nearBoundary(alongOf(event))) {
    setDefaultCursor(getApp()->getCursor(isVertical() ? kRowResizeCursor : kColumnResizeCursor));
    return 1;
  }
  setDefaultCursor(getApp()->getCursor(kHeaderNormalCursor));
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  tipTimer = getApp()->addTimeout(getApp()->getMenuPause(), this, IdTipTimer);
  return (before & FlagTip) ? 1 : 0;
}

int32_t FXHeader::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagPressed);
  flags |= FlagUpdate;
  if (!isEnabled()) return 0;
  ungrab();
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  if (flags & FlagHeaderResizing) {
    setDragCursor(getApp()->getCursor(kHeaderNormalCursor));
    if (!(options & HeaderLiveResize)) {
      drawSplitLine(activePosition + activeSize);
      setItemSize(active, activeSize);
      noticeTarget(MsgChanged, active);
    }
    flags &= ~FlagHeaderResizing;
  } else if (pressed) {
    pressed = false;
    repaintActiveBand();
    noticeTarget(MsgCommand, active);
  }
  return 1;
}

int32_t FXHeader::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onUngrabbed(sender, selector, data);
  flags &= ~uint32_t(FlagPressed | FlagHeaderGrabLostClears);
  flags |= FlagUpdate;
  return 1;
}

int32_t FXHeader::onTipTimer(FXObject*, uint32_t, void*) {
  flags |= FlagTip;
  tipTimer = FXTimer{};
  return 1;
}

int32_t FXHeader::onQueryTip(FXObject* sender, uint32_t, void*) {
  if (!(flags & FlagTip)) return 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  const int32_t index = getItemAt(isVertical() ? y : x);
  if (index < 0) return 0;
  return fxanswerquery(this, sender, items[size_t(index)]->getText(), true);
}

int32_t FXHeader::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, helpText, (flags & FlagHelp) != 0);
}
