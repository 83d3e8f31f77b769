#include "toolkit/layout/scroll_area.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/layout/scroll_corner.h"
#include "toolkit/layout/scrollbar.h"

// clang-format off
static const FXMapEntry scrollAreaMap[] = {
    fxmapentry<&FXScrollArea::onMouseWheel>(MsgMouseWheel, 0),
    fxmapentry<&FXScrollArea::onHScrollerChanged>(MsgCommand, FXWindow::IdHScrolled),
    fxmapentry<&FXScrollArea::onVScrollerChanged>(MsgCommand, FXWindow::IdVScrolled),
    fxmapentry<&FXScrollArea::onHScrollerDragged>(MsgChanged, FXWindow::IdHScrolled),
    fxmapentry<&FXScrollArea::onVScrollerDragged>(MsgChanged, FXWindow::IdVScrolled),
    fxmapentry<&FXScrollArea::onAutoScroll>(MsgTimeout, FXWindow::IdAutoScroll),
};
// clang-format on
FX_REGISTER_CLASS(FXScrollArea, FXComposite, scrollAreaMap);

namespace {

constexpr uint32_t kHorizontalOff = ScrollHBarAlways | ScrollHBarNever;
constexpr uint32_t kVerticalOff = ScrollVBarAlways | ScrollVBarNever;

int32_t scrolledPositionOf(void* data) { return int32_t(reinterpret_cast<intptr_t>(data)); }

}  // namespace

FXScrollArea::FXScrollArea() = default;

FXScrollArea::FXScrollArea(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                           int32_t width, int32_t height)
    : FXComposite(parent, options, x, y, width, height) {
  flags |= FlagShown;
  horizontal = new FXScrollbar(this, this, IdHScrolled, ScrollbarHorizontal, 0, 0, 0, 0);
  vertical = new FXScrollbar(this, this, IdVScrolled, 0, 0, 0, 0, 0);
  corner = new FXScrollCorner(this);
  horizontal->hide();
  vertical->hide();
  corner->hide();
  backColor = getApp()->getColor(5);
}

FXScrollArea::~FXScrollArea() {
  if (autoScrollTimer) getApp()->removeTimeout(autoScrollTimer);
}

int32_t FXScrollArea::viewportHeight() { return height; }

int32_t FXScrollArea::viewportWidth() { return width; }

int32_t FXScrollArea::contentWidth() { return 1; }

int32_t FXScrollArea::contentHeight() { return 1; }

void FXScrollArea::shiftContents(int32_t x, int32_t y) {
  const int32_t dx = x - positionX;
  const int32_t dy = y - positionY;
  positionX = x;
  positionY = y;
  scroll(0, 0, shownWidth, shownHeight, dx, dy);
}

int32_t FXScrollArea::getDefaultWidth() {
  int32_t result = contentWidth();
  if (!(options & ScrollVBarNever) && ((options & ScrollVBarAlways) || vertical->isShown()))
    result += vertical->getDefaultWidth();
  return std::max(result, 2);
}

int32_t FXScrollArea::getDefaultHeight(int32_t) {
  int32_t result = contentHeight();
  if ((options & kHorizontalOff) == ScrollHBarAlways)
    result += horizontal->getDefaultHeight(horizontal->getWidth());
  return std::max(result, 1);
}

void FXScrollArea::setScrollStyle(uint32_t style) {
  const uint32_t changed = (options & ~ScrollStyleMask) | (style & ScrollStyleMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

bool FXScrollArea::isHorizontalScrollable() const {
  return (options & kHorizontalOff) != kHorizontalOff;
}

bool FXScrollArea::isVerticalScrollable() const { return (options & kVerticalOff) != kVerticalOff; }

void FXScrollArea::setPosition(int32_t x, int32_t y) {
  horizontal->setPosition(-x);
  vertical->setPosition(-y);
  const int32_t newX = -horizontal->getPosition();
  const int32_t newY = -vertical->getPosition();
  if (newX != positionX || newY != positionY) shiftContents(newX, newY);
}

// A bar that appears takes room from the other direction, which may then need its bar too: the
// horizontal test runs again once the vertical bar is settled.
void FXScrollArea::decideBars(int32_t& barHeight, int32_t& barWidth) const {
  const bool hAlways = (options & ScrollHBarAlways) != 0;
  const bool vAlways = (options & ScrollVBarAlways) != 0;
  barHeight = (options & ScrollHBarNever) ? 0 : horizontal->getDefaultHeight(0);
  barWidth = (options & ScrollVBarNever) ? 0 : vertical->getDefaultWidth();
  if (!hAlways && !vAlways && fullWidth <= shownWidth && fullHeight <= shownHeight)
    barHeight = barWidth = 0;
  if (!hAlways && fullWidth <= shownWidth - barWidth) barHeight = 0;
  if (!vAlways && fullHeight <= shownHeight - barHeight) barWidth = 0;
  if (!hAlways && fullWidth <= shownWidth - barWidth) barHeight = 0;
}

void FXScrollArea::layout() {
  shownWidth = viewportWidth();
  shownHeight = viewportHeight();
  fullWidth = contentWidth();
  fullHeight = contentHeight();
  int32_t barHeight = 0;
  int32_t barWidth = 0;
  decideBars(barHeight, barWidth);
  shownHeight -= barHeight;
  shownWidth -= barWidth;
  if ((options & kHorizontalOff) == kHorizontalOff) fullWidth = shownWidth;
  if ((options & kVerticalOff) == kVerticalOff) fullHeight = shownHeight;
  fullWidth = std::max(fullWidth, shownWidth);
  fullHeight = std::max(fullHeight, shownHeight);
  horizontal->setRange(fullWidth);
  horizontal->setPage(shownWidth);
  horizontal->setPosition(-positionX);
  vertical->setRange(fullHeight);
  vertical->setPage(shownHeight);
  vertical->setPosition(-positionY);
  const int32_t newX = -horizontal->getPosition();
  const int32_t newY = -vertical->getPosition();
  if (newX != positionX || newY != positionY) shiftContents(newX, newY);
  positionX = newX;
  positionY = newY;
  placeBars(barHeight, barWidth);
  flags &= ~FlagNeedsLayout;
}

void FXScrollArea::placeBars(int32_t barHeight, int32_t barWidth) {
  auto place = [](FXWindow* window, bool shown, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!shown) {
      window->hide();
      return;
    }
    window->position(x, y, w, h);
    window->show();
    window->raise();
  };
  place(horizontal, barHeight > 0, 0, height - barHeight, width - barWidth, barHeight);
  place(vertical, barWidth > 0, width - barWidth, 0, barWidth, height - barHeight);
  place(corner, barHeight > 0 && barWidth > 0, width - barWidth, height - barHeight, barWidth,
        barHeight);
}

int32_t FXScrollArea::onMouseWheel(FXObject* sender, uint32_t selector, void* data) {
  FXScrollbar* bar = vertical->isShown() ? vertical : horizontal->isShown() ? horizontal : nullptr;
  if (bar == nullptr) return 0;
  bar->handle(sender, selector, data);
  return 1;
}

int32_t FXScrollArea::onHScrollerChanged(FXObject*, uint32_t, void* data) {
  const int32_t x = -scrolledPositionOf(data);
  if (x != positionX) shiftContents(x, positionY);
  flags &= ~FlagTip;
  return 1;
}

int32_t FXScrollArea::onVScrollerChanged(FXObject*, uint32_t, void* data) {
  const int32_t y = -scrolledPositionOf(data);
  if (y != positionY) shiftContents(positionX, y);
  flags &= ~FlagTip;
  return 1;
}

int32_t FXScrollArea::onHScrollerDragged(FXObject* sender, uint32_t selector, void* data) {
  if (options & ScrollNoTracking) {
    flags &= ~FlagTip;
    return 1;
  }
  return onHScrollerChanged(sender, selector, data);
}

int32_t FXScrollArea::onVScrollerDragged(FXObject* sender, uint32_t selector, void* data) {
  if (options & ScrollNoTracking) {
    flags &= ~FlagTip;
    return 1;
  }
  return onVScrollerChanged(sender, selector, data);
}
