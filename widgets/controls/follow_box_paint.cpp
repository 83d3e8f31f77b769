// FXVFollowBox: the row of drawing operations and the paint that calls them.

#include <algorithm>

#include "toolkit/draw/paint_device.h"
#include "widgets/controls/follow_box.h"

namespace {

constexpr int32_t kFreeStipple = 8;
constexpr int32_t kFillSolid = 0;
constexpr int32_t kFillOpaqueStippled = 3;
constexpr uint32_t kBlack = 0xff000000;

}  // namespace

void FXVFollowBox::drawSegment(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  drawRaisedBorder(dc, x, y, w, h);
  dc->setForeColor(baseColour.getColor());
  dc->paintRect(x + 1, y + 1, w - 2, h - 2);
  dc->setForeColor(kBlack);
}

void FXVFollowBox::drawLeftMargin(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  drawRaisedBorder(dc, x, y, w, h);
  dc->setForeColor(baseColour.getColor());
  dc->paintRect(x + 1, y + 1, w - 2, h - 2);
}

void FXVFollowBox::drawRightMargin(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
  drawLeftMargin(dc, x, y, w, h);
}

void FXVFollowBox::drawHandle(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  drawLeftMargin(dc, x, y, w, h);
  const int32_t middle = x + w / 2;
  dc->setForeColor(shadowColour.getColor());
  dc->strokeLine(middle - 1, y + 3, middle - 1, y + h - 4);
  dc->setForeColor(hiliteColour.getColor());
  dc->strokeLine(middle, y + 3, middle, y + h - 4);
}

void FXVFollowBox::drawFree(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  dc->setStipple(kFreeStipple, origin, y);
  dc->setForeColor(backColour.getColor());
  dc->setBackColor(shadowColour.getColor());
  dc->setFillMode(kFillOpaqueStippled);
  dc->paintRect(x, y, w, h);
  dc->setFillMode(kFillSolid);
}

void FXVFollowBox::paint(FXPaintDevice* device, const FXRectangle&) {
  const int32_t b = border;
  const int32_t h = height - 2 * b;
  drawBorderByStyle(device, 0, 0, width, height);
  drawLeftMargin(device, b, b, leftMargin, h);
  const int32_t freeLeft = origin - leftHandle;
  const int32_t gripLeft = segmentX - leftHandle;
  if (start != 0) drawFree(device, freeLeft, b, gripLeft - freeLeft, h);
  if (leftHandle > 0) drawHandle(device, gripLeft, b, leftHandle, h);
  drawSegment(device, segmentX, b, segmentWidth, h);
  const int32_t segmentRight = segmentX + segmentWidth;
  if (rightHandle > 0) drawHandle(device, segmentRight, b, rightHandle, h);
  const int32_t marginX = width - b - rightMargin;
  const int32_t freeRight = segmentRight + rightHandle;
  if (end != total) drawFree(device, freeRight, b, marginX - freeRight, h);
  drawRightMargin(device, marginX, b, rightMargin, h);
}

int32_t FXVFollowBox::hitTest(int32_t x, int32_t y) {
  const int32_t b = border;
  // The bottom border row (y = height - b) lies outside as well.
  if (x <= b || x > width - b || y <= b || y >= height - b) return None;
  const int32_t inside = x - b;
  if (inside <= leftMargin) return LeftMarginZone;
  if (inside >= width - 2 * b - rightMargin) return RightMarginZone;
  const int32_t sx = segmentX;
  const int32_t sw = segmentWidth;
  if (sx - leftHandle <= inside && inside < sx) return LeftHandle;
  if (sx + sw <= inside && inside < sx + sw + rightHandle) return RightHandle;
  if (sx <= inside && inside < sx + sw) return Segment;
  return None;
}
