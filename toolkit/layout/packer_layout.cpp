// The packer's side packing and default sizes.

#include <algorithm>

#include "toolkit/layout/packer.h"

namespace {

// One axis of the packer's shrinking inner rectangle.
struct Span {
  int32_t low;
  int32_t high;
};

// A child's size on one axis: kept, uniform, all of the span when it stretches, else its
// default (asked only then).
template <typename AskDefault>
int32_t sizeIn(const Span& span, bool kept, int32_t current, bool uniform, int32_t uniformSize,
               bool stretches, AskDefault askDefault) {
  if (kept) return current;
  if (uniform) return uniformSize;
  if (stretches) return span.high - span.low;
  return askDefault();
}

// Where a child of `size` sits in the span without using it up: centred, at the far end or at
// the near end.
int32_t alignIn(const Span& span, int32_t size, bool middle, bool far) {
  if (middle) return span.low + (span.high - span.low - size) / 2;
  return far ? span.high - size : span.low;
}

// Packs a child of `size` against one end of the span, which shrinks by the size and the
// spacing; a centred child uses none of it.
int32_t packIn(Span& span, int32_t size, int32_t spacing, bool middle, bool far) {
  if (middle) return alignIn(span, size, true, false);
  if (far) {
    const int32_t at = span.high - size;
    span.high = at - spacing;
    return at;
  }
  const int32_t at = span.low;
  span.low += size + spacing;
  return at;
}

}  // namespace

int32_t FXPacker::uniformWidth() { return (options & PackUniformWidth) ? maxChildWidth() : 0; }

int32_t FXPacker::uniformHeight(int32_t width) {
  return (options & PackUniformHeight) ? maxChildHeight(width) : 0;
}

int32_t FXPacker::defaultSizeWidth(FXWindow* child, int32_t uniform) {
  const uint32_t hints = child->getLayoutHints();
  if (hints & LayoutKeepWidth) return child->getWidth();
  if (options & PackUniformWidth) return uniform;
  if (hints & LayoutNoDefaultWidth) return 0;
  return child->getDefaultWidth();
}

int32_t FXPacker::defaultSizeHeight(FXWindow* child, int32_t uniform, int32_t width) {
  if (child->getLayoutHints() & LayoutKeepHeight) return child->getHeight();
  if (options & PackUniformHeight) return uniform;
  return child->getDefaultHeight(width);
}

int32_t FXPacker::getDefaultWidth() {
  const int32_t uniform = uniformWidth();
  int32_t keptExtent = 0;
  int32_t sum = 0;
  for (FXWindow* child = getLast(); child; child = child->getPrev()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    const int32_t w = defaultSizeWidth(child, uniform);
    if (fxkeepsx(hints)) {
      keptExtent = std::max(keptExtent, child->getX() + w);
    } else if (hints & LayoutHorizontalSide) {
      sum += w;
      if (child->getNext()) sum += hSpacing;
    } else {
      sum = std::max(sum, w);
    }
  }
  return padLeft + padRight + 2 * border + std::max(keptExtent, sum);
}

int32_t FXPacker::getDefaultHeight(int32_t width) {
  const int32_t inner = width - padLeft - padRight - 2 * border;
  const int32_t uniform = uniformHeight(inner);
  int32_t keptExtent = 0;
  int32_t sum = 0;
  for (FXWindow* child = getLast(); child; child = child->getPrev()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    const int32_t h = defaultSizeHeight(child, uniform, inner);
    if (fxkeepsy(hints)) {
      keptExtent = std::max(keptExtent, child->getY() + h);
    } else if (!(hints & LayoutHorizontalSide)) {
      sum += h;
      if (child->getNext()) sum += vSpacing;
    } else {
      sum = std::max(sum, h);
    }
  }
  return padTop + padBottom + 2 * border + std::max(keptExtent, sum);
}

void FXPacker::layout() {
  Span across{border + padLeft, width - border - padRight};
  Span down{border + padTop, height - border - padBottom};
  const int32_t uniformW = uniformWidth();
  const int32_t uniformH = uniformHeight(across.high - across.low);
  const LayoutPass pass;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    const int32_t w =
        sizeIn(across, hints & LayoutKeepWidth, child->getWidth(), options & PackUniformWidth,
               uniformW, hints & LayoutStretchX, [child] { return child->getDefaultWidth(); });
    const int32_t h =
        sizeIn(down, hints & LayoutKeepHeight, child->getHeight(), options & PackUniformHeight,
               uniformH, hints & LayoutStretchY, [child, w] { return child->getDefaultHeight(w); });
    // A child packed against the left or right uses up width; one at the top or bottom, height.
    const bool sideways = hints & LayoutHorizontalSide;
    int32_t x = child->getX();
    int32_t y = child->getY();
    if (!fxkeepsx(hints)) {
      x = sideways ? packIn(across, w, hSpacing, hints & LayoutMiddleX, hints & LayoutFarSide)
                   : alignIn(across, w, hints & LayoutMiddleX, hints & LayoutAlignRight);
    }
    if (!fxkeepsy(hints)) {
      y = sideways ? alignIn(down, h, hints & LayoutMiddleY, hints & LayoutAlignBottom)
                   : packIn(down, h, vSpacing, hints & LayoutMiddleY, hints & LayoutFarSide);
    }
    child->position(x, y, w, h);
  }
  flags &= ~FlagNeedsLayout;
}
