#include <algorithm>

#include "toolkit/layout/packer.h"
#include "toolkit/windows/share_carry.h"

static const FXMapEntry verticalFrameMap[] = {
    fxmapentry<&FXPacker::onFocusUp>(MsgFocusPrev, 0),
    fxmapentry<&FXPacker::onFocusDown>(MsgFocusNext, 0),
};
FX_REGISTER_CLASS(FXVerticalFrame, FXPacker, verticalFrameMap);

namespace {

bool stretchesY(uint32_t hints) { return (hints & LayoutStretchY) && !(hints & LayoutKeepHeight); }

// A child's height before the share-out: kept, uniform, or its default for `width` within the
// available height.
int32_t measuredHeight(FXWindow* child, bool uniform, int32_t uniformHeight, int32_t width,
                       int32_t available) {
  if (child->getLayoutHints() & LayoutKeepHeight) return child->getHeight();
  if (uniform) return uniformHeight;
  return std::min(child->getDefaultHeight(width), available);
}

// The heights the share-out measured at the inner width, for the first children, so that placing
// a child as wide as that does not ask its default height again (a frame's default height lays out
// its row). Plain value, lives on the stack for one layout.
struct MeasuredHeights {
  static constexpr int32_t Kept = 256;
  // Whether `index` was measured, when kept; every entry is set before the placing pass reads it.
  bool measured[Kept];
  int32_t height[Kept];
};

// The share-out of a column: the height left after the fixed children and the spacing between
// the packed ones, and the heights of the children that take a share (stretching or centred).
FXShareCarry measureColumn(FXWindow* first, bool uniform, int32_t uniformHeight, int32_t innerWidth,
                           int32_t available, int32_t spacing, MeasuredHeights& kept) {
  FXShareCarry shares;
  shares.space = available;
  int32_t counted = 0;
  int32_t index = 0;
  for (FXWindow* child = first; child; child = child->getNext(), ++index) {
    const uint32_t hints = child->getLayoutHints();
    const bool measures = child->isShown() && !fxkeepsy(hints);
    if (index < MeasuredHeights::Kept) kept.measured[index] = measures;
    if (!measures) continue;
    const int32_t c = measuredHeight(child, uniform, uniformHeight, innerWidth, available);
    if (index < MeasuredHeights::Kept) kept.height[index] = c;
    if ((hints & LayoutMiddleY) || stretchesY(hints)) {
      ++shares.count;
      shares.sizeSum += c;
    } else {
      shares.space -= c;
    }
    ++counted;
  }
  if (counted > 1) shares.space -= (counted - 1) * spacing;
  return shares;
}

// A child's x in the column: kept, centred when narrower, at the right or at the left.
int32_t columnX(FXWindow* child, int32_t w, int32_t left, int32_t innerWidth) {
  const uint32_t hints = child->getLayoutHints();
  if (fxkeepsx(hints)) return child->getX();
  if (hints & LayoutMiddleX) return w < innerWidth ? left + (innerWidth - w) / 2 : left;
  if (hints & LayoutAlignRight) return left + innerWidth - w;
  return left;
}

}  // namespace

FXVerticalFrame::FXVerticalFrame() = default;

FXVerticalFrame::FXVerticalFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                 int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                                 int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                 int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, hSpacing,
               vSpacing) {}

FXVerticalFrame::~FXVerticalFrame() = default;

int32_t FXVerticalFrame::getDefaultWidth() {
  const int32_t uniform = uniformWidth();
  int32_t widest = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t w = defaultSizeWidth(child, uniform);
    if (fxkeepsx(child->getLayoutHints())) w += child->getX();
    widest = std::max(widest, w);
  }
  return padLeft + padRight + widest + 2 * border;
}

int32_t FXVerticalFrame::getDefaultHeight(int32_t width) {
  if (width <= 1) return 0;
  const int32_t inner = width - padLeft - padRight - 2 * border;
  const int32_t uniform = uniformHeight(inner);
  int32_t tallest = 0;
  int32_t sum = 0;
  int32_t counted = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t h = defaultSizeHeight(child, uniform, inner);
    if (fxkeepsy(child->getLayoutHints())) {
      tallest = std::max(tallest, child->getY() + h);
    } else {
      sum += h;
      ++counted;
    }
  }
  if (counted > 1) sum += (counted - 1) * vSpacing;
  return padTop + padBottom + std::max(tallest, sum) + 2 * border;
}

void FXVerticalFrame::layout() {
  const int32_t left = border + padLeft;
  const int32_t innerWidth = width - border - padRight - left;
  int32_t top = border + padTop;
  int32_t bottom = height - border - padBottom;
  const int32_t available = bottom - top;
  const bool uniformH = options & PackUniformHeight;
  const int32_t uniformW = uniformWidth();
  const int32_t tallest = uniformHeight(innerWidth);
  const LayoutPass pass;
  MeasuredHeights kept;
  FXShareCarry shares =
      measureColumn(getFirst(), uniformH, tallest, innerWidth, available, vSpacing, kept);
  int32_t index = -1;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    ++index;
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    int32_t w;
    if (hints & LayoutKeepWidth)
      w = child->getWidth();
    else if (options & PackUniformWidth)
      w = uniformW;
    else if (hints & LayoutStretchX)
      w = innerWidth;
    else
      w = std::min(child->getDefaultWidth(), innerWidth);
    const int32_t x = columnX(child, w, left, innerWidth);
    const bool reuse = w == innerWidth && index < MeasuredHeights::Kept && kept.measured[index];
    int32_t h = reuse ? kept.height[index] : measuredHeight(child, uniformH, tallest, w, available);
    int32_t y = child->getY();
    if (!fxkeepsy(hints)) {
      int32_t extra = 0;
      int32_t delta = 0;
      if (stretchesY(hints)) {
        h = shares.share(h);
      } else if (hints & LayoutMiddleY) {
        delta = shares.share(h) - h;
        extra = delta / 2;
      }
      if (hints & LayoutAlignBottom) {
        y = bottom - h - extra;
        bottom -= h + vSpacing + delta;
      } else {
        y = top + extra;
        top += h + vSpacing + delta;
      }
    }
    child->position(x, y, w, h);
  }
  flags &= ~FlagNeedsLayout;
}
