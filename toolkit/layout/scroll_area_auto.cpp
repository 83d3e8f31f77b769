// Auto-scrolling while a drag holds the pointer near the viewport's edges: one timer at the
// application's scroll speed, stepping further the nearer the pointer is to the edge.

#include "toolkit/layout/scroll_area.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/app/app.h"
#include "toolkit/layout/scrollbar.h"

namespace {

constexpr int32_t kEdgeMargin = 10;
constexpr uint8_t kOnlyInside = 0x1;
// Step multipliers by distance into the margin, for the only-inside mode.
constexpr int32_t kAcceleration[] = {1, 1, 1, 2, 3, 4, 6, 7, 8, 16, 32};
constexpr int32_t kLastAcceleration = int32_t(std::size(kAcceleration)) - 1;

// Whether a bar can move towards the edge the pointer is near.
bool barWantsScroll(const FXScrollbar& bar, int32_t at, int32_t extent) {
  if (bar.getPage() >= bar.getRange()) return false;
  if (at < kEdgeMargin && bar.getPosition() > 0) return true;
  return at >= extent - kEdgeMargin && bar.getPosition() < bar.getRange() - bar.getPage();
}

bool outsideViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  return x < 0 || y < 0 || x >= width || y >= height;
}

}  // namespace

int32_t FXScrollArea::edgeDistance(int32_t at, int32_t extent) {
  if (at < kEdgeMargin) return kEdgeMargin - at;
  if (at >= extent - kEdgeMargin) return extent - kEdgeMargin - at;
  return 0;
}

bool FXScrollArea::wantsAutoScroll(int32_t x, int32_t y) const {
  if ((autoScrollMode & kOnlyInside) && outsideViewport(x, y, shownWidth, shownHeight))
    return false;
  return barWantsScroll(*horizontal, x, shownWidth) || barWantsScroll(*vertical, y, shownHeight);
}

bool FXScrollArea::startAutoScroll(int32_t x, int32_t y, bool onlyInside) {
  autoScrollMode = onlyInside ? (autoScrollMode | kOnlyInside) : (autoScrollMode & ~kOnlyInside);
  const bool wanted = wantsAutoScroll(x, y);
  if (wanted && !autoScrollTimer) {
    autoScrollTimer = getApp()->addTimeout(getApp()->getScrollSpeed(), this, IdAutoScroll);
  } else if (!wanted && autoScrollTimer) {
    getApp()->removeTimeout(autoScrollTimer);
    autoScrollTimer = {};
  }
  return wanted;
}

void FXScrollArea::stopAutoScroll() {
  if (autoScrollTimer) getApp()->removeTimeout(autoScrollTimer);
  autoScrollTimer = {};
  autoScrollMode &= ~kOnlyInside;
}

int32_t FXScrollArea::onAutoScroll(FXObject*, uint32_t, void*) {
  autoScrollTimer = {};
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
  getCursorPosition(x, y, buttons);
  if ((autoScrollMode & kOnlyInside) && outsideViewport(x, y, shownWidth, shownHeight)) {
    stopAutoScroll();
    return 0;
  }
  int32_t dx = edgeDistance(x, shownWidth);
  int32_t dy = edgeDistance(y, shownHeight);
  flags &= ~FlagTip;
  if (dx == 0 && dy == 0) return 0;
  if (autoScrollMode & kOnlyInside) {
    dx *= kAcceleration[std::min(std::abs(dx), kLastAcceleration)];
    dy *= kAcceleration[std::min(std::abs(dy), kLastAcceleration)];
  }
  const int32_t oldX = positionX;
  const int32_t oldY = positionY;
  setPosition(positionX + dx, positionY + dy);
  if (positionX != oldX || positionY != oldY)
    autoScrollTimer = getApp()->addTimeout(getApp()->getScrollSpeed(), this, IdAutoScroll);
  return 0;
}
