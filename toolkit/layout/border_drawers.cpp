#include "toolkit/layout/border_drawers.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/layout/frame.h"

void FXBorderFills::add(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  fills_[count_++] = FXColouredRect{x, y, w, h, colour};
}

void FXBorderFills::topLeft(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  add(colour, x, y, w, 1);
  add(colour, x, y, 1, h);
}

void FXBorderFills::line(uint32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  add(colour, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void FXBorderFills::paint(FXPaintDevice* device) const {
  device->paintColouredRects(fills_, count_);
}

namespace {

void sunken(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y, int32_t w,
            int32_t h) {
  fills.topLeft(colours.shadow, x, y, w, h);
  fills.add(colours.hilite, x, y + h - 1, w, 1);
  fills.add(colours.hilite, x + w - 1, y, 1, h);
}

void raised(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y, int32_t w,
            int32_t h) {
  fills.add(colours.shadow, x, y + h - 1, w, 1);
  fills.add(colours.shadow, x + w - 1, y, 1, h);
  fills.topLeft(colours.hilite, x, y, w, h);
}

// The four lines of strokeRect(x, y, w - 1, h - 1), whose ends never meet.
void outline(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y, int32_t w,
             int32_t h) {
  const int32_t right = x + w - 1;
  const int32_t bottom = y + h - 1;
  fills.line(colours.border, x, y, right - 1, y);
  fills.line(colours.border, right, y, right, bottom - 1);
  fills.line(colours.border, right, bottom, x + 1, bottom);
  fills.line(colours.border, x, bottom, x, y + 1);
}

void etched(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y, int32_t w,
            int32_t h) {
  fills.topLeft(colours.shadow, x, y, w, h);
  fills.add(colours.shadow, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.shadow, x + w - 2, y + 1, 1, h - 2);
  fills.topLeft(colours.hilite, x + 1, y + 1, w - 2, h - 2);
  fills.add(colours.hilite, x + 1, y + h - 1, w, 1);
  fills.add(colours.hilite, x + w - 1, y + 1, 1, h);
}

void embossed(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y,
              int32_t w, int32_t h) {
  fills.topLeft(colours.hilite, x, y, w, h);
  fills.add(colours.hilite, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.hilite, x + w - 2, y + 1, 1, h - 2);
  fills.topLeft(colours.shadow, x + 1, y + 1, w - 3, h - 3);
  fills.add(colours.shadow, x, y + h - 1, w, 1);
  fills.add(colours.shadow, x + w - 1, y, 1, h);
}

void thickSunken(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y,
                 int32_t w, int32_t h) {
  fills.topLeft(colours.shadow, x, y, w - 1, h - 1);
  fills.topLeft(colours.border, x + 1, y + 1, w - 3, h - 3);
  fills.add(colours.hilite, x, y + h - 1, w, 1);
  fills.add(colours.hilite, x + w - 1, y, 1, h);
  fills.add(colours.base, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.base, x + w - 2, y + 1, 1, h - 2);
}

void thickRaised(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y,
                 int32_t w, int32_t h) {
  fills.topLeft(colours.hilite, x, y, w - 1, h - 1);
  fills.topLeft(colours.base, x + 1, y + 1, w - 2, h - 2);
  fills.add(colours.shadow, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.shadow, x + w - 2, y + 1, 1, h - 1);
  fills.add(colours.border, x, y + h - 1, w, 1);
  fills.add(colours.border, x + w - 1, y, 1, h);
}

void twoToneSunken(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y,
                   int32_t w, int32_t h) {
  fills.topLeft(colours.shadow, x, y, w - 1, h - 1);
  fills.add(colours.shadow, x + 1, y + 1, w - 3, 1);
  fills.add(colours.shadow, x + 1, y + 1, 1, h - 3);
  fills.add(colours.hilite, x, y + h - 1, w, 1);
  fills.add(colours.hilite, x + w - 1, y, 1, h);
  fills.add(colours.hilite, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.hilite, x + w - 2, y + 1, 1, h - 2);
}

void twoToneRaised(FXBorderFills& fills, const FXBorderColours& colours, int32_t x, int32_t y,
                   int32_t w, int32_t h) {
  fills.topLeft(colours.hilite, x, y, w - 1, h - 1);
  fills.add(colours.hilite, x + 1, y + 1, w - 2, 1);
  fills.add(colours.hilite, x + 1, y + 1, 1, h - 2);
  fills.add(colours.shadow, x + 1, y + h - 2, w - 2, 1);
  fills.add(colours.shadow, x + w - 2, y + 1, 1, h - 1);
  fills.add(colours.shadow, x, y + h - 1, w, 1);
  fills.add(colours.shadow, x + w - 1, y, 1, h);
}

using Recipe = void (*)(FXBorderFills&, const FXBorderColours&, int32_t, int32_t, int32_t, int32_t);

void paintRecipe(Recipe recipe, FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                 int32_t y, int32_t w, int32_t h) {
  FXBorderFills fills;
  recipe(fills, colours, x, y, w, h);
  fills.paint(device);
}

}  // namespace

void fxdrawsunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  paintRecipe(sunken, device, colours, x, y, w, h);
}

void fxdrawraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  paintRecipe(raised, device, colours, x, y, w, h);
}

void fxdrawoutlineborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                         int32_t y, int32_t w, int32_t h) {
  paintRecipe(outline, device, colours, x, y, w, h);
}

void fxdrawetchedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  paintRecipe(etched, device, colours, x, y, w, h);
}

void fxdrawembossedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                          int32_t y, int32_t w, int32_t h) {
  paintRecipe(embossed, device, colours, x, y, w, h);
}

void fxdrawthicksunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h) {
  paintRecipe(thickSunken, device, colours, x, y, w, h);
}

void fxdrawthickraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h) {
  paintRecipe(thickRaised, device, colours, x, y, w, h);
}

void fxdrawtwotonesunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h) {
  paintRecipe(twoToneSunken, device, colours, x, y, w, h);
}

void fxdrawtwotoneraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h) {
  paintRecipe(twoToneRaised, device, colours, x, y, w, h);
}

void fxaddpackerborder(FXBorderFills& fills, uint32_t style, const FXBorderColours& colours,
                       int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (style & FrameStyleMask) {
    case FrameInset:
      return sunken(fills, colours, x, y, w, h);
    case FrameOutset:
      return raised(fills, colours, x, y, w, h);
    case FrameOutline:
      return outline(fills, colours, x, y, w, h);
    case FrameEtched:
      return etched(fills, colours, x, y, w, h);
    case FrameDoubleInset:
      return twoToneSunken(fills, colours, x, y, w, h);
    case FrameDoubleOutset:
      return twoToneRaised(fills, colours, x, y, w, h);
    case FrameEmbossed:
      return embossed(fills, colours, x, y, w, h);
    default:
      return;
  }
}
