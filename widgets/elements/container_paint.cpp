// Painting the element tree front to back with clip regions, and the backgrounds behind it.
#include <algorithm>

#include "toolkit/draw/dc.h"
#include "toolkit/draw/region.h"
#include "widgets/elements/container.h"
#include "widgets/elements/container_window.h"

namespace {

FXRegion regionOf(const FXVRect& rect) { return FXRegion::fromRect(rect.x, rect.y, rect.w, rect.h); }

}  // namespace

void FXVContainer::paint(FXDC* dc, const FXVRect& rect, FXRegion& region) {
  region.offset(-x, -y);
  const auto [first, last] = elementsMeeting(rect);
  const LookAhead lookAhead = paintLookAhead();
  if (lookAhead != nullptr) startLookAhead(lookAhead, first, last);
  for (size_t i = first; i < last; ++i) {
    if (lookAhead != nullptr) {
      if (i + LookAheadFar < last) lookAhead(elements[i + LookAheadFar], 0);
      if (i + LookAheadNear < last) lookAhead(elements[i + LookAheadNear], 1);
    }
    FXVTerminal* element = elements[i];
    if (region.empty()) break;
    const FXVRect box = fxvintersection(element->getRect(), rect);
    if (box.empty()) continue;
    const FXRegion clip = region * regionOf(box);
    if (clip.empty()) continue;
    dc->clipToRegion(clip);
    dc->moveOrigin(element->x, element->y);
    element->paint(dc, {box.x - element->x, box.y - element->y, box.w, box.h}, region);
    dc->moveOrigin(-element->x, -element->y);
    region -= clip;
  }
  const FXRegion rest = region * regionOf(rect);
  if (!rest.empty()) {
    dc->clipToRegion(rest);
    paintBackground(dc, rect);
    region -= rest;
  }
  region.offset(x, y);
}

// The first elements' memory all at once, then what it leads to for the nearest ones: the walk
// keeps both stages that far ahead.
void FXVContainer::startLookAhead(LookAhead lookAhead, size_t first, size_t last) const {
  for (size_t i = first; i < std::min(last, first + LookAheadFar + 1); ++i) lookAhead(elements[i], 0);
  for (size_t i = first; i < std::min(last, first + LookAheadNear + 1); ++i) lookAhead(elements[i], 1);
}

std::pair<size_t, size_t> FXVContainer::elementsMeeting(const FXVRect&) const {
  return {0, elements.size()};
}

void FXVContainer::paintBackground(FXDC* dc, const FXVRect& rect) {
  FXVContainerWindow* window = getContainerWindow();
  if (window == nullptr) return;
  dc->setForeColor(window->getBackColor().getColor());
  if (!window->hasBackgroundImage()) {
    dc->paintRect(rect.x, rect.y, rect.w, rect.h);
    return;
  }
  dc->setBackColor(dc->foreColor());
  FXVPoint at{rect.x, rect.y};
  toWindow(at);
  int32_t originX = 0;
  int32_t originY = 0;
  dc->origin(originX, originY);
  dc->setOrigin(0, 0);
  window->paintWindowBackground(dc, {at.x, at.y, rect.w, rect.h});
  dc->setOrigin(originX, originY);
}
