#include "toolkit/draw/icon.h"

#include <cstring>
#include <vector>

#include "graphics/image.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"

FX_REGISTER_CLASS(FXIcon, FXImage, nullptr);

namespace {

// The brightest pixel that still counts as dark for the etch mask: red + green + blue.
constexpr uint32_t kEtchDarkest = 381;
// The answer of a guess without pixels: opaque light grey.
constexpr uint32_t kGuessWithoutPixels = 0xffc0c0c0;

void setBit(std::vector<uint8_t>& bits, size_t rowBytes, int32_t x, int32_t y) {
  bits[size_t(y) * rowBytes + size_t(x) / 8] |= uint8_t(1u << (x % 8));
}

void releaseBitmap(GrBitmap*& bitmap) {
  if (bitmap == nullptr) return;
  bitmap->release();
  delete bitmap;
  bitmap = nullptr;
}

GrBitmap* newBitmap(int32_t width, int32_t height) {
  auto* bitmap = new GrBitmap;
  bitmap->init(width, height);
  return bitmap;
}

}  // namespace

FXIcon::FXIcon(FXApp* application, uint8_t* data, uint32_t transparentColour, uint32_t options,
               int32_t width, int32_t height)
    : FXImage(application, data, options, width, height), transparentColour(transparentColour) {}

FXIcon::~FXIcon() { FXIcon::destroy(); }

void FXIcon::makeMasks() {
  mask = newBitmap(width, height);
  etch = newBitmap(width, height);
}

void FXIcon::freeMasks() {
  releaseBitmap(mask);
  releaseBitmap(etch);
}

void FXIcon::create() {
  if (platformHandle != nullptr || !displayOpen()) return;
  FXDrawable::create();
  makeMasks();
  FXImage::create();
  if (platformHandle == nullptr) freeMasks();
}

void FXIcon::detach() {
  FXDrawable::detach();
  if (platformHandle == nullptr) return;
  platformHandle = nullptr;
  mask = nullptr;
  etch = nullptr;
}

void FXIcon::destroy() {
  if (platformHandle == nullptr) return;
  freeMasks();
  FXImage::destroy();
}

void FXIcon::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  if (newWidth == width && newHeight == height) return;
  if (platformHandle != nullptr) {
    freeMasks();
    freeSurface(surface());
    platformHandle = makeSurface(newWidth, newHeight);
    if (platformHandle == nullptr) fxfatal("%s::resize: unable to resize image.\n", getClassName());
    mask = newBitmap(newWidth, newHeight);
    etch = newBitmap(newWidth, newHeight);
  }
  const size_t oldBytes = bufferBytes(width, height, channels);
  const size_t newBytes = bufferBytes(newWidth, newHeight, channels);
  if (pixels != nullptr && oldBytes != newBytes) {
    if (options & ImageOwned) {
      // The leading bytes stay; what grows is zeroed rather than left uninitialised.
      if (fxresize(&pixels, newBytes) != 0 && newBytes > oldBytes)
        std::memset(pixels + oldBytes, 0, newBytes - oldBytes);
    } else {
      uint8_t* replacement = nullptr;
      fxcalloc(&replacement, newBytes);
      adoptBuffer(replacement);
    }
  }
  FXDrawable::resize(newWidth, newHeight);
}

void FXIcon::render() {
  if (platformHandle == nullptr) return;
  if (mask == nullptr || etch == nullptr)
    fxfatal("%s::render: trying to render icon before it has been created.\n", getClassName());
  if (width < 1 || height < 1)
    fxfatal("%s::render: illegal icon size %dx%d.\n", getClassName(), width, height);
  FXImage::render();
  if (pixels == nullptr) return;
  const size_t rowBytes = size_t(width + 7) / 8;
  std::vector<uint8_t> shape(rowBytes * size_t(height), 0);
  std::vector<uint8_t> dark(rowBytes * size_t(height), 0);
  const bool masked = (options & ImageAlpha) && !(options & ImageOverBackground);
  const uint8_t* at = pixels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x, at += channels) {
      if (masked && at[3] != 0) setBit(shape, rowBytes, x, y);
      if (uint32_t(at[0]) + at[1] + at[2] <= kEtchDarkest) setBit(dark, rowBytes, x, y);
    }
  }
  mask->setBits(shape.data());
  etch->setBits(dark.data());
}

void FXIcon::adoptSurface(GrImage* adopted) {
  if (adopted == nullptr) return;
  if (platformHandle != nullptr) destroy();
  options |= IconAdopted;
  platformHandle = adopted;
}

int32_t FXIcon::getFrameHeight() const { return (options & IconThreeFrames) ? height / 3 : height; }

uint32_t FXIcon::guessTransparentColor() const {
  if (pixels == nullptr || width < 1 || height < 1) return kGuessWithoutPixels;
  const uint32_t corners[4] = {pixelAt(0, 0) | 0xff000000u, pixelAt(width - 1, 0) | 0xff000000u,
                               pixelAt(0, height - 1) | 0xff000000u,
                               pixelAt(width - 1, height - 1) | 0xff000000u};
  int32_t best = 0;
  int32_t bestCount = -1;
  for (int32_t corner = 0; corner < 4; ++corner) {
    int32_t count = 0;
    for (int32_t other = 0; other < 4; ++other)
      if (other != corner && corners[other] == corners[corner]) ++count;
    if (count > bestCount) {
      best = corner;
      bestCount = count;
    }
  }
  return corners[best];
}
