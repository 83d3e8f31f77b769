#include "widgets/controls/explorer_packer.h"

#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/controls/explorer_bar_art.h"

namespace {

constexpr FXMapEntry explorerPackerMap[] = {
    fxmapentry<&FXVExplorerPacker::onCmdRowsStale>(MsgCommand, FXVExplorerPacker::IdRowsStale),
    fxmapentry<&FXVExplorerPacker::onScreenChange>(MsgScreenChange, 0),
    fxmapentry<&FXVExplorerPacker::onChangeList>(MsgChangeList, 0),
};

constexpr uint32_t BandPictureOptions = 0x18;
// All nine parts, through an off-screen image where the display needs one.
constexpr uint32_t BandSkinParts = 63;

bool bandSkinned() { return fxpaintchoice() == FXPaintChoice::PaintEvent; }

}  // namespace

FX_REGISTER_CLASS(FXVExplorerPacker, FXPacker, explorerPackerMap);

FXVExplorerPacker::FXVExplorerPacker() = default;

FXVExplorerPacker::FXVExplorerPacker(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t padLeft,
                                     int32_t padRight, int32_t padTop, int32_t padBottom,
                                     int32_t hSpacing, int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
               hSpacing, vSpacing) {
  if (bandSkinned()) flags |= FlagWindowlessSubtree;
}

FXVExplorerPacker::~FXVExplorerPacker() {
  dropSkinCache();
  rowStarts.clear();
}

void FXVExplorerPacker::destroy() {
  dropSkinCache();
  FXPacker::destroy();
}

void FXVExplorerPacker::rebuildRowsIfStale() {
  if (!(flags & FlagRowsStale)) return;
  flags &= ~FlagRowsStale;
  rowStarts.clear();
  bool pending = true;
  FXWindow* lastSide = getFirst();
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (child->getLayoutHints() & LayoutHorizontalSide) {
      lastSide = child;
      if (pending) rowStarts.insert(child);
      pending = false;
    } else if (child->isShown()) {
      pending = true;
      if (lastSide != nullptr) rowStarts.insert(lastSide);
    }
  }
}

void FXVExplorerPacker::layout() {
  rebuildRowsIfStale();
  if (skinCache != nullptr && (skinCache->getWidth() != width || skinCache->getHeight() != height))
    dropSkinCache();
  const int32_t x0 = padLeft + border;
  const int32_t full = width - padLeft - padRight - 2 * border;
  int32_t x = x0;
  int32_t y = padTop + border;
  int32_t room = full;
  int32_t previousHeight = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    if (rowStarts.count(child) != 0) {
      x = x0;
      y += previousHeight;
      room = full;
    }
    const int32_t w = (child->getLayoutHints() & LayoutStretchX) ? room : child->getDefaultWidth();
    const int32_t h = child->getDefaultHeight(w);
    child->position(x, y, w, h);
    x += w;
    room -= w;
    previousHeight = h;
  }
  flags &= ~FlagNeedsLayout;
}

int32_t FXVExplorerPacker::getDefaultWidth() {
  rebuildRowsIfStale();
  int32_t widest = 0;
  int32_t run = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    if (rowStarts.count(child) != 0) {
      widest = std::max(widest, run);
      run = 0;
    }
    run += child->getDefaultWidth();
  }
  widest = std::max(widest, run);
  return widest + padLeft + padRight + 2 * border;
}

int32_t FXVExplorerPacker::getDefaultHeight(int32_t width) {
  rebuildRowsIfStale();
  const int32_t inner = width - padLeft - padRight - 2 * border;
  int32_t total = 0;
  for (FXWindow* child : rowStarts) total += child->getDefaultHeight(inner);
  return total + padTop + padBottom + 2 * border;
}

void FXVExplorerPacker::dropSkinCache() {
  delete skinCache;
  skinCache = nullptr;
}

void FXVExplorerPacker::makeSkinCache() {
  auto image = std::make_unique<FXImage>(getApp(), nullptr, 0, width, height);
  image->create();
  {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(image.get());
    device->setBackColor(backColor.getColor());
    FXPNGImage skin(getApp(), fxart_explorer_band.bytes, fxart_explorer_band.size,
                    BandPictureOptions);
    skin.create();
    FXThemeXP::drawSkin(device.get(), FXRectangle(0, 0, int16_t(width), int16_t(height)), &skin,
                        FXRectangle(0, 0, int16_t(skin.getWidth()), int16_t(skin.getHeight())),
                        BandSkinParts);
  }
  skinCache = image.release();
}

void FXVExplorerPacker::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (width <= 0 || height <= 0) return;
  if (skinCache == nullptr) makeSkinCache();
  device->drawImage(rectangle, skinCache, rectangle.x, rectangle.y);
}

int32_t FXVExplorerPacker::onCmdRowsStale(FXObject*, uint32_t, void*) {
  flags |= FlagRowsStale;
  return 0;
}

int32_t FXVExplorerPacker::onScreenChange(FXObject* sender, uint32_t selector, void* data) {
  dropSkinCache();
  if (bandSkinned()) {
    flags |= FlagWindowlessSubtree;
    for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
      child->makeWindowless();
  }
  return FXWindow::onScreenChange(sender, selector, data);
}

int32_t FXVExplorerPacker::onChangeList(FXObject* sender, uint32_t selector, void* data) {
  dropSkinCache();
  return FXWindow::onChangeList(sender, selector, data);
}
