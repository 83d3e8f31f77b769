#pragma once
// A screen context that passes every operation to the real one and records the rectangles of
// the direct reads and writes, so a test can see which parts of the frame buffer were touched.

#include <memory>
#include <utility>
#include <vector>

#include "graphics/context.h"

namespace grtest {

class CountingContext : public GrContext {
 public:
  explicit CountingContext(std::unique_ptr<GrContext> inner) : inner_(std::move(inner)) {}

  std::vector<GrRect> reads;
  std::vector<GrRect> writes;
  void clear() {
    reads.clear();
    writes.clear();
  }

  void setClipRegion(const GrRegion& r) override { inner_->setClipRegion(r); }
  void getClipRegion(GrRegion& r) override { inner_->getClipRegion(r); }
  void excludeClipRect(const GrRect& r) override { inner_->excludeClipRect(r); }
  void excludeClipRegion(const GrRegion& r) override { inner_->excludeClipRegion(r); }
  void resetClip() override { inner_->resetClip(); }
  void getClipBox(GrRect& box) override { inner_->getClipBox(box); }
  void setOrigin(int32_t x, int32_t y) override { inner_->setOrigin(x, y); }
  void getOrigin(int32_t& x, int32_t& y) override { inner_->getOrigin(x, y); }
  void setBackground(uint32_t c) override { inner_->setBackground(c); }
  void setForeground(uint32_t c) override { inner_->setForeground(c); }
  void setPattern(const uint8_t rows[8], int32_t px, int32_t py, uint8_t t) override {
    inner_->setPattern(rows, px, py, t);
  }
  void setRasterOp(int32_t f) override { inner_->setRasterOp(f); }
  int32_t getRasterOp() override { return inner_->getRasterOp(); }
  uint32_t readPixel(int32_t x, int32_t y) override { return inner_->readPixel(x, y); }
  void drawPoint(int32_t x, int32_t y) override { inner_->drawPoint(x, y); }
  void fillRegion(const GrRegion& r) override { inner_->fillRegion(r); }
  void fillRegionAlpha(const GrRegion& r, uint8_t a) override { inner_->fillRegionAlpha(r, a); }
  void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    inner_->drawLine(x1, y1, x2, y2);
  }
  void drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1, int32_t a2) override {
    inner_->drawArc(x, y, w, h, a1, a2);
  }
  void fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t a1, int32_t a2) override {
    inner_->fillArc(x, y, w, h, a1, a2);
  }
  void fillPolygon(const GrPoint* p, uint32_t n) override { inner_->fillPolygon(p, n); }
  void drawText8(int32_t x, int32_t y, const uint8_t* c, uint32_t n, GrFont* f,
                 uint8_t t) override {
    inner_->drawText8(x, y, c, n, f, t);
  }
  void drawText16(int32_t x, int32_t y, const uint16_t* c, uint32_t n, GrFont* f,
                  uint8_t t) override {
    inner_->drawText16(x, y, c, n, f, t);
  }
  void drawBitmap(int32_t x, int32_t y, const GrBitmap& b) override { inner_->drawBitmap(x, y, b); }
  void drawBitmapStencil(int32_t x, int32_t y, const GrBitmap& b) override {
    inner_->drawBitmapStencil(x, y, b);
  }
  void drawImageMasked(const GrRect& r, const GrImage& i, const GrBitmap& m, int32_t sx,
                       int32_t sy) override {
    inner_->drawImageMasked(r, i, m, sx, sy);
  }
  void drawImage(const GrRect& r, const GrImage& i, int32_t sx, int32_t sy) override {
    inner_->drawImage(r, i, sx, sy);
  }
  void drawImageAlpha(const GrRect& r, const GrImage* i, int32_t sx, int32_t sy,
                      GrBlendFlags f) override {
    inner_->drawImageAlpha(r, i, sx, sy, f);
  }
  void readImage(const GrRect& r, GrImage& i, int32_t dx, int32_t dy) override {
    inner_->readImage(r, i, dx, dy);
  }
  void drawImageMaskedDirect(const GrRect& r, const GrImage& i, const GrBitmap& m, int32_t sx,
                             int32_t sy) override {
    writes.push_back(r);
    inner_->drawImageMaskedDirect(r, i, m, sx, sy);
  }
  void drawImageDirect(const GrRect& r, const GrImage& i, int32_t sx, int32_t sy) override {
    writes.push_back(r);
    inner_->drawImageDirect(r, i, sx, sy);
  }
  void drawImageAlphaDirect(const GrRect& r, const GrImage* i, int32_t sx, int32_t sy,
                            GrBlendFlags f) override {
    writes.push_back(r);
    inner_->drawImageAlphaDirect(r, i, sx, sy, f);
  }
  void readImageDirect(const GrRect& r, GrImage& i, int32_t dx, int32_t dy) override {
    reads.push_back(r);
    inner_->readImageDirect(r, i, dx, dy);
  }
  void drawContext(const GrRect& r, GrContext& s, int32_t sx, int32_t sy) override {
    inner_->drawContext(r, s, sx, sy);
  }

 private:
  std::unique_ptr<GrContext> inner_;
};

}  // namespace grtest
