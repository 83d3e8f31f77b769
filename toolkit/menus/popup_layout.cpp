// The pop-up's default size and layout: its shown children one after another in a column (or a
// row) inside the border, without spacing; the stretching ones share the free space.

#include <algorithm>

#include "toolkit/layout/packer.h"
#include "toolkit/menus/popup.h"
#include "toolkit/windows/share_carry.h"

namespace {

// The sizes of the shown children on one axis.
struct Extent {
  int32_t largest = 0;
  int32_t sum = 0;
  int32_t count = 0;

  // Children side by side on this axis add up (or take the largest each, when uniform); across
  // it the largest counts.
  int32_t total(bool along, bool uniform) const {
    if (!along) return largest;
    return uniform ? largest * count : sum;
  }
};

template <typename Measure>
Extent measureShown(FXWindow* first, Measure measure) {
  Extent extent;
  for (FXWindow* child = first; child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t size = measure(child);
    extent.largest = std::max(extent.largest, size);
    extent.sum += size;
    ++extent.count;
  }
  return extent;
}

}  // namespace

int32_t FXPopup::getDefaultWidth() {
  const Extent extent = measureShown(getFirst(), [](FXWindow* child) {
    const uint32_t hints = child->getLayoutHints();
    if (hints & LayoutKeepWidth) return child->getWidth();
    if (hints & LayoutNoDefaultWidth) return 0;
    return child->getDefaultWidth();
  });
  return extent.total(isRow(), (options & PackUniformWidth) != 0) + 2 * border;
}

int32_t FXPopup::getDefaultHeight(int32_t forWidth) {
  const int32_t innerWidth = forWidth - 2 * border;
  const Extent extent = measureShown(getFirst(), [innerWidth](FXWindow* child) {
    if (child->getLayoutHints() & LayoutKeepHeight) return child->getHeight();
    return child->getDefaultHeight(innerWidth);
  });
  return extent.total(!isRow(), (options & PackUniformHeight) != 0) + 2 * border;
}

int32_t FXPopup::measureAlong(FXWindow* child, int32_t uniform, int32_t innerWidth) {
  const uint32_t hints = child->getLayoutHints();
  if (isRow()) {
    if (hints & LayoutKeepWidth) return child->getWidth();
    return (options & PackUniformWidth) ? uniform : child->getDefaultWidth();
  }
  if (hints & LayoutKeepHeight) return child->getHeight();
  return (options & PackUniformHeight) ? uniform : child->getDefaultHeight(innerWidth);
}

void FXPopup::layout() {
  const bool row = isRow();
  const int32_t innerWidth = width - 2 * border;
  const int32_t innerHeight = height - 2 * border;
  int32_t uniform = 0;
  if (row && (options & PackUniformWidth)) uniform = maxChildWidth();
  if (!row && (options & PackUniformHeight)) uniform = maxChildHeight(innerWidth);
  const uint32_t stretchHint = row ? LayoutStretchX : LayoutStretchY;
  const uint32_t keepHint = row ? LayoutKeepWidth : LayoutKeepHeight;
  const auto stretches = [=](const FXWindow* child) {
    const uint32_t hints = child->getLayoutHints();
    return (hints & stretchHint) && !(hints & keepHint);
  };
  FXShareCarry share;
  share.space = row ? innerWidth : innerHeight;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t size = measureAlong(child, uniform, innerWidth);
    if (stretches(child)) {
      share.sizeSum += size;
      ++share.count;
    } else {
      share.space -= size;
    }
  }
  int32_t at = border;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t size = measureAlong(child, uniform, innerWidth);
    if (stretches(child)) size = share.share(size);
    if (row)
      child->position(at, border, size, innerHeight);
    else
      child->position(border, at, innerWidth, size);
    at += size;
  }
  flags &= ~FlagNeedsLayout;
}
