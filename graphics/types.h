#pragma once
// Small records shared by every drawing operation of the graphics layer.

#include <cstdint>

// A rectangle covering x1 <= x < x2, y1 <= y < y2; empty when x2 <= x1 or y2 <= y1.
struct GrRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

// A rectangle filled in a colour of its own (a packed 0x00BBGGRR word), as a border's lines are.
struct GrColourRect {
  GrRect rect;
  uint32_t colour = 0;
};

// A polygon vertex.
struct GrPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// How drawImageAlpha lays its source over the surface.
struct GrBlendFlags {
  // Nonzero blends over the pixels already there; zero blends over the background pixel.
  uint8_t overDestination = 1;
  // Nonzero spreads the quantisation error on the formats that dither.
  uint8_t diffuse = 0;
  // Nonzero takes `alpha` for every pixel and scales the source colour by it; zero takes the
  // image's alpha plane and its colours as already multiplied by their alpha.
  uint8_t uniformAlpha = 0;
  uint8_t alpha = 255;
};

static_assert(sizeof(GrBlendFlags) == 4);

class GrFont;
