#include "toolkit/layout/frame.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/border_drawers.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

FX_REGISTER_CLASS(FXFrame, FXWindow, nullptr);

FXFrame::FXFrame() = default;

FXFrame::FXFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                 int32_t padBottom)
    : FXWindow(parent, options, x, y, width, height),
      padTop(padTop),
      padBottom(padBottom),
      padLeft(padLeft),
      padRight(padRight),
      border(fxframeborderwidth(options)) {
  flags |= FlagShown;
  FXApp* application = getApp();
  backColor = application->getColor(0);
  baseColor = application->getColor(0);
  hiliteColor = application->getColor(2);
  shadowColor = application->getColor(3);
  borderColor = application->getColor(1);
}

FXFrame::~FXFrame() {
  baseColor.release();
  hiliteColor.release();
  shadowColor.release();
  borderColor.release();
}

void FXFrame::save(FXStream& stream) const {
  FXWindow::save(stream);
  fxsavecolouritem(stream, baseColor);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
  fxsavecolouritem(stream, borderColor);
  stream.save32(padTop);
  stream.save32(padBottom);
  stream.save32(padLeft);
  stream.save32(padRight);
  stream.save32(border);
}

void FXFrame::load(FXStream& stream) {
  FXWindow::load(stream);
  fxloadcolouritem(stream, baseColor);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
  fxloadcolouritem(stream, borderColor);
  stream.load32(padTop);
  stream.load32(padBottom);
  stream.load32(padLeft);
  stream.load32(padRight);
  stream.load32(border);
}

int32_t FXFrame::getDefaultWidth() { return padLeft + padRight + 2 * border; }

int32_t FXFrame::getDefaultHeight(int32_t) { return padTop + padBottom + 2 * border; }

void FXFrame::paint(FXPaintDevice* device, const FXRectangle&) {
  device->setForeColor(backColor.getColor());
  device->paintRect(border, border, width - 2 * border, height - 2 * border);
  drawBorderByStyle(device, 0, 0, width, height);
}

void FXFrame::setFrameStyle(uint32_t style) {
  const uint32_t changed = (style & FrameStyleMask) | (options & ~FrameStyleMask);
  if (changed == options) return;
  options = changed;
  const int32_t oldBorder = border;
  border = fxframeborderwidth(options);
  if (border != oldBorder) requestLayout();
  update();
}

void FXFrame::changeColour(FXColorValue& value, uint32_t colour) {
  if (value.getColor() == colour) return;
  value = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXFrame::setBaseColor(uint32_t colour) { changeColour(baseColor, colour); }
void FXFrame::setHiliteColor(uint32_t colour) { changeColour(hiliteColor, colour); }
void FXFrame::setShadowColor(uint32_t colour) { changeColour(shadowColor, colour); }
void FXFrame::setBorderColor(uint32_t colour) { changeColour(borderColor, colour); }

void FXFrame::changePad(int32_t& pad, int32_t value) {
  if (pad == value) return;
  pad = value;
  requestLayout();
  update();
}

void FXFrame::setPadTop(int32_t pad) { changePad(padTop, pad); }
void FXFrame::setPadBottom(int32_t pad) { changePad(padBottom, pad); }
void FXFrame::setPadLeft(int32_t pad) { changePad(padLeft, pad); }
void FXFrame::setPadRight(int32_t pad) { changePad(padRight, pad); }
