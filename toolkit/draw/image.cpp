#include "toolkit/draw/image.h"

#include <cstdint>
#include <cstring>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXImage, FXDrawable, nullptr);

namespace {

// The option bits the surface takes as its flags.
constexpr uint32_t kSurfaceFlags =
    ImageNoDither | ImageAlpha | ImageOverBackground | ImageAlphaOnly;
// A private visual: options 0x12, depth hint 32.
constexpr uint32_t kPrivateVisualOptions = 0x12;

// The application of an object bound to one: none for the stream-loading marker.
FXApp* boundApplication(FXApp* application) {
  return reinterpret_cast<uintptr_t>(application) == UINTPTR_MAX ? nullptr : application;
}

FXVisual* defaultVisualOf(FXApp* application) {
  application = boundApplication(application);
  return application != nullptr ? application->getDefaultVisual() : nullptr;
}

}  // namespace

GrContext* FXImageCore::acquireContext() {
  auto* surface = static_cast<GrImage*>(owner->id());
  return surface != nullptr ? GrNewImageContext(*surface).release() : nullptr;
}

void FXImageCore::releaseContext(GrContext* context) { delete context; }

FXImage::FXImage() { replaceCore(new FXImageCore(this, core->getVisual())); }

FXImage::FXImage(FXApp* application, uint8_t* data, uint32_t options, int32_t width, int32_t height)
    : FXDrawable(application, width, height),
      options(options),
      channels((options & ImageAlpha) ? 4 : 3) {
  replaceCore(new FXImageCore(this, core->getVisual()));
  if (options & ImageAlpha)
    setVisual(new FXVisual(application, kPrivateVisualOptions, 32));
  else
    setVisual(defaultVisualOf(application));
  pixels = data;
  if (pixels == nullptr && (options & ImageOwned))
    fxcalloc(&pixels, bufferBytes(this->width, this->height, channels));
}

FXImage::~FXImage() {
  FXImage::destroy();
  if (options & ImageOwned) fxfree(&pixels);
  if (getVisual() != defaultVisualOf(application)) setVisual(nullptr);
}

size_t FXImage::bufferBytes(int32_t width, int32_t height, int32_t channels) {
  size_t bytes = 0;
  if (__builtin_mul_overflow(size_t(width), size_t(height), &bytes) ||
      __builtin_mul_overflow(bytes, size_t(channels), &bytes))
    return SIZE_MAX;
  return bytes;
}

bool FXImage::displayOpen() const {
  FXApp* bound = boundApplication(application);
  return bound != nullptr && bound->isInitialized();
}

GrImage* FXImage::makeSurface(int32_t newWidth, int32_t newHeight) const {
  auto* made = new GrImage;
  made->init(newWidth, newHeight, options & kSurfaceFlags);
  const bool needsColour = !((options & ImageAlpha) && (options & ImageAlphaOnly));
  if ((needsColour && made->pixels == nullptr) || ((options & ImageAlpha) && !made->alpha)) {
    freeSurface(made);
    return nullptr;
  }
  return made;
}

void FXImage::freeSurface(GrImage* surface) {
  if (surface == nullptr) return;
  surface->release();
  delete surface;
}

void FXImage::adoptBuffer(uint8_t* replacement) {
  if (options & ImageOwned) fxfree(&pixels);
  pixels = replacement;
  options |= ImageOwned;
}

void FXImage::save(FXStream& stream) const {
  FXDrawable::save(stream);
  stream.save32(options);
  stream.save32(channels);
  stream.save8(uint8_t(pixels != nullptr ? 1 : 0));
  if (pixels != nullptr) const_cast<FXImage*>(this)->writePixels(stream);
}

void FXImage::load(FXStream& stream) {
  FXDrawable::load(stream);
  stream.load32(options);
  stream.load32(channels);
  // Stream data is outside input: the buffer is read only with a channel count it can have.
  if (channels != 3 && channels != 4) {
    stream.setError(StreamBadFormat);
    channels = (options & ImageAlpha) ? 4 : 3;
  }
  uint8_t hasPixels = 0;
  stream.load8(hasPixels);
  if (hasPixels != 0 && stream.status() == StreamGood) readPixels(stream);
}

void FXImage::create() {
  if (platformHandle != nullptr) return;
  if (!displayOpen())
    fxfatal("%s::create: trying to create image before opening display.\n", getClassName());
  FXDrawable::create();
  platformHandle = makeSurface(width, height);
  // Without a surface the buffer is the only copy of the pixels: it stays.
  if (platformHandle == nullptr) return;
  render();
  if (!(options & ImageKeep) && (options & ImageOwned)) {
    fxfree(&pixels);
    options &= ~ImageOwned;
  }
}

void FXImage::detach() {
  FXDrawable::detach();
  platformHandle = nullptr;
}

void FXImage::destroy() {
  if (platformHandle == nullptr) return;
  freeSurface(surface());
  platformHandle = nullptr;
}

void FXImage::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  if (newWidth == width && newHeight == height) return;
  if (platformHandle != nullptr) {
    freeSurface(surface());
    platformHandle = makeSurface(newWidth, newHeight);
    if (platformHandle == nullptr) fxfatal("%s::resize: unable to resize image.\n", getClassName());
  }
  if (pixels != nullptr) {
    // Zeroed, so that nothing of an earlier allocation shows through.
    uint8_t* replacement = nullptr;
    fxcalloc(&replacement, bufferBytes(newWidth, newHeight, channels));
    adoptBuffer(replacement);
  }
  FXDrawable::resize(newWidth, newHeight);
}

void FXImage::readBack() {}

void FXImage::render() {
  if (platformHandle == nullptr) return;
  if (width < 1 || height < 1)
    fxfatal("%s::render: illegal image size %dx%d.\n", getClassName(), width, height);
  if (pixels != nullptr) surface()->putRGBA(pixels, channels);
}

void FXImage::writePixels(FXStream& stream) {
  const size_t bytes = bufferBytes(width, height, channels);
  if (pixels == nullptr || bytes > UINT32_MAX) {
    stream.setError(StreamWriteFailed);
    return;
  }
  stream.save8(pixels, uint32_t(bytes));
}

void FXImage::readPixels(FXStream& stream) {
  if (options & ImageOwned) fxfree(&pixels);
  const size_t bytes = bufferBytes(width, height, channels);
  // The size is outside input: no allocation beyond what the stream still holds.
  if (bytes > stream.bytesLeft()) {
    stream.setError(StreamShortRead);
    return;
  }
  if (fxmalloc(&pixels, bytes) == 0) {
    stream.setError(StreamNoMemory);
    return;
  }
  stream.load8(pixels, uint32_t(bytes));
  options |= ImageOwned;
}

uint32_t FXImage::pixelAt(int32_t x, int32_t y) const {
  const uint8_t* at = pixels + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
  if (options & ImageAlpha)
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | 0xff000000u;
}

void FXImage::putPixel(int32_t x, int32_t y, uint32_t colour) {
  uint8_t* at = pixels + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
  at[0] = uint8_t(colour);
  at[1] = uint8_t(colour >> 8);
  at[2] = uint8_t(colour >> 16);
  if (options & ImageAlpha) at[3] = uint8_t(colour >> 24);
}
