// The scroll bar's own look: a raised thumb over a stippled trough, and two arrow buttons with
// their triangles.

#include "toolkit/layout/scrollbar.h"

#include <iterator>

#include "toolkit/draw/dc.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr int32_t kFillSolid = 0;
constexpr int32_t kFillOpaqueStippled = 3;
constexpr int32_t kTroughPattern = 8;

enum class Arrow { Left, Right, Up, Down };

// A strip of a button's face or edge in one colour.
struct Strip {
  uint32_t colour;
  int32_t x, y, w, h;
};
constexpr size_t kButtonStrips = 9;

// Paints the strips in order, each run of one colour as one fill.
void paintStrips(FXPaintDevice* device, const Strip* strips, size_t count) {
  FXRectangle run[kButtonStrips];
  size_t next = 0;
  while (next < count) {
    const uint32_t colour = strips[next].colour;
    uint32_t taken = 0;
    for (; next < count && strips[next].colour == colour && taken < kButtonStrips; ++next) {
      const Strip& strip = strips[next];
      run[taken++] =
          FXRectangle(int16_t(strip.x), int16_t(strip.y), int16_t(strip.w), int16_t(strip.h));
    }
    device->setForeColor(colour);
    device->paintRects(run, taken);
  }
}

// The triangle of an arrow inside the button box; `shift` is 1 on a sunken button.
void paintArrowGlyph(FXPaintDevice* device, Arrow arrow, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t shift) {
  FXPoint points[3];
  auto at = [](int32_t px, int32_t py) { return FXPoint{int16_t(px), int16_t(py)}; };
  if (arrow == Arrow::Left || arrow == Arrow::Right) {
    const int32_t n = (h - 7) | 1;
    const int32_t g = n >> 1;
    const int32_t left = x + shift + ((w - g) >> 1);
    const int32_t top = y + shift + ((h - n) >> 1);
    if (arrow == Arrow::Left) {
      points[0] = at(left + g, top);
      points[1] = at(left + g, top + n - 1);
      points[2] = at(left, top + g);
    } else {
      points[0] = at(left, top);
      points[1] = at(left, top + n - 1);
      points[2] = at(left + g, top + g);
    }
  } else {
    const int32_t n = (w - 7) | 1;
    const int32_t g = n >> 1;
    const int32_t left = x + shift + ((w - n) >> 1);
    const int32_t top = y + shift + ((h - g) >> 1);
    if (arrow == Arrow::Up) {
      points[0] = at(left + g, top - 1);
      points[1] = at(left, top + g);
      points[2] = at(left + n, top + g);
    } else {
      points[0] = at(left + 1, top);
      points[1] = at(left + n - 1, top);
      points[2] = at(left + g, top + g);
    }
  }
  device->paintPolygon(points, 3);
}

}  // namespace

// A moving thumb repaints only its stretch: the parts elsewhere are not drawn again.
void FXScrollbar::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t from = alongBar(rectangle.x, rectangle.y);
  const DirtySpan dirty{from, from + alongBar(rectangle.w, rectangle.h)};
  paintTrough(device, dirty);
  device->setFillMode(kFillSolid);
  paintArrows(device, dirty);
}

void FXScrollbar::paintTrough(FXPaintDevice* device, const DirtySpan& dirty) {
  const int32_t arrow = barThickness();
  const int32_t travel = barLength() - 2 * arrow;
  if (thumbSize < travel && dirty.touches(thumbPosition, thumbSize)) {
    if (isHorizontal())
      paintButton(device, thumbPosition, 0, thumbSize, arrow, false);
    else
      paintButton(device, 0, thumbPosition, arrow, thumbSize, false);
  }
  device->setStipple(kTroughPattern, 0, 0);
  device->setFillMode(kFillOpaqueStippled);
  if (thumbSize >= travel) {
    device->setForeColor(hiliteColor.getColor());
    device->setBackColor(backColor.getColor());
    paintRectAlong(device, dirty, arrow, travel);
    return;
  }
  const bool beforePressed = (mode & PressTroughBefore) != 0;
  device->setForeColor(beforePressed ? backColor.getColor() : hiliteColor.getColor());
  device->setBackColor(beforePressed ? shadowColor.getColor() : backColor.getColor());
  paintRectAlong(device, dirty, arrow, thumbPosition - arrow);
  const bool afterPressed = (mode & PressTroughAfter) != 0;
  device->setForeColor(afterPressed ? backColor.getColor() : hiliteColor.getColor());
  device->setBackColor(afterPressed ? shadowColor.getColor() : backColor.getColor());
  const int32_t afterThumb = thumbPosition + thumbSize;
  paintRectAlong(device, dirty, afterThumb, barLength() - arrow - afterThumb);
}

void FXScrollbar::paintRectAlong(FXPaintDevice* device, const DirtySpan& dirty, int32_t start,
                                 int32_t length) {
  if (length <= 0 || !dirty.touches(start, length)) return;
  if (isHorizontal())
    device->paintRect(start, 0, length, height);
  else
    device->paintRect(0, start, width, length);
}

void FXScrollbar::paintArrows(FXPaintDevice* device, const DirtySpan& dirty) {
  const int32_t arrow = barThickness();
  const int32_t forwardStart = barLength() - arrow;
  const bool horizontal = isHorizontal();
  if (dirty.touches(forwardStart, arrow)) {
    const int32_t x = horizontal ? forwardStart : 0;
    const int32_t y = horizontal ? 0 : forwardStart;
    const bool sunken = (mode & PressForwardArrow) != 0;
    paintButton(device, x, y, arrow, arrow, sunken);
    device->setForeColor(borderColor.getColor());
    paintArrowGlyph(device, horizontal ? Arrow::Right : Arrow::Down, x, y, arrow, arrow, sunken);
  }
  if (dirty.touches(0, arrow)) {
    const bool sunken = (mode & PressBackArrow) != 0;
    paintButton(device, 0, 0, arrow, arrow, sunken);
    device->setForeColor(borderColor.getColor());
    paintArrowGlyph(device, horizontal ? Arrow::Left : Arrow::Up, 0, 0, arrow, arrow, sunken);
  }
}

// Each colour's strips go out in one fill; the colours keep their order, as later ones cover
// earlier ones where they meet.
void FXScrollbar::paintButton(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h,
                              bool sunken) {
  const uint32_t back = backColor.getColor();
  const uint32_t hilite = hiliteColor.getColor();
  const uint32_t shadow = shadowColor.getColor();
  const uint32_t border = borderColor.getColor();
  const Strip raised[] = {
      {back, x + 2, y + 2, w - 4, h - 4},
      {back, x, y, w - 1, 1},
      {back, x, y, 1, h - 1},
      {hilite, x + 1, y + 1, w - 2, 1},
      {hilite, x + 1, y + 1, 1, h - 2},
      {shadow, x + 1, y + h - 2, w - 2, 1},
      {shadow, x + w - 2, y + 1, 1, h - 2},
      {border, x, y + h - 1, w, 1},
      {border, x + w - 1, y, 1, h},
  };
  const Strip lowered[] = {
      {back, x + 2, y + 2, w - 4, h - 4},
      {border, x, y, w - 2, 1},
      {border, x, y, 1, h - 2},
      {shadow, x + 1, y + 1, w - 3, 1},
      {shadow, x + 1, y + 1, 1, h - 3},
      {hilite, x, y + h - 1, w - 1, 1},
      {hilite, x + w - 1, y + 1, 1, h - 1},
      {back, x + 1, y + h - 2, w - 1, 1},
      {back, x + w - 2, y + 2, 1, h - 2},
  };
  if (sunken)
    paintStrips(device, lowered, std::size(lowered));
  else
    paintStrips(device, raised, std::size(raised));
}
