#pragma once
// The colour-dependent drawing operations: colours, reading pixels, converting images and
// blending. Colors is the colour policy that packs colours into the layout's pixel values.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/generic_context_base.h"
#include "graphics/pixel_layouts.h"

template <class S, class Colors>
class GrGenericContext : public GrGenericContextBase<S>, public Colors {
  using Base = GrGenericContextBase<S>;

 public:
  using Base::Base;
  using typename Base::Pixel;

  void setBackground(uint32_t colour) override {
    this->background_ = static_cast<Pixel>(Colors::pack(colour));
  }
  void setForeground(uint32_t colour) override {
    this->foreground_ = static_cast<Pixel>(Colors::pack(colour));
  }

  uint32_t readPixel(int32_t x, int32_t y) override {
    x += this->originX_;
    y += this->originY_;
    if (!this->clip_.contains(x, y)) return 0;
    const typename Base::PaintScope paint(*this, GrRect{x, y, x + 1, y + 1});
    return Colors::unpack(this->loadPixel(this->pixelAt(x, y)));
  }

  void drawImage(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy) override {
    if (image.flags & GrImageHasAlpha) {
      const GrBlendFlags flags{uint8_t((image.flags & GrImageNoBlendOver) == 0),
                               uint8_t((image.flags & GrImageNoDiffusion) == 0), 0, 0};
      this->drawImageAlpha(rect, &image, sx, sy, flags);
      return;
    }
    GrRegion working;
    const int left = rect.x1 + this->originX_;
    const int top = rect.y1 + this->originY_;
    if (sameFormat(image)) {
      if (!this->clippedImageArea(rect, image, sx, sy, working)) return;
      const typename Base::PaintScope paint(*this, working);
      this->forEachSpan(working, [&](int y1, int y2, int x1, int x2) {
        Base::copyRows(this->pixelAt(x1, y1), this->surfaceLineLength(),
                       Base::imagePixel(image, sx + x1 - left, sy + y1 - top),
                       Base::imageLineLength(image), x2 - x1, y2 - y1);
      });
      return;
    }
    if (!this->workingRegion(rect, working)) return;
    std::unique_ptr<GrContextI> source = GrNewImageContext(image);
    if (!source) return;
    const typename Base::PaintScope paint(*this, working);
    this->forEachSpanRow(working, [&](int y, int x1, int x2) {
      for (int x = x1; x < x2; ++x) {
        this->storePixel(this->pixelAt(x, y), pack(source->readPixel(sx + x - left, sy + y - top)));
      }
    });
  }

  void drawImageAlpha(const GrRect& rect, const GrImage* image, int32_t sx, int32_t sy,
                      GrBlendFlags flags) override {
    if (image && !(image->flags & GrImageRGBA)) return;
    // Kept by the context, so that coverage glyphs do not allocate one each.
    GrRegion& working = alphaWorking_;
    if (!this->workingRegion(rect, working)) return;
    const int left = rect.x1 + this->originX_;
    const int top = rect.y1 + this->originY_;
    if (image && !limitToImage(working, left - sx, top - sy, *image)) return;
    const typename Base::PaintScope paint(*this, working);
    for (int b = 0; b < working.bandCount(); ++b) {
      const GrBand& band = working.band(b);
      const GrSpan* spans = working.spans(band);
      for (int s = 0; s < band.spanCount; ++s) {
        blendSpan(spans[s].x1, band.top, spans[s].x2 - spans[s].x1, band.bottom - band.top, image,
                  sx + spans[s].x1 - left, sy + band.top - top, flags);
      }
    }
  }

  void readImage(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) override {
    if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) return;
    if (sameFormat(image)) {
      GrRegion working;
      const int left = rect.x1 + this->originX_;
      const int top = rect.y1 + this->originY_;
      if (!this->clippedImageArea(rect, image, dx, dy, working)) return;
      const typename Base::PaintScope paint(*this, working);
      this->forEachSpan(working, [&](int y1, int y2, int x1, int x2) {
        Base::copyRows(Base::imagePixel(image, dx + x1 - left, dy + y1 - top),
                       Base::imageLineLength(image), this->pixelAt(x1, y1),
                       this->surfaceLineLength(), x2 - x1, y2 - y1);
      });
      return;
    }
    std::unique_ptr<GrContextI> target = GrNewImageContext(image);
    if (!target) return;
    target->drawContext({dx, dy, dx + (rect.x2 - rect.x1), dy + (rect.y2 - rect.y1)}, *this,
                        rect.x1, rect.y1);
  }

  void drawImageMasked(const GrRect& rect, const GrImage& image, const GrBitmap& mask, int32_t sx,
                       int32_t sy) override {
    if (image.width != mask.width || image.height != mask.height) return;
    GrRegion working;
    const int left = rect.x1 + this->originX_;
    const int top = rect.y1 + this->originY_;
    if (!this->clippedImageArea(rect, image, sx, sy, working)) return;
    if (!mask.bits) return;
    const typename Base::PaintScope paint(*this, working);
    this->forEachSpanRow(working, [&](int y, int x1, int x2) {
      this->copyMaskedRow(image, mask, x1, y, x2 - x1, sx + x1 - left, sy + y - top);
    });
  }

  void drawImageMaskedDirect(const GrRect& rect, const GrImage& image, const GrBitmap& mask,
                             int32_t sx, int32_t sy) override {
    GrRect area = rect;
    // The mask is read as far as the image; keep both inside their buffers.
    const int width = std::min(image.width, mask.width);
    const int height = std::min(image.height, mask.height);
    if (!mask.bits || !this->clampDirect(area, sx, sy, width, height) || !Base::holdsPixels(image))
      return;
    for (int y = area.y1; y < area.y2; ++y) {
      this->copyMaskedRow(image, mask, area.x1, y, area.x2 - area.x1, sx, sy + y - area.y1);
    }
  }

  void drawImageDirect(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy) override {
    GrRect area = rect;
    if (!this->clampDirect(area, sx, sy, image.width, image.height) || !Base::holdsPixels(image))
      return;
    Base::copyRows(this->pixelAt(area.x1, area.y1), this->surfaceLineLength(),
                   Base::imagePixel(image, sx, sy), Base::imageLineLength(image), area.x2 - area.x1,
                   area.y2 - area.y1);
  }

  void readImageDirect(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) override {
    GrRect area = rect;
    if (!this->clampDirect(area, dx, dy, image.width, image.height) || !Base::holdsPixels(image))
      return;
    Base::copyRows(Base::imagePixel(image, dx, dy), Base::imageLineLength(image),
                   this->pixelAt(area.x1, area.y1), this->surfaceLineLength(), area.x2 - area.x1,
                   area.y2 - area.y1);
  }

  void drawImageAlphaDirect(const GrRect& rect, const GrImage* image, int32_t sx, int32_t sy,
                            GrBlendFlags flags) override {
    // The blender reads 4-byte pixels: only an RGBA image, or none.
    if (image && image->pixels && image->bytesPerPixel != 4) return;
    GrRect area = rect;
    const int width = image ? image->width : INT32_MAX;
    const int height = image ? image->height : INT32_MAX;
    if (!this->clampDirect(area, sx, sy, width, height)) return;
    blendSpan(area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1, image, sx, sy, flags);
  }

  void drawContext(const GrRect& rect, GrContext& source, int32_t sx, int32_t sy) override {
    GrRegion working;
    if (!this->workingRegion(rect, working)) return;
    const typename Base::PaintScope paint(*this, working);
    const int left = rect.x1 + this->originX_;
    const int top = rect.y1 + this->originY_;
    this->forEachSpanRow(working, [&](int y, int x1, int x2) {
      for (int x = x1; x < x2; ++x) {
        this->storePixel(this->pixelAt(x, y), pack(source.readPixel(sx + x - left, sy + y - top)));
      }
    });
  }

  bool copyArea(const GrRect& rect, int32_t dx, int32_t dy) override {
    GrRegion working;
    if (!this->workingRegion({rect.x1 + dx, rect.y1 + dy, rect.x2 + dx, rect.y2 + dy}, working))
      return true;
    GrRegion readable;
    readable.assign(this->limit_);
    readable.translate(dx, dy);
    working.intersect(readable);
    if (!working.hasArea()) return true;
    // The pointer keeps out of the source as well as the target.
    GrRegion touched;
    touched.assign(working);
    touched.translate(-dx, -dy);
    touched.unite(working);
    const typename Base::PaintScope paint(*this, touched);
    // The surface asked once, not for every row of a scroll step.
    uint8_t* const base = this->surfaceBase();
    const ptrdiff_t line = this->surfaceLineLength();
    const ptrdiff_t shift = ptrdiff_t{dy} * line + ptrdiff_t{dx} * S::bytesPerPixel;
    // Rows and spans taken from the side the pixels move towards, so each is read before the
    // copy overwrites it.
    Base::forEachRowFrom(working, dy > 0, dx > 0, [&](int y, int x1, int x2) {
      uint8_t* target = base + ptrdiff_t{y} * line + ptrdiff_t{x1} * S::bytesPerPixel;
      std::memmove(target, target - shift, size_t(x2 - x1) * S::bytesPerPixel);
    });
    return true;
  }

  // Lays the image (or the foreground) over n x rows device pixels from (x, y); (sx, sy) is the
  // image point under (x, y). Shared by the alpha operations and coverage glyphs.
  void blendSpan(int x, int y, int n, int rows, const GrImage* image, int sx, int sy,
                 GrBlendFlags flags);

 protected:
  // The blender's common case on 4-byte pixels: premultiplied image colours with an alpha plane
  // over the destination, each channel source + under x (255 - a) / 256, two channels a multiply.
  void blendPremultipliedRow(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n);
  // The foreground laid over n pixels through their alpha, without diffusion.
  void blendCoverageRow(uint8_t* at, const uint8_t* alpha, int n, uint32_t foreground);
  // The same blend on the dithering formats, with the quantisation error spread right and down.
  void blendDiffusedRow(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n,
                        int32_t* errors, int stride);
  // That blend on the 15- and 16-bit formats, whose quantisation only truncates, so that every
  // error is positive: the blend itself runs ahead of the diffusion a chunk at a time. `errors`
  // holds each pixel's three errors together, in 8 bytes.
  void blendTruncatedRow(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n,
                         int32_t* errors);

  static Pixel pack(uint32_t colour) { return static_cast<Pixel>(Colors::pack(colour)); }

  GrRegion alphaWorking_;

  // Same format: equal depth and bytes per pixel, so rows copy unconverted.
  static bool sameFormat(const GrImage& image) {
    return image.depth == Colors::depth && image.bytesPerPixel == S::bytesPerPixel;
  }

  // Keeps working to the device pixels whose image point lies inside the image, the image's
  // corner standing at (originX, originY).
  static bool limitToImage(GrRegion& working, int64_t originX, int64_t originY,
                           const GrImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    working.intersectRect(
        Base::clampedRect(originX, originY, originX + image.width, originY + image.height));
    return working.hasArea();
  }
};

#include "graphics/generic_blend.h"
