#pragma once
// The screen context of the 16-colour planar mode: the generic operations store through the
// VGA graphics controller (write mode 2: a byte written is a palette index for the pixels of the
// bit mask, after a read that loads the latches). Pixel (x, y) is bit 0x80 >> (x & 7) of byte
// y x line length + x / 8 in every plane. The planes are never read back: readPixel gives the
// colour of index 0. GUI thread only, inside paints.

#include <cstdint>
#include <memory>

#include "graphics/colour_policies.h"
#include "graphics/context_bases.h"
#include "graphics/generic_context.h"

class GrSurface4 : public GrScreenContextBase {
 public:
  using GrScreenContextBase::GrScreenContextBase;
  using Pixel = uint8_t;
  // Images of this screen hold one palette index a byte.
  static constexpr int bytesPerPixel = 1;
  static constexpr Pixel allOnesPixel = 0xFF;
  static constexpr bool packed = false;

 protected:
  // Every paint selects write mode 2: the pointer code may have left write mode 1.
  void beginPaint(const GrRegion& region);
  void beginPaint(const GrRect& rect);
  using GrScreenContextBase::endPaint;

  // An image's index byte.
  static Pixel loadPixel(const uint8_t* at) { return *at; }
  void storeAt(int x, int y, Pixel index);
  void invertAt(int x, int y);
  void fillRunAt(int x, int y, uint32_t count, Pixel index);
  void invertRunAt(int x, int y, uint32_t count);
  // Stores down one column with the bit mask set once: indexOf(y) gives each row's index, or a
  // negative value to leave the row.
  template <class IndexOf>
  void storeColumn(int x, int top, int bottom, IndexOf indexOf) {
    storeColumnMask(x);
    for (int y = top; y < bottom; ++y) {
      const int index = indexOf(y);
      if (index >= 0) storeMaskedByte(byteOffset(x, y), static_cast<uint8_t>(index));
    }
  }
  // One pixel store per index, the mask moving right.
  void storeIndexRow(int x, int y, const uint8_t* indexes, int count);

 private:
  size_t byteOffset(int x, int y) const;
  void storeColumnMask(int x);
  // A read for the latches, then the write, under the bit mask already set.
  void storeMaskedByte(size_t offset, uint8_t value);
  void storeMasked(size_t offset, uint8_t mask, uint8_t value);
  // Walks a run as a leading partial byte, whole bytes and a trailing partial byte.
  template <class Partial, class Whole>
  void walkRun(int x, int y, uint32_t count, Partial partial, Whole whole);
};

template <>
class GrGenericContext<GrSurface4, GrColors4> : public GrGenericContextBase<GrSurface4>,
                                                public GrColors4 {
  using Base = GrGenericContextBase<GrSurface4>;

 public:
  // Foreground 0, background 0xFF, copy.
  GrGenericContext(const GrRegion& region, int32_t originX, int32_t originY);

  void setBackground(uint32_t colour) override { background_ = static_cast<uint8_t>(pack(colour)); }
  void setForeground(uint32_t colour) override { foreground_ = static_cast<uint8_t>(pack(colour)); }
  uint32_t readPixel(int32_t x, int32_t y) override;
  void drawImage(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy) override;
  void drawImageMasked(const GrRect& rect, const GrImage& image, const GrBitmap& mask, int32_t sx,
                       int32_t sy) override;
  void drawImageAlpha(const GrRect& rect, const GrImage* image, int32_t sx, int32_t sy,
                      GrBlendFlags flags) override;
  void readImage(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) override;
  void drawImageMaskedDirect(const GrRect& rect, const GrImage& image, const GrBitmap& mask,
                             int32_t sx, int32_t sy) override;
  void drawImageDirect(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy) override;
  void drawImageAlphaDirect(const GrRect& rect, const GrImage* image, int32_t sx, int32_t sy,
                            GrBlendFlags flags) override;
  // The planes are not read back: the image is left as it is.
  void readImageDirect(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) override;
  void drawContext(const GrRect& rect, GrContext& source, int32_t sx, int32_t sy) override;

 private:
  // The span blender over the background's palette colour, quantised to indexes.
  void blendSpan(int x, int y, int n, int rows, const GrImage* image, int sx, int sy,
                 GrBlendFlags flags);
};

using GrPlanarContext = GrGenericContext<GrSurface4, GrColors4>;
