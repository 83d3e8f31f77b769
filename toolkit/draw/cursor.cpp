#include "toolkit/draw/cursor.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/cursor.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/stock_cursors.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXCursor, FXId, nullptr);

namespace {

// What the bit fields hold after destruction, so that a use after it shows at once.
uint8_t* const kFreedBits = reinterpret_cast<uint8_t*>(~uintptr_t(0));
// The application of a cursor made by the class factory, until loading sets it.
FXApp* const kNoApplication = reinterpret_cast<FXApp*>(~uintptr_t(0));

size_t rowBytes(int32_t width) { return (size_t(width) + 7) / 8; }

struct Tone {
  char code;
  uint8_t level;
};
constexpr Tone kTones[] = {{'#', 0}, {'%', 127}, {'*', 192}, {'+', 255}};

const Tone* toneOf(char code) {
  for (const Tone& tone : kTones)
    if (tone.code == code) return &tone;
  return nullptr;
}

// The mask of a 1-bit picture in the graphics layer's record (which the shape takes over).
GrBitmap bitmapOf(int32_t width, int32_t height, const uint8_t* bits) {
  GrBitmap bitmap;
  bitmap.init(width, height);
  bitmap.setBits(bits);
  return bitmap;
}

}  // namespace

FXCursor::FXCursor() : FXId(kNoApplication) {}

FXCursor::FXCursor(FXApp* application, uint8_t kind) : FXId(application), kind(kind) {}

FXCursor::FXCursor(FXApp* application, const uint8_t* source, const uint8_t* mask, int32_t width,
                   int32_t height, int32_t hotX, int32_t hotY)
    : FXId(application),
      source(const_cast<uint8_t*>(source)),
      mask(const_cast<uint8_t*>(mask)),
      width(width),
      height(height),
      hotX(hotX),
      hotY(hotY) {}

FXCursor::~FXCursor() {
  FXCursor::destroy();
  freeOwnedBits();
  source = kFreedBits;
  mask = kFreedBits;
}

void FXCursor::freeOwnedBits() {
  if (owned) {
    fxfree(&source);
    fxfree(&mask);
  }
  owned = false;
}

void FXCursor::save(FXStream& stream) const {
  FXId::save(stream);
  writeBits(stream);
}

void FXCursor::load(FXStream& stream) {
  FXId::load(stream);
  readBits(stream);
}

void FXCursor::writeBits(FXStream& stream) const {
  stream.save32(width);
  stream.save32(height);
  stream.save32(hotX);
  stream.save32(hotY);
  stream.save8(kind);
  if (kind != FXCursorFromBits) return;
  const uint32_t size = uint32_t(rowBytes(width) * size_t(height));
  stream.save8(source, size);
  stream.save8(mask, size);
}

void FXCursor::readBits(FXStream& stream) {
  stream.load32(width);
  stream.load32(height);
  stream.load32(hotX);
  stream.load32(hotY);
  stream.load8(kind);
  if (kind != FXCursorFromBits) return;
  freeOwnedBits();
  // The size comes from the stream: bits beyond what a cursor can have are bad data.
  if (width < 0 || height < 0 || width > FXCursorMaxSide || height > FXCursorMaxSide) {
    stream.setError(StreamBadFormat);
    width = height = 0;
    source = mask = nullptr;
    return;
  }
  const size_t size = rowBytes(width) * size_t(height);
  if (!fxcalloc(&source, size ? size : 1) || !fxcalloc(&mask, size ? size : 1)) {
    fxfree(&source);
    stream.setError(StreamNoMemory);
    return;
  }
  owned = true;
  stream.load8(source, uint32_t(size));
  stream.load8(mask, uint32_t(size));
}

void FXCursor::create() {
  if (platformHandle != nullptr || !isDisplayOpen()) return;
  if (kind != FXCursorFromBits)
    createStock();
  else
    createFromBits();
}

bool FXCursor::isDisplayOpen() const {
  return application != nullptr && application != kNoApplication && application->isInitialized();
}

void FXCursor::createStock() {
  const FXStockCursorPicture* picture = fxstockcursor(kind);
  if (picture == nullptr) fxfatal("%s::create: unknown cursor kind %u.\n", getClassName(), kind);
  const int32_t pictureWidth = picture->width;
  const int32_t pictureHeight = picture->height;
  std::vector<uint8_t> maskBits(rowBytes(pictureWidth) * size_t(pictureHeight));
  std::vector<uint8_t> rgb(size_t(pictureWidth) * size_t(pictureHeight) * 3);
  for (int32_t y = 0; y < pictureHeight; ++y) {
    for (int32_t x = 0; x < pictureWidth; ++x) {
      const Tone* tone = toneOf(picture->rows[y][x]);
      if (tone == nullptr) continue;
      maskBits[size_t(y) * rowBytes(pictureWidth) + size_t(x) / 8] |= uint8_t(1u << (x % 8));
      uint8_t* pixel = &rgb[(size_t(y) * size_t(pictureWidth) + size_t(x)) * 3];
      pixel[0] = pixel[1] = pixel[2] = tone->level;
    }
  }
  GrBitmap maskBitmap = bitmapOf(pictureWidth, pictureHeight, maskBits.data());
  GrImage image;
  image.init(pictureWidth, pictureHeight, GrImageNoDiffusion);
  image.putRGBA(rgb.data(), 3);
  adoptShape(GrCreateCursor(image, &maskBitmap, picture->hotX, picture->hotY).release());
}

void FXCursor::createFromBits() {
  if (source == nullptr || mask == nullptr)
    fxfatal("%s::create: cursor needs both source and mask.\n", getClassName());
  if (width > FXCursorMaxSide || height > FXCursorMaxSide)
    fxfatal("%s::create: cursor exceeds maximum size of 32x32 pixels\n", getClassName());
  GrBitmap bitmap = bitmapOf(width, height, source);
  GrImage image;
  image.init(width, height, GrImageNoDiffusion);
  // Set source bits in the context's first foreground, clear ones in its background.
  if (std::unique_ptr<GrContextI> context = GrNewImageContext(image))
    context->drawBitmap(0, 0, bitmap);
  bitmap.setBits(mask);
  adoptShape(GrCreateCursor(image, &bitmap, hotX, hotY).release());
}

void FXCursor::adoptShape(GrCursor* shape) {
  if (shape == nullptr) fxfatal("%s::create: unable to create cursor.\n", getClassName());
  platformHandle = shape;
}

void FXCursor::detach() { platformHandle = nullptr; }

void FXCursor::destroy() {
  if (platformHandle == nullptr) return;
  if (isDisplayOpen()) delete getShape();
  platformHandle = nullptr;
}

void FXCursor::showAsPointer() {
  if (GrCursor* shape = getShape()) GrSetCursor(shape);
}
