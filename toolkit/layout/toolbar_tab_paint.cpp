// The tool bar tab's looks: the framed button with ridges and an arrow, and the skinned one.

#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/toolbar_tab.h"

namespace {

// A frame style of the raised-or-sunken kind (inset, outset or both bits).
constexpr uint32_t FramedStyles = FrameInset | FrameOutset;
constexpr int32_t SkinStates = 4;
constexpr int32_t StatePressed = 2;
constexpr int32_t StateDisabled = 3;
constexpr int32_t StateHot = 1;
// Skin parts: all nine, and all nine from one-pixel strips.
constexpr uint32_t SkinAllParts = 31;
constexpr uint32_t SkinAllPartsStrips = 95;
// Where the ridges start when the arrow leaves the near end free, and at the far end.
constexpr int32_t RidgesAfterArrow = 10;
constexpr int32_t RidgesAtNearEnd = 3;
// Room the arrow end takes from the ridges' length.
constexpr int32_t ArrowRoom = 10;
constexpr int32_t DotMargin = 7;
constexpr int32_t DotGap = 2;
constexpr uint8_t DotBlend[4] = {0x00, 0x01, 0x01, 0xFF};
constexpr uint8_t CopyBlend[4] = {0x01, 0x00, 0x00, 0x00};

FXImage* loadSkin(FXApp* application, const FXEmbeddedArt& art) {
  FXImage* image = application->loadImage(art.bytes, art.size, ImageAlpha, 0);
  image->create();
  return image;
}

}  // namespace

void FXToolbarTab::loadSkins() {
  if (expandedSkin != nullptr) return;
  expandedSkin = loadSkin(getApp(), fxart_toolbar_tab_expanded);
  collapsedSkin = loadSkin(getApp(), fxart_toolbar_tab_collapsed);
  dotsImage = loadSkin(getApp(), fxart_toolbar_tab_dot);
}

void FXToolbarTab::paint(FXPaintDevice* device, const FXRectangle&) {
  const uint32_t plain = underCursor() ? activeColor.getColor() : backColor.getColor();
  if (options & FramedStyles) {
    const bool sunken = isEnabled() && down;
    device->setForeColor(sunken ? hiliteColor.getColor() : plain);
    device->paintRect(border, border, width - 2 * border, height - 2 * border);
    const bool thick = (options & FrameDouble) != 0;
    if (sunken)
      thick ? drawThickSunkenBorder(device, 0, 0, width, height)
            : drawSunkenBorder(device, 0, 0, width, height);
    else
      thick ? drawThickRaisedBorder(device, 0, 0, width, height)
            : drawRaisedBorder(device, 0, 0, width, height);
  } else {
    device->setForeColor(down ? hiliteColor.getColor() : plain);
    device->paintRect(0, 0, width, height);
  }
  paintRidgesAndArrow(device);
}

void FXToolbarTab::paintRidgesAndArrow(FXPaintDevice* device) {
  const int32_t w = width;
  const int32_t h = height;
  // Ridges run down the tab when it lies across its neighbour's length.
  const bool ridgesDown = vertical() == collapsed;
  if (ridgesDown) {
    const bool atBottom = (options & LayoutAlignBottom) != 0;
    const int32_t start = atBottom ? RidgesAtNearEnd : RidgesAfterArrow;
    for (int32_t o = 0; o < h - ArrowRoom - 5; o += 3) {
      device->setForeColor(hiliteColor.getColor());
      device->plotPoint(2, start + o + 1);
      device->plotPoint(5, start + o);
      device->setForeColor(shadowColor.getColor());
      device->plotPoint(6, start + o + 1);
      device->plotPoint(3, start + o + 2);
    }
    device->setForeColor(borderColor.getColor());
    const int32_t y = atBottom ? h - 5 : 4;
    const int32_t d = atBottom ? -1 : 1;
    device->strokeLine(2, y, 6, y);
    device->plotPoint(3, y + d);
    device->plotPoint(4, y + 2 * d);
    device->plotPoint(5, y + d);
    device->plotPoint(4, y + d);
    return;
  }
  const bool atRight = (options & LayoutAlignRight) != 0;
  const int32_t start = atRight ? RidgesAtNearEnd : RidgesAfterArrow;
  for (int32_t o = 0; o < w - ArrowRoom - 5; o += 4) {
    device->setForeColor(hiliteColor.getColor());
    device->plotPoint(start + o, 2);
    device->plotPoint(start + o + 1, 5);
    device->setForeColor(shadowColor.getColor());
    device->plotPoint(start + o + 1, 3);
    device->plotPoint(start + o + 2, 6);
  }
  device->setForeColor(borderColor.getColor());
  const int32_t x = atRight ? w - 5 : 4;
  const int32_t d = atRight ? -1 : 1;
  device->strokeLine(x, 2, x, 6);
  device->plotPoint(x + d, 3);
  device->plotPoint(x + 2 * d, 4);
  device->plotPoint(x + d, 5);
  device->plotPoint(x + d, 4);
}

void FXToolbarTab::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (vertical()) {
    paint(device, rectangle);
    return;
  }
  loadSkins();
  if (device->hasCapability(5) || device->hasCapability(3)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(0, 0, width, height);
    paintSkin(device, true);
    return;
  }
  // Off screen, over the back colour, then copied into the exposed part.
  auto image = std::make_unique<FXImage>(getApp(), nullptr, ImageAlpha | ImageOwned, width, height);
  image->create();
  {
    auto offscreen = FXPaintDevice::forDrawable(image.get());
    offscreen->setForeColor(backColor.getColor());
    offscreen->paintRect(0, 0, width, height);
    paintSkin(offscreen.get(), false);
  }
  device->drawImageBlended(rectangle, image.get(), rectangle.x, rectangle.y, CopyBlend);
  image->destroy();
}

void FXToolbarTab::paintSkin(FXPaintDevice* device, bool direct) {
  int32_t state = 0;
  if (down)
    state = StatePressed;
  else if (!isEnabled())
    state = StateDisabled;
  else if (underCursor())
    state = StateHot;
  const FXImage* skin = collapsed ? collapsedSkin : expandedSkin;
  const int32_t rowHeight = skin->getHeight() / SkinStates;
  const FXRectangle source(0, int16_t(state * rowHeight), int16_t(skin->getWidth()),
                           int16_t(rowHeight));
  const FXRectangle whole(0, 0, int16_t(width), int16_t(height));
  FXThemeXP::drawSkin(device, whole, skin, source, direct ? SkinAllPartsStrips : SkinAllParts);
  paintDots(device);
}

void FXToolbarTab::paintDots(FXPaintDevice* device) {
  const int32_t dot = dotsImage->getHeight();
  const int32_t step = dot + DotGap;
  // Along the tab's length, centred across it.
  const int32_t length = collapsed ? width : height;
  const int32_t count = (length - DotMargin) / step;
  const int32_t first = ((length - DotMargin) % step) / 2 + 2 + step;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t along = first + i * step;
    if (collapsed)
      device->drawImageBlended(dotsImage, along, (height - dot) / 2, DotBlend);
    else
      device->drawImageBlended(dotsImage, (width - dotsImage->getWidth()) / 2, along, DotBlend);
  }
}
