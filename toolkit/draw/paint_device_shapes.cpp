// Points, lines, outlines, fills, arcs, polygons, the composite frames and text.

#include <vector>

#include "graphics/context.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"

uint32_t FXPaintDevice::pixelAt(int32_t x, int32_t y) {
  return context->readPixel(x, y) & 0x00ffffffu;
}

void FXPaintDevice::plotPoint(int32_t x, int32_t y) { context->drawPoint(x, y); }

void FXPaintDevice::plotPoints(const FXPoint* points, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) context->drawPoint(points[i].x, points[i].y);
}

// The first point is absolute, each further one an offset from the one before.
void FXPaintDevice::plotPointsRelative(const FXPoint* points, uint32_t count) {
  int32_t x = 0;
  int32_t y = 0;
  for (uint32_t i = 0; i < count; ++i) {
    x += points[i].x;
    y += points[i].y;
    context->drawPoint(x, y);
  }
}

void FXPaintDevice::strokeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  context->drawLine(x1, y1, x2, y2);
}

void FXPaintDevice::linePoints(const FXPoint* points, uint32_t count, bool relative) {
  if (count == 0) return;
  int32_t x = points[0].x;
  int32_t y = points[0].y;
  for (uint32_t i = 1; i < count; ++i) {
    const int32_t nextX = relative ? x + points[i].x : points[i].x;
    const int32_t nextY = relative ? y + points[i].y : points[i].y;
    context->drawLine(x, y, nextX, nextY);
    x = nextX;
    y = nextY;
  }
}

void FXPaintDevice::strokePolyline(const FXPoint* points, uint32_t count) {
  linePoints(points, count, false);
}

void FXPaintDevice::strokePolylineRelative(const FXPoint* points, uint32_t count) {
  linePoints(points, count, true);
}

void FXPaintDevice::strokeSegments(const FXSegment* segments, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    context->drawLine(segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
}

// Four lines whose ends never meet, so that an inverting function touches each corner once.
void FXPaintDevice::strokeRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  context->drawLine(x, y, x + w - 1, y);
  context->drawLine(x + w, y, x + w, y + h - 1);
  context->drawLine(x + w, y + h, x + 1, y + h);
  context->drawLine(x, y + h, x, y + 1);
}

void FXPaintDevice::strokeRects(const FXRectangle* rectangles, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    strokeRect(rectangles[i].x, rectangles[i].y, rectangles[i].w, rectangles[i].h);
}

void FXPaintDevice::strokeArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                              int32_t extent) {
  context->drawArc(x, y, w, h, start, extent);
}

void FXPaintDevice::strokeArcs(const FXArc* arcs, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    strokeArc(arcs[i].x, arcs[i].y, arcs[i].w, arcs[i].h, arcs[i].start, arcs[i].extent);
}

void FXPaintDevice::paintRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  // One region serves every call on this thread: borders come as many small rectangles, and a
  // fresh region would allocate for each.
  thread_local GrRegion region;
  region.setRect(x, y, x + w, y + h);
  context->fillRegion(region);
}

// One union filled once: overlaps are painted a single time. The union is built in a region
// reused on this thread, as paintRect's is: a button face comes as several runs of strips.
void FXPaintDevice::paintRects(const FXRectangle* rectangles, uint32_t count) {
  thread_local GrRegion region;
  region.setRect(GrRect{});
  for (uint32_t i = 0; i < count; ++i) {
    const FXRectangle& r = rectangles[i];
    if (r.empty()) continue;
    const GrRect rect{r.x, r.y, r.x + r.w, r.y + r.h};
    if (region.hasArea())
      region.uniteRect(rect);
    else
      region.setRect(rect);
  }
  if (region.hasArea()) context->fillRegion(region);
}

void FXPaintDevice::paintColouredRects(const FXColouredRect* rects, uint32_t count) {
  if (count == 0) return;
  thread_local std::vector<GrColourRect> fills;
  fills.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const FXColouredRect& r = rects[i];
    // An empty one still leaves its colour, as paintRect after setForeColor would.
    const bool empty = r.w <= 0 || r.h <= 0;
    fills.push_back({GrRect{r.x, r.y, empty ? r.x : r.x + r.w, empty ? r.y : r.y + r.h},
                     r.colour & 0x00ffffffu});
  }
  foreground = rects[count - 1].colour;
  context->fillColourRects(fills.data(), count);
}

void FXPaintDevice::paintRegion(const FXRegion& region) { context->fillRegion(region.grRegion()); }

void FXPaintDevice::paintArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                             int32_t extent) {
  context->fillArc(x, y, w, h, start, extent);
}

void FXPaintDevice::paintArcs(const FXArc* arcs, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    paintArc(arcs[i].x, arcs[i].y, arcs[i].w, arcs[i].h, arcs[i].start, arcs[i].extent);
}

void FXPaintDevice::paintPolygon(const FXPoint* points, uint32_t count) {
  if (count < 3) return;
  std::vector<GrPoint> corners(count);
  for (uint32_t i = 0; i < count; ++i) corners[i] = GrPoint{points[i].x, points[i].y};
  context->fillPolygon(corners.data(), count);
}

// The bands do not overlap, so the frame can be drawn and erased with an inverting function.
// The grey pattern stays on the context until the fill mode is applied again.
void FXPaintDevice::paintHatchFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t b) {
  context->setPattern(kStippleRows[kGreyPattern], b, b, 1);
  paintRect(x, y, w - b, b);
  paintRect(x + w - b, y, b, h - b);
  paintRect(x + b, y + h - b, w - b, b);
  paintRect(x, y + b, b, h - b);
}

// Covers columns x to x + w - 1 and rows y to y + h - 1; leaves the fill solid.
void FXPaintDevice::drawFocusRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  setFillMode(2);
  setStipple(kGreyPattern, 0, 0);
  strokeRect(x, y, w - 1, h - 1);
  setFillMode(0);
  setStipple(0, 0, 0);
}

void FXPaintDevice::drawText(int32_t x, int32_t y, const char16_t* text, uint32_t length,
                             bool opaque) {
  if (text == nullptr || length == 0) return;
  context->drawText16(x, y, reinterpret_cast<const uint16_t*>(text), length, font->getGrFont(),
                      opaque ? 0 : 1);
}

void FXPaintDevice::drawString(int32_t x, int32_t y, const char16_t* text, uint32_t length) {
  drawText(x, y, text, length, false);
}

void FXPaintDevice::drawStringOpaque(int32_t x, int32_t y, const char16_t* text, uint32_t length) {
  drawText(x, y, text, length, true);
}
