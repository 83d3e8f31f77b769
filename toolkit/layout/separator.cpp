#include "toolkit/layout/separator.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"

FX_REGISTER_CLASS(FXHorizontalSeparator, FXFrame, nullptr);
FX_REGISTER_CLASS(FXVerticalSeparator, FXFrame, nullptr);

namespace {

// The application colour a plain separator line takes.
constexpr int32_t LineColourNumber = 3;

// 1 for the two-line looks, else 0.
int32_t secondLine(uint32_t options) {
  return (options & (SeparatorEtched | SeparatorEmbossed)) ? 1 : 0;
}

// The two colours of a pair, or the one of a single line; false for no line.
bool lineColours(uint32_t options, const FXFrame& frame, uint32_t& first, uint32_t& second) {
  if (options & SeparatorEtched) {
    first = frame.getShadowColor();
    second = frame.getHiliteColor();
  } else if (options & SeparatorEmbossed) {
    first = frame.getHiliteColor();
    second = frame.getShadowColor();
  } else if (options & SeparatorLine) {
    first = second = frame.getBorderColor();
  } else {
    return false;
  }
  return true;
}

}  // namespace

FXHorizontalSeparator::FXHorizontalSeparator() = default;

FXHorizontalSeparator::FXHorizontalSeparator(FXComposite* parent, uint32_t options, int32_t x,
                                             int32_t y, int32_t width, int32_t height,
                                             int32_t padLeft, int32_t padRight, int32_t padTop,
                                             int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  if (options & SeparatorLine) borderColor = getApp()->getColor(LineColourNumber);
}

FXHorizontalSeparator::~FXHorizontalSeparator() = default;

int32_t FXHorizontalSeparator::getDefaultWidth() { return padLeft + padRight + 2 * border; }

int32_t FXHorizontalSeparator::getDefaultHeight(int32_t) {
  return padTop + padBottom + 2 * border + 1 + secondLine(options);
}

void FXHorizontalSeparator::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!(flags & FlagWindowless)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  }
  drawBorderByStyle(device, 0, 0, width, height);
  uint32_t first;
  uint32_t second;
  if (!lineColours(options, *this, first, second)) return;
  const int32_t k = secondLine(options);
  const int32_t y = padTop + border + (height + (1 - k) - padBottom - padTop - 2 * border - 2) / 2;
  const int32_t left = padLeft + border;
  const int32_t right = width - padRight - padLeft - 2 * border;
  device->setForeColor(first);
  device->strokeLine(left, y, right, y);
  if (!k) return;
  device->setForeColor(second);
  device->strokeLine(left, y + 1, right, y + 1);
}

FXVerticalSeparator::FXVerticalSeparator() = default;

FXVerticalSeparator::FXVerticalSeparator(FXComposite* parent, uint32_t options, int32_t x,
                                         int32_t y, int32_t width, int32_t height, int32_t padLeft,
                                         int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  if (options & SeparatorLine) borderColor = getApp()->getColor(LineColourNumber);
}

FXVerticalSeparator::~FXVerticalSeparator() = default;

int32_t FXVerticalSeparator::getDefaultWidth() {
  return padLeft + padRight + 2 * border + 1 + secondLine(options);
}

int32_t FXVerticalSeparator::getDefaultHeight(int32_t) { return padTop + padBottom + 2 * border; }

void FXVerticalSeparator::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!(flags & FlagWindowless)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  }
  drawBorderByStyle(device, 0, 0, width, height);
  uint32_t first;
  uint32_t second;
  if (!lineColours(options, *this, first, second)) return;
  const int32_t k = secondLine(options);
  const int32_t x = padLeft + border + (width + (1 - k) - padLeft - padRight - 2 * border - 2) / 2;
  const int32_t top = padTop + border;
  const int32_t bottom = height - padTop - padBottom - 2 * border;
  device->setForeColor(first);
  device->strokeLine(x, top, x, bottom);
  if (!k) return;
  device->setForeColor(second);
  device->strokeLine(x + 1, top, x + 1, bottom);
}
