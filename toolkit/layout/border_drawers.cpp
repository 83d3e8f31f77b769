#include "toolkit/layout/border_drawers.h"

#include "toolkit/draw/paint_device.h"

namespace {

// Two edges in one colour: the top row and left column, or the bottom row and right column.
void topLeft(FXPaintDevice* device, uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  device->setForeColor(colour);
  device->paintRect(x, y, w, 1);
  device->paintRect(x, y, 1, h);
}

}  // namespace

void fxdrawsunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  topLeft(device, colours.shadow, x, y, w, h);
  device->setForeColor(colours.hilite);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
}

void fxdrawraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  device->setForeColor(colours.shadow);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
  topLeft(device, colours.hilite, x, y, w, h);
}

void fxdrawoutlineborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                         int32_t y, int32_t w, int32_t h) {
  device->setForeColor(colours.border);
  device->strokeRect(x, y, w - 1, h - 1);
}

void fxdrawetchedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  topLeft(device, colours.shadow, x, y, w, h);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 2);
  topLeft(device, colours.hilite, x + 1, y + 1, w - 2, h - 2);
  device->paintRect(x + 1, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y + 1, 1, h);
}

void fxdrawembossedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                          int32_t y, int32_t w, int32_t h) {
  topLeft(device, colours.hilite, x, y, w, h);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 2);
  topLeft(device, colours.shadow, x + 1, y + 1, w - 3, h - 3);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
}

void fxdrawthicksunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h) {
  topLeft(device, colours.shadow, x, y, w - 1, h - 1);
  topLeft(device, colours.border, x + 1, y + 1, w - 3, h - 3);
  device->setForeColor(colours.hilite);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
  device->setForeColor(colours.base);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 2);
}

void fxdrawthickraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h) {
  topLeft(device, colours.hilite, x, y, w - 1, h - 1);
  topLeft(device, colours.base, x + 1, y + 1, w - 2, h - 2);
  device->setForeColor(colours.shadow);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 1);
  device->setForeColor(colours.border);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
}

void fxdrawtwotonesunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h) {
  topLeft(device, colours.shadow, x, y, w - 1, h - 1);
  device->paintRect(x + 1, y + 1, w - 3, 1);
  device->paintRect(x + 1, y + 1, 1, h - 3);
  device->setForeColor(colours.hilite);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 2);
}

void fxdrawtwotoneraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h) {
  topLeft(device, colours.hilite, x, y, w - 1, h - 1);
  device->paintRect(x + 1, y + 1, w - 2, 1);
  device->paintRect(x + 1, y + 1, 1, h - 2);
  device->setForeColor(colours.shadow);
  device->paintRect(x + 1, y + h - 2, w - 2, 1);
  device->paintRect(x + w - 2, y + 1, 1, h - 1);
  device->paintRect(x, y + h - 1, w, 1);
  device->paintRect(x + w - 1, y, 1, h);
}
