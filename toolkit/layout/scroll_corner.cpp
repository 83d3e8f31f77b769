#include "toolkit/layout/scroll_corner.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/composite.h"

FX_REGISTER_CLASS(FXScrollCorner, FXWindow, nullptr);

FXScrollCorner::FXScrollCorner() = default;

FXScrollCorner::FXScrollCorner(FXComposite* parent) : FXWindow(parent, 0, 0, 0, 0, 0) {
  flags |= FlagShown | FlagEnabled;
  backColor = getApp()->getColor(0);
}

FXScrollCorner::~FXScrollCorner() = default;

void FXScrollCorner::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

void FXScrollCorner::enable() {}

void FXScrollCorner::disable() {}
