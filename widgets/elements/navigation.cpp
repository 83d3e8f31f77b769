// Navigation by direction: every direction is turned into "up" by a change of frame, then three
// passes find the nearest overlapping element, the band between the side neighbours and the
// nearest element inside that band.
#include <algorithm>
#include <cstdlib>

#include "widgets/elements/element.h"

void FXVTerminal::navigationRect(FXVRect& rect, int32_t direction) const {
  FXVPoint at{rect.x, rect.y};
  toWindow(at);
  const int32_t left = at.x;
  const int32_t right = at.x + rect.w;
  const int32_t top = at.y;
  const int32_t bottom = at.y + rect.h;
  switch (direction) {
    case NavigateLeft: rect = {top, left, rect.h, rect.w}; break;
    case NavigateRight: rect = {top, -right, rect.h, rect.w}; break;
    case NavigateUp: rect = {left, top, rect.w, rect.h}; break;
    case NavigateDown: rect = {left, -bottom, rect.w, rect.h}; break;
    default: rect.x = at.x; rect.y = at.y; break;
  }
}

namespace {

// Passes 0 and 2: an element above within the band; the nearer wins, then the one further left.
bool scoreAbove(FXVNavigation& context, const FXVRect& turned, bool nearestInBand) {
  const int32_t left = turned.x;
  const int32_t right = turned.x + turned.w;
  const int32_t bottom = turned.y + turned.h;
  if (bottom > context.top || right <= context.bandLow || left >= context.bandHigh) return false;
  int32_t distance = context.top - bottom;
  if (nearestInBand) {
    distance += std::abs(context.left - right);
  } else if (std::max(context.left, left) >= std::min(context.right, right)) {
    return false;
  }
  if (distance > context.bestDistance) return false;
  if (distance == context.bestDistance && left >= context.bestLeft) return false;
  context.bestDistance = distance;
  context.bestLeft = left;
  return true;
}

// Pass 1: side neighbours on the focused element's span narrow the band.
void limitBand(FXVNavigation& context, const FXVRect& turned) {
  const int32_t left = turned.x;
  const int32_t right = turned.x + turned.w;
  if (std::max(context.top, turned.y) >= std::min(context.bottom, turned.y + turned.h)) return;
  if (right <= context.left) context.bandLow = std::max(context.bandLow, right);
  if (left >= context.right) context.bandHigh = std::min(context.bandHigh, left);
}

}  // namespace

bool FXVTerminal::navigationScore(FXVNavigation& context, int32_t direction, int32_t pass) const {
  FXVRect turned{0, 0, width, height};
  navigationRect(turned, direction);
  switch (pass) {
    case 0: return scoreAbove(context, turned, false);
    case 1: limitBand(context, turned); return false;
    case 2: return scoreAbove(context, turned, true);
    default: return false;
  }
}
