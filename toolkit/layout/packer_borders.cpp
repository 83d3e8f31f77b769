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

}  // namespace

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
