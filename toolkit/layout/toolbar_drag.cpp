// Dragging the tool bar by its grip: an exclusive-or outline on the root follows the pointer and
// snaps to the sides of the dock site. The outline, the site's free area and the pointer are all
// kept in root coordinates, so a site or a bar away from the root's origin snaps where it shows.

#include <cstdlib>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/toolbar.h"
#include "toolkit/windows/root_window.h"

namespace {

// How near (in pixels) the bar's corner must come to a side of the free area to dock there.
constexpr int32_t SnapDistance = 30;
constexpr int32_t RasterXor = 6;
constexpr uint32_t AllOnes = 0xFFFFFFFFu;
constexpr uint32_t OutlineWidth = 3;

// The free area of the site still open to docking, in root coordinates.
struct FreeArea {
  int32_t left, top, right, bottom;
  bool open() const { return left < right && top < bottom; }
};

// A child's rectangle in root coordinates.
FXRectangle rootRectangle(const FXWindow* window) {
  int16_t x = 0;
  int16_t y = 0;
  window->translateToScreen(x, y);
  return FXRectangle(x, y, int16_t(window->getWidth()), int16_t(window->getHeight()));
}

// A child docked at a side takes that side's strip out of the free area; children that keep their
// place along that axis take nothing.
void narrowBy(FreeArea& area, const FXWindow* child) {
  const uint32_t hints = child->getLayoutHints();
  const FXRectangle rect = rootRectangle(child);
  if (hints & LayoutHorizontalSide) {
    if (fxkeepsx(hints)) return;
    if (hints & LayoutFarSide)
      area.right = rect.x;
    else
      area.left = rect.x + rect.w;
  } else {
    if (fxkeepsy(hints)) return;
    if (hints & LayoutFarSide)
      area.bottom = rect.y;
    else
      area.top = rect.y + rect.h;
  }
}

// The next child of the site to narrow the area by, or none at the end or at a child that
// stretches both ways (the site's centre).
FXWindow* nextNarrowing(FXWindow* child, const FXWindow* bar, uint32_t centreHints) {
  while (child != nullptr && (child == bar || !child->isShown())) child = child->getNext();
  if (child == nullptr || (child->getLayoutHints() & centreHints) == centreHints) return nullptr;
  return child;
}

}  // namespace

void FXToolbar::drawOutline() {
  auto device = FXPaintDevice::forWindow(getApp()->getRootWindow());
  device->clipChildren(false);
  device->setRasterFunction(RasterXor);
  device->setForeColor(AllOnes);
  device->setLineWidth(OutlineWidth);
  device->strokeRects(&outline, 1);
}

void FXToolbar::moveOutline(const FXRectangle& rect) {
  if (rect.x == outline.x && rect.y == outline.y && rect.w == outline.w && rect.h == outline.h)
    return;
  drawOutline();
  outline = rect;
  drawOutline();
  getApp()->flushInputEvents();
}

void FXToolbar::proposedCorner(FXWindow* grip, const FXEvent* event, int32_t& x, int32_t& y) {
  int16_t gripX = 0;
  int16_t gripY = 0;
  grip->translateToAncestor(gripX, gripY, this);
  x = event->rootX - event->clickX - gripX;
  y = event->rootY - event->clickY - gripY;
}

void FXToolbar::sizeAtSide(uint32_t side, int32_t freeW, int32_t freeH, int32_t& w, int32_t& h,
                           bool& stretched) {
  // The sizes are those of the bar turned to that side; its own hints come back after.
  const uint32_t saved = options;
  options = (options & ~LayoutHintMask) | fxtoolbarhintsforside(getLayoutHints(), side);
  const bool stretches = (options & (LayoutStretchX | LayoutStretchY)) != 0;
  if (isVertical()) {
    stretched = stretches && !(options & LayoutKeepHeight);
    h = (options & LayoutKeepHeight) ? height : stretched ? freeH : getDefaultHeight(width);
    w = (options & LayoutKeepWidth) ? width : defaultWidthForHeight(h);
  } else {
    stretched = stretches && !(options & LayoutKeepWidth);
    w = (options & LayoutKeepWidth) ? width : stretched ? freeW : getDefaultWidth();
    h = (options & LayoutKeepHeight) ? height : getDefaultHeight(w);
  }
  options = saved;
}

// Checks the four sides of each free area, from the whole site inwards; a later match replaces
// an earlier one, so the innermost edge wins. The pointer's corner (x, y) is what is compared,
// never a rectangle already moved by a match.
void FXToolbar::proposeDocking(FXWindow* site, FXRectangle& rect, int32_t x, int32_t y) {
  const FXRectangle siteRect = rootRectangle(site);
  FreeArea area{siteRect.x, siteRect.y, siteRect.x + siteRect.w, siteRect.y + siteRect.h};
  FXWindow* after = nullptr;
  FXWindow* child = site->getFirst();
  auto propose = [&](uint32_t side) {
    int32_t w, h;
    bool stretched;
    sizeAtSide(side, area.right - area.left, area.bottom - area.top, w, h, stretched);
    int32_t px = x;
    int32_t py = y;
    if (side == SideLeft || side == SideRight) {
      px = side == SideLeft ? area.left : area.right - w;
      if (stretched) py = area.top;
    } else {
      py = side == SideTop ? area.top : area.bottom - h;
      if (stretched) px = area.left;
    }
    rect = FXRectangle(int16_t(px), int16_t(py), int16_t(w), int16_t(h));
    dockSide = side;
    docking = true;
    dockAfter = after;
  };
  while (area.open()) {
    if (area.top <= y && y < area.bottom) {
      if (std::abs(x - area.left) < SnapDistance) propose(SideLeft);
      if (std::abs(x - area.right) < SnapDistance) propose(SideRight);
    }
    if (area.left <= x && x < area.right) {
      if (std::abs(y - area.top) < SnapDistance) propose(SideTop);
      if (std::abs(y - area.bottom) < SnapDistance) propose(SideBottom);
    }
    child = nextNarrowing(child, this, StretchBoth);
    if (child == nullptr) break;
    narrowBy(area, child);
    after = child;
    child = child->getNext();
  }
}

int32_t FXToolbar::onBeginDragGrip(FXObject*, uint32_t, void*) {
  outline = rootRectangle(this);
  dockAfter = prev;
  dockSide = getDockSide();
  docking = isDocked();
  drawOutline();
  getApp()->flushInputEvents();
  return 1;
}

int32_t FXToolbar::onDraggedGrip(FXObject* sender, uint32_t, void* data) {
  auto* grip = dynamic_cast<FXWindow*>(sender);
  if (grip == nullptr || data == nullptr) return 0;
  int32_t x, y;
  proposedCorner(grip, static_cast<const FXEvent*>(data), x, y);
  FXRectangle rect{int16_t(x), int16_t(y), int16_t(width), int16_t(height)};
  FXWindow* site;
  if (dryDock != nullptr && wetDock != nullptr) {
    dockAfter = nullptr;
    docking = false;
    site = dryDock;
  } else {
    docking = true;
    site = parent;
    dockSide = getDockSide();
    dockAfter = prev;
  }
  proposeDocking(site, rect, x, y);
  moveOutline(rect);
  return 1;
}

int32_t FXToolbar::onEndDragGrip(FXObject* sender, uint32_t, void* data) {
  drawOutline();
  getApp()->flushInputEvents();
  if (docking) {
    dock(dockSide, dockAfter);
    return 1;
  }
  undock();
  auto* grip = dynamic_cast<FXWindow*>(sender);
  if (wetDock != nullptr && grip != nullptr && data != nullptr) {
    int32_t x, y;
    proposedCorner(grip, static_cast<const FXEvent*>(data), x, y);
    wetDock->move(x, y);
  }
  return 1;
}
