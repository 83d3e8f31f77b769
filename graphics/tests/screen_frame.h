#pragma once
// A memory frame buffer in grScreen for the screen-context tests: rows longer than the visible
// width, with their padding filled with guard bytes that no drawing may change.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/screen.h"
#include "graphics/testing/test_images.h"

namespace grtest {

class ScreenFrame {
 public:
  static constexpr uint8_t kGuard = 0xA5;
  static constexpr int kPadding = 13;

  ScreenFrame(const Format& format, int width, int height)
      : format_(format), lineLength_(width * format.bytesPerPixel + kPadding) {
    bytes_.assign(size_t(lineLength_) * height, kGuard);
    for (int y = 0; y < height; ++y) {
      std::memset(bytes_.data() + size_t(y) * lineLength_, 0, size_t(width) * format.bytesPerPixel);
    }
    grScreen.frameBuffer = bytes_.data();
    grScreen.width = width;
    grScreen.height = height;
    grScreen.lineLength = lineLength_;
    grScreen.bytesPerPixel = format.bytesPerPixel;
    grScreen.depth = format.depth;
    if (format.bytesPerPixel <= 2)
      grScreen.ditherRow = std::make_unique<int32_t[]>(size_t(width) * 3);
  }
  ~ScreenFrame() {
    grScreen.frameBuffer = nullptr;
    grScreen.width = grScreen.height = grScreen.lineLength = 0;
    grScreen.bytesPerPixel = grScreen.depth = 0;
    grScreen.ditherRow.reset();
  }
  ScreenFrame(const ScreenFrame&) = delete;
  ScreenFrame& operator=(const ScreenFrame&) = delete;

  // The visible pixels, row after row without padding.
  void copyTo(OwnedImage& image) const {
    const size_t row = size_t(grScreen.width) * format_.bytesPerPixel;
    for (int y = 0; y < grScreen.height; ++y)
      std::memcpy(image.image.pixels + y * row, bytes_.data() + size_t(y) * lineLength_, row);
  }
  bool paddingUntouched() const {
    const size_t row = size_t(grScreen.width) * format_.bytesPerPixel;
    for (size_t y = 0; y < size_t(grScreen.height); ++y) {
      for (size_t x = row; x < size_t(lineLength_); ++x) {
        if (bytes_[y * lineLength_ + x] != kGuard) return false;
      }
    }
    return true;
  }
  uint8_t* pixel(int x, int y) {
    return bytes_.data() + size_t(y) * lineLength_ + size_t(x) * format_.bytesPerPixel;
  }

 private:
  Format format_;
  int lineLength_;
  std::vector<uint8_t> bytes_;
};

}  // namespace grtest
