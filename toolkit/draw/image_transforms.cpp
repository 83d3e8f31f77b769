// The operations that compute on an image's pixel buffer: resampling, flips, turns, crops and
// the switch between 3 and 4 bytes a pixel. Each renders a created image again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/image.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/area_filter.h"
#include "toolkit/draw/image.h"

namespace {

// A copy of `bytes` bytes from the toolkit's allocator, or none.
uint8_t* copyOf(const uint8_t* source, size_t bytes) {
  uint8_t* copy = nullptr;
  fxmemdup(&copy, bytes, source);
  return copy;
}

}  // namespace

void FXImage::resample(int32_t newWidth, int32_t newHeight) {
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  if (newWidth == width && newHeight == height) return;
  if (pixels == nullptr) {
    resize(newWidth, newHeight);
    return;
  }
  // The old pixels stay until both passes have read them; resize makes no buffer meanwhile.
  uint8_t* scaled = nullptr;
  if (fxmalloc(&scaled, bufferBytes(newWidth, newHeight, channels)) == 0) return;
  fxAreaScale(pixels, uint32_t(width), uint32_t(height), scaled, uint32_t(newWidth),
              uint32_t(newHeight), uint32_t(channels));
  uint8_t* old = pixels;
  pixels = nullptr;
  resize(newWidth, newHeight);
  pixels = old;
  adoptBuffer(scaled);
  render();
}

void FXImage::flip(bool horizontal, bool vertical) {
  if ((!horizontal && !vertical) || pixels == nullptr) return;
  uint8_t* flipped = nullptr;
  if (fxmalloc(&flipped, bufferBytes(width, height, channels)) == 0) return;
  const size_t pixel = size_t(channels);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fromY = vertical ? height - 1 - y : y;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t fromX = horizontal ? width - 1 - x : x;
      std::memcpy(flipped + (size_t(y) * size_t(width) + size_t(x)) * pixel,
                  pixels + (size_t(fromY) * size_t(width) + size_t(fromX)) * pixel, pixel);
    }
  }
  adoptBuffer(flipped);
  render();
}

void FXImage::rotate(int32_t degrees) {
  // The remainder keeps the dividend's sign: -450 gives -90, which no case takes.
  const int32_t turn = int32_t((int64_t(degrees) + 360) % 360);
  const int32_t oldWidth = width;
  const int32_t oldHeight = height;
  if (turn == 0 || oldWidth < 2 || oldHeight < 1) return;
  if (turn != 90 && turn != 180 && turn != 270) {
    fxwarn("%s::rotate: rotation by %d degrees not implemented.\n", getClassName(), turn);
    return;
  }
  if (pixels == nullptr) {
    resize(turn == 180 ? oldWidth : oldHeight, turn == 180 ? oldHeight : oldWidth);
    return;
  }
  uint8_t* old = copyOf(pixels, bufferBytes(oldWidth, oldHeight, channels));
  if (old == nullptr) return;
  resize(turn == 180 ? oldWidth : oldHeight, turn == 180 ? oldHeight : oldWidth);
  if (pixels != nullptr) {
    const size_t pixel = size_t(channels);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // 90 turns counter-clockwise, 270 clockwise.
        int32_t fromX = y, fromY = oldHeight - 1 - x;
        if (turn == 90) {
          fromX = oldWidth - 1 - y;
          fromY = x;
        } else if (turn == 180) {
          fromX = oldWidth - 1 - x;
          fromY = oldHeight - 1 - y;
        }
        std::memcpy(pixels + (size_t(y) * size_t(width) + size_t(x)) * pixel,
                    old + (size_t(fromY) * size_t(oldWidth) + size_t(fromX)) * pixel, pixel);
      }
    }
  }
  fxfree(&old);
  render();
}

void FXImage::crop(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  if (x < 0 || y < 0 || int64_t(x) + newWidth > width || int64_t(y) + newHeight > height)
    fxfatal("%s::crop: rectangle outside of image.\n", getClassName());
  if (pixels == nullptr) {
    resize(newWidth, newHeight);
    return;
  }
  const int32_t oldWidth = width;
  uint8_t* old = copyOf(pixels, bufferBytes(width, height, channels));
  if (old == nullptr) return;
  resize(newWidth, newHeight);
  if (pixels != nullptr) {
    const size_t pixel = size_t(channels);
    const size_t rowBytes = size_t(newWidth) * pixel;
    for (int32_t row = 0; row < newHeight; ++row)
      std::memcpy(pixels + size_t(row) * rowBytes,
                  old + ((size_t(y) + size_t(row)) * size_t(oldWidth) + size_t(x)) * pixel,
                  rowBytes);
  }
  fxfree(&old);
  render();
}

void FXImage::setOptions(uint32_t newOptions) {
  if (((newOptions ^ options) & ~uint32_t(ImageOwned)) == 0) return;
  const bool alphaChanges = ((newOptions ^ options) & ImageAlpha) != 0;
  if (alphaChanges) {
    const int32_t newChannels = (newOptions & ImageAlpha) ? 4 : 3;
    if (pixels != nullptr) {
      uint8_t* converted = nullptr;
      if (fxmalloc(&converted, bufferBytes(width, height, newChannels)) == 0) return;
      const size_t count = size_t(width) * size_t(height);
      for (size_t index = 0; index < count; ++index) {
        std::memcpy(converted + index * size_t(newChannels), pixels + index * size_t(channels), 3);
        if (newChannels == 4) converted[index * 4 + 3] = 255;
      }
      adoptBuffer(converted);
    }
    channels = newChannels;
    options = newOptions | ImageOwned;
  } else {
    options = (newOptions & ~uint32_t(ImageOwned)) | (options & ImageOwned);
  }
  if (GrImage* made = surface()) made->setOptions(options);
}
