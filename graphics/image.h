#pragma once
// Plain records that carry pixels between the toolkit and the drawing contexts. The owner calls
// init (or wrap), uses the record and calls release (or detach for wrapped buffers) before
// freeing it; contexts made for an image borrow its buffers and go first.

#include <cstdint>
#include <memory>

class GrContextI;

// Image flags.
constexpr uint32_t GrImageNoDiffusion = 0x00004;
constexpr uint32_t GrImageHasAlpha = 0x00008;
constexpr uint32_t GrImageNoBlendOver = 0x00010;
constexpr uint32_t GrImageAlphaOnly = 0x00020;
constexpr uint32_t GrImageRGBA = 0x10000;

struct GrImage {
  int width = 0;
  int height = 0;
  // 4, 8, 15, 16, 24, or 32 for RGBA.
  int depth = 0;
  int bytesPerPixel = 0;
  uint32_t flags = 0;
  // Rows of width x bytes per pixel bytes without gaps.
  uint8_t* pixels = nullptr;
  // width x height bytes.
  uint8_t* alpha = nullptr;

  // Depth and bytes per pixel are the screen's, or 32 and 4 for RGBA; both planes start zeroed.
  void init(int width, int height, uint32_t flags);
  void wrap(int width, int height, uint8_t* pixels, uint8_t* alpha, uint32_t flags);
  void detach();
  void release();
  // Replaces the no-diffusion and no-blend-over options.
  void setOptions(uint32_t options);
  void putRGBA(const uint8_t* rgba, int32_t step);
  void getRGB(uint8_t* rgb, int32_t step);

 private:
  void applyFlags(uint32_t flags);
};

struct GrBitmap {
  int width = 0;
  int height = 0;
  // Rows of (width + 7) / 8 bytes, bit 0 the leftmost pixel, and 3 spare bytes after the last.
  uint8_t* bits = nullptr;

  void init(int width, int height);
  void release();
  void setBits(const uint8_t* bytes);
  int rowBytes() const { return (width + 7) / 8; }
};

// A new context drawing into the image, or none for an unsupported depth.
std::unique_ptr<GrContextI> GrNewImageContext(const GrImage& image);
