// Images, bitmaps and icons, with their clipped part forms, and reading pixels back.

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"

namespace {

GrRect sized(int32_t x, int32_t y, int32_t w, int32_t h) { return GrRect{x, y, x + w, y + h}; }

GrRect rectOf(const FXRectangle& area) { return sized(area.x, area.y, area.w, area.h); }

const GrBitmap& bitsOf(const FXId* bitmap) { return *static_cast<const GrBitmap*>(bitmap->id()); }

// Selection back, hilite and shadow among the application's colours.
constexpr int32_t kShadeColour = 7;
constexpr int32_t kHiliteColour = 2;
constexpr int32_t kShadowColour = 3;

void checkIcon(const FXIcon* icon, const char* operation) {
  if (icon == nullptr || icon->id() == nullptr)
    fxfatal("FXPaintDevice::%s: illegal icon specified.\n", operation);
}

}  // namespace

template <class Draw>
void FXPaintDevice::drawClipped(const FXRectangle& part, int32_t sx, int32_t sy, Draw draw) {
  FXRegion saved;
  clipRegion(saved);
  clipToRect(part);
  draw(part.x - sx, part.y - sy);
  clipToRegion(saved);
}

void FXPaintDevice::drawImage(const FXImage* image, int32_t x, int32_t y) {
  if (!isCreated(image)) fxfatal("FXPaintDevice::drawImage: illegal image specified.\n");
  context->drawImage(sized(x, y, image->getWidth(), image->getHeight()), *image->surface(), 0, 0);
}

void FXPaintDevice::drawImage(const FXRectangle& part, const FXImage* image, int32_t sx,
                              int32_t sy) {
  if (!isCreated(image)) fxfatal("FXPaintDevice::drawImage: illegal image specified.\n");
  context->drawImage(rectOf(part), *image->surface(), sx, sy);
}

void FXPaintDevice::drawBitmap(const FXId* bitmap, int32_t x, int32_t y) {
  if (!isCreated(bitmap)) fxfatal("FXPaintDevice::drawBitmap: illegal bitmap specified.\n");
  context->drawBitmap(x, y, bitsOf(bitmap));
}

void FXPaintDevice::drawBitmap(const FXRectangle& part, const FXId* bitmap, int32_t sx,
                               int32_t sy) {
  if (!isCreated(bitmap)) fxfatal("FXPaintDevice::drawBitmap: illegal bitmap specified.\n");
  drawClipped(part, sx, sy, [&](int32_t x, int32_t y) { drawBitmap(bitmap, x, y); });
}

namespace {

GrBlendFlags blendFlags(const uint8_t blend[4]) {
  return GrBlendFlags{uint8_t(blend[0] != 0), uint8_t(blend[1] != 0), uint8_t(blend[2] != 0),
                      blend[3]};
}

}  // namespace

// Checked like drawImage: a missing picture would otherwise be dereferenced by the composite.
void FXPaintDevice::drawImageBlended(const FXImage* image, int32_t x, int32_t y,
                                     const uint8_t blend[4]) {
  if (!isCreated(image)) fxfatal("FXPaintDevice::drawImageBlended: illegal image specified.\n");
  context->drawImageAlpha(sized(x, y, image->getWidth(), image->getHeight()), image->surface(), 0,
                          0, blendFlags(blend));
}

void FXPaintDevice::drawImageBlended(const FXRectangle& part, const FXImage* image, int32_t sx,
                                     int32_t sy, const uint8_t blend[4]) {
  if (!isCreated(image)) fxfatal("FXPaintDevice::drawImageBlended: illegal image specified.\n");
  context->drawImageAlpha(rectOf(part), image->surface(), sx, sy, blendFlags(blend));
}

// An alpha icon composites through its alpha plane in the plain image draw; others go through
// their mask.
void FXPaintDevice::drawIconFrame(const FXIcon* icon, int32_t x, int32_t y) {
  const GrRect rect = sized(x, y, icon->getWidth(), icon->getFrameHeight());
  if ((icon->getOptions() & ImageAlpha) || icon->getMask() == nullptr)
    context->drawImage(rect, *icon->surface(), 0, 0);
  else
    context->drawImageMasked(rect, *icon->surface(), *icon->getMask(), 0, 0);
}

void FXPaintDevice::drawIcon(const FXIcon* icon, int32_t x, int32_t y) {
  checkIcon(icon, "drawIcon");
  drawIconFrame(icon, x, y);
}

void FXPaintDevice::drawIcon(const FXRectangle& part, const FXIcon* icon, int32_t sx, int32_t sy) {
  checkIcon(icon, "drawIcon");
  drawClipped(part, sx, sy, [&](int32_t x, int32_t y) { drawIcon(icon, x, y); });
}

// A three-frame icon has its own looks in the middle and bottom frames.
void FXPaintDevice::drawIconShaded(const FXIcon* icon, int32_t x, int32_t y) {
  checkIcon(icon, "drawIconShaded");
  const int32_t frame = icon->getFrameHeight();
  if (icon->getOptions() & IconThreeFrames) {
    context->drawImage(sized(x, y, icon->getWidth(), frame), *icon->surface(), 0, frame);
    return;
  }
  drawIconFrame(icon, x, y);
  if (icon->getMask() == nullptr) return;
  context->setForeground(app->getColor(kShadeColour).getColor() & 0x00ffffffu);
  context->setPattern(kStippleRows[kGreyPattern], x, y, 1);
  context->drawBitmapStencil(x, y, *icon->getMask());
  context->setForeground(foreground & 0x00ffffffu);
  applyFillMode();
}

void FXPaintDevice::drawIconShaded(const FXRectangle& part, const FXIcon* icon, int32_t sx,
                                   int32_t sy) {
  checkIcon(icon, "drawIconShaded");
  drawClipped(part, sx, sy, [&](int32_t x, int32_t y) { drawIconShaded(icon, x, y); });
}

void FXPaintDevice::drawIconSunken(const FXIcon* icon, int32_t x, int32_t y) {
  if (!isCreated(icon) || icon->getEtch() == nullptr)
    fxfatal("FXPaintDevice::drawIconSunken: illegal icon specified.\n");
  const int32_t frame = icon->getFrameHeight();
  if (icon->getOptions() & IconThreeFrames) {
    context->drawImage(sized(x, y, icon->getWidth(), frame), *icon->surface(), 0, 2 * frame);
    return;
  }
  context->setForeground(app->getColor(kHiliteColour).getColor() & 0x00ffffffu);
  context->drawBitmapStencil(x + 1, y + 1, *icon->getEtch());
  context->setForeground(app->getColor(kShadowColour).getColor() & 0x00ffffffu);
  context->drawBitmapStencil(x, y, *icon->getEtch());
  context->setForeground(foreground & 0x00ffffffu);
}

void FXPaintDevice::drawIconSunken(const FXRectangle& part, const FXIcon* icon, int32_t sx,
                                   int32_t sy) {
  if (!isCreated(icon) || icon->getEtch() == nullptr)
    fxfatal("FXPaintDevice::drawIconSunken: illegal icon specified.\n");
  drawClipped(part, sx, sy, [&](int32_t x, int32_t y) { drawIconSunken(icon, x, y); });
}

// An image without a surface has nowhere to take the pixels.
void FXPaintDevice::grabArea(const FXRectangle& part, FXImage* image, int32_t x, int32_t y) {
  if (!isCreated(image)) return;
  context->readImage(rectOf(part), *image->surface(), x, y);
}
