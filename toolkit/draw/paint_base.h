#pragma once
// The drawing attributes every context keeps, with their getters. Line width, cap, join, style,
// fill rule, dashes, tile and clip mask are never changed: the graphics layer cannot honour them.

#include <cstdint>

#include "toolkit/draw/dc.h"

class FXPaintBase : public FXDC {
 public:
  // Misuse without an application.
  explicit FXPaintBase(FXApp* application);

  uint32_t foreColor() const override { return foreground; }
  uint32_t backColor() const override { return background; }
  const int16_t* dashPattern() const override { return dashes; }
  uint32_t dashOffset() const override { return dashStart; }
  uint32_t dashLength() const override { return dashCount; }
  uint32_t lineWidth() const override { return width; }
  int32_t lineCap() const override { return cap; }
  int32_t lineJoin() const override { return join; }
  int32_t lineStyle() const override { return style; }
  int32_t fillMode() const override { return fill; }
  int32_t fillRule() const override { return rule; }
  int32_t rasterFunction() const override { return raster; }
  FXImage* tileImage() const override { return tile; }
  const FXId* stippleBitmap() const override { return stipple; }
  int32_t stipplePattern() const override { return pattern; }
  FXFont* textFont() const override { return font; }
  FXApp* application() const override { return app; }

  // The stipple table: 23 patterns of 8 rows from the top, bit n of a row is column n.
  static constexpr int32_t kStipplePatterns = 23;
  static constexpr int32_t kSolidPattern = 16;
  static constexpr int32_t kGreyPattern = 8;
  static const uint8_t kStippleRows[kStipplePatterns][8];

 protected:
  FXFont* font = nullptr;
  int32_t pattern = 0;
  const FXId* stipple = nullptr;
  FXImage* tile = nullptr;
  const FXId* clipMask = nullptr;
  uint32_t foreground = 0xff000000u;
  uint32_t background = 0xffffffffu;
  uint32_t width = 0;
  int32_t cap = 1;
  int32_t join = 0;
  int32_t style = 0;
  int32_t fill = 0;
  int32_t rule = 0;
  int32_t raster = 3;
  int16_t dashes[32] = {4, 4};
  uint32_t dashCount = 2;
  uint32_t dashStart = 0;
  int32_t stippleX = 0;
  int32_t stippleY = 0;
  FXApp* app;
};
