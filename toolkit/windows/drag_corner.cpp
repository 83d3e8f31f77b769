#include "toolkit/windows/drag_corner.h"

#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/top_window.h"

static const FXMapEntry dragCornerMap[] = {
    fxmapentry<&FXDragCorner::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXDragCorner::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXDragCorner::onMotion>(MsgMotion, 0),
};
FX_REGISTER_CLASS(FXDragCorner, FXWindow, dragCornerMap);

namespace {

constexpr int32_t BaseColour = 0;
constexpr int32_t HiliteColour = 2;
constexpr int32_t ShadowColour = 3;
constexpr uint32_t ResizeCursor = 10;
constexpr int32_t GripSize = 17;
// Inverting, so the same outline drawn twice leaves the screen as it was.
constexpr int32_t BandRaster = 6;
constexpr uint32_t AllOnes = 0xFFFFFFFFu;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

}  // namespace

FXDragCorner::FXDragCorner() = default;

FXDragCorner::FXDragCorner(FXComposite* parent)
    : FXWindow(parent, LayoutAlignRight | LayoutAlignBottom, 0, 0, 0, 0) {
  flags |= FlagShown | FlagEnabled;
  FXApp* application = getApp();
  setDefaultCursor(application->getCursor(ResizeCursor));
  setDragCursor(application->getCursor(ResizeCursor));
  backColor = application->getColor(BaseColour);
  hiliteColor = application->getColor(HiliteColour);
  shadowColor = application->getColor(ShadowColour);
}

FXDragCorner::~FXDragCorner() = default;

void FXDragCorner::save(FXStream& stream) const {
  FXWindow::save(stream);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
}

void FXDragCorner::load(FXStream& stream) {
  FXWindow::load(stream);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
}

void FXDragCorner::layout() {
  show();
  raise();
  FXWindow::layout();
}

int32_t FXDragCorner::getDefaultWidth() { return GripSize; }

int32_t FXDragCorner::getDefaultHeight(int32_t) { return GripSize; }

void FXDragCorner::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t w = width;
  const int32_t h = height;
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  // Three dark and three light diagonals from the bottom edge to the right edge.
  for (int32_t step = 0; step < 3; ++step) {
    const int32_t dark = 2 + 6 * step;
    device->setForeColor(shadowColor.getColor());
    device->strokeLine(w - dark, h - 1, w, h - dark - 1);
    const int32_t light = 5 + 6 * step;
    device->setForeColor(hiliteColor.getColor());
    device->strokeLine(w - light, h - 1, w, h - light - 1);
  }
}

void FXDragCorner::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!getApp()->getTheme()->paintDragCorner(device, this)) paint(device, rectangle);
}

void FXDragCorner::changeColour(FXColorValue& value, uint32_t colour) {
  if (value.getColor() == colour) return;
  value = FXColorValue(colour);
  update();
}

void FXDragCorner::setHiliteColor(uint32_t colour) { changeColour(hiliteColor, colour); }

void FXDragCorner::setShadowColor(uint32_t colour) { changeColour(shadowColor, colour); }

FXTopWindow* FXDragCorner::resizableShell() const {
  FXWindow* shell = getShell();
  if (shell == nullptr || !shell->isMemberOf(&FXTopWindow::classSlot)) return nullptr;
  auto* top = static_cast<FXTopWindow*>(shell);
  return top->isMaximized() ? nullptr : top;
}

void FXDragCorner::pointerInShell(const void* data, int32_t& x, int32_t& y) const {
  const auto* event = static_cast<const FXEvent*>(data);
  int16_t px = event->rootX;
  int16_t py = event->rootY;
  getShell()->translateFromScreen(px, py);
  x = std::max(int32_t(px), minX);
  y = std::max(int32_t(py), minY);
}

void FXDragCorner::drawBand() {
  int16_t sx = 0;
  int16_t sy = 0;
  getShell()->translateToScreen(sx, sy);
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(getApp()->getRootWindow());
  device->clipChildren(false);
  device->setRasterFunction(BandRaster);
  device->setForeColor(AllOnes);
  device->setBackColor(OpaqueBlack);
  device->drawFocusRect(sx, sy, oldWidth, oldHeight);
  device->strokeRect(sx, sy, oldWidth, oldHeight);
}

int32_t FXDragCorner::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  FXTopWindow* shell = resizableShell();
  if (shell == nullptr) return 1;
  grab();
  oldWidth = shell->getWidth();
  oldHeight = shell->getHeight();
  minX = minY = 0;
  int32_t px = 0;
  int32_t py = 0;
  pointerInShell(data, px, py);
  xOffset = oldWidth - px;
  yOffset = oldHeight - py;
  drawBand();
  flags |= FlagPressed;
  minX = shell->getMinWidth() - xOffset;
  minY = shell->getMinHeight() - yOffset;
  return 1;
}

int32_t FXDragCorner::onMotion(FXObject*, uint32_t, void* data) {
  if (!(flags & FlagPressed)) return 0;
  int32_t px = 0;
  int32_t py = 0;
  pointerInShell(data, px, py);
  drawBand();
  oldWidth = px + xOffset;
  oldHeight = py + yOffset;
  drawBand();
  return 1;
}

int32_t FXDragCorner::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  if (!(flags & FlagPressed)) return 0;
  ungrab();
  int32_t px = 0;
  int32_t py = 0;
  pointerInShell(data, px, py);
  drawBand();
  getShell()->resize(px + xOffset, py + yOffset);
  flags &= ~uint32_t(FlagPressed);
  return 1;
}
