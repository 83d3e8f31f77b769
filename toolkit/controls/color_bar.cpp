#include "toolkit/controls/color_bar.h"

#include <algorithm>
#include <bit>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"

namespace {

constexpr FXMapEntry colorBarMap[] = {
    fxmapentry<&FXColorBar::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXColorBar::onMotion>(MsgMotion, 0),
    fxmapentry<&FXColorBar::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXColorBar::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXColorBar::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
};

// The bar image: owned, kept and with alpha, as the gradient is written as 0xAABBGGRR words.
constexpr uint32_t kBarImageOptions = 0xCB;
// The gap between the bar's sunken border and the image, and the marker's thickness.
constexpr int32_t kInset = 2;
constexpr int32_t kMarker = 4;
constexpr float kMaxHue = 360.0f;

uint32_t channelByte(float channel) { return uint32_t(channel * 255.0f) & 0xFF; }

uint32_t gradientColour(float hue, float saturation, float value) {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  fxhsv_to_rgb(red, green, blue, hue, saturation, value);
  return 0xFF000000u | (channelByte(blue) << 16) | (channelByte(green) << 8) | channelByte(red);
}

}  // namespace

FX_REGISTER_CLASS(FXColorBar, FXFrame, colorBarMap);

FXColorBar::FXColorBar() = default;

FXColorBar::FXColorBar(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                       int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(selector);
  bar = new FXImage(getApp(), nullptr, kBarImageOptions, 1, 1);
}

FXColorBar::~FXColorBar() { delete bar; }

void FXColorBar::create() {
  FXFrame::create();
  fillGradient();
  bar->create();
}

void FXColorBar::detach() {
  FXFrame::detach();
  bar->detach();
}

void FXColorBar::layout() {
  const int32_t inner = 2 * border + 2 * kInset;
  const int32_t w = std::max(1, width - padLeft - padRight - inner);
  const int32_t h = std::max(1, height - padTop - padBottom - inner);
  if (bar->getWidth() != w || bar->getHeight() != h) {
    bar->resize(w, h);
    fillGradient();
    bar->render();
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
  const int32_t w = bar->getWidth();
  const int32_t h = bar->getHeight();
  const int32_t steps = isVertical() ? h : w;
  // One pixel along the gradient has no gradient to show.
  if (steps <= 1) return;
  for (int32_t i = 0; i < steps; ++i) {
    const float step = float(i) / float(steps - 1);
    const uint32_t colour =
        gradientColour(hsv.hue, hsv.saturation, isVertical() ? 1.0f - step : step);
    for (int32_t j = 0; j < (isVertical() ? w : h); ++j)
      isVertical() ? bar->putPixel(j, i, colour) : bar->putPixel(i, j, colour);
  }
}

void FXColorBar::repaintBar() { updateRect(barX(), barY(), bar->getWidth(), bar->getHeight()); }

void FXColorBar::paint(FXPaintDevice* device, const FXRectangle&) {
  const int32_t innerWidth = width - padLeft - padRight - 2 * border;
  const int32_t innerHeight = height - padTop - padBottom - 2 * border;
  device->setForeColor(backColor.getColor());
  device->paintRect(border, border, padLeft, height - 2 * border);
  device->paintRect(width - padRight - border, border, padRight, height - 2 * border);
  device->paintRect(border + padLeft, border, innerWidth, padTop);
  device->paintRect(border + padLeft, height - padBottom - border, innerWidth, padBottom);
  device->drawImage(bar, barX(), barY());
  drawThickSunkenBorder(device, border + padLeft, border + padTop, innerWidth, innerHeight);
  drawBorderByStyle(device, 0, 0, width, height);
  const int32_t w = bar->getWidth();
  const int32_t h = bar->getHeight();
  if (isVertical())
    drawThickRaisedBorder(device, barX(), barY() + int32_t((1.0f - hsv.value) * float(h - kMarker)),
                          w, kMarker);
  else
    drawThickRaisedBorder(device, barX() + int32_t(float(w - kMarker) * hsv.value), barY(), kMarker,
                          h);
}

void FXColorBar::setHue(float hue) {
  hue = std::clamp(hue, 0.0f, kMaxHue);
  if (hue == hsv.hue) return;
  hsv.hue = hue;
  fillGradient();
  bar->render();
  repaintBar();
}

void FXColorBar::setSat(float saturation) {
  saturation = std::clamp(saturation, 0.0f, 1.0f);
  if (saturation == hsv.saturation) return;
  hsv.saturation = saturation;
  fillGradient();
  bar->render();
  repaintBar();
}

void FXColorBar::setVal(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == hsv.value) return;
  hsv.value = value;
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
  const int32_t w = bar->getWidth();
  const int32_t h = bar->getHeight();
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
  ungrab();
  const bool changed = (flags & FlagChanged) != 0;
  flags &= ~uint32_t(FlagChanged | FlagPressed);
  flags |= FlagUpdate;
  if (!notifyTarget(MsgLeftButtonRelease, data) && changed) notifyTarget(MsgCommand, &hsv);
  return 1;
}

int32_t FXColorBar::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXColorBar::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}

void FXColorBar::save(FXStream& stream) const {
  FXFrame::save(stream);
  stream.saveObject(bar);
  stream.save32(std::bit_cast<uint32_t>(hsv.hue));
  stream.save32(std::bit_cast<uint32_t>(hsv.saturation));
  stream.save32(std::bit_cast<uint32_t>(hsv.value));
  FXUnicodeString::save(stream, tip);
  FXUnicodeString::save(stream, help);
}

void FXColorBar::load(FXStream& stream) {
  FXFrame::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  delete bar;
  bar = static_cast<FXImage*>(object);
  for (float* field : {&hsv.hue, &hsv.saturation, &hsv.value}) {
    uint32_t bits = 0;
    stream.load32(bits);
    *field = std::bit_cast<float>(bits);
  }
  tip.clear();
  help.clear();
  FXUnicodeString::load(stream, tip);
  FXUnicodeString::load(stream, help);
}
