#pragma once
// The two holders of a context's state: GrImageContextBase for an off-screen image (N bytes per
// pixel) and GrScreenContextBase for the frame buffer. They own the clip and limit regions and
// carry the clip, origin and pattern operations; the drawing operations come from the generic
// templates above them, which reach the pixels through surfaceBase() and surfaceLineLength().

#include <cstdint>
#include <memory>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"

namespace GrClip {

// clip := region moved by the origin, within the limit.
void set(GrRegion& clip, const GrRegion& limit, const GrRegion& region, int32_t originX,
         int32_t originY);
// region := clip moved back by the origin.
void get(const GrRegion& clip, GrRegion& region, int32_t originX, int32_t originY);
void excludeRect(GrRegion& clip, const GrRect& rect, int32_t originX, int32_t originY);
void excludeRegion(GrRegion& clip, const GrRegion& region, int32_t originX, int32_t originY);
// Pattern row i := rows[(i - qy) & 7] rotated left by (qx & 7).
void anchorPattern(uint8_t pattern[8], const uint8_t rows[8], int32_t qx, int32_t qy);

}  // namespace GrClip

// The clip, limit, origin and pattern state both bases keep, with the operations on it that they
// share; Interface is GrContext or GrContextI.
template <class Interface>
class GrClippedContext : public Interface {
 public:
  void setClipRegion(const GrRegion& region) override {
    GrClip::set(clip_, limit_, region, originX_, originY_);
  }
  void getClipRegion(GrRegion& region) override { GrClip::get(clip_, region, originX_, originY_); }
  void excludeClipRect(const GrRect& rect) override {
    GrClip::excludeRect(clip_, rect, originX_, originY_);
  }
  void excludeClipRegion(const GrRegion& region) override {
    GrClip::excludeRegion(clip_, region, originX_, originY_);
  }
  void resetClip() override { clip_.assign(limit_); }
  void setOrigin(int32_t x, int32_t y) override {
    originX_ = baseX_ + x;
    originY_ = baseY_ + y;
  }
  void getOrigin(int32_t& x, int32_t& y) override {
    x = originX_ - baseX_;
    y = originY_ - baseY_;
  }

 protected:
  GrClippedContext(int32_t baseX, int32_t baseY)
      : baseX_(baseX), baseY_(baseY), originX_(baseX), originY_(baseY) {}

  GrRegion clip_;
  GrRegion limit_;
  uint8_t pattern_[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t transparent_ = 0;
  int32_t baseX_;
  int32_t baseY_;
  int32_t originX_;
  int32_t originY_;
};

template <int N>
class GrImageContextBase : public GrClippedContext<GrContextI> {
 public:
  explicit GrImageContextBase(const GrImage& image)
      : GrClippedContext(0, 0),
        height_(image.width > 0 && image.height > 0 ? image.height : 0),
        width_(image.width > 0 && image.height > 0 ? image.width : 0),
        imageFlags_(image.flags),
        pixels_(image.pixels),
        alpha_(image.alpha),
        lineLength_(width_ * N) {
    limit_.setRect(0, 0, width_, height_);
    clip_.assign(limit_);
  }

  // An image's pattern is anchored at the image's own corner.
  void setPattern(const uint8_t rows[8], int32_t phaseX, int32_t phaseY,
                  uint8_t transparent) override {
    GrClip::anchorPattern(pattern_, rows, phaseX, phaseY);
    transparent_ = transparent;
  }
  void setBaseOrigin(int32_t x, int32_t y) override {
    baseX_ = originX_ = x;
    baseY_ = originY_ = y;
  }
  void setLimitRegion(const GrRegion& region) override {
    limit_.assign(region);
    limit_.translate(baseX_, baseY_);
    clip_.assign(limit_);
  }

 protected:
  // Nothing shares an image: its paints need no bracket.
  void beginPaint(const GrRegion&) {}
  void beginPaint(const GrRect&) {}
  void endPaint() {}
  uint8_t* surfaceBase() const { return pixels_; }
  int surfaceLineLength() const { return lineLength_; }
  int surfaceWidth() const { return width_; }
  int surfaceHeight() const { return height_; }
  int32_t* diffusionBuffer() const { return diffusion_.get(); }
  int diffusionStride() const { return width_; }
  void allocateDiffusion() { diffusion_ = std::make_unique<int32_t[]>(size_t(width_) * 3); }

  int32_t height_;
  int32_t width_;
  uint32_t imageFlags_;
  // Red errors, then green, then blue: width terms each.
  std::unique_ptr<int32_t[]> diffusion_;
  uint8_t* pixels_;
  uint8_t* alpha_;
  int32_t lineLength_;
};

// The frame buffer's context state; the mode, memory and dither row come from grScreen.
class GrScreenContextBase : public GrClippedContext<GrContext> {
 public:
  GrScreenContextBase(const GrRegion& limit, int32_t baseX, int32_t baseY);

  // A screen's pattern is anchored at the current origin.
  void setPattern(const uint8_t rows[8], int32_t phaseX, int32_t phaseY,
                  uint8_t transparent) override {
    GrClip::anchorPattern(pattern_, rows, phaseX + originX_, phaseY + originY_);
    transparent_ = transparent;
  }

 protected:
  void beginPaint(const GrRegion& region);
  void beginPaint(const GrRect& rect);
  void endPaint();
  uint8_t* surfaceBase() const;
  int surfaceLineLength() const;
  int surfaceWidth() const;
  int surfaceHeight() const;
  int32_t* diffusionBuffer() const;
  int diffusionStride() const;
};
