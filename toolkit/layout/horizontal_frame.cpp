#include <algorithm>

#include "toolkit/layout/packer.h"

static const FXMapEntry horizontalFrameMap[] = {
    fxmapentry<&FXPacker::onFocusLeft>(MsgFocusPrev, 0),
    fxmapentry<&FXPacker::onFocusRight>(MsgFocusNext, 0),
};
FX_REGISTER_CLASS(FXHorizontalFrame, FXPacker, horizontalFrameMap);

FXHorizontalFrame::FXHorizontalFrame() = default;

FXHorizontalFrame::FXHorizontalFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t padLeft,
                                     int32_t padRight, int32_t padTop, int32_t padBottom,
                                     int32_t hSpacing, int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, hSpacing,
               vSpacing) {}

FXHorizontalFrame::~FXHorizontalFrame() = default;

bool FXHorizontalFrame::shareWidthOnce(int32_t frameWidth) {
  // The parent that asked the default height places the frame next, in the same pass: the
  // share-out for that width stands (it costs as much as the rest of the layout).
  const uint64_t pass = layoutPassOpen();
  if (pass != 0 && sharedInPass == pass && sharedForWidth == frameWidth) return true;
  distributeWidth(frameWidth, border + padLeft, border + padRight, hSpacing);
  return false;
}

int32_t FXHorizontalFrame::getDefaultWidth() {
  const int32_t uniform = uniformWidth();
  int32_t widest = 0;
  int32_t sum = 0;
  int32_t counted = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t w = defaultSizeWidth(child, uniform);
    if (fxkeepsx(child->getLayoutHints())) {
      widest = std::max(widest, child->getX() + w);
    } else {
      sum += w;
      widest = std::max(widest, w);
      ++counted;
    }
  }
  if (counted > 1) sum += (counted - 1) * hSpacing;
  return padLeft + padRight + std::max(widest, sum) + 2 * border;
}

int32_t FXHorizontalFrame::getDefaultHeight(int32_t width) {
  const int32_t inner = width - padLeft - padRight - 2 * border;
  if ((flags & FlagNeedsLayout) && inner > 0) {
    shareWidthOnce(width);
    sharedInPass = layoutPassOpen();
    sharedForWidth = width;
  }
  const int32_t uniform = uniformHeight(inner);
  int32_t tallest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t h;
    if (hints & LayoutKeepHeight)
      h = child->getHeight();
    else if (options & PackUniformHeight)
      h = uniform;
    else
      h = child->allotHeight = child->getDefaultHeight(child->allotWidth);
    if (fxkeepsy(hints)) h += child->getY();
    tallest = std::max(tallest, h);
  }
  if (tallest == 0) return 0;
  return padTop + padBottom + tallest + 2 * border;
}

void FXHorizontalFrame::layout() {
  const int32_t top = border + padTop;
  const int32_t bottom = height - border - padBottom;
  const int32_t available = bottom - top;
  const int32_t uniform = uniformHeight(width - padLeft - padRight - 2 * border);
  // Heights asked for the allotted widths in the same pass as the share-out stand as well.
  const bool heightsKept = shareWidthOnce(width);
  sharedInPass = 0;
  const LayoutPass pass;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t h;
    if ((hints & LayoutKeepHeight) && !(hints & LayoutStretchY))
      h = child->getHeight();
    else if (options & PackUniformHeight)
      h = uniform;
    else if (hints & LayoutStretchY)
      h = available;
    else
      h = std::min(heightsKept ? child->allotHeight : child->getDefaultHeight(child->allotWidth),
                   available);
    int32_t y;
    if (fxkeepsy(hints))
      y = child->getY();
    else if (hints & LayoutMiddleY)
      y = h < available ? top + (available - h) / 2 : top;
    else if (hints & LayoutAlignBottom)
      y = bottom - h;
    else
      y = top;
    child->position(child->allotX, y, child->allotWidth, h);
  }
  flags &= ~FlagNeedsLayout;
}
