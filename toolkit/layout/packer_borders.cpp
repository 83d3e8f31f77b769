// The packer's border drawers: the frame's recipes, except that its etched border never asks the
// theme and its double borders are two-tone.

#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/border_drawers.h"
#include "toolkit/layout/packer.h"

namespace {

FXBorderColours coloursOf(const FXPacker& packer) {
  return {packer.getBaseColor(), packer.getHiliteColor(), packer.getShadowColor(),
          packer.getBorderColor()};
}

// Every border recipe covers its whole ring once the window is wider and taller than two
// borders; opaque solid fills and plain lines then leave under the ring only what the border
// draws.
bool borderCoversRing(int32_t border, int32_t width, int32_t height, const FXPaintDevice& device) {
  return border > 0 && width > 2 * border && height > 2 * border && device.fillMode() <= 1 &&
         device.rasterFunction() == 3 && device.lineStyle() == 0 && device.lineWidth() <= 1;
}

}  // namespace

// The background and the border go to the device as one batch, so that the pads beside the
// border are stored in the same rows as its lines.
void FXPacker::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXBorderFills fills;
  if (!(flags & FlagWindowless)) {
    FXRectangle background = rectangle;
    // The border's ring is filled once, by the border.
    if (borderCoversRing(border, width, height, *device))
      background.intersect(FXRectangle(int16_t(border), int16_t(border),
                                       int16_t(width - 2 * border), int16_t(height - 2 * border)));
    // Empty, it still leaves the back colour as the foreground.
    fills.add(backColor.getColor(), background.x, background.y, background.w, background.h);
  }
  fxaddpackerborder(fills, options, coloursOf(*this), 0, 0, width, height);
  fills.paint(device);
}

void FXPacker::drawSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawsunkenborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawraisedborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawOutlineBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                 int32_t h) {
  fxdrawoutlineborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawEtchedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawetchedborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawThickSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                     int32_t h) {
  fxdrawtwotonesunkenborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawThickRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                     int32_t h) {
  fxdrawtwotoneraisedborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawEmbossedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                  int32_t h) {
  fxdrawembossedborder(device, coloursOf(*this), x, y, w, h);
}

void FXPacker::drawBorderByStyle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                 int32_t h) {
  fxdrawborderbystyle(*this, options, device, x, y, w, h);
}
