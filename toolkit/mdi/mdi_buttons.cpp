#include "toolkit/mdi/mdi_buttons.h"

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"

namespace {

// The push button's text rule takes the slot's "label\ttip\thelp"; an unloaded slot is empty.
FXUnicodeString captionText(int32_t slot) {
  const char16_t* text = CatalogText(slot);
  return text != nullptr ? FXUnicodeString::fromUtf16(text) : FXUnicodeString();
}

}  // namespace

FX_REGISTER_CLASS(FXMDIDeleteButton, FXButton, nullptr);
FX_REGISTER_CLASS(FXMDIRestoreButton, FXButton, nullptr);
FX_REGISTER_CLASS(FXMDIMaximizeButton, FXButton, nullptr);
FX_REGISTER_CLASS(FXMDIMinimizeButton, FXButton, nullptr);

FXMDIGlyphButton::FXMDIGlyphButton(FXComposite* parent, int32_t textSlot, FXObject* target,
                                   uint32_t selector, uint32_t options, int32_t x, int32_t y,
                                   int32_t width, int32_t height)
    : FXButton(parent, captionText(textSlot), nullptr, target, selector, options, x, y, width,
               height, 3, 3, 2, 2) {}

int32_t FXMDIGlyphButton::getDefaultWidth() {
  return padLeft + padRight + 2 * border + GlyphSize;
}

int32_t FXMDIGlyphButton::getDefaultHeight(int32_t) {
  return padTop + padBottom + 2 * border + GlyphSize;
}

int32_t FXMDIGlyphButton::glyphX() const { return (width - GlyphSize) / 2 + (isDown() ? 1 : 0); }
int32_t FXMDIGlyphButton::glyphY() const { return (height - GlyphSize) / 2 + (isDown() ? 1 : 0); }

uint32_t FXMDIGlyphButton::glyphColour() const {
  return isEnabled() ? textColor.getColor() : shadowColor.getColor();
}

void FXMDIGlyphButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  if (isDown())
    drawSunkenBorder(device, 0, 0, width, height);
  else
    drawRaisedBorder(device, 0, 0, width, height);
  device->setForeColor(glyphColour());
  drawGlyph(device, glyphX(), glyphY());
}

void FXMDIGlyphButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintMDIButton(device, this, kind())) return;
  paint(device, rectangle);
}

FXMDIDeleteButton::FXMDIDeleteButton(FXComposite* parent, FXObject* target, uint32_t selector,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    : FXMDIGlyphButton(parent, MdiCloseTextSlot, target, selector, options, x, y, width, height) {}

int32_t FXMDIDeleteButton::getDefaultWidth() {
  int32_t themed = 0;
  if (getApp()->getTheme()->mdiButtonWidth(this, themed)) return themed;
  return FXMDIGlyphButton::getDefaultWidth();
}

int32_t FXMDIDeleteButton::getDefaultHeight(int32_t width) {
  int32_t themed = 0;
  if (getApp()->getTheme()->mdiButtonHeight(this, themed)) return themed;
  return FXMDIGlyphButton::getDefaultHeight(width);
}

// A cross of two diagonals, each three lines thick.
void FXMDIDeleteButton::drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) {
  device->strokeLine(x0, y0, x0 + 8, y0 + 8);
  device->strokeLine(x0 + 1, y0, x0 + 8, y0 + 7);
  device->strokeLine(x0, y0 + 1, x0 + 7, y0 + 8);
  device->strokeLine(x0 + 8, y0, x0, y0 + 8);
  device->strokeLine(x0 + 8, y0 + 1, x0 + 1, y0 + 8);
  device->strokeLine(x0 + 7, y0, x0, y0 + 7);
}

FXMDIRestoreButton::FXMDIRestoreButton(FXComposite* parent, FXObject* target, uint32_t selector,
                                       uint32_t options, int32_t x, int32_t y, int32_t width,
                                       int32_t height)
    : FXMDIGlyphButton(parent, MdiRestoreTextSlot, target, selector, options, x, y, width,
                       height) {}

// Two overlapping windows: the front one is cleared to the back colour before it is drawn.
void FXMDIRestoreButton::drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) {
  const uint32_t glyph = glyphColour();
  device->paintRect(x0 + 3, y0, 6, 2);
  device->strokeRect(x0 + 3, y0, 6, 5);
  device->setForeColor(backColor.getColor());
  device->paintRect(x0, y0 + 3, 6, 5);
  device->setForeColor(glyph);
  device->paintRect(x0, y0 + 3, 6, 2);
  device->strokeRect(x0, y0 + 3, 6, 5);
}

FXMDIMaximizeButton::FXMDIMaximizeButton(FXComposite* parent, FXObject* target,
                                         uint32_t selector, uint32_t options, int32_t x, int32_t y,
                                         int32_t width, int32_t height)
    : FXMDIGlyphButton(parent, MdiMaximizeTextSlot, target, selector, options, x, y, width,
                       height) {}

void FXMDIMaximizeButton::drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) {
  device->paintRect(x0, y0, 8, 2);
  device->strokeRect(x0, y0, 8, 8);
}

FXMDIMinimizeButton::FXMDIMinimizeButton(FXComposite* parent, FXObject* target,
                                         uint32_t selector, uint32_t options, int32_t x, int32_t y,
                                         int32_t width, int32_t height)
    : FXMDIGlyphButton(parent, MdiMinimizeTextSlot, target, selector, options, x, y, width,
                       height) {}

void FXMDIMinimizeButton::drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) {
  device->paintRect(x0, y0 + 6, 8, 2);
}
