#include "toolkit/layout/statusbar.h"

#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/statusline.h"
#include "toolkit/windows/drag_corner.h"
#include "toolkit/windows/top_window.h"

static const FXMapEntry statusbarMap[] = {
    fxmaprange<&FXStatusbar::onScreenChange>(MsgScreenChange, 0, 0xFFFF),
};
FX_REGISTER_CLASS(FXStatusbar, FXHorizontalFrame, statusbarMap);

namespace {

constexpr uint32_t SkinImageOptions = 0x18;
// Every part of the skin, through an off-screen image where the display needs one.
constexpr uint32_t SkinWhole = 63;

bool skinnedLook() { return fxpaintchoice() == FXPaintChoice::PaintEvent; }

}  // namespace

FXStatusbar::FXStatusbar() = default;

FXStatusbar::FXStatusbar(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                         int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                         int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXHorizontalFrame(parent, options, x, y, width, height, padLeft, padRight, padTop,
                        padBottom, hSpacing, vSpacing) {
  corner = new FXDragCorner(this);
  statusline = new FXStatusline(this, nullptr, 0);
  if (skinnedLook()) flags |= FlagWindowlessSubtree;
}

FXStatusbar::~FXStatusbar() { delete skinCache; }

void FXStatusbar::save(FXStream& stream) const {
  FXWindow::save(stream);
  stream.saveObject(corner);
  stream.saveObject(statusline);
}

void FXStatusbar::load(FXStream& stream) {
  FXWindow::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  corner = object && object->isMemberOf(&FXDragCorner::classSlot)
               ? static_cast<FXDragCorner*>(object)
               : nullptr;
  object = nullptr;
  stream.loadObject(object);
  statusline = object && object->isMemberOf(&FXStatusline::classSlot)
                   ? static_cast<FXStatusline*>(object)
                   : nullptr;
}

bool FXStatusbar::cornerWanted() const {
  if (!getCornerStyle()) return false;
  FXWindow* shell = getShell();
  return shell != nullptr && shell->isMemberOf(&FXTopWindow::classSlot) &&
         !static_cast<FXTopWindow*>(shell)->isMaximized();
}

void FXStatusbar::layout() {
  if (skinCache != nullptr && (skinCache->getWidth() != width || skinCache->getHeight() != height))
    dropSkinCache();
  if (corner != nullptr) {
    if (cornerWanted()) {
      corner->show();
      corner->raise();
    } else {
      corner->hide();
    }
  }
  FXHorizontalFrame::layout();
}

void FXStatusbar::destroy() {
  if (flags & FlagCreated) dropSkinCache();
  FXHorizontalFrame::destroy();
}

void FXStatusbar::dropSkinCache() {
  delete skinCache;
  skinCache = nullptr;
}

void FXStatusbar::makeSkinCache() {
  auto image = std::make_unique<FXImage>(getApp(), nullptr, 0, width, height);
  image->create();
  {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(image.get());
    device->setBackColor(backColor.getColor());
    FXPNGImage skin(getApp(), fxart_statusbar_skin.bytes, fxart_statusbar_skin.size,
                    SkinImageOptions);
    skin.create();
    FXThemeXP::drawSkin(device.get(), FXRectangle(0, 0, int16_t(width), int16_t(height)), &skin,
                        FXRectangle(0, 0, int16_t(skin.getWidth()), int16_t(skin.getHeight())),
                        SkinWhole);
  }
  skinCache = image.release();
}

void FXStatusbar::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (skinCache == nullptr) makeSkinCache();
  device->drawImage(rectangle, skinCache, rectangle.x, rectangle.y);
}

void FXStatusbar::setCornerStyle(bool withCorner) {
  const uint32_t changed =
      withCorner ? (options | StatusbarWithCorner) : (options & ~StatusbarWithCorner);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

int32_t FXStatusbar::onScreenChange(FXObject* sender, uint32_t selector, void* data) {
  if (skinnedLook()) {
    dropSkinCache();
    flags |= FlagWindowlessSubtree;
    for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
      child->makeWindowless();
  }
  return FXWindow::onScreenChange(sender, selector, data);
}
