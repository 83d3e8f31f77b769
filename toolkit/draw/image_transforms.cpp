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
#include "toolkit/draw/image.h"

namespace {

// The area-averaging box filter of one dimension: every source pixel is split into D (the
// destination length) parts and every destination pixel takes S (the source length) parts, in
// integers. The parts each destination pixel takes from each source pixel are the same for every
// line, so they are worked out once as taps and the lines only multiply and add.
struct BoxTap {
  uint32_t source;
  uint32_t weight;
};

struct BoxFilter {
  std::vector<BoxTap> taps;
  // Destination pixel n takes taps [ends[n - 1], ends[n]).
  std::vector<uint32_t> ends;
  uint32_t sourceLength;
  // sum / S as a multiplication where that is exact: sums stay below 255.5 * S, so (sum + 0.5)
  // times 1 / S in single precision errs by less than 3.1e-5 while the fraction it truncates
  // keeps 0.5 / S from either integer, more than that while S <= 4096.
  float reciprocal;
  bool exactReciprocal;

  BoxFilter(int32_t source, int32_t destination)
      : sourceLength(uint32_t(source)),
        reciprocal(1.0f / float(source)),
        exactReciprocal(source <= 4096) {
    ends.reserve(size_t(destination));
    uint32_t partsIn = uint32_t(destination);
    uint32_t partsOwed = uint32_t(source);
    uint32_t from = 0;
    for (int32_t written = 0; written < destination;) {
      if (partsIn < partsOwed) {
        if (partsIn != 0) taps.push_back({from, partsIn});
        partsOwed -= partsIn;
        ++from;
        partsIn = uint32_t(destination);
      } else {
        taps.push_back({from, partsOwed});
        ends.push_back(uint32_t(taps.size()));
        partsIn -= partsOwed;
        partsOwed = uint32_t(source);
        ++written;
      }
    }
  }

  // The average of a destination pixel's parts, truncated.
  uint8_t average(uint32_t sum) const {
    if (exactReciprocal) return uint8_t((float(sum) + 0.5f) * reciprocal);
    return uint8_t(sum / sourceLength);
  }
};

// Filters every row of `rows` rows along the row.
template <int Channels>
void filterRows(const BoxFilter& filter, const uint8_t* source, int32_t sourceWidth,
                uint8_t* destination, int32_t destinationWidth, int32_t rows) {
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* from = source + size_t(row) * size_t(sourceWidth) * Channels;
    uint8_t* to = destination + size_t(row) * size_t(destinationWidth) * Channels;
    uint32_t tap = 0;
    for (int32_t x = 0; x < destinationWidth; ++x) {
      uint32_t sums[Channels] = {};
      for (; tap < filter.ends[size_t(x)]; ++tap) {
        const uint8_t* pixel = from + size_t(filter.taps[tap].source) * Channels;
        for (int channel = 0; channel < Channels; ++channel)
          sums[channel] += filter.taps[tap].weight * pixel[channel];
      }
      for (int channel = 0; channel < Channels; ++channel)
        to[channel] = filter.average(sums[channel]);
      to += Channels;
    }
  }
}

// Filters every column, a whole row of bytes at a time so that memory is read in order.
void filterColumns(const BoxFilter& filter, const uint8_t* source, uint8_t* destination,
                   size_t rowBytes, int32_t destinationHeight) {
  std::vector<uint32_t> sums(rowBytes);
  uint32_t tap = 0;
  for (int32_t y = 0; y < destinationHeight; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (; tap < filter.ends[size_t(y)]; ++tap) {
      const uint8_t* from = source + size_t(filter.taps[tap].source) * rowBytes;
      const uint32_t weight = filter.taps[tap].weight;
      for (size_t i = 0; i < rowBytes; ++i) sums[i] += weight * from[i];
    }
    uint8_t* to = destination + size_t(y) * rowBytes;
    // The test stays outside the loop, so that the loop runs on whole vectors.
    if (filter.exactReciprocal) {
      for (size_t i = 0; i < rowBytes; ++i)
        to[i] = uint8_t((float(sums[i]) + 0.5f) * filter.reciprocal);
    } else {
      for (size_t i = 0; i < rowBytes; ++i) to[i] = uint8_t(sums[i] / filter.sourceLength);
    }
  }
}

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
  const int32_t oldWidth = width;
  const int32_t oldHeight = height;
  uint8_t* across = nullptr;
  if (fxmalloc(&across, bufferBytes(newWidth, oldHeight, channels)) == 0) return;
  if (newWidth == oldWidth) {
    std::memcpy(across, pixels, bufferBytes(oldWidth, oldHeight, channels));
  } else {
    const BoxFilter filter(oldWidth, newWidth);
    if (channels == 4)
      filterRows<4>(filter, pixels, oldWidth, across, newWidth, oldHeight);
    else
      filterRows<3>(filter, pixels, oldWidth, across, newWidth, oldHeight);
  }
  resize(newWidth, newHeight);
  if (pixels != nullptr) {
    if (newHeight == oldHeight) {
      std::memcpy(pixels, across, bufferBytes(newWidth, newHeight, channels));
    } else {
      const BoxFilter filter(oldHeight, newHeight);
      filterColumns(filter, across, pixels, size_t(newWidth) * size_t(channels), newHeight);
    }
  }
  fxfree(&across);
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
