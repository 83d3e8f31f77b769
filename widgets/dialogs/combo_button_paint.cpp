// The combo button's two looks: raised and sunken borders around each part, or the frames of the
// shared skins; then the icon, the text and the arrow.
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/dialogs/combo_button.h"

namespace {

// The skins' corners are kept whole when stretched.
constexpr uint32_t kSkinParts = 31;
// Skin frames: flat, hot, pressed.
constexpr int32_t kFrameFlat = 0;
constexpr int32_t kFrameHot = 1;
constexpr int32_t kFramePressed = 2;

}  // namespace

void FXVComboButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  paintLook(device, rectangle, false);
}

void FXVComboButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  paintLook(device, rectangle, true);
}

bool FXVComboButton::hovered() const { return isEnabled() && underCursor(); }

void FXVComboButton::paintLook(FXPaintDevice* device, const FXRectangle& rectangle,
                               bool skinned) {
  if (flags & FlagRecalc) layoutContents(width);
  if (!skinned || !(flags & FlagWindowless)) {
    device->setForeColor(backColor.getColor());
    device->paintRect(0, 0, width, height);
  }
  const int32_t split = splitX();
  if (skinned)
    paintSkins(device, split);
  else
    paintBorders(device, split);
  if (icon != nullptr) paintIcon(device, skinned);
  if (!label.empty()) paintLabel(device, rectangle, skinned);
  paintSplitArrow(device, split);
}

void FXVComboButton::paintBorders(FXPaintDevice* device, int32_t split) {
  const int32_t arrowWidth = padRight - 2;
  if (state == StateTextPressed) {
    drawSunkenBorder(device, 0, 0, split, height);
    drawSunkenBorder(device, split, 0, arrowWidth, height);
  } else if (state == StatePosted) {
    drawRaisedBorder(device, 0, 0, split, height);
    drawSunkenBorder(device, split, 0, arrowWidth, height);
  } else if (hovered()) {
    drawRaisedBorder(device, 0, 0, split, height);
    drawRaisedBorder(device, split, 0, arrowWidth, height);
  }
}

void FXVComboButton::paintSkins(FXPaintDevice* device, int32_t split) {
  int32_t textFrame = kFrameFlat;
  int32_t arrowFrame = kFrameFlat;
  if (state == StateTextPressed) {
    textFrame = arrowFrame = kFramePressed;
  } else if (state == StatePosted) {
    textFrame = kFrameHot;
    arrowFrame = kFramePressed;
  } else if (hovered()) {
    textFrame = arrowFrame = kFrameHot;
  }
  if (textFrame == kFrameFlat || textSkin() == nullptr || arrowSkin() == nullptr) return;
  FXThemeXP::drawSkinFrame(device, FXRectangle(0, 0, int16_t(split), int16_t(height)), textSkin(),
                           textFrame, SkinFrames, kSkinParts);
  FXThemeXP::drawSkinFrame(device,
                           FXRectangle(int16_t(split), 0, int16_t(padRight - 2), int16_t(height)),
                           arrowSkin(), arrowFrame, SkinFrames, kSkinParts);
}

// Classic: opaque over the back colour unless windowless; skinned: always over what lies below.
void FXVComboButton::paintIcon(FXPaintDevice* device, bool skinned) {
  device->setBackColor(backColor.getColor());
  const IconLook look = !isEnabled() ? IconLook::Sunken
                        : (underCursor() && state == StateNormal) ? IconLook::Shaded
                                                                  : IconLook::Plain;
  drawIconAtPlace(device, look, !skinned && !(flags & FlagWindowless));
}

void FXVComboButton::paintLabel(FXPaintDevice* device, const FXRectangle& rectangle,
                                bool skinned) {
  const bool glyphsOnly = skinned && (flags & FlagWindowless);
  device->setTextFont(font);
  device->setBackColor(backColor.getColor());
  if (!isEnabled()) {
    drawEtchedLabel(device, rectangle, glyphsOnly);
    return;
  }
  device->setForeColor(textColor.getColor());
  drawLabel(device, rectangle, glyphsOnly);
  if (hasFocus())
    drawFocusBorder(device, border + 2, border + 2, width - 2 * border - 4,
                    height - 2 * border - 4);
}

void FXVComboButton::paintSplitArrow(FXPaintDevice* device, int32_t split) {
  const int32_t e = (padRight - 13) / 2 + split;
  const int32_t d = (height - 5) / 2;
  const FXPoint points[3] = {{int16_t(e + 1), int16_t(d)},
                             {int16_t(e + 5), int16_t(d + 5)},
                             {int16_t(e + 10), int16_t(d)}};
  device->setForeColor(isEnabled() ? textColor.getColor() : shadowColor.getColor());
  device->paintPolygon(points, 3);
}
