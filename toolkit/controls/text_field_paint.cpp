// The field's look: frame, background, the text with its highlighted selection, the I-beam.
#include <algorithm>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"

namespace {

// Raster functions of the context: plain copy and exclusive or.
constexpr int32_t RasterCopy = 3;
constexpr int32_t RasterXor = 6;
constexpr uint32_t XorBlack = 0xff000000;
constexpr uint32_t XorWhite = 0xffffffff;

}  // namespace

void FXTextField::paint(FXPaintDevice* device, const FXRectangle&) {
  const bool themed = (options & FrameInset) != 0 &&
                      getApp()->getTheme()->paintTextFieldFrame(
                          device, FXRectangle(0, 0, int16_t(width), int16_t(height)));
  if (!themed) drawBorderByStyle(device, 0, 0, width, height);
  const uint32_t background = plainBackground();
  device->setForeColor(background);
  device->paintRect(border, border, width - 2 * border, height - 2 * border);
  device->setBackColor(background);
  device->clipToRect(border, border, width - 2 * border, height - 2 * border);
  drawTextRange(device, 0, contents.length());
  device->resetClip();
}

uint32_t FXTextField::plainBackground() const {
  return isEnabled() ? backColor.getColor() : baseColor.getColor();
}

void FXTextField::drawUnits(FXPaintDevice* device, int32_t from, int32_t to) const {
  if (to <= from) return;
  const int32_t baseline = textTop() + font->getFontAscent();
  const int32_t x0 = penX();
  if (options & TextFieldPassword) {
    const int32_t cw = maskWidth();
    const char16_t mask = TextFieldMaskChar;
    for (int32_t i = from; i < to; ++i) device->drawString(x0 + i * cw, baseline, &mask, 1);
    return;
  }
  const int32_t x = x0 + unitsWidth(0, from);
  const char16_t* units = contents.array() + from;
  if (flags & FlagWindowless)
    device->drawString(x, baseline, units, uint32_t(to - from));
  else
    device->drawStringOpaque(x, baseline, units, uint32_t(to - from));
}

void FXTextField::drawHighlighted(FXPaintDevice* device, int32_t from, int32_t to) const {
  const int32_t left = xOfPosition(from);
  const int32_t right = xOfPosition(to);
  const int32_t top = border + padTop;
  const int32_t tall = height - 2 * border - padTop - padBottom;
  if (hasFocus() && (options & TextFieldPassword)) {
    device->setRasterFunction(RasterXor);
    device->setBackColor(XorBlack);
    device->setForeColor(textColor.getColor());
    device->paintRect(left, top, right - left, tall);
    device->setForeColor(XorWhite);
    drawUnits(device, from, to);
    device->setRasterFunction(RasterCopy);
  } else {
    const bool focused = hasFocus();
    const uint32_t fill = focused ? selectionBackColor.getColor() : baseColor.getColor();
    device->setForeColor(fill);
    device->paintRect(left, top, right - left, tall);
    device->setBackColor(fill);
    device->setForeColor(focused ? selectionTextColor.getColor()
                                 : selectionBackColor.getColor());
    drawUnits(device, from, to);
  }
  device->setBackColor(plainBackground());
  device->setForeColor(textColor.getColor());
}

void FXTextField::drawTextRange(FXPaintDevice* device, int32_t from, int32_t to) {
  if (to <= from) return;
  device->setTextFont(font);
  device->setForeColor(textColor.getColor());
  const int32_t s0 = std::min(anchor, cursor);
  const int32_t s1 = std::max(anchor, cursor);
  if (!hasSelection() || to <= s0 || from >= s1) {
    drawUnits(device, from, to);
    return;
  }
  if (from < s0) drawUnits(device, from, s0);
  drawHighlighted(device, std::max(from, s0), std::min(to, s1));
  if (to > s1) drawUnits(device, s1, to);
}

void FXTextField::drawCursor(uint32_t state) {
  if ((flags & FlagCreated) == 0 || (flags & FlagCaret) == state) return;
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(this);
  device->clipToRect(border, border, width - 2 * border, height - 2 * border);
  const int32_t xc = xOfPosition(cursor);
  const int32_t top = border + padTop;
  const int32_t bottom = height - border - padBottom - 1;
  const uint32_t colour = state ? textColor.getColor() : plainBackground();
  device->setForeColor(colour);
  if (state == 0) device->setBackColor(colour);
  device->strokeLine(xc - 1, top, xc - 1, bottom);
  device->strokeLine(xc - 3, top, xc + 1, top);
  device->strokeLine(xc - 3, bottom, xc + 1, bottom);
  if (state == 0) {
    // The I-beam's arms reach into the neighbouring units: draw them again.
    drawTextRange(device.get(), std::max(cursor - 1, 0), std::min(cursor + 1, contents.length()));
    flags &= ~uint32_t(FlagCaret);
  } else {
    flags |= FlagCaret;
  }
}
