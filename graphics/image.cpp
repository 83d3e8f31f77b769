#include "graphics/image.h"

#include <cstring>
#include <new>

#include "graphics/context.h"
#include "graphics/screen.h"

void GrImage::applyFlags(uint32_t newFlags) {
  flags = newFlags;
  if (flags & GrImageHasAlpha) flags |= GrImageRGBA;
  if (flags & GrImageRGBA) {
    depth = 32;
    bytesPerPixel = 4;
  }
}

void GrImage::init(int newWidth, int newHeight, uint32_t newFlags) {
  width = newWidth;
  height = newHeight;
  depth = grScreen.depth;
  bytesPerPixel = grScreen.bytesPerPixel;
  applyFlags(newFlags);
  pixels = nullptr;
  alpha = nullptr;
  if (width <= 0 || height <= 0) return;
  const size_t count = size_t(width) * size_t(height);
  const bool alphaOnly = (flags & GrImageAlphaOnly) && (flags & GrImageHasAlpha);
  if (!alphaOnly && bytesPerPixel > 0) pixels = new (std::nothrow) uint8_t[count * bytesPerPixel]();
  // Zeroed, so that a picture drawn before its alpha is stored reads as transparent.
  if (flags & GrImageHasAlpha) alpha = new (std::nothrow) uint8_t[count]();
}

void GrImage::wrap(int newWidth, int newHeight, uint8_t* newPixels, uint8_t* newAlpha,
                   uint32_t newFlags) {
  width = newWidth;
  height = newHeight;
  pixels = newPixels;
  alpha = newAlpha;
  applyFlags(newFlags);
}

void GrImage::detach() {
  pixels = nullptr;
  alpha = nullptr;
}

void GrImage::release() {
  delete[] pixels;
  delete[] alpha;
  detach();
}

void GrImage::setOptions(uint32_t options) {
  const uint32_t optionBits = GrImageNoDiffusion | GrImageNoBlendOver;
  flags = (flags & ~optionBits) | (options & optionBits);
}

void GrImage::putRGBA(const uint8_t* rgba, int32_t step) {
  if (std::unique_ptr<GrContextI> context = GrNewImageContext(*this)) context->putRGBA(rgba, step);
}

void GrImage::getRGB(uint8_t* rgb, int32_t step) {
  if (std::unique_ptr<GrContextI> context = GrNewImageContext(*this)) context->getRGB(rgb, step);
}

void GrBitmap::init(int newWidth, int newHeight) {
  width = 0;
  height = 0;
  bits = nullptr;
  if (newWidth <= 0 || newHeight <= 0) return;
  const size_t size = size_t((newWidth + 7) / 8) * size_t(newHeight) + 3;
  bits = new (std::nothrow) uint8_t[size]();
  if (!bits) return;
  width = newWidth;
  height = newHeight;
}

void GrBitmap::release() {
  delete[] bits;
  bits = nullptr;
}

void GrBitmap::setBits(const uint8_t* bytes) {
  if (bits && bytes) std::memcpy(bits, bytes, size_t(rowBytes()) * size_t(height));
}
