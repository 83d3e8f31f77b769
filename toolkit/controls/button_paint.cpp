// The push button's two looks: the classic raised and sunken borders, and the frames of the two
// shared skins, with the icon and text of both; and the skins' lifetime.
#include "toolkit/controls/button.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"

namespace {

constexpr uint32_t SkinImageOptions = ImageAlpha | ImageOverBackground;
constexpr int32_t PushSkinFrames = 5;
constexpr int32_t ToolbarSkinFrames = 6;
// Skin frames.
constexpr int32_t SkinFrameNormal = 0;
constexpr int32_t SkinFrameHover = 1;
constexpr int32_t SkinFramePushed = 2;
constexpr int32_t SkinFrameDisabled = 3;
constexpr int32_t SkinFrameFocused = 4;
constexpr int32_t NoSkinFrame = -1;
// The skin painter's corner flags: every part, through an off-screen image on shallow screens;
// edges from strips for a windowless button on a device that blends.
constexpr uint32_t SkinCorners = 63;
constexpr uint32_t SkinCornersWindowless = 127;
constexpr int32_t BlendCapability = 3;

// Shared by every push button; GUI thread only.
FXImage* pushSkinImage = nullptr;
FXImage* toolbarSkinImage = nullptr;
int32_t createdButtons = 0;

FXImage* loadSkin(FXApp* application, FXImage*& slot, const FXEmbeddedArt& art) {
  if (slot == nullptr) {
    slot = application->loadImage(art.bytes, art.size, SkinImageOptions, 0);
    slot->create();
  }
  return slot;
}

void releaseSkin(FXApp* application, FXImage*& slot) {
  if (slot == nullptr) return;
  application->releaseObject(slot);
  slot = nullptr;
}

}  // namespace

FXImage* FXButton::pushSkin(FXApp* application) {
  return loadSkin(application, pushSkinImage, fxart_push_button_skin);
}

FXImage* FXButton::toolbarSkin(FXApp* application) {
  return loadSkin(application, toolbarSkinImage, fxart_toolbar_button_skin);
}

int32_t FXButton::createdCount() { return createdButtons; }
bool FXButton::skinsLoaded() { return pushSkinImage != nullptr || toolbarSkinImage != nullptr; }

void FXButton::countCreated() { ++createdButtons; }

void FXButton::uncountCreated() {
  if (--createdButtons > 0) return;
  createdButtons = 0;
  releaseSkin(getApp(), pushSkinImage);
  releaseSkin(getApp(), toolbarSkinImage);
}

void FXButton::drawRaised(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (options & FrameDouble)
    drawThickRaisedBorder(device, x, y, w, h);
  else
    drawRaisedBorder(device, x, y, w, h);
}

void FXButton::drawSunken(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (options & FrameDouble)
    drawThickSunkenBorder(device, x, y, w, h);
  else
    drawSunkenBorder(device, x, y, w, h);
}

void FXButton::fillWith(FXPaintDevice* device, const FXColorValue& colour, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  device->setForeColor(colour.getColor());
  device->paintRect(x, y, w, h);
}

void FXButton::drawBorderRectangle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
  device->setForeColor(borderColor.getColor());
  device->strokeRect(x, y, w - 1, h - 1);
}

void FXButton::paintPushFrame(FXPaintDevice* device) {
  const int32_t b = border;
  const bool pushed = isEnabled() && state != StateUp;
  const FXColorValue& face = state == StateEngaged ? hiliteColor : backColor;
  if (!(flags & FlagDefault)) {
    fillWith(device, pushed ? face : backColor, b, b, width - 2 * b, height - 2 * b);
    if (pushed)
      drawSunken(device, 0, 0, width, height);
    else
      drawRaised(device, 0, 0, width, height);
    return;
  }
  if (pushed) {
    fillWith(device, face, b, b, width - 2 * b - 1, height - 2 * b - 1);
    drawSunken(device, 0, 0, width - 1, height - 1);
  } else {
    fillWith(device, backColor, b + 1, b + 1, width - 2 * b - 1, height - 2 * b - 1);
    drawRaised(device, 1, 1, width - 1, height - 1);
  }
  drawBorderRectangle(device, 0, 0, width, height);
}

void FXButton::paintToolbarFrame(FXPaintDevice* device) {
  const int32_t b = border;
  const bool hot = isEnabled() && underCursor();
  if (hot && state == StateUp) {
    fillWith(device, backColor, b, b, width - 2 * b, height - 2 * b);
    drawRaised(device, 0, 0, width, height);
  } else if (hot && state == StateDown) {
    fillWith(device, backColor, b, b, width - 2 * b, height - 2 * b);
    drawSunken(device, 0, 0, width, height);
  } else if (isEnabled() && state == StateEngaged) {
    fillWith(device, hiliteColor, b, b, width - 2 * b, height - 2 * b);
    drawSunken(device, 0, 0, width, height);
  } else {
    fillWith(device, backColor, 0, 0, width, height);
  }
}

void FXButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (flags & FlagRecalc) layoutContents(width);
  if (options & (FrameInset | FrameOutset)) {
    if (options & ButtonToolbar)
      paintToolbarFrame(device);
    else
      paintPushFrame(device);
  } else {
    fillWith(device, isEnabled() && state == StateEngaged ? hiliteColor : backColor, 0, 0, width,
             height);
  }
  device->setBackColor(backColor.getColor());
  drawContents(device, rectangle);
}

int32_t FXButton::skinFrame() const {
  if (options & ButtonToolbar) {
    if (state != StateUp) return SkinFramePushed;
    return isEnabled() && underCursor() ? SkinFrameHover : NoSkinFrame;
  }
  if (!(options & FrameStyleMask)) return NoSkinFrame;
  if (state != StateUp) return SkinFramePushed;
  if (!isEnabled()) return SkinFrameDisabled;
  if (underCursor()) return SkinFrameHover;
  FXWindow* shell = getShell();
  if (shell == nullptr || shell != getApp()->getFocusWindow()) return SkinFrameNormal;
  if (hasFocus()) return SkinFrameFocused;
  if (!isDefault()) return SkinFrameNormal;
  const FXWindow* focused = shell->getFocusWindow();
  return focused != nullptr && (focused->getFlags() & FlagKeepsReturn) ? SkinFrameNormal
                                                                        : SkinFrameFocused;
}

void FXButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (flags & FlagRecalc) layoutContents(width);
  const int32_t frame = skinFrame();
  device->setBackColor(backColor.getColor());
  if (frame != NoSkinFrame) {
    const bool toolbar = (options & ButtonToolbar) != 0;
    const FXImage* skin = toolbar ? toolbarSkin(getApp()) : pushSkin(getApp());
    const int32_t frameHeight =
        skin->getHeight() / (toolbar ? ToolbarSkinFrames : PushSkinFrames);
    const FXRectangle source(0, int16_t(frame * frameHeight), int16_t(skin->getWidth()),
                             int16_t(frameHeight));
    const bool blends = (flags & FlagWindowless) && device->hasCapability(BlendCapability);
    FXThemeXP::drawSkin(device, FXRectangle(0, 0, int16_t(width), int16_t(height)), skin, source,
                        blends ? SkinCornersWindowless : SkinCorners);
  } else if ((options & ButtonLink) || !(flags & FlagWindowless)) {
    fillWith(device, backColor, 0, 0, width, height);
  }
  drawContents(device, rectangle);
}

void FXButton::drawContents(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (icon != nullptr) {
    IconLook look = IconLook::Plain;
    if (!isEnabled())
      look = IconLook::Sunken;
    else if ((flags & FlagActive) || underCursor())
      look = IconLook::Shaded;
    drawIconAtPlace(device, look);
  }
  if (label.empty()) return;
  device->setTextFont(font);
  if (!isEnabled()) {
    drawEtchedLabel(device, rectangle, true);
    return;
  }
  device->setBackColor(backColor.getColor());
  device->setForeColor(textColor.getColor());
  drawLabel(device, rectangle, true);
  if (flags & FlagFocused)
    drawFocusBorder(device, textX - 1, textY - 1, textWidth + 2, textHeight + 2);
}
