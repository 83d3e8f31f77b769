// The arrow button's two looks: bevelled frame and polygon, or skin face and glyph.

#include <memory>

#include "toolkit/controls/arrow_button.h"
#include "toolkit/controls/arrow_skins.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"

namespace {

// Frames that bevel: the inset and outset bits.
constexpr uint32_t BevelMask = FrameInset | FrameOutset;
// Opaque copy of the off-screen picture.
constexpr uint8_t OpaqueBlend[4] = {0, 1, 1, 255};
// How the faces are made: tool-bar faces blend over what is there, button faces over the
// device's background colour.
constexpr uint32_t ToolbarFaceOptions = ImageNoDither | ImageAlpha;
constexpr uint32_t FaceOptions = ImageNoDither | ImageAlpha | ImageOverBackground;
// Every part of the face skin.
constexpr uint32_t WholeSkin = SkinLeft | SkinTop | SkinRight | SkinBottom | SkinCentre;

// The face and glyph images of a direction and the glyph's frame count and first row.
struct SkinChoice {
  FXArrowSkin face;
  FXArrowSkin glyph;
  int32_t glyphFrames;
  int32_t firstRow;
};

SkinChoice chooseSkins(uint32_t options) {
  if (options & ArrowToolbar) {
    if (options & ArrowLeft)
      return {FXArrowSkin::ToolbarFaceLeft, FXArrowSkin::ToolbarGlyphs, 16, 8};
    if (options & ArrowRight)
      return {FXArrowSkin::ToolbarFaceRight, FXArrowSkin::ToolbarGlyphs, 16, 12};
    return {FXArrowSkin::FaceDown, FXArrowSkin::ToolbarGlyphs, 16, 0};
  }
  switch (options & (ArrowUp | ArrowDown | ArrowLeft | ArrowRight)) {
    case ArrowDown:
      return {FXArrowSkin::FaceDown, FXArrowSkin::GlyphDown, 4, 0};
    case ArrowUp:
      return {FXArrowSkin::FaceUp, FXArrowSkin::GlyphUp, 4, 0};
    case ArrowLeft:
      return {FXArrowSkin::FaceLeft, FXArrowSkin::GlyphLeft, 4, 0};
    default:
      return {FXArrowSkin::FaceRight, FXArrowSkin::GlyphRight, 4, 0};
  }
}

}  // namespace

FXArrowGeometry fxarrowtrianglesize(uint32_t style, int32_t width, int32_t height) {
  FXArrowGeometry size;
  if (style & (ArrowUp | ArrowDown)) {
    size.width = width | 1;
    if (size.width > 2 * height) size.width = 2 * height - 1;
    size.height = size.width / 2;
  } else {
    size.height = height | 1;
    if (size.height > 2 * width) size.height = 2 * width - 1;
    size.width = size.height / 2;
  }
  return size;
}

FXArrowGeometry FXArrowButton::triangle() const {
  FXArrowGeometry box = fxarrowtrianglesize(options, width - padLeft - padRight - 2 * border,
                                            height - padTop - padBottom - 2 * border);
  if (options & ArrowJustifyLeft)
    box.x = padLeft + border;
  else if (options & ArrowJustifyRight)
    box.x = width - box.width - padRight - border;
  else
    box.x = (width - box.width) / 2;
  if (options & ArrowJustifyTop)
    box.y = padTop + border;
  else if (options & ArrowJustifyBottom)
    box.y = height - box.height - padBottom - border;
  else
    box.y = (height - box.height) / 2;
  if (down) {
    ++box.x;
    ++box.y;
  }
  return box;
}

void FXArrowButton::paint(FXPaintDevice* device, const FXRectangle&) {
  paintClassicFrame(device);
  paintTriangle(device);
}

void FXArrowButton::paintClassicFrame(FXPaintDevice* device) {
  const int32_t b = border;
  const bool thick = (options & FrameDouble) != 0;
  auto fillInside = [&](uint32_t colour) {
    device->setForeColor(colour);
    device->paintRect(b, b, width - 2 * b, height - 2 * b);
  };
  auto raised = [&] {
    fillInside(backColor.getColor());
    if (thick)
      drawThickRaisedBorder(device, 0, 0, width, height);
    else
      drawRaisedBorder(device, 0, 0, width, height);
  };
  auto pressedIn = [&] {
    fillInside(hiliteColor.getColor());
    if (thick)
      drawThickSunkenBorder(device, 0, 0, width, height);
    else
      drawSunkenBorder(device, 0, 0, width, height);
  };
  if ((options & BevelMask) == 0) {
    device->setForeColor(isEnabled() && down ? hiliteColor.getColor() : backColor.getColor());
    device->paintRect(0, 0, width, height);
  } else if ((options & ArrowToolbar) == 0) {
    if (!isEnabled() || !down)
      raised();
    else
      pressedIn();
  } else if (isEnabled() && underCursor() && !down) {
    raised();
  } else if (isEnabled() && down) {
    pressedIn();
  } else {
    device->setForeColor(backColor.getColor());
    device->paintRect(0, 0, width, height);
  }
}

void FXArrowButton::paintTriangle(FXPaintDevice* device) {
  const FXArrowGeometry box = triangle();
  const int32_t x = box.x;
  const int32_t y = box.y;
  const int32_t tw = box.width;
  const int32_t th = box.height;
  FXPoint points[3];
  auto at = [](int32_t px, int32_t py) { return FXPoint{int16_t(px), int16_t(py)}; };
  if (options & ArrowUp) {
    points[0] = at(x + tw / 2, y - 1);
    points[1] = at(x, y + th);
    points[2] = at(x + tw, y + th);
  } else if (options & ArrowDown) {
    points[0] = at(x + 1, y);
    points[1] = at(x + tw - 1, y);
    points[2] = at(x + tw / 2, y + th);
  } else if (options & ArrowLeft) {
    points[0] = at(x + tw, y);
    points[1] = at(x + tw, y + th - 1);
    points[2] = at(x, y + th / 2);
  } else if (options & ArrowRight) {
    points[0] = at(x, y);
    points[1] = at(x, y + th - 1);
    points[2] = at(x + tw, y + th / 2);
  } else {
    return;
  }
  device->setForeColor(isEnabled() ? arrowColor.getColor() : shadowColor.getColor());
  device->paintPolygon(points, 3);
}

int32_t FXArrowButton::skinState() const {
  if (down) return 2;
  if (!isEnabled()) return 3;
  return underCursor() ? 1 : 0;
}

void FXArrowButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if ((options & BevelMask) == 0) {
    paint(device, rectangle);
    return;
  }
  // Devices that can neither blend into themselves nor take images get the picture whole.
  if (device->hasCapability(5) || device->hasCapability(3)) {
    paintSkin(device);
    return;
  }
  FXImage picture(getApp(), nullptr, ImageAlpha, width, height);
  picture.create();
  {
    std::unique_ptr<FXPaintDevice> offScreen = FXPaintDevice::forDrawable(&picture);
    paintSkin(offScreen.get());
  }
  device->drawImageBlended(rectangle, &picture, rectangle.x, rectangle.y, OpaqueBlend);
}

void FXArrowButton::paintSkin(FXPaintDevice* device) {
  const int32_t state = skinState();
  const SkinChoice choice = chooseSkins(options);
  const bool toolbar = (options & ArrowToolbar) != 0;
  if (toolbar) device->setBackColor(backColor.getColor());
  const FXImage* glyph = fxarrowskin(getApp(), choice.glyph, ImageAlpha);
  const FXImage* face =
      fxarrowskin(getApp(), choice.face, toolbar ? ToolbarFaceOptions : FaceOptions);
  const int32_t frameHeight = face->getHeight() / 4;
  FXThemeXP::drawSkin(
      device, FXRectangle{0, 0, int16_t(width), int16_t(height)}, face,
      FXRectangle{0, int16_t(state * frameHeight), int16_t(face->getWidth()), int16_t(frameHeight)},
      WholeSkin);
  const int32_t cell = glyph->getHeight() / choice.glyphFrames;
  const int32_t row = choice.firstRow + state;
  const FXRectangle place{int16_t((width - glyph->getWidth()) / 2), int16_t((height - cell) / 2),
                          int16_t(glyph->getWidth()), int16_t(cell)};
  device->drawImage(place, glyph, 0, cell * row);
}
