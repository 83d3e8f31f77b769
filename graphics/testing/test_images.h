#pragma once
// Images of every pixel format for the context tests, owning their buffers.

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "graphics/colour_policies.h"
#include "graphics/image.h"

namespace grtest {

struct Format {
  const char* name;
  int depth;
  int bytesPerPixel;
  uint32_t flags;
  uint32_t (*pack)(uint32_t);
  uint32_t (*unpack)(uint32_t);
  bool dithers;
};

inline constexpr Format kFormats[] = {
    {"4", 4, 1, 0, GrColors4::pack, GrColors4::unpack, true},
    {"8", 8, 1, 0, GrColors8::pack, GrColors8::unpack, true},
    {"15", 15, 2, 0, GrColors15::pack, GrColors15::unpack, true},
    {"16", 16, 2, 0, GrColors16::pack, GrColors16::unpack, true},
    {"24", 24, 3, 0, GrColors24::pack, GrColors24::unpack, false},
    {"32", 24, 4, 0, GrColors24::pack, GrColors24::unpack, false},
    {"RGBA", 32, 4, GrImageRGBA, GrColorsRGB::pack, GrColorsRGB::unpack, false},
};

inline void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

// Gtest's parameter name for a format.
inline std::string FormatName(const ::testing::TestParamInfo<Format>& info) {
  return std::string("Depth") + info.param.name;
}
inline std::string FormatLabel(const Format& format) { return std::string("Depth") + format.name; }

class OwnedImage {
 public:
  OwnedImage(const Format& format, int width, int height, uint32_t extraFlags = 0) {
    image.width = width;
    image.height = height;
    image.depth = format.depth;
    image.bytesPerPixel = format.bytesPerPixel;
    image.flags = format.flags | extraFlags;
    if (image.flags & GrImageHasAlpha) {
      image.flags |= GrImageRGBA;
      image.depth = 32;
      image.bytesPerPixel = 4;
    }
    image.pixels = new uint8_t[byteCount()]();
    if (image.flags & GrImageHasAlpha) image.alpha = new uint8_t[size_t(width) * height]();
  }
  ~OwnedImage() { image.release(); }
  OwnedImage(const OwnedImage&) = delete;
  OwnedImage& operator=(const OwnedImage&) = delete;

  // The stored pixel value at (x, y).
  uint32_t pixel(int x, int y) const {
    const uint8_t* at = image.pixels + (size_t(y) * image.width + x) * image.bytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < image.bytesPerPixel; ++i) value |= uint32_t{at[i]} << (8 * i);
    return value;
  }
  void fillBytes(uint32_t seed) {
    for (size_t i = 0; i < byteCount(); ++i)
      image.pixels[i] = static_cast<uint8_t>((i * 2654435761u + seed) >> 13);
  }
  size_t byteCount() const { return size_t(image.width) * image.height * image.bytesPerPixel; }
  std::string bytes() const {
    return std::string(reinterpret_cast<const char*>(image.pixels), byteCount());
  }
  void setBytes(const std::string& bytes) { std::memcpy(image.pixels, bytes.data(), byteCount()); }

  GrImage image;
};

}  // namespace grtest
