#include "toolkit/controls/colour/color_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/app/event.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr FXMapEntry colorWheelMap[] = {
    fxmapentry<&FXColorWheel::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXColorWheel::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXColorWheel::onMotion>(MsgMotion, 0),
};

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
// The spot area is the 9 x 9 square centred on the spot.
constexpr int32_t kSpotReach = 4;
constexpr int32_t kSpotArea = 9;
// The smallest dial a window gets.
constexpr int32_t kSmallestDial = 3;

uint32_t channelByte(float channel) { return uint32_t(int32_t(channel * 255.0f)) & 0xFF; }

// The dial's pixels from the three factor planes. Every pixel takes the same steps, the outside
// choosing its colour last: the loop widens, eight pixels a step where the processor has the
// wider registers (the same IEEE products and truncations, so the same bytes). ThreadSanitizer
// cannot run the clone chooser, which the loader calls before the sanitizer is up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void fillDialPixels(uint8_t* pixel, const float* red, const float* green, const float* blue,
                    size_t count, float value, uint32_t outside) {
  for (size_t i = 0; i < count; ++i, pixel += 4) {
    const uint32_t colour = channelByte(value * red[i]) | channelByte(value * green[i]) << 8 |
                            channelByte(value * blue[i]) << 16 | 0xFF000000u;
    const uint32_t inside = 0u - uint32_t(red[i] >= 0.0f);
    const uint32_t shown = (colour & inside) | (outside & ~inside);
    std::memcpy(pixel, &shown, 4);
  }
}

}  // namespace

FX_REGISTER_CLASS(FXColorWheel, FXHsvFrame, colorWheelMap);

FXColorWheel::FXColorWheel() = default;

FXColorWheel::FXColorWheel(FXComposite* parent, FXObject* target, uint32_t selector,
                           uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXHsvFrame(parent, target, selector, options, x, y, width, height, padLeft, padRight, padTop,
                 padBottom, InitialDial) {}

int32_t FXColorWheel::getDefaultWidth() { return padLeft + padRight + 2 * border + InitialDial; }

int32_t FXColorWheel::getDefaultHeight(int32_t) {
  return padTop + padBottom + 2 * border + InitialDial;
}

void FXColorWheel::layout() {
  const int32_t innerWidth = width - padLeft - padRight - 2 * border;
  const int32_t innerHeight = height - padTop - padBottom - 2 * border;
  const int32_t size = std::max(kSmallestDial, std::min(innerWidth, innerHeight));
  if (image->getWidth() != size) {
    image->resize(size, size);
    fillDial();
    image->render();
  }
  dialX = border + padLeft + (innerWidth - size) / 2;
  dialY = border + padTop + (innerHeight - size) / 2;
  placeSpot();
  flags &= ~uint32_t(FlagNeedsLayout);
}

bool FXColorWheel::spotToHs(float& hue, float& saturation, int32_t x, int32_t y) const {
  const double r = 0.5 * double(image->getWidth());
  const double dx = double(x) - r;
  const double dy = double(y) - r;
  const double distance = std::sqrt(dx * dx + dy * dy);
  if (distance == 0.0) {
    hue = 0.0f;
    saturation = 0.0f;
    return true;
  }
  hue = float(std::atan2(dy, dx) * kDegreesPerRadian + 180.0);
  if (distance < r) {
    saturation = float(distance / r);
    return true;
  }
  saturation = 1.0f;
  return false;
}

void FXColorWheel::hsToSpot(int32_t& x, int32_t& y, float hue, float saturation) const {
  const double r = 0.5 * double(image->getWidth());
  const double angle = (double(hue) - 180.0) * kRadiansPerDegree;
  x = int32_t(std::cos(angle) * r * double(saturation) + r + 0.5);
  y = int32_t(r + r * double(saturation) * std::sin(angle) + 0.5);
}

void FXColorWheel::computeFactors() {
  const int32_t size = image->getWidth();
  const size_t count = size_t(size) * size_t(size);
  factors.assign(count * 3, -1.0f);
  factorsSize = size;
  // One plane a channel, so that fillDial's loop runs over plain arrays.
  float* red = factors.data();
  float* green = red + count;
  float* blue = green + count;
  for (int32_t y = 0, i = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x, ++i) {
      float hue = 0.0f;
      float saturation = 0.0f;
      if (spotToHs(hue, saturation, x, y))
        fxhsv_to_rgb(red[i], green[i], blue[i], hue, saturation, 1.0f);
    }
  }
}

// Each channel of the conversion is the value times a factor of hue and saturation alone (or
// the value itself, factor 1), so the products equal the conversion's results bit for bit.
void FXColorWheel::fillDial() {
  const int32_t size = image->getWidth();
  if (factorsSize != size) computeFactors();
  const size_t count = size_t(size) * size_t(size);
  const float* red = factors.data();
  fillDialPixels(image->getData(), red, red + count, red + 2 * count, count, hsv.value,
                 backColor.getColor());
}

void FXColorWheel::placeSpot() { hsToSpot(spotX, spotY, hsv.hue, hsv.saturation); }

void FXColorWheel::repaintSpotArea() {
  updateRect(dialX + spotX - kSpotReach, dialY + spotY - kSpotReach, kSpotArea, kSpotArea);
}

void FXColorWheel::moveSpot(int32_t x, int32_t y) {
  x -= dialX;
  y -= dialY;
  if (x == spotX && y == spotY) return;
  repaintSpotArea();
  spotToHs(hsv.hue, hsv.saturation, x, y);
  placeSpot();
  repaintSpotArea();
}

void FXColorWheel::changeHue(float hue) {
  if (!storeClamped(hsv.hue, hue, MaxHue)) return;
  repaintSpotArea();
  placeSpot();
  repaintSpotArea();
}

void FXColorWheel::changeSat(float saturation) {
  if (!storeClamped(hsv.saturation, saturation, 1.0f)) return;
  repaintSpotArea();
  placeSpot();
  repaintSpotArea();
}

void FXColorWheel::changeVal(float value) {
  if (!storeClamped(hsv.value, value, 1.0f)) return;
  fillDial();
  image->render();
  updateRect(dialX, dialY, image->getWidth(), image->getHeight());
}

void FXColorWheel::paint(FXPaintDevice* device, const FXRectangle&) {
  const int32_t s = image->getWidth();
  const int32_t b = border;
  const int32_t x = dialX;
  const int32_t y = dialY;
  device->setForeColor(backColor.getColor());
  device->paintRect(b, b, x - b, height - 2 * b);
  device->paintRect(x + s, b, width - b - x - s, height - 2 * b);
  device->paintRect(x, b, s, y - b);
  device->paintRect(x, y + s, s, height - b - y - s);
  device->drawImage(image, x, y);
  device->setForeColor(borderColor.getColor());
  device->strokeArc(x + 1, y, s, s, 5760, 2880);
  device->strokeArc(x, y + 1, s, s, 8640, 2880);
  device->setForeColor(baseColor.getColor());
  device->strokeArc(x - 1, y, s, s, 17280, 2880);
  device->strokeArc(x, y - 1, s, s, 20160, 2880);
  device->setForeColor(shadowColor.getColor());
  device->strokeArc(x, y, s, s, 2880, 11520);
  device->setForeColor(hiliteColor.getColor());
  device->strokeArc(x, y, s, s, 14400, 11520);
  device->setForeColor(0xFFFFFFFFu);
  device->paintArc(x + spotX - 3, y + spotY - 3, 7, 7, 0, 23040);
  device->setForeColor(0xFF000000u);
  device->paintArc(x + spotX - 2, y + spotY - 2, 5, 5, 0, 23040);
  drawBorderByStyle(device, 0, 0, width, height);
}

int32_t FXColorWheel::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 1;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const auto* event = static_cast<const FXEvent*>(data);
  moveSpot(event->winX, event->winY);
  notifyTarget(MsgChanged, &hsv);
  flags &= ~uint32_t(FlagUpdate);
  flags |= FlagPressed | FlagChanged;
  return 1;
}

int32_t FXColorWheel::onMotion(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!(flags & FlagPressed)) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  moveSpot(event->winX, event->winY);
  notifyTarget(MsgChanged, &hsv);
  flags |= FlagChanged;
  return 1;
}

int32_t FXColorWheel::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 1;
  finishDrag(data);
  return 1;
}
