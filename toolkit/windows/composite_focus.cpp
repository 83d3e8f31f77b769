// The geometric focus moves of containers that place their children by side: from the focus
// child to the nearest shown child along one axis that takes the focus, passing over the ones
// that cannot.

#include "toolkit/windows/composite.h"

namespace {

// Sentinels beyond any window coordinate, where a search starts.
constexpr int32_t FarBefore = -10000000;
constexpr int32_t FarAfter = 10000000;

int32_t coordinateOf(const FXWindow* child, bool vertical) {
  return vertical ? child->getY() : child->getX();
}

// The first shown child, in list order, whose coordinate is the nearest strictly before `from`
// (backwards) or after it; none when no child lies that way.
FXWindow* nearestChild(FXWindow* first, bool vertical, bool backwards, int32_t from) {
  FXWindow* best = nullptr;
  int32_t bestCoordinate = backwards ? FarBefore : FarAfter;
  for (FXWindow* child = first; child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t c = coordinateOf(child, vertical);
    const bool nearer =
        backwards ? (c < from && c > bestCoordinate) : (c > from && c < bestCoordinate);
    if (nearer) {
      best = child;
      bestCoordinate = c;
    }
  }
  return best;
}

// Gives `child` the focus, or lets a child that routes keys take the move itself.
bool offerFocus(FXWindow* child, FXObject* sender, uint32_t selector, void* data) {
  if (child->isEnabled() && child->canFocus()) {
    child->handle(sender, fxsel(MsgFocusSelf, 0), data);
    return true;
  }
  return child->routesKeys() && child->handle(sender, selector, data) != 0;
}

}  // namespace

int32_t FXComposite::moveFocusGeometric(bool vertical, bool backwards, uint32_t selector,
                                        void* data) {
  if (FXWindow* current = getFocus()) {
    int32_t from = coordinateOf(current, vertical);
    while (FXWindow* candidate = nearestChild(getFirst(), vertical, backwards, from)) {
      if (offerFocus(candidate, this, selector, data)) return 1;
      from = coordinateOf(candidate, vertical);
    }
    return 0;
  }
  return moveFocusFrom(backwards ? getLast() : getFirst(), !backwards, selector, data) ? 1 : 0;
}
