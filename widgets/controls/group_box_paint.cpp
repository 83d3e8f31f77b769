// The group box's two looks: the classic one drawn with lines, the skinned one from the shared
// pictures, its title bar and body kept as images at the box's size.

#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/controls/explorer_bar_art.h"
#include "widgets/controls/group_box.h"
#include "widgets/controls/group_box_skins.h"

namespace {

constexpr uint32_t ChevronColour = 0xff000000;
constexpr int32_t ButtonSize = 19;
constexpr int32_t HotFrameSize = 16;
// The four sides and the middle, corners kept.
constexpr uint32_t GroupSkinParts = 31;
constexpr uint32_t BodyPictureOptions = 0x18;

bool boxMeets(const FXRectangle& a, const FXRectangle& b) {
  return !FXRectangle::intersectionOf(a, b).empty();
}

FXRectangle pictureBounds(const FXImage* image) {
  return FXRectangle(0, 0, int16_t(image->getWidth()), int16_t(image->getHeight()));
}

}  // namespace

void FXVGroupBox::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (boxMeets(rectangle, FXRectangle(0, 0, int16_t(width), int16_t(TitleHeight))))
    paintClassicTitle(device);
  const FXRectangle body(0, int16_t(TitleHeight - 1), int16_t(width),
                         int16_t(height - TitleHeight + 1));
  if (!boxMeets(rectangle, body)) return;
  device->setForeColor(backColor.getColor());
  device->paintRect(body.x, body.y, body.w, body.h);
  device->setForeColor(borderColor.getColor());
  device->strokeRect(0, TitleHeight - 1, width - 1, height - TitleHeight);
}

void FXVGroupBox::paintClassicTitle(FXPaintDevice* device) {
  device->setForeColor(titleBarColor);
  device->paintRect(0, 0, width, TitleHeight);
  device->setForeColor(borderColor.getColor());
  device->strokeRect(0, 0, width - 1, TitleHeight - 1);
  const int32_t right = width - padRight;
  const int32_t top = (TitleHeight - HotFrameSize) / 2;
  paintChevrons(device, right, top);
  if (boxState & BoxHot) {
    if (boxState & BoxPressed)
      drawSunkenBorder(device, right - HotFrameSize, top, HotFrameSize, HotFrameSize);
    else
      drawRaisedBorder(device, right - HotFrameSize, top, HotFrameSize, HotFrameSize);
  }
  // The title stops short of the button, within whatever clip the caller set.
  FXRegion saved;
  device->clipRegion(saved);
  FXRegion narrowed = saved;
  narrowed *= FXRegion::fromRect(0, 0, width - padRight - HotFrameSize, height);
  device->clipToRegion(narrowed);
  paintTitleText(device, true);
  device->clipToRegion(saved);
}

// Two chevrons: pointing down while folded (it unfolds), up while unfolded.
void FXVGroupBox::paintChevrons(FXPaintDevice* device, int32_t b, int32_t c) {
  device->setForeColor(ChevronColour);
  const bool down = (boxState & BoxCollapsed) != 0;
  for (int32_t row : {c + 4, c + 8}) {
    const int32_t tip = down ? row + 4 : row;
    const int32_t ends = down ? row : row + 4;
    device->strokeLine(b - 12, ends, b - 8, tip);
    device->strokeLine(b - 8, tip, b - 4, ends);
  }
}

void FXVGroupBox::paintTitleText(FXPaintDevice* device, bool opaque) {
  if (titleFont == nullptr || title.empty()) return;
  device->setTextFont(titleFont);
  device->setForeColor((boxState & BoxHot) ? HotTitleColour : TitleColour);
  const int32_t x = padLeft + 4;
  const int32_t baseline = (TitleHeight - titleFont->getFontHeight()) / 2 + titleFont->getFontAscent();
  if (opaque) {
    device->setBackColor(titleBarColor);
    device->drawStringOpaque(x, baseline, title.array(), uint32_t(title.length()));
  } else {
    device->drawString(x, baseline, title.array(), uint32_t(title.length()));
  }
}

void FXVGroupBox::makeTitleCache() {
  auto image = std::make_unique<FXImage>(getApp(), nullptr, 0, width, TitleHeight);
  image->create();
  {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(image.get());
    const FXWindow* owner = getParent();
    device->setBackColor((owner != nullptr ? owner->getBackColor() : backColor).getColor());
    const FXImage* skin = FXVGroupBoxSkins::title();
    if (skin != nullptr)
      FXThemeXP::drawSkin(device.get(), FXRectangle(0, 0, int16_t(width), int16_t(TitleHeight)),
                          skin, pictureBounds(skin), GroupSkinParts);
    const FXImage* button = (boxState & BoxCollapsed) ? FXVGroupBoxSkins::expandButton()
                                                       : FXVGroupBoxSkins::collapseButton();
    if (button != nullptr) {
      int32_t frame = 0;
      if (boxState & BoxHot) frame = (boxState & BoxPressed) ? 2 : 1;
      const FXRectangle place(int16_t(width - padRight - ButtonSize),
                              int16_t((TitleHeight - ButtonSize) / 2), ButtonSize, ButtonSize);
      const uint8_t over[4] = {1, 0, 0, 255};
      device->drawImageBlended(place, button, 0, frame * ButtonSize, over);
    }
  }
  titleCache = image.release();
}

void FXVGroupBox::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  const FXRectangle bar(0, 0, int16_t(width), int16_t(TitleHeight));
  const FXRectangle titlePart = FXRectangle::intersectionOf(rectangle, bar);
  if (!titlePart.empty()) {
    if (titleCache == nullptr) makeTitleCache();
    device->drawImage(titlePart, titleCache, titlePart.x, titlePart.y);
    paintTitleText(device, false);
  }
  paintSkinnedBody(device, rectangle);
}

void FXVGroupBox::paintSkinnedBody(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t bodyHeight = height - TitleHeight;
  const FXRectangle body(0, int16_t(TitleHeight), int16_t(width), int16_t(bodyHeight));
  const FXRectangle part = FXRectangle::intersectionOf(rectangle, body);
  if (part.empty()) return;
  device->setBackColor(backColor.getColor());
  if (device->hasCapability(5)) {
    FXPNGImage skin(getApp(), fxart_group_body.bytes, fxart_group_body.size, BodyPictureOptions);
    skin.create();
    FXThemeXP::drawSkin(device, body, &skin, pictureBounds(&skin), GroupSkinParts);
    return;
  }
  if (bodyCache == nullptr) {
    auto image = std::make_unique<FXImage>(getApp(), nullptr, 0, width, bodyHeight);
    image->create();
    {
      std::unique_ptr<FXPaintDevice> cache = FXPaintDevice::forDrawable(image.get());
      cache->setBackColor(backColor.getColor());
      FXPNGImage skin(getApp(), fxart_group_body.bytes, fxart_group_body.size, BodyPictureOptions);
      skin.create();
      FXThemeXP::drawSkin(cache.get(), FXRectangle(0, 0, int16_t(width), int16_t(bodyHeight)),
                          &skin, pictureBounds(&skin), GroupSkinParts);
    }
    bodyCache = image.release();
  }
  device->drawImage(part, bodyCache, part.x, part.y - TitleHeight);
}
