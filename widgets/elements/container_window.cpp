// The window that hosts the element tree: layout, painting and theme changes.
#include "widgets/elements/container_window.h"

#include "toolkit/draw/dc.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"

namespace {

const FXMapEntry containerWindowMap[] = {
    fxmapentry<&FXVContainerWindow::onChangeList>(MsgChangeList, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVContainerWindow, FXScrollArea, containerWindowMap);

FXVContainerWindow::FXVContainerWindow() { root.host = this; }

FXVContainerWindow::FXVContainerWindow(FXComposite* parent, uint32_t options)
    : FXScrollArea(parent, options, 0, 0, 0, 0) {
  root.host = this;
}

FXVContainerWindow::~FXVContainerWindow() {
  root.destroy();
  root.clearElements();
}

void FXVContainerWindow::create() {
  FXScrollArea::create();
  root.create();
}

void FXVContainerWindow::destroy() {
  root.destroy();
  FXScrollArea::destroy();
}

void FXVContainerWindow::layout() {
  FXScrollArea::layout();
  root.position(0, 0, width, height);
  root.layout();
  flags &= ~FlagNeedsLayout;
}

int32_t FXVContainerWindow::getDefaultWidth() { return root.getDefaultWidth(); }

int32_t FXVContainerWindow::getDefaultHeight(int32_t width) {
  return root.getDefaultHeight(width);
}

void FXVContainerWindow::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setOrigin(positionX, positionY);
  const FXVRect rect{rectangle.x - positionX, rectangle.y - positionY, rectangle.w, rectangle.h};
  FXRegion region;
  device->clipRegion(region);
  root.paint(device, rect, region);
}

FXVTerminal* FXVContainerWindow::elementAt(int32_t x, int32_t y) {
  return root.elementAt(x - positionX, y - positionY);
}

void FXVContainerWindow::contentToWindow(FXVPoint& point) const {
  point.x += positionX;
  point.y += positionY;
}

void FXVContainerWindow::windowToContent(FXVPoint& point) const {
  point.x -= positionX;
  point.y -= positionY;
}

bool FXVContainerWindow::hasBackgroundImage() const { return false; }

void FXVContainerWindow::paintWindowBackground(FXDC* dc, const FXVRect& rect) {
  dc->setForeColor(backColor.getColor());
  dc->paintRect(rect.x, rect.y, rect.w, rect.h);
}

int32_t FXVContainerWindow::onChangeList(FXObject* sender, uint32_t selector, void* data) {
  for (FXVTerminal* element : root.getElements()) element->requestLayout();
  return FXWindow::onChangeList(sender, selector, data);
}
