// A composite's paint pass when it has windowless children: they have no platform window, so the
// composite paints them into its own device, each moved to its place and clipped to what earlier
// children left uncovered.

#include <memory>

#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme.h"
#include "toolkit/windows/composite.h"

void FXComposite::paintTree(const FXRectangle& rectangle, FXPaintDevice* device) {
  if (!(flags & FlagHasWindowlessChildren)) {
    FXWindow::paintTree(rectangle, device);
    return;
  }
  paintWithWindowlessChildren(rectangle, device);
}

void FXComposite::paintAll(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (fxpaintchoice() == FXPaintChoice::PaintEvent)
    paintEvent(device, rectangle);
  else
    paint(device, rectangle);
  paintWindowlessChildren(device, rectangle);
}

void FXComposite::paintWithWindowlessChildren(const FXRectangle& rectangle, FXPaintDevice* device) {
  if (flags & FlagDoubleBuffered) {
    if (!backBuffer) {
      backBuffer = new FXImage(getApp(), nullptr, 0, width, height);
      backBuffer->create();
      validRegion = FXRegion();
    }
    FXRegion stale = FXRegion::fromRectangle(rectangle) - validRegion;
    if (!stale.empty()) {
      std::unique_ptr<FXPaintDevice> image = FXPaintDevice::forDrawable(backBuffer);
      image->clipToRegion(stale);
      paintAll(image.get(), stale.bounds());
      image->resetClip();
      validRegion += stale;
    }
    std::unique_ptr<FXPaintDevice> own;
    if (!device) device = (own = FXPaintDevice::forWindowArea(this, rectangle)).get();
    device->drawImage(rectangle, backBuffer, rectangle.x, rectangle.y);
    return;
  }
  if (device) {
    device->clipToRect(rectangle);
    paintAll(device, rectangle);
    return;
  }
  // Painted into an image first, so that the children never show half drawn.
  FXImage scratch(getApp(), nullptr, 0, width, height);
  scratch.create();
  {
    std::unique_ptr<FXPaintDevice> image = FXPaintDevice::forDrawable(&scratch);
    image->clipToRect(rectangle);
    paintAll(image.get(), rectangle);
  }
  std::unique_ptr<FXPaintDevice> screen = FXPaintDevice::forWindowArea(this, rectangle);
  screen->drawImage(rectangle, &scratch, rectangle.x, rectangle.y);
  scratch.destroy();
}

void FXComposite::paintWindowlessChildren(FXPaintDevice* device, const FXRectangle& rectangle) {
  int32_t originX = 0;
  int32_t originY = 0;
  device->origin(originX, originY);
  FXRegion remaining;
  device->clipRegion(remaining);
  remaining *= FXRegion::fromRectangle(rectangle);
  for (FXWindow* child = getFirst(); child && !remaining.empty(); child = child->getNext()) {
    if (!(child->getFlags() & FlagWindowless) || !child->isShown()) continue;
    FXRegion part = remaining * FXRegion::fromRect(child->getX(), child->getY(), child->getWidth(),
                                                   child->getHeight());
    if (part.empty()) continue;
    remaining -= part;
    part.offset(-child->getX(), -child->getY());
    device->setOrigin(originX + child->getX(), originY + child->getY());
    device->clipToRegion(part);
    child->paintTree(part.bounds(), device);
  }
  device->setOrigin(originX, originY);
}
