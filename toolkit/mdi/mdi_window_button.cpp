#include "toolkit/mdi/mdi_window_button.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/text/catalogue_text.h"

FX_REGISTER_CLASS(FXMDIWindowButton, FXMenuButton, nullptr);

FXMDIWindowButton::FXMDIWindowButton() = default;

FXMDIWindowButton::FXMDIWindowButton(FXComposite* parent, FXObject* target, uint32_t selector,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    : FXMenuButton(parent, FXUnicodeString(), nullptr, nullptr, options, x, y, width, height, 0, 0,
                   0, 0) {
  tip = fxcataloguetext(MdiWindowTipSlot);
  setTarget(target);
  setSelector(selector);
}

int32_t FXMDIWindowButton::getDefaultWidth() {
  return padLeft + padRight + 2 * border + (icon != nullptr ? icon->getWidth() : GlyphWidth);
}

int32_t FXMDIWindowButton::getDefaultHeight(int32_t) {
  return padTop + padBottom + 2 * border + (icon != nullptr ? icon->getHeight() : GlyphHeight);
}

void FXMDIWindowButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintMDIWindowButton(device, this)) return;
  paint(device, rectangle);
}

void FXMDIWindowButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  drawBorderByStyle(device, 0, 0, width, height);
  const int32_t iw = icon != nullptr ? icon->getWidth() : GlyphWidth;
  const int32_t ih = icon != nullptr ? icon->getHeight() : GlyphHeight;
  const int32_t pressed = state != 0 ? 1 : 0;
  const int32_t x0 = (width - iw) / 2 + pressed;
  const int32_t y0 = (height - ih) / 2 + pressed;
  if (icon != nullptr)
    device->drawIcon(icon, x0, y0);
  else
    drawWindowGlyph(device, x0, y0);
}

// A small window: dark outline and title bar, light body.
void FXMDIWindowButton::drawWindowGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) {
  device->setForeColor(shadowColor.getColor());
  device->strokeLine(x0, y0, x0 + 15, y0);
  device->strokeLine(x0, y0, x0, y0 + 13);
  device->strokeLine(x0, y0 + 12, x0 + 14, y0 + 12);
  device->strokeLine(x0 + 1, y0 + 4, x0 + 14, y0 + 4);
  device->strokeLine(x0 + 14, y0, x0 + 14, y0 + 12);
  device->setForeColor(baseColor.getColor());
  device->strokeLine(x0 + 1, y0 + 1, x0 + 13, y0 + 1);
  device->strokeLine(x0 + 1, y0 + 1, x0 + 1, y0 + 11);
  device->setForeColor(textColor.getColor());
  device->strokeLine(x0, y0 + 13, x0 + 16, y0 + 13);
  device->strokeLine(x0 + 15, y0, x0 + 15, y0 + 13);
  device->strokeLine(x0 + 2, y0 + 2, x0 + 14, y0 + 2);
  device->strokeLine(x0 + 2, y0 + 3, x0 + 14, y0 + 3);
  device->setForeColor(hiliteColor.getColor());
  device->paintRect(x0 + 2, y0 + 5, 12, 7);
  device->plotPoint(x0 + 12, y0 + 3);
  device->plotPoint(x0 + 10, y0 + 3);
  device->plotPoint(x0 + 8, y0 + 3);
}
