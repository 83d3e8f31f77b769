#include "graphics/planar_context.h"

#include <algorithm>

#include "graphics/paint.h"
#include "graphics/screen.h"
#include "graphics/vga_io.h"

namespace {

using GrVgaRegister::word;

void selectFunction(uint8_t function) {
  GrVga().writeRegister(word(GrVgaRegister::kFunction, function));
}

}  // namespace

void GrSurface4::beginPaint(const GrRegion& region) {
  GrScreenContextBase::beginPaint(region);
  GrVga().writeRegister(word(GrVgaRegister::kMode, 2));
}

void GrSurface4::beginPaint(const GrRect& rect) {
  GrScreenContextBase::beginPaint(rect);
  GrVga().writeRegister(word(GrVgaRegister::kMode, 2));
}

size_t GrSurface4::byteOffset(int x, int y) const {
  return size_t(y) * size_t(surfaceLineLength()) + size_t(x >> 3);
}

void GrSurface4::storeMasked(size_t offset, uint8_t mask, uint8_t value) {
  GrVga().writeRegister(word(GrVgaRegister::kBitMask, mask));
  storeMaskedByte(offset, value);
}

void GrSurface4::storeMaskedByte(size_t offset, uint8_t value) {
  GrVgaIo& vga = GrVga();
  vga.read(offset);
  vga.write(offset, value);
}

void GrSurface4::storeColumnMask(int x) {
  GrVga().writeRegister(word(GrVgaRegister::kBitMask, static_cast<uint8_t>(0x80 >> (x & 7))));
}

void GrSurface4::storeAt(int x, int y, Pixel index) {
  storeMasked(byteOffset(x, y), static_cast<uint8_t>(0x80 >> (x & 7)), index);
}

void GrSurface4::invertAt(int x, int y) {
  selectFunction(GrVgaRegister::kXor);
  storeAt(x, y, 0xFF);
  selectFunction(GrVgaRegister::kReplace);
}

template <class Partial, class Whole>
void GrSurface4::walkRun(int x, int y, uint32_t count, Partial partial, Whole whole) {
  if (count == 0) return;
  size_t offset = byteOffset(x, y);
  const uint32_t lead = x & 7;
  if (lead != 0) {
    const uint32_t end = std::min<uint32_t>(8, lead + count);
    partial(offset++, static_cast<uint8_t>((0xFF >> lead) & (0xFF << (8 - end))));
    count -= end - lead;
  }
  if (count >= 8) {
    whole(offset, count / 8);
    offset += count / 8;
    count %= 8;
  }
  if (count > 0) partial(offset, static_cast<uint8_t>(0xFF << (8 - count)));
}

void GrSurface4::fillRunAt(int x, int y, uint32_t count, Pixel index) {
  walkRun(
      x, y, count, [&](size_t offset, uint8_t mask) { storeMasked(offset, mask, index); },
      [&](size_t offset, size_t bytes) {
        GrVga().writeRegister(word(GrVgaRegister::kBitMask, 0xFF));
        GrVga().writeBlock(offset, bytes, index);
      });
}

void GrSurface4::invertRunAt(int x, int y, uint32_t count) {
  selectFunction(GrVgaRegister::kXor);
  walkRun(
      x, y, count, [&](size_t offset, uint8_t mask) { storeMasked(offset, mask, 0xFF); },
      [&](size_t offset, size_t bytes) {
        // Under XOR every byte needs its latches.
        for (size_t i = 0; i < bytes; ++i) storeMasked(offset + i, 0xFF, 0xFF);
      });
  selectFunction(GrVgaRegister::kReplace);
}

void GrSurface4::storeIndexRow(int x, int y, const uint8_t* indexes, int count) {
  for (int i = 0; i < count; ++i) storeAt(x + i, y, indexes[i]);
}

GrGenericContext<GrSurface4, GrColors4>::GrGenericContext(const GrRegion& region, int32_t originX,
                                                          int32_t originY)
    : Base(region, originX, originY) {
  foreground_ = 0;
  background_ = 0xFF;
  rasterOp_ = copyFunction;
}

uint32_t GrGenericContext<GrSurface4, GrColors4>::readPixel(int32_t x, int32_t y) {
  x += originX_;
  y += originY_;
  if (!clip_.contains(x, y)) return 0;
  const PaintScope paint(*this, GrRect{x, y, x + 1, y + 1});
  return unpack(0);
}

void GrGenericContext<GrSurface4, GrColors4>::drawImage(const GrRect& rect, const GrImage& image,
                                                        int32_t sx, int32_t sy) {
  if (image.flags & GrImageHasAlpha) {
    drawImageAlpha(rect, &image, sx, sy,
                   GrBlendFlags{uint8_t((image.flags & GrImageNoBlendOver) == 0),
                                uint8_t((image.flags & GrImageNoDiffusion) == 0), 0, 0});
    return;
  }
  GrRegion working;
  const int left = rect.x1 + originX_;
  const int top = rect.y1 + originY_;
  if (image.depth == 4 && image.bytesPerPixel == 1) {
    if (!clippedImageArea(rect, image, sx, sy, working)) return;
    const PaintScope paint(*this, working);
    forEachSpanRow(working, [&](int y, int x1, int x2) {
      storeIndexRow(x1, y, imagePixel(image, sx + x1 - left, sy + y - top), x2 - x1);
    });
    return;
  }
  if (!workingRegion(rect, working)) return;
  std::unique_ptr<GrContextI> source = GrNewImageContext(image);
  if (!source) return;
  const PaintScope paint(*this, working);
  forEachSpanRow(working, [&](int y, int x1, int x2) {
    for (int x = x1; x < x2; ++x)
      storeAt(x, y, static_cast<uint8_t>(pack(source->readPixel(sx + x - left, sy + y - top))));
  });
}

void GrGenericContext<GrSurface4, GrColors4>::drawImageMasked(const GrRect& rect,
                                                              const GrImage& image,
                                                              const GrBitmap& mask, int32_t sx,
                                                              int32_t sy) {
  if (image.width != mask.width || image.height != mask.height || !mask.bits) return;
  GrRegion working;
  const int left = rect.x1 + originX_;
  const int top = rect.y1 + originY_;
  if (!clippedImageArea(rect, image, sx, sy, working)) return;
  const PaintScope paint(*this, working);
  forEachSpanRow(working, [&](int y, int x1, int x2) {
    copyMaskedRow(image, mask, x1, y, x2 - x1, sx + x1 - left, sy + y - top);
  });
}

void GrGenericContext<GrSurface4, GrColors4>::drawImageAlpha(const GrRect& rect,
                                                             const GrImage* image, int32_t sx,
                                                             int32_t sy, GrBlendFlags flags) {
  if (image && !(image->flags & GrImageRGBA)) return;
  GrRegion working;
  if (!workingRegion(rect, working)) return;
  const int left = rect.x1 + originX_;
  const int top = rect.y1 + originY_;
  if (image) {
    if (image->width <= 0 || image->height <= 0) return;
    const int64_t x0 = int64_t{left} - sx;
    const int64_t y0 = int64_t{top} - sy;
    working.intersectRect(clampedRect(x0, y0, x0 + image->width, y0 + image->height));
    if (!working.hasArea()) return;
  }
  const PaintScope paint(*this, working);
  forEachSpan(working, [&](int y1, int y2, int x1, int x2) {
    blendSpan(x1, y1, x2 - x1, y2 - y1, image, sx + x1 - left, sy + y1 - top, flags);
  });
}

void GrGenericContext<GrSurface4, GrColors4>::blendSpan(int x, int y, int n, int rows,
                                                        const GrImage* image, int sx, int sy,
                                                        GrBlendFlags flags) {
  if (n <= 0 || rows <= 0) return;
  int32_t* errors = nullptr;
  const int stride = grScreen.width;
  if (flags.diffuse && grScreen.ditherRow && n <= stride) {
    errors = grScreen.ditherRow.get();
    for (int c = 0; c < 3; ++c) std::fill_n(errors + c * stride, n, 0);
  }
  const uint32_t background = unpack(background_);
  GrBlend::blendRows<GrColors4>(
      n, rows, image, sx, sy, flags, unpack(foreground_), background, background_, errors, stride,
      [&](int, int) { return background; },
      [&](int i, int row, uint32_t index) {
        storeAt(x + i, y + row, static_cast<uint8_t>(index));
      });
}

void GrGenericContext<GrSurface4, GrColors4>::readImage(const GrRect& rect, GrImage& image,
                                                        int32_t dx, int32_t dy) {
  if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) return;
  std::unique_ptr<GrContextI> target = GrNewImageContext(image);
  if (!target) return;
  target->drawContext({dx, dy, dx + (rect.x2 - rect.x1), dy + (rect.y2 - rect.y1)}, *this, rect.x1,
                      rect.y1);
}

void GrGenericContext<GrSurface4, GrColors4>::drawImageMaskedDirect(const GrRect& rect,
                                                                    const GrImage& image,
                                                                    const GrBitmap& mask,
                                                                    int32_t sx, int32_t sy) {
  GrRect area = rect;
  const int width = std::min(image.width, mask.width);
  const int height = std::min(image.height, mask.height);
  if (!mask.bits || !clampDirect(area, sx, sy, width, height) || !holdsPixels(image)) return;
  for (int y = area.y1; y < area.y2; ++y)
    copyMaskedRow(image, mask, area.x1, y, area.x2 - area.x1, sx, sy + y - area.y1);
}

void GrGenericContext<GrSurface4, GrColors4>::drawImageDirect(const GrRect& rect,
                                                              const GrImage& image, int32_t sx,
                                                              int32_t sy) {
  GrRect area = rect;
  if (!clampDirect(area, sx, sy, image.width, image.height) || !holdsPixels(image)) return;
  for (int y = area.y1; y < area.y2; ++y)
    storeIndexRow(area.x1, y, imagePixel(image, sx, sy + y - area.y1), area.x2 - area.x1);
}

void GrGenericContext<GrSurface4, GrColors4>::drawImageAlphaDirect(const GrRect& rect,
                                                                   const GrImage* image, int32_t sx,
                                                                   int32_t sy, GrBlendFlags flags) {
  if (image && image->pixels && image->bytesPerPixel != 4) return;
  GrRect area = rect;
  const int width = image ? image->width : INT32_MAX;
  const int height = image ? image->height : INT32_MAX;
  if (!clampDirect(area, sx, sy, width, height)) return;
  blendSpan(area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1, image, sx, sy, flags);
}

void GrGenericContext<GrSurface4, GrColors4>::readImageDirect(const GrRect&, GrImage&, int32_t,
                                                              int32_t) {}

void GrGenericContext<GrSurface4, GrColors4>::drawContext(const GrRect& rect, GrContext& source,
                                                          int32_t sx, int32_t sy) {
  GrRegion working;
  if (!workingRegion(rect, working)) return;
  const PaintScope paint(*this, working);
  const int left = rect.x1 + originX_;
  const int top = rect.y1 + originY_;
  forEachSpanRow(working, [&](int y, int x1, int x2) {
    for (int x = x1; x < x2; ++x)
      storeAt(x, y, static_cast<uint8_t>(pack(source.readPixel(sx + x - left, sy + y - top))));
  });
}
