#pragma once
// The border recipes shared by the frame, the packer and the controls built on them: each is a
// list of one-pixel fills in drawing order (later fills cover earlier ones) inside (x, y, w, h).

#include <cstdint>

class FXPaintDevice;

struct FXBorderColours {
  uint32_t base;
  uint32_t hilite;
  uint32_t shadow;
  uint32_t border;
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
