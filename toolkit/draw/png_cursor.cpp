#include "toolkit/draw/png_cursor.h"

#include "graphics/cursor.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/app/video_mode.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/png_io.h"
#include "toolkit/io/memory_stream.h"

FX_REGISTER_CLASS(FXPNGCursor, FXCursor, nullptr);

namespace {

// Depths of 4 bits and less are the planar mode, which has no alpha pointer.
constexpr int32_t kPlanarDepth = 4;

}  // namespace

FXPNGCursor::FXPNGCursor(FXApp* application, const uint8_t* data, uint32_t size, uint8_t kind,
                         int32_t hotX, int32_t hotY)
    : FXCursor(application, nullptr, nullptr, 0, 0, hotX, hotY) {
  this->kind = kind;
  if (data == nullptr) return;
  FXMemoryStream stream;
  stream.open(const_cast<uint8_t*>(data), size, StreamReading);
  uint8_t* pixels = nullptr;
  uint32_t transparent = 0;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  const bool decoded =
      fxpngRead(stream, pixels, transparent, pictureWidth, pictureHeight, "FXPNGCursor");
  stream.close();
  if (!decoded) {
    // The stand-in picture of a failed decode is no cursor: keep none, so create says so.
    fxfree(&pixels);
    return;
  }
  source = pixels;
  width = pictureWidth;
  height = pictureHeight;
  owned = true;
}

void FXPNGCursor::create() {
  if (platformHandle != nullptr || !isDisplayOpen()) return;
  // The display's depth: the default visual takes it when created, which may come later.
  FXVideoMode mode;
  application->getVideoMode(mode);
  if (mode.depth <= kPlanarDepth) {
    FXCursor::create();
    return;
  }
  if (source == nullptr) fxfatal("%s::create: cursor needs source.\n", getClassName());
  if (width > FXCursorMaxSide || height > FXCursorMaxSide)
    fxfatal("%s::create: cursor exceeds maximum size of 32x32 pixels\n", getClassName());
  GrImage image;
  image.init(width, height, GrImageHasAlpha);
  image.putRGBA(source, 4);
  adoptShape(GrCreateCursor(image, nullptr, hotX, hotY).release());
}
