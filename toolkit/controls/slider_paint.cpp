// The slider's plain look: the groove (or the inset band), the head and the tick marks. Drawing
// is written for a horizontal slider in (along, across) coordinates; a vertical one exchanges them.

#include <algorithm>

#include "toolkit/controls/slider.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr int32_t FillSolid = 0;
constexpr int32_t FillOpaqueStippled = 3;
constexpr int32_t HalftonePattern = 8;
constexpr int32_t TickBand = 4;
constexpr uint32_t Black = 0xff000000;

// Rectangles and lines given along and across the slider's axis.
struct AxisPen {
  FXPaintDevice* device;
  bool vertical;

  void rect(int32_t a, int32_t c, int32_t along, int32_t across) const {
    if (along <= 0 || across <= 0) return;
    if (vertical)
      device->paintRect(c, a, across, along);
    else
      device->paintRect(a, c, along, across);
  }
  void line(int32_t a1, int32_t c1, int32_t a2, int32_t c2) const {
    if (vertical)
      device->strokeLine(c1, a1, c2, a2);
    else
      device->strokeLine(a1, c1, a2, c2);
  }
  // The window's (x, y, w, h) of an axis rectangle.
  FXRectangle box(int32_t a, int32_t c, int32_t along, int32_t across) const {
    if (vertical) return FXRectangle(int16_t(c), int16_t(a), int16_t(across), int16_t(along));
    return FXRectangle(int16_t(a), int16_t(c), int16_t(along), int16_t(across));
  }
};

// An axis rectangle.
struct Span {
  int32_t a, c, along, across;
};

// Fills what lies between `outer` and `inner` (inner inside outer).
void fillAround(const AxisPen& pen, const Span& outer, const Span& inner) {
  pen.rect(outer.a, outer.c, outer.along, inner.c - outer.c);
  pen.rect(outer.a, inner.c + inner.across, outer.along,
           outer.c + outer.across - inner.c - inner.across);
  pen.rect(outer.a, inner.c, inner.a - outer.a, inner.across);
  pen.rect(inner.a + inner.along, inner.c, outer.a + outer.along - inner.a - inner.along,
           inner.across);
}

}  // namespace

void FXSlider::paint(FXPaintDevice* device, const FXRectangle&) {
  drawBorderByStyle(device, 0, 0, width, height);
  const bool vertical = isVertical();
  const AxisPen pen{device, vertical};
  const int32_t b = border;
  const int32_t alongSize = vertical ? height : width;
  const int32_t acrossSize = vertical ? width : height;
  const int32_t acrossPad = vertical ? padLeft : padTop;
  const Span inside{b, b, alongSize - 2 * b, acrossSize - 2 * b};
  Span band{headStart() - 2, b + acrossPad, headTravel() + headSize + 4,
            acrossSize - 2 * b - acrossPad - (vertical ? padRight : padBottom)};
  if (options & SliderTickMarksTop) {
    band.c += TickBand;
    band.across -= TickBand;
  }
  if (options & SliderTickMarksBottom) band.across -= TickBand;
  device->setForeColor(backColor.getColor());
  if (options & SliderInside) {
    fillAround(pen, inside, band);
    paintInset(device, band.a, band.c, band.along, band.across);
  } else {
    int32_t offset = (band.across - slotSize) / 2;
    if (options & SliderArrowUp)
      offset = headSize / 2 + (band.across - slotSize - headSize / 2) / 2;
    else if (options & SliderArrowDown)
      offset = (band.across - slotSize - headSize / 2) / 2;
    const Span groove{band.a, band.c + offset, band.along, slotSize};
    fillAround(pen, inside, groove);
    paintGroove(device, groove.a, groove.c, groove.along, groove.across);
    if (isEnabled()) {
      const FXRectangle head = pen.box(headPos, band.c, headSize, band.across);
      drawSliderHead(device, head.x, head.y, head.w, head.h);
    }
  }
  if (!vertical && (options & (SliderTickMarksTop | SliderTickMarksBottom)))
    drawTicks(device, band.a, b + padTop, band.along, band.across);
}

// The inset band: a sunken border round a halftone of the groove colour, the head inside it.
void FXSlider::paintInset(FXPaintDevice* device, int32_t a, int32_t c, int32_t along,
                          int32_t across) {
  const AxisPen pen{device, isVertical()};
  const FXRectangle frame = pen.box(a, c, along, across);
  drawThickSunkenBorder(device, frame.x, frame.y, frame.w, frame.h);
  device->setStipple(HalftonePattern, 0, 0);
  device->setFillMode(FillOpaqueStippled);
  device->setForeColor(slotColor.getColor());
  device->setBackColor(baseColor.getColor());
  pen.rect(a + 2, c + 2, along - 4, across - 4);
  device->setFillMode(FillSolid);
  if (!isEnabled()) return;
  const FXRectangle head = pen.box(headPos, c + 2, headSize, across - 4);
  drawSliderHead(device, head.x, head.y, head.w, head.h);
}

void FXSlider::paintGroove(FXPaintDevice* device, int32_t a, int32_t c, int32_t along,
                           int32_t across) {
  const AxisPen pen{device, isVertical()};
  const FXRectangle frame = pen.box(a, c, along, across);
  drawThickSunkenBorder(device, frame.x, frame.y, frame.w, frame.h);
  device->setForeColor(slotColor.getColor());
  pen.rect(a + 2, c + 2, along - 4, across - 4);
}

void FXSlider::drawSliderHead(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  device->setForeColor(backColor.getColor());
  device->paintRect(x, y, w, h);
  const AxisPen pen{device, isVertical()};
  // Along the axis the head is `along` long; its arrow points across it.
  const int32_t a = isVertical() ? y : x;
  const int32_t c = isVertical() ? x : y;
  const int32_t along = isVertical() ? h : w;
  const int32_t across = isVertical() ? w : h;
  const int32_t depth = along / 2;
  const int32_t last = a + along - 1;
  if (options & SliderArrowUp) {
    device->setForeColor(hiliteColor.getColor());
    pen.line(a + depth, c, a, c + depth);
    pen.line(a, c + depth, a, c + across - 1);
    device->setForeColor(shadowColor.getColor());
    pen.line(a + depth, c + 1, last - 1, c + depth);
    pen.line(last - 1, c + depth, last - 1, c + across - 2);
    pen.line(a + 1, c + across - 2, last - 1, c + across - 2);
    device->setForeColor(borderColor.getColor());
    pen.line(a + depth, c, last, c + depth);
    pen.line(last, c + depth, last, c + across - 1);
    pen.line(a, c + across - 1, last, c + across - 1);
  } else if (options & SliderArrowDown) {
    const int32_t bend = c + across - depth - 1;
    device->setForeColor(hiliteColor.getColor());
    pen.line(a, c, last, c);
    pen.line(a, c + 1, a, bend);
    pen.line(a, bend, a + depth, c + across - 1);
    device->setForeColor(shadowColor.getColor());
    pen.line(last - 1, c + 1, last - 1, bend);
    pen.line(last - 1, bend, a + depth, c + across - 2);
    device->setForeColor(borderColor.getColor());
    pen.line(last, c, last, bend);
    pen.line(last, bend, a + depth, c + across - 1);
  } else {
    drawThickRaisedBorder(device, x, y, w, h);
    if ((options & SliderInside) == 0) return;
    device->setForeColor(shadowColor.getColor());
    pen.line(a + along / 2 - 1, c + 1, a + along / 2 - 1, c + across - 2);
    device->setForeColor(hiliteColor.getColor());
    pen.line(a + along / 2, c + 1, a + along / 2, c + across - 1);
  }
}

// (x, y) is the inner area's corner and h the band between the tick bands, so the bottom marks
// lie just past the band: the same call serves both edges and the theme.
void FXSlider::drawTicks(FXPaintDevice* device, int32_t x, int32_t y, int32_t, int32_t h) {
  if (rangeLow >= rangeHigh) return;
  const int32_t step = tickDelta != 0 ? tickDelta : increment;
  if (step <= 0) return;
  const AxisPen pen{device, isVertical()};
  const int32_t top = isVertical() ? x : y;
  const int32_t bottom = top + ((options & SliderTickMarksTop) ? TickBand : 0) + h;
  device->setForeColor(Black);
  // 64 bits, so a step past the top of the 32-bit range ends the loop.
  for (int64_t v = rangeLow; v <= rangeHigh; v += step) {
    const int32_t position = headPositionOf(int32_t(v));
    if (options & SliderTickMarksTop) pen.rect(position, top, 1, TickBand);
    if (options & SliderTickMarksBottom) pen.rect(position, bottom, 1, TickBand);
  }
}
