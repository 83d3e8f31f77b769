// Scheduling and running repaints. A window paints straight onto its platform window, or, when
// double-buffered, into a back buffer whose valid region says what needs no redraw; windowless
// windows hand their repaints to the parent.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "graphics/paint.h"
#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/windows/window.h"

namespace {

// Cuts the rectangle to 0, 0, width, height; false when nothing is left.
bool clipToSize(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t width, int32_t height) {
  if (x >= width || y >= height || x + w <= 0 || y + h <= 0) return false;
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  w = std::min(w, width - x);
  h = std::min(h, height - y);
  return w >= 1 && h >= 1;
}

// The paint operation that the theme chose for the whole process.
void paintChosen(FXWindow& window, FXPaintDevice* device, const FXRectangle& rect) {
  if (fxpaintchoice() == FXPaintChoice::PaintEvent)
    window.paintEvent(device, rect);
  else
    window.paint(device, rect);
}

// Narrows the device's clip to the rectangle: a clip a composite set for a windowless child (what
// earlier children left uncovered) must survive.
void clipWithin(FXPaintDevice& device, const FXRectangle& rect) {
  // A clip inside the rectangle already (a windowless child's, painted over its bounds) stays.
  FXRectangle box;
  device.clipBounds(box);
  if (box.w > 0 && box.h > 0 && box.x >= rect.x && box.y >= rect.y &&
      box.x + box.w <= rect.x + rect.w && box.y + box.h <= rect.y + rect.h)
    return;
  FXRegion clip;
  device.clipRegion(clip);
  clip *= FXRegion::fromRectangle(rect);
  device.clipToRegion(clip);
}

GrRegion grRegionOf(int32_t x, int32_t y, int32_t w, int32_t h) {
  GrRegion region;
  region.setRect(x, y, x + w, y + h);
  return region;
}

// Keeps the screen taken, and the pointer out of the way, over a whole paint of a window: every
// fill inside then nests in it instead of taking the screen's lock and testing the pointer anew.
class ScreenHeld {
 public:
  ScreenHeld(const GrWindow* platform, const FXRectangle& rect) : held(platform != nullptr) {
    if (!held) return;
    const GrRect& at = platform->rect();
    GrBeginPaint(grRegionOf(at.x1 + rect.x, at.y1 + rect.y, rect.w, rect.h));
  }
  ~ScreenHeld() {
    if (held) GrEndPaint();
  }
  ScreenHeld(const ScreenHeld&) = delete;
  ScreenHeld& operator=(const ScreenHeld&) = delete;

 private:
  bool held;
};

}  // namespace

bool FXWindow::damageGoesNowhere() const {
  const GrWindow* platform = grWindow();
  if (platform == nullptr || (flags & FlagDoubleBuffered)) return false;
  // Waiting geometry means a hidden platform window, without a look at it.
  return geometryPending != 0 || !platform->visible();
}

void FXWindow::updateRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Damage needs no geometry of a hidden platform window, and a shown one has none waiting.
  if (GrWindow* platform = grWindow()) {
    if (damageGoesNowhere()) return;
    if (!clipToSize(x, y, w, h, width, height)) return;
    if (platform->visible()) platform->damageRect(GrRect{x, y, x + w, y + h});
    if (flags & FlagDoubleBuffered) validRegion -= FXRegion::fromRect(x, y, w, h);
  } else if ((flags & FlagWindowless) && parent != nullptr) {
    parent->updateRect(x + xpos, y + ypos, w, h);
  }
}

void FXWindow::update() {
  // Each window a layout sizes comes here: the hidden ones go no further.
  if (!damageGoesNowhere()) updateRect(0, 0, width, height);
}

// The pixels that stay in view move on the screen and only what came in is repainted. A back
// buffer still holds the old picture, and a windowless window shares its pixels with its
// siblings: those repaint the whole rectangle.
void FXWindow::scroll(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy) {
  if (!(flags & FlagCreated) || (dx == 0 && dy == 0)) return;
  GrWindow* platform = platformWindow();
  if (platform == nullptr || (flags & FlagDoubleBuffered)) return updateRect(x, y, w, h);
  if (!clipToSize(x, y, w, h, width, height) || !platform->visible()) return;
  // Nothing stays in view: no pixel to move.
  if (std::abs(dx) >= w || std::abs(dy) >= h) dx = dy = 0;
  platform->scrollRect(GrRect{x, y, x + w, y + h}, dx, dy);
}

void FXWindow::repaintRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (GrWindow* platform = platformWindow()) {
    if (!clipToSize(x, y, w, h, width, height)) return;
    platform->repaintNow(grRegionOf(x, y, w, h));
  } else if ((flags & FlagWindowless) && parent != nullptr) {
    parent->repaintRect(x + xpos, y + ypos, w, h);
  }
}

void FXWindow::repaint() { repaintRect(0, 0, width, height); }

void FXWindow::paint(FXPaintDevice* device, const FXRectangle& rect) {
  if (flags & FlagWindowless) return;
  device->setForeColor(backColor.getColor());
  device->paintRect(rect.x, rect.y, rect.w, rect.h);
}

void FXWindow::paintEvent(FXPaintDevice* device, const FXRectangle& rect) { paint(device, rect); }

void FXWindow::paintTree(const FXRectangle& rect, FXPaintDevice* device) {
  std::unique_ptr<FXPaintDevice> made;
  if (!(flags & FlagDoubleBuffered)) {
    // A device made here is clipped to the rectangle already: only one handed in is narrowed.
    if (device != nullptr) {
      clipWithin(*device, rect);
      paintChosen(*this, device, rect);
      return;
    }
    made = FXPaintDevice::forWindowArea(this, rect);
    const ScreenHeld held(platformWindow(), rect);
    paintChosen(*this, made.get(), rect);
    return;
  }
  if (backBuffer == nullptr) {
    backBuffer = new FXImage(getApp(), nullptr, 0, width, height);
    backBuffer->create();
    validRegion = FXRegion();
  }
  FXRegion stale = FXRegion::fromRectangle(rect);
  stale -= validRegion;
  if (!stale.empty()) {
    std::unique_ptr<FXPaintDevice> image = FXPaintDevice::forDrawable(backBuffer);
    paintChosen(*this, image.get(), rect);
    validRegion += FXRegion::fromRectangle(rect);
  }
  if (device == nullptr) device = (made = FXPaintDevice::forWindowArea(this, rect)).get();
  device->drawImage(rect, backBuffer, rect.x, rect.y);
}

void FXWindow::invalidate() {
  if ((flags & FlagDoubleBuffered) && backBuffer != nullptr) {
    backBuffer->destroy();
    delete backBuffer;
    backBuffer = nullptr;
  }
  update();
}
