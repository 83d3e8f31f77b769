#pragma once
// 1-bit bitmaps and text; included by generic_context_base.h.

#include "graphics/font.h"
#include "graphics/glyph_bits.h"

template <class S>
void GrGenericContextBase<S>::drawBits(int32_t x, int32_t y, const GrText::Bits& bits,
                                       BitsMode mode) {
  if (!bits.bits || bits.width <= 0 || bits.height <= 0) return;
  // Kept by the context: a line of text draws many glyphs, and the region keeps its buffers.
  GrRegion& working = bitsWorking_;
  working.setRect(x, y, GrText::saturated(int64_t{x} + bits.width),
                  GrText::saturated(int64_t{y} + bits.height));
  working.intersect(this->clip_);
  const PaintScope paint(*this, working);
  const bool transparent = mode == BitsMode::TransparentStencil || this->transparent_;
  forEachSpanRow(working, [&](int py, int x1, int x2) {
    const int32_t row = py - y;
    if (mode == BitsMode::Opaque) {
      if constexpr (S::packed) {
        uint8_t* at = this->pixelAt(x1, py);
        bits.forEachBit(row, x1 - x, x2 - x, [&](bool set) {
          this->storePixel(at, set ? foreground_ : background_);
          at += S::bytesPerPixel;
        });
      } else {
        for (int px = x1; px < x2; ++px)
          this->storeAt(px, py, bits.at(px - x, row) ? foreground_ : background_);
      }
      return;
    }
    if (mode == BitsMode::Foreground) {
      if constexpr (S::packed) {
        // The row's address once, not a surface lookup for every set bit.
        uint8_t* const first = this->pixelAt(x1, py);
        const int32_t from = x1 - x;
        bits.forEachSet(row, from, x2 - x, [&](int32_t column) {
          this->storePixel(first + ptrdiff_t{column - from} * S::bytesPerPixel, foreground_);
        });
      } else {
        bits.forEachSet(row, x1 - x, x2 - x,
                        [&](int32_t column) { this->storeAt(x + column, py, foreground_); });
      }
      return;
    }
    bits.forEachSet(row, x1 - x, x2 - x, [&](int32_t column) {
      plotRule(x + column, py, transparent);
    });
  });
}

template <class S>
void GrGenericContextBase<S>::drawBitmap(int32_t x, int32_t y, const GrBitmap& bitmap) {
  drawBits(
      x + this->originX_, y + this->originY_,
      {bitmap.width, bitmap.height, bitmap.rowBytes(), bitmap.bits, GrText::BitOrder::LowFirst},
      BitsMode::Opaque);
}

template <class S>
void GrGenericContextBase<S>::drawBitmapStencil(int32_t x, int32_t y, const GrBitmap& bitmap) {
  drawBits(
      x + this->originX_, y + this->originY_,
      {bitmap.width, bitmap.height, bitmap.rowBytes(), bitmap.bits, GrText::BitOrder::LowFirst},
      BitsMode::Stencil);
}

template <class S>
void GrGenericContextBase<S>::drawText8(int32_t x, int32_t y, const uint8_t* codes, uint32_t count,
                                        GrFont* font, uint8_t transparent) {
  if (!codes) count = 0;
  drawText(x, y, count, font, transparent, [codes](uint32_t i) { return uint32_t{codes[i]}; });
}

template <class S>
void GrGenericContextBase<S>::drawText16(int32_t x, int32_t y, const uint16_t* codes,
                                         uint32_t count, GrFont* font, uint8_t transparent) {
  if (!codes) count = 0;
  drawText(x, y, count, font, transparent, [codes](uint32_t i) { return uint32_t{codes[i]}; });
}

template <class S>
template <class CodeAt>
void GrGenericContextBase<S>::drawText(int32_t x, int32_t y, uint32_t count, GrFont* font,
                                       uint8_t transparent, CodeAt codeAt) {
  auto* metrics = dynamic_cast<GrFontBase*>(font);
  if (!metrics || !metrics->isLoaded()) return;
  const bool emboldened = metrics->isEmboldened();
  const int32_t baseline = y + this->originY_;
  int64_t pen = int64_t{x} + this->originX_;
  const int32_t lineTop = GrText::saturated(int64_t{baseline} - metrics->getAscent());
  const int32_t lineBottom = GrText::saturated(int64_t{lineTop} + metrics->getHeight());
  // Holds the screen from the first glyph to the last without touching the pointer.
  const GrRegion nothing;
  const PaintScope outer(*this, nothing);
  GrRegion background;
  if (!transparent) {
    background.setRect(GrText::saturated(pen), lineTop, INT32_MAX, lineBottom);
    background.intersect(this->clip_);
  }
  // Plain opaque text fills its band up to the final pen first and the cells paint over it:
  // the same pixels as filling only the gaps afterwards, without a region cut per glyph.
  const bool bandFirst = !transparent && !emboldened;
  const int64_t bandLeft = pen;
  const int64_t bandRight = bandFirst ? pen + textAdvance(font, count, codeAt) : pen;
  if (bandFirst) fillTextBand(background, bandRight, lineTop, lineBottom);
  // A cell inside the filled band that meets no earlier cell needs only its set bits.
  int64_t cellsRight = INT64_MIN;
  uint32_t previous = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = codeAt(i);
    GrGlyph glyph;
    if (font->getGlyph(code, glyph)) {
      int64_t left = pen + glyph.left;
      const int64_t top = int64_t{baseline} - glyph.top;
      pen += glyph.advance;
      int32_t kerning = 0;
      if (previous != 0 && font->getKerning(kerning, code, previous)) left += kerning;
      const int32_t cellX = GrText::saturated(left);
      const int32_t cellY = GrText::saturated(top);
      const int32_t cellRight = GrText::saturated(left + glyph.width);
      const int32_t cellBottom = GrText::saturated(top + glyph.height);
      if (!transparent && !bandFirst) {
        background.subtractRect({cellX, cellY,
                                 emboldened ? GrText::saturated(int64_t{cellRight} + 1) : cellRight,
                                 cellBottom});
      }
      if (emboldened) ++pen;
      const bool overBand = bandFirst && left >= bandLeft && left >= cellsRight &&
                            left + glyph.width <= bandRight && top >= lineTop &&
                            top + glyph.height <= lineBottom;
      cellsRight = std::max(cellsRight, left + glyph.width);
      drawGlyph(cellX, cellY, glyph, transparent, false, overBand);
      if (emboldened) {
        if (!transparent) fillColumnWithBackground(cellRight, cellY, cellBottom);
        drawGlyph(GrText::saturated(int64_t{cellX} + 1), cellY, glyph, transparent, true);
      }
    }
    previous = code;
  }
  if (transparent || bandFirst) return;
  // The gaps between and around the cells, up to the final pen.
  fillTextBand(background, pen, lineTop, lineBottom);
}

template <class S>
template <class CodeAt>
int64_t GrGenericContextBase<S>::textAdvance(GrFont* font, uint32_t count, CodeAt codeAt) {
  int64_t advance = 0;
  for (uint32_t i = 0; i < count; ++i) {
    GrGlyph glyph;
    if (font->getGlyph(codeAt(i), glyph)) advance += glyph.advance;
  }
  return advance;
}

// The background over `band` short of the pen and what lies right of it.
template <class S>
void GrGenericContextBase<S>::fillTextBand(GrRegion& band, int64_t pen, int32_t lineTop,
                                           int32_t lineBottom) {
  band.subtractRect({GrText::saturated(pen), lineTop, INT32_MAX, lineBottom});
  const PaintScope paint(*this, band);
  forEachSpan(band, [&](int y1, int y2, int x1, int x2) {
    for (int row = y1; row < y2; ++row) this->fillRunAt(x1, row, uint32_t(x2 - x1), background_);
  });
}

template <class S>
void GrGenericContextBase<S>::drawGlyph(int32_t x, int32_t y, const GrGlyph& glyph,
                                        uint8_t transparent, bool again, bool overBand) {
  if (glyph.kind == 1) {
    const GrText::Bits bits = GrText::BitsOf(glyph);
    const BitsMode mode = again         ? BitsMode::TransparentStencil
                          : transparent ? BitsMode::Stencil
                          : overBand    ? BitsMode::Foreground
                                        : BitsMode::Opaque;
    drawBits(x, y, bits, mode);
    return;
  }
  if (glyph.width <= 0 || glyph.height <= 0 || !glyph.bits) return;
  // An image of coverage only: the foreground laid down with each pixel's coverage as alpha.
  GrImage coverage;
  coverage.width = glyph.width;
  coverage.height = glyph.height;
  coverage.depth = 32;
  coverage.bytesPerPixel = 4;
  coverage.flags = GrImageRGBA | GrImageHasAlpha | GrImageAlphaOnly;
  coverage.alpha = const_cast<uint8_t*>(glyph.bits);
  const int32_t ox = this->originX_;
  const int32_t oy = this->originY_;
  const GrRect cell{x - ox, y - oy, GrText::saturated(int64_t{x} - ox + glyph.width),
                    GrText::saturated(int64_t{y} - oy + glyph.height)};
  this->drawImageAlpha(cell, &coverage, 0, 0,
                       GrBlendFlags{uint8_t(transparent || again ? 1 : 0), 0, 0, 255});
}

template <class S>
void GrGenericContextBase<S>::fillColumnWithBackground(int32_t x, int32_t top, int32_t bottom) {
  GrRegion column;
  column.setRect(x, top, GrText::saturated(int64_t{x} + 1), bottom);
  column.intersect(this->clip_);
  const PaintScope paint(*this, column);
  forEachSpanRow(column, [&](int py, int px, int) {
    const bool set = (this->pattern_[py & 7] >> (px & 7)) & 1;
    if (set || !this->transparent_) this->storeAt(px, py, background_);
  });
}
