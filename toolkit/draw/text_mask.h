#pragma once
// One line of a label's 1-bit text kept as a single stencil between paints: drawn in one call,
// it sets the pixels that drawing its runs glyph by glyph as transparent text sets, for a
// fraction of the work (glyph cells scanned once at build, clear bytes passed over at paint).
// Built only where the two pictures are certain to agree: every drawn glyph 1-bit, no
// emboldening, no two glyphs setting the same pixel. Keeps its own copy of the text it was built
// from, so a change of text, place or font is seen whatever path made it. GUI thread only.

#include <cstdint>
#include <string>

#include "graphics/image.h"

class FXPaintDevice;
class GrFont;

class FXTextMask {
 public:
  FXTextMask() = default;
  FXTextMask(const FXTextMask&) = delete;
  FXTextMask& operator=(const FXTextMask&) = delete;
  ~FXTextMask() { bitmap.release(); }

  // Draws `count` units from the pen at `x` on `baseline` and, with `tailX` >= 0, the `tail`
  // units from the pen at x + tailX, as transparent text in the device's colours and clip.
  // Builds or rebuilds the stencil when the text or font changed; false when the text cannot
  // be kept this way (nothing drawn: the caller draws the runs as text).
  bool draw(FXPaintDevice* device, GrFont* font, int32_t x, int32_t baseline, const char16_t* units,
            int32_t count, const char16_t* tail, int32_t tailCount, int32_t tailX);

 private:
  bool builtFor(const GrFont* font, const char16_t* units, int32_t count, const char16_t* tail,
                int32_t tailCount, int32_t tailX) const;
  void build(GrFont* font, const char16_t* units, int32_t count, const char16_t* tail,
             int32_t tailCount, int32_t tailX);

  const GrFont* font = nullptr;
  // The runs built from: the main units, then the tail's.
  std::u16string text;
  int32_t mainCount = 0;
  int32_t tailX = -1;
  bool usable = false;
  GrBitmap bitmap;
  // The stencil's top-left corner from the pen and baseline.
  int32_t left = 0;
  int32_t top = 0;
};
