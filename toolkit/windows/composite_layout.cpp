// The horizontal frame's share-out of its width among its children, kept with the composite so
// that the frame's default height can run it for a width before any layout.

#include <algorithm>

#include "toolkit/windows/composite.h"
#include "toolkit/windows/share_carry.h"

namespace {

// Layout hints that the share-out reads.
constexpr uint32_t HintAlignRight = 0x4;
constexpr uint32_t HintMiddleX = 0x8;
constexpr uint32_t HintKeepX = 0xC;
constexpr uint32_t HintKeepWidth = 0x100;
constexpr uint32_t HintStretchX = 0x400;
// The frame's own option: every child as wide as the widest.
constexpr uint32_t PackUniformWidthOption = 0x10000;

bool keepsX(uint32_t hints) { return (hints & HintKeepX) == HintKeepX; }

bool stretches(uint32_t hints) { return (hints & HintStretchX) && !(hints & HintKeepWidth); }

}  // namespace

int32_t FXComposite::measuredWidth(FXWindow* child, int32_t uniformWidth, int32_t available) {
  if (child->getLayoutHints() & HintKeepWidth) return child->getWidth();
  if (options & PackUniformWidthOption) return uniformWidth;
  return std::min(child->getDefaultWidth(), available);
}

void FXComposite::distributeWidth(int32_t frameWidth, int32_t leftEdge, int32_t rightEdge,
                                  int32_t spacing) {
  int32_t right = frameWidth - rightEdge;
  int32_t x = leftEdge;
  const int32_t available = right - x;
  const int32_t uniformWidth = (options & PackUniformWidthOption) ? maxChildWidth() : 0;
  FXShareCarry shares;
  shares.space = available;
  int32_t counted = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    const uint32_t hints = child->getLayoutHints();
    if (!child->isShown() || keepsX(hints)) continue;
    const int32_t width = measuredWidth(child, uniformWidth, available);
    child->allotWidth = int16_t(width);
    if ((hints & HintMiddleX) || stretches(hints)) {
      ++shares.count;
      shares.sizeSum += width;
    } else {
      shares.space = std::max(shares.space - width, 0);
    }
    ++counted;
  }
  if (counted > 1) shares.space -= (counted - 1) * spacing;

  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    const uint32_t hints = child->getLayoutHints();
    if (!child->isShown()) {
      child->allotX = 0;
      child->allotWidth = 0;
      continue;
    }
    if (keepsX(hints)) {
      child->allotX = int16_t(child->getX());
      child->allotWidth = int16_t(measuredWidth(child, uniformWidth, available));
      continue;
    }
    int32_t width = child->allotWidth;
    int32_t extra = 0;
    int32_t delta = 0;
    if (stretches(hints)) {
      width = shares.share(width);
    } else if (hints & HintMiddleX) {
      delta = shares.share(width) - width;
      extra = delta / 2;
    }
    if (hints & HintAlignRight) {
      child->allotX = int16_t(right - width - extra);
      right -= width + spacing + delta;
    } else {
      child->allotX = int16_t(x + extra);
      x += width + spacing + delta;
    }
    child->allotWidth = int16_t(width);
  }
}
