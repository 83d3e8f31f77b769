#include "toolkit/draw/png_image.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/core/memory.h"
#include "toolkit/draw/png_io.h"
#include "toolkit/io/memory_stream.h"

FX_REGISTER_CLASS(FXPNGImage, FXImage, nullptr);
FX_REGISTER_CLASS(FXPNGIcon, FXIcon, nullptr);

namespace {

// Opens a reading stream over the caller's data; the stream never writes to it.
bool openOver(FXMemoryStream& stream, const uint8_t* data, size_t length) {
  const uint32_t size = uint32_t(std::min<size_t>(length, UINT32_MAX));
  return stream.open(const_cast<uint8_t*>(data), size, StreamReading);
}

// fxpngRead into an image's fields, as the image's class reading its pixels.
void readPicture(FXStream& stream, const char* className, uint8_t*& pixels, int32_t& width,
                 int32_t& height) {
  uint32_t unused = 0;
  char what[64];
  std::snprintf(what, sizeof what, "%s::readPixels", className);
  fxpngRead(stream, pixels, unused, width, height, what);
}

void writePicture(FXStream& stream, const uint8_t* pixels, int32_t width, int32_t height) {
  if (!fxpngWrite(stream, pixels, 0, width, height)) stream.setError(StreamWriteFailed);
}

}  // namespace

FXPNGImage::FXPNGImage(FXApp* application, const uint8_t* data, size_t length, uint32_t options,
                       int32_t width, int32_t height)
    : FXImage(application, nullptr, options | ImageAlpha, width, height) {
  if (data == nullptr) return;
  FXMemoryStream stream;
  if (!openOver(stream, data, length)) return;
  FXPNGImage::readPixels(stream);
  stream.close();
  this->options = options | ImageOwned;
}

void FXPNGImage::writePixels(FXStream& stream) { writePicture(stream, pixels, width, height); }

void FXPNGImage::readPixels(FXStream& stream) {
  if (options & ImageOwned) fxfree(&pixels);
  readPicture(stream, getClassName(), pixels, width, height);
  channels = 4;
  options |= ImageOwned;
}

FXPNGIcon::FXPNGIcon(FXApp* application, const uint8_t* data, size_t length,
                     uint32_t transparentColour, uint32_t options, int32_t width, int32_t height)
    : FXIcon(application, nullptr, transparentColour, options | ImageAlpha, width, height) {
  if (data == nullptr) return;
  FXMemoryStream stream;
  if (!openOver(stream, data, length)) return;
  FXPNGIcon::readPixels(stream);
  stream.close();
}

void FXPNGIcon::writePixels(FXStream& stream) { writePicture(stream, pixels, width, height); }

void FXPNGIcon::readPixels(FXStream& stream) {
  if (options & ImageOwned) fxfree(&pixels);
  readPicture(stream, getClassName(), pixels, width, height);
  channels = 4;
  // The reader never reports a transparent colour.
  if (!(options & ImageAlphaOnly)) transparentColour = 0xff000000u;
  if (options & IconGuessTransparent) transparentColour = guessTransparentColor();
  options |= ImageOwned;
}
