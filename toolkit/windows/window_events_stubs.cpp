// Stand-ins for the window's focus, grab, input and paint operations until they are built: the
// least that lets windows be made, shown, painted in their back colour and deleted. The files
// that build these operations replace this one as a whole.

#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/window.h"

void FXWindow::setFocus() {
  if (parent != nullptr && parent->focus != this) parent->focus = this;
  flags |= FlagHelp;
}

void FXWindow::killFocus() {
  if (parent != nullptr && parent->focus == this) parent->focus = nullptr;
  flags &= ~uint32_t(FlagHelp);
}

void FXWindow::setDefault(int32_t) {}
FXWindow* FXWindow::findDefault() { return nullptr; }
void FXWindow::setInitial(bool) {}
FXWindow* FXWindow::findInitial() { return nullptr; }

void FXWindow::grab() {}
void FXWindow::ungrab() {}
bool FXWindow::grabbed() const { return false; }
void FXWindow::grabKeyboard() {}
void FXWindow::ungrabKeyboard() {}
bool FXWindow::grabbedKeyboard() const { return false; }
void FXWindow::setDefaultCursor(FXCursor* cursor) { defaultCursor = cursor; }
void FXWindow::setDragCursor(FXCursor* cursor) { dragCursor = cursor; }
bool FXWindow::underCursor() const { return false; }

uint32_t FXWindow::addHotKey(uint32_t) { return 0; }
void FXWindow::removeHotKey(uint32_t) {}

void FXWindow::updateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (flags & FlagWindowless) {
    if (parent != nullptr) parent->updateRect(x + xpos, y + ypos, width, height);
    return;
  }
  if (platformWindow() == nullptr || width < 1 || height < 1) return;
  platformWindow()->damageRect(GrRect{x, y, x + width, y + height});
}

void FXWindow::update() { updateRect(0, 0, width, height); }
void FXWindow::scroll(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void FXWindow::repaintRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (platformWindow() == nullptr || width < 1 || height < 1) return;
  GrRegion region;
  region.setRect(GrRect{x, y, x + width, y + height});
  platformWindow()->repaintNow(region);
}

void FXWindow::repaint() { repaintRect(0, 0, width, height); }

void FXWindow::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (flags & FlagWindowless) return;
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

void FXWindow::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  paint(device, rectangle);
}

void FXWindow::paintTree(const FXRectangle& rectangle, FXPaintDevice* device) {
  if (device != nullptr) {
    paint(device, rectangle);
    return;
  }
  auto own = FXPaintDevice::forWindowArea(this, rectangle);
  paint(own.get(), rectangle);
}

void FXWindow::invalidate() { update(); }

int32_t FXWindow::onEnter(FXObject*, uint32_t, void*) { return 1; }
int32_t FXWindow::onLeave(FXObject*, uint32_t, void*) { return 1; }
int32_t FXWindow::onFocusIn(FXObject*, uint32_t, void*) { return 1; }
int32_t FXWindow::onFocusOut(FXObject*, uint32_t, void*) { return 1; }
int32_t FXWindow::onFocusSelf(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onButtonPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onButtonRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onKeyPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onKeyRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onMouseWheel(FXObject*, uint32_t, void*) { return 0; }
int32_t FXWindow::onUngrabbed(FXObject*, uint32_t, void*) { return 1; }
int32_t FXWindow::onCmdContextHelp(FXObject*, uint32_t, void*) { return 0; }
