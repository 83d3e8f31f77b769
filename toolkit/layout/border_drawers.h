#pragma once
// The border recipes shared by the frame, the packer and the controls built on them: each is a
// list of one-pixel fills in drawing order (later fills cover earlier ones) inside (x, y, w, h).

#include <cstdint>

#include "toolkit/draw/paint_device.h"

struct FXBorderColours {
  uint32_t base;
  uint32_t hilite;
  uint32_t shadow;
  uint32_t border;
};

// A border's fills in drawing order, painted in one call: the device stores them row by row
// across all the lines, where one line at a time would walk each side down the screen. A window
// may put its background first, so that its pads share those rows.
class FXBorderFills {
 public:
  void add(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h);
  // Two edges in one colour: the top row and left column, or the bottom row and right column.
  void topLeft(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h);
  // The pixels of a line between two points on one row or one column, both ends included.
  void line(uint32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void paint(FXPaintDevice* device) const;

 private:
  // A background and the longest recipe.
  FXColouredRect fills_[9];
  uint32_t count_ = 0;
};

void fxdrawsunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h);
void fxdrawraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h);
void fxdrawoutlineborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                         int32_t y, int32_t w, int32_t h);
void fxdrawetchedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x, int32_t y,
                        int32_t w, int32_t h);
void fxdrawembossedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                          int32_t y, int32_t w, int32_t h);
// The frame's double styles, in all four colours.
void fxdrawthicksunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h);
void fxdrawthickraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                             int32_t y, int32_t w, int32_t h);
// The packer's double styles, in hilite and shadow only.
void fxdrawtwotonesunkenborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h);
void fxdrawtwotoneraisedborder(FXPaintDevice* device, const FXBorderColours& colours, int32_t x,
                               int32_t y, int32_t w, int32_t h);
// The packer's recipe for the frame style of `style`, added to the fills.
void fxaddpackerborder(FXBorderFills& fills, uint32_t style, const FXBorderColours& colours,
                       int32_t x, int32_t y, int32_t w, int32_t h);
