// The packer's side packing and default sizes.

#include <algorithm>

#include "toolkit/layout/packer.h"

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
  int32_t left = border + padLeft;
  int32_t right = width - border - padRight;
  int32_t top = border + padTop;
  int32_t bottom = height - border - padBottom;
  const int32_t uniformW = uniformWidth();
  const int32_t uniformH = uniformHeight(right - left);
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t x = child->getX();
    int32_t y = child->getY();
    int32_t w;
    if (hints & LayoutKeepWidth)
      w = child->getWidth();
    else if (options & PackUniformWidth)
      w = uniformW;
    else if (hints & LayoutStretchX)
      w = right - left;
    else
      w = child->getDefaultWidth();
    int32_t h;
    if (hints & LayoutKeepHeight)
      h = child->getHeight();
    else if (options & PackUniformHeight)
      h = uniformH;
    else if (hints & LayoutStretchY)
      h = bottom - top;
    else
      h = child->getDefaultHeight(w);
    if (hints & LayoutHorizontalSide) {
      if (!fxkeepsy(hints)) {
        if (hints & LayoutMiddleY)
          y = top + (bottom - top - h) / 2;
        else if (hints & LayoutAlignBottom)
          y = bottom - h;
        else
          y = top;
      }
      if (!fxkeepsx(hints)) {
        if (hints & LayoutMiddleX) {
          x = left + (right - left - w) / 2;
        } else if (hints & LayoutFarSide) {
          x = right - w;
          right -= w + hSpacing;
        } else {
          x = left;
          left += w + hSpacing;
        }
      }
    } else {
      if (!fxkeepsx(hints)) {
        if (hints & LayoutMiddleX)
          x = left + (right - left - w) / 2;
        else if (hints & LayoutAlignRight)
          x = right - w;
        else
          x = left;
      }
      if (!fxkeepsy(hints)) {
        if (hints & LayoutMiddleY) {
          y = top + (bottom - top - h) / 2;
        } else if (hints & LayoutFarSide) {
          y = bottom - h;
          bottom -= h + vSpacing;
        } else {
          y = top;
          top += h + vSpacing;
        }
      }
    }
    child->position(x, y, w, h);
  }
  flags &= ~FlagNeedsLayout;
}
