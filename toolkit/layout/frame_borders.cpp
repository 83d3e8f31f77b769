// The frame's border drawers, in its own colours.

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/layout/border_drawers.h"
#include "toolkit/layout/frame.h"

namespace {

FXBorderColours coloursOf(const FXFrame& frame) {
  return {frame.getBaseColor(), frame.getHiliteColor(), frame.getShadowColor(),
          frame.getBorderColor()};
}

}  // namespace

void FXFrame::drawSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawsunkenborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawraisedborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawOutlineBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawoutlineborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawEtchedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  FXTheme* theme = getApp()->getTheme();
  if (theme != nullptr && theme->paintEtchedFrame(device, x, y, w, h)) return;
  fxdrawetchedborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawThickSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                    int32_t h) {
  fxdrawthicksunkenborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawThickRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                    int32_t h) {
  fxdrawthickraisedborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawEmbossedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                 int32_t h) {
  fxdrawembossedborder(device, coloursOf(*this), x, y, w, h);
}

void FXFrame::drawBorderByStyle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  fxdrawborderbystyle(*this, options, device, x, y, w, h);
}

void FXFrame::drawFocusBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  device->setForeColor(borderColor.getColor());
  device->setBackColor(backColor.getColor());
  device->drawFocusRect(x, y, w, h);
}
