// The context's life, attributes, clip and origin.

#include "toolkit/draw/paint_device.h"

#include <algorithm>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/drawable.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/region.h"

namespace {

int16_t clampedSize(int32_t size) { return static_cast<int16_t>(std::min<int32_t>(size, 32767)); }

}  // namespace

FXPaintDevice::FXPaintDevice(FXApp* application, bool clippingChildren)
    : FXPaintBase(application), clippingChildren(clippingChildren) {}

// The application comes from the drawable, so a missing drawable is reported before it.
std::unique_ptr<FXPaintDevice> FXPaintDevice::forWindow(FXDrawable* window) {
  if (window == nullptr) fxfatal("FXPaintDevice::begin: NULL drawable.\n");
  std::unique_ptr<FXPaintDevice> device(new FXPaintDevice(window->getApp(), true));
  device->begin(window);
  return device;
}

std::unique_ptr<FXPaintDevice> FXPaintDevice::forWindowArea(FXDrawable* window,
                                                            const FXRectangle& area) {
  std::unique_ptr<FXPaintDevice> device = forWindow(window);
  device->area = area;
  device->clipToRect(area);
  return device;
}

std::unique_ptr<FXPaintDevice> FXPaintDevice::forDrawable(FXDrawable* drawable) {
  if (drawable == nullptr) fxfatal("FXPaintDevice::begin: NULL drawable.\n");
  std::unique_ptr<FXPaintDevice> device(new FXPaintDevice(drawable->getApp(), false));
  device->begin(drawable);
  return device;
}

FXPaintDevice::~FXPaintDevice() { end(); }

void FXPaintDevice::begin(FXDrawable* target) {
  if (target == nullptr) fxfatal("FXPaintDevice::begin: NULL drawable.\n");
  if (target->id() == nullptr) fxfatal("FXPaintDevice::begin: drawable not created yet.\n");
  drawable = target;
  visual = target->getVisual();
  area = FXRectangle(0, 0, clampedSize(target->getWidth()), clampedSize(target->getHeight()));
  context = target->getCore()->acquireContext();
  // A surface the graphics layer cannot draw on counts as not created.
  if (context == nullptr) fxfatal("FXPaintDevice::begin: drawable not created yet.\n");
  contextWithChildren = false;
  setTextFont(app->getFont(0));
  begun = true;
}

void FXPaintDevice::end() {
  releaseCurrentContext();
  context = nullptr;
  drawable = nullptr;
}

void FXPaintDevice::releaseCurrentContext() {
  if (context == nullptr || drawable == nullptr) return;
  FXDrawableCore* core = drawable->getCore();
  if (contextWithChildren)
    core->releaseContextWithChildren(context);
  else
    core->releaseContext(context);
  context = nullptr;
}

// The fresh context keeps the graphics layer's defaults: callers set colours afterwards.
void FXPaintDevice::clipChildren(bool on) {
  if (on == clippingChildren) return;
  if (on) {
    releaseCurrentContext();
    context = drawable->getCore()->acquireContext();
    contextWithChildren = false;
  } else {
    if (drawable->id() == nullptr) return;
    releaseCurrentContext();
    context = drawable->getCore()->acquireContextWithChildren();
    contextWithChildren = true;
  }
  clippingChildren = on;
}

void FXPaintDevice::setForeColor(uint32_t colour) {
  foreground = colour;
  context->setForeground(colour & 0x00ffffffu);
}

void FXPaintDevice::setBackColor(uint32_t colour) {
  background = colour;
  context->setBackground(colour & 0x00ffffffu);
}

void FXPaintDevice::setFillMode(int32_t mode) {
  fill = mode;
  applyFillMode();
}

// Zero bits stay transparent except in the opaque stipple mode.
void FXPaintDevice::applyFillMode() {
  if (fill < 0 || fill > 3) return;
  if (fill <= 1) {
    context->setPattern(kStippleRows[kSolidPattern], 0, 0, 1);
    return;
  }
  const uint8_t* rows = kStippleRows[pattern];
  if (stipple != nullptr) rows = static_cast<const GrBitmap*>(stipple->id())->bits;
  context->setPattern(rows, stippleX, stippleY, fill == 2 ? 1 : 0);
}

// The context counts its functions from 1.
void FXPaintDevice::setRasterFunction(int32_t code) {
  if (code < 0 || code > 15) return;
  raster = code;
  context->setRasterOp(code + 1);
}

// Tiles are not drawn: only checked.
void FXPaintDevice::setTile(const FXImage* image, int32_t, int32_t) {
  if (!isCreated(image)) fxfatal("FXPaintDevice::setTile: illegal image specified.\n");
}

void FXPaintDevice::setStipple(const FXId* bitmap, int32_t x, int32_t y) {
  if (!isCreated(bitmap)) fxfatal("FXPaintDevice::setStipple: illegal image specified.\n");
  const auto* bits = static_cast<const GrBitmap*>(bitmap->id());
  if (bits->width != 8 || bits->height != 8)
    fxfatal("FXPaintDevice::setStipple: illegal image size.\n");
  stipple = bitmap;
  pattern = 0;
  stippleX = x;
  stippleY = y;
  applyFillMode();
}

// Numbers outside the table change nothing, so no pattern is read past its end.
void FXPaintDevice::setStipple(int32_t number, int32_t x, int32_t y) {
  if (number < 0 || number >= kStipplePatterns) return;
  stipple = nullptr;
  pattern = number;
  stippleX = x;
  stippleY = y;
  applyFillMode();
}

void FXPaintDevice::setClipMask(const FXId* bitmap, int32_t, int32_t) {
  if (!isCreated(bitmap)) fxfatal("FXPaintDevice::setClipMask: illegal mask specified.\n");
}

void FXPaintDevice::setTextFont(FXFont* value) {
  if (!isCreated(value)) fxfatal("FXPaintDevice::setTextFont: illegal or NULL font specified.\n");
  font = value;
}

void FXPaintDevice::clipToRegion(const FXRegion& region) {
  context->setClipRegion(region.grRegion());
}

void FXPaintDevice::clipToRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  clipToRegion(FXRegion::fromRect(x, y, w, h));
}

void FXPaintDevice::clipToRect(const FXRectangle& rectangle) {
  clipToRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

void FXPaintDevice::clipRegion(FXRegion& region) { context->getClipRegion(region.grRegion()); }

void FXPaintDevice::clipBounds(FXRectangle& bounds) {
  GrRect box;
  context->getClipBox(box);
  bounds =
      FXRectangle(static_cast<int16_t>(box.x1), static_cast<int16_t>(box.y1),
                  static_cast<int16_t>(box.x2 - box.x1), static_cast<int16_t>(box.y2 - box.y1));
}

void FXPaintDevice::excludeRect(const FXRectangle& rectangle) {
  if (rectangle.empty()) return;
  context->excludeClipRect(
      GrRect{rectangle.x, rectangle.y, rectangle.x + rectangle.w, rectangle.y + rectangle.h});
}

void FXPaintDevice::excludeRegion(const FXRegion& region) {
  context->excludeClipRegion(region.grRegion());
}

void FXPaintDevice::resetClip() { context->resetClip(); }

void FXPaintDevice::setOrigin(int32_t x, int32_t y) { context->setOrigin(x, y); }

void FXPaintDevice::moveOrigin(int32_t dx, int32_t dy) {
  int32_t x = 0;
  int32_t y = 0;
  context->getOrigin(x, y);
  context->setOrigin(x + dx, y + dy);
}

void FXPaintDevice::origin(int32_t& x, int32_t& y) { context->getOrigin(x, y); }

// 3 and 5 choose between drawing gradients and alpha pictures directly or off screen.
bool FXPaintDevice::hasCapability(int32_t number) {
  switch (number) {
    case 0:
      return !clippingChildren;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
      return true;
    case 5: {
      const auto* image = dynamic_cast<const FXImage*>(drawable);
      const GrImage* surface = image != nullptr ? image->surface() : nullptr;
      return surface != nullptr && surface->depth == 32 && surface->alpha != nullptr &&
             surface->pixels != nullptr;
    }
    default:
      return false;
  }
}
