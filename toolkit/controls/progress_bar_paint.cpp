// The progress bar's plain look: the bar or dial, then the percentage over it.

#include <algorithm>
#include <cstdio>

#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr int32_t FullCircle = 23040;
constexpr int32_t QuarterCircle = 5760;
constexpr int32_t EighthCircle = 2880;
// Exclusive or: the dial's text stays readable over both parts.
constexpr int32_t RasterXor = 6;

// The percentage as "<n>%" in UTF-16 units; answers the count.
uint32_t percentText(int32_t percent, char16_t (&units)[8]) {
  char digits[8];
  const int32_t count = std::min(std::snprintf(digits, sizeof digits, "%d%%", percent), 7);
  for (int32_t i = 0; i < count; ++i) units[i] = char16_t(digits[i]);
  return uint32_t(count);
}

void fill(FXPaintDevice* device, uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  device->setForeColor(colour);
  device->paintRect(x, y, w, h);
}

}  // namespace

void FXProgressBar::paint(FXPaintDevice* device, const FXRectangle&) {
  drawBorderByStyle(device, 0, 0, width, height);
  if (options & ProgressBarDial)
    paintDial(device);
  else if (options & ProgressBarVertical)
    paintVertical(device);
  else
    paintHorizontal(device);
}

void FXProgressBar::writeText(FXPaintDevice* device, const char16_t* text, uint32_t length,
                              int32_t x, int32_t y, uint32_t colour) {
  device->setTextFont(font);
  device->setForeColor(colour);
  device->drawString(x, y, text, length);
}

void FXProgressBar::paintHorizontal(FXPaintDevice* device) {
  const int32_t b = border;
  const int32_t inner = width - 2 * b;
  const int32_t filled = filledExtent(inner);
  if (filled > 0) fill(device, barColor.getColor(), b, b, filled, height - 2 * b);
  if (filled < inner) fill(device, troughColor.getColor(), b + filled, b, inner - filled, height - 2 * b);
  if ((options & ProgressBarPercentage) == 0) return;
  char16_t text[8];
  const uint32_t length = percentText(percent(), text);
  // The "%" sign is left out of the centring.
  const int32_t textWidth = font->getTextWidth(text, int32_t(length) - 1);
  const int32_t lineHeight = font->getFontHeight();
  const int32_t y = font->getFontAscent() + (height - lineHeight) / 2;
  const int32_t x = (width - textWidth) / 2;
  const int32_t barEnd = filled + b;
  if (x >= barEnd) {
    writeText(device, text, length, x, y, textColor.getColor());
  } else if (barEnd >= x + textWidth) {
    writeText(device, text, length, x, y, textAltColor.getColor());
  } else {
    device->clipToRect(b, b, filled, height);
    writeText(device, text, length, x, y, textAltColor.getColor());
    device->clipToRect(b + filled, b, inner - filled, height);
    writeText(device, text, length, x, y, textColor.getColor());
    device->resetClip();
  }
}

void FXProgressBar::paintVertical(FXPaintDevice* device) {
  const int32_t b = border;
  const int32_t inner = height - 2 * b;
  const int32_t filled = filledExtent(inner);
  if (filled > 0) fill(device, barColor.getColor(), b, height - b - filled, width - 2 * b, filled);
  if (filled < inner) fill(device, troughColor.getColor(), b, b, width - 2 * b, inner - filled);
  if ((options & ProgressBarPercentage) == 0) return;
  char16_t text[8];
  const uint32_t length = percentText(percent(), text);
  const int32_t textWidth = font->getTextWidth(text, int32_t(length));
  const int32_t lineHeight = font->getFontHeight();
  const int32_t y = font->getFontAscent() + (height - lineHeight) / 2;
  const int32_t x = (width - textWidth) / 2;
  const int32_t barTop = height - b - filled;
  if (y < barTop) {
    writeText(device, text, length, x, y, textColor.getColor());
  } else if (y - lineHeight <= barTop) {
    device->clipToRect(b, barTop, width - 2 * b, filled);
    writeText(device, text, length, x, y, textAltColor.getColor());
    device->clipToRect(b, b, width - 2 * b, inner - filled);
    writeText(device, text, length, x, y, textColor.getColor());
    device->resetClip();
  } else {
    writeText(device, text, length, x, y, textAltColor.getColor());
  }
}

void FXProgressBar::paintDial(FXPaintDevice* device) {
  const int32_t b = border;
  const int32_t angle = dialAngle();
  const int32_t innerWidth = width - 2 * b - padLeft - padRight;
  const int32_t innerHeight = height - 2 * b - padTop - padBottom;
  const int32_t d = std::min(innerWidth, innerHeight) - 1;
  const int32_t x = (innerWidth - d) / 2 + padLeft + b;
  const int32_t y = b + padTop + (innerHeight - d) / 2;
  fill(device, baseColor.getColor(), b, b, width - 2 * b, height - 2 * b);
  if (angle != FullCircle) {
    device->setForeColor(troughColor.getColor());
    device->paintArc(x, y, d, d, QuarterCircle, FullCircle - angle);
  }
  if (angle != 0) {
    device->setForeColor(barColor.getColor());
    device->paintArc(x, y, d, d, QuarterCircle, -angle);
  }
  const struct {
    uint32_t colour;
    int32_t dx, dy, start, extent;
  } rim[] = {
      {borderColor.getColor(), 1, 0, QuarterCircle, EighthCircle},
      {borderColor.getColor(), 0, 1, QuarterCircle + EighthCircle, EighthCircle},
      {baseColor.getColor(), -1, 0, 3 * QuarterCircle, EighthCircle},
      {baseColor.getColor(), 0, -1, 3 * QuarterCircle + EighthCircle, EighthCircle},
      {shadowColor.getColor(), 0, 0, EighthCircle, 4 * EighthCircle},
      {hiliteColor.getColor(), 0, 0, 5 * EighthCircle, 4 * EighthCircle},
  };
  for (const auto& arc : rim) {
    device->setForeColor(arc.colour);
    device->strokeArc(x + arc.dx, y + arc.dy, d, d, arc.start, arc.extent);
  }
  if ((options & ProgressBarPercentage) == 0) return;
  // A dial too small for the widest text shows none at any value.
  if (font->getTextWidth(u"100%", 4) > d * 11 / 16 || font->getFontHeight() > d / 2) return;
  char16_t text[8];
  const uint32_t length = percentText(percent(), text);
  const int32_t textWidth = font->getTextWidth(text, int32_t(length) - 1);
  device->setRasterFunction(RasterXor);
  writeText(device, text, length, x + d / 2 - textWidth / 2, font->getFontAscent() + 5 + y + d / 2,
            0xffffffff);
  device->setRasterFunction(3);
}
