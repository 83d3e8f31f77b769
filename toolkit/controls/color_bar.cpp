#include "toolkit/controls/color_bar.h"

#include <algorithm>

#include "toolkit/app/event.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr FXMapEntry colorBarMap[] = {
    fxmapentry<&FXColorBar::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXColorBar::onMotion>(MsgMotion, 0),
    fxmapentry<&FXColorBar::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
};

// The gap between the bar's sunken border and the image, and the marker's thickness.
constexpr int32_t kInset = 2;
constexpr int32_t kMarker = 4;

uint32_t channelByte(float channel) { return uint32_t(channel * 255.0f) & 0xFF; }

uint32_t gradientColour(float hue, float saturation, float value) {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  fxhsv_to_rgb(red, green, blue, hue, saturation, value);
  return 0xFF000000u | (channelByte(blue) << 16) | (channelByte(green) << 8) | channelByte(red);
}

}  // namespace

FX_REGISTER_CLASS(FXColorBar, FXHsvFrame, colorBarMap);

FXColorBar::FXColorBar() = default;

FXColorBar::FXColorBar(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                       int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXHsvFrame(parent, target, selector, options, x, y, width, height, padLeft, padRight, padTop,
                 padBottom, 1) {}

void FXColorBar::layout() {
  const int32_t inner = 2 * border + 2 * kInset;
  const int32_t w = std::max(1, width - padLeft - padRight - inner);
  const int32_t h = std::max(1, height - padTop - padBottom - inner);
  if (image->getWidth() != w || image->getHeight() != h) {
    image->resize(w, h);
    fillGradient();
    image->render();
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXColorBar::getDefaultWidth() {
  return padLeft + padRight + 2 * border + 2 * kInset + (isVertical() ? 30 : 1);
}

int32_t FXColorBar::getDefaultHeight(int32_t) {
  return padTop + padBottom + 2 * border + 2 * kInset + (isVertical() ? 1 : 30);
}

void FXColorBar::fillGradient() {
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  const int32_t steps = isVertical() ? h : w;
  // One pixel along the gradient has no gradient to show.
  if (steps <= 1) return;
  for (int32_t i = 0; i < steps; ++i) {
    const float step = float(i) / float(steps - 1);
    const uint32_t colour =
        gradientColour(hsv.hue, hsv.saturation, isVertical() ? 1.0f - step : step);
    for (int32_t j = 0; j < (isVertical() ? w : h); ++j)
      isVertical() ? image->putPixel(j, i, colour) : image->putPixel(i, j, colour);
  }
}

void FXColorBar::repaintBar() { updateRect(barX(), barY(), image->getWidth(), image->getHeight()); }

void FXColorBar::paint(FXPaintDevice* device, const FXRectangle&) {
  const int32_t innerWidth = width - padLeft - padRight - 2 * border;
  const int32_t innerHeight = height - padTop - padBottom - 2 * border;
  device->setForeColor(backColor.getColor());
  device->paintRect(border, border, padLeft, height - 2 * border);
  device->paintRect(width - padRight - border, border, padRight, height - 2 * border);
  device->paintRect(border + padLeft, border, innerWidth, padTop);
  device->paintRect(border + padLeft, height - padBottom - border, innerWidth, padBottom);
  device->drawImage(image, barX(), barY());
  drawThickSunkenBorder(device, border + padLeft, border + padTop, innerWidth, innerHeight);
  drawBorderByStyle(device, 0, 0, width, height);
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  if (isVertical())
    drawThickRaisedBorder(device, barX(), barY() + int32_t((1.0f - hsv.value) * float(h - kMarker)),
                          w, kMarker);
  else
    drawThickRaisedBorder(device, barX() + int32_t(float(w - kMarker) * hsv.value), barY(), kMarker,
                          h);
}

void FXColorBar::setHue(float hue) {
  if (!storeClamped(hsv.hue, hue, MaxHue)) return;
  fillGradient();
  image->render();
  repaintBar();
}

void FXColorBar::setSat(float saturation) {
  if (!storeClamped(hsv.saturation, saturation, 1.0f)) return;
  fillGradient();
  image->render();
  repaintBar();
}

void FXColorBar::setVal(float value) {
  if (!storeClamped(hsv.value, value, 1.0f)) return;
  repaintBar();
}

void FXColorBar::setBarStyle(uint32_t style) {
  const uint32_t changed = (options & ~ColorBarVertical) | (style & ColorBarVertical);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

float FXColorBar::valueAt(int32_t x, int32_t y, float current) const {
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  int32_t distance = isVertical() ? barY() + h - y - kInset : x - barX() - kInset;
  const int32_t span = isVertical() ? h - kMarker : w - kMarker;
  distance = std::max(distance, 0);
  if (span <= 0) return current;
  return float(std::min(span, distance)) / float(span);
}

void FXColorBar::pickValue(float value) {
  if (value == hsv.value) return;
  hsv.value = value;
  repaintBar();
  notifyTarget(MsgChanged, &hsv);
}

int32_t FXColorBar::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const auto* event = static_cast<const FXEvent*>(data);
  const float value = valueAt(event->winX, event->winY, hsv.value);
  if (value != hsv.value) flags |= FlagChanged;
  pickValue(value);
  flags |= FlagPressed;
  flags &= ~uint32_t(FlagUpdate);
  return 1;
}

int32_t FXColorBar::onMotion(FXObject*, uint32_t, void* data) {
  if (!(flags & FlagPressed)) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  pickValue(valueAt(event->winX, event->winY, hsv.value));
  flags |= FlagChanged;
  return 1;
}

int32_t FXColorBar::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  finishDrag(data);
  return 1;
}
