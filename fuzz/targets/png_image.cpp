// Any bytes read as a PNG picture from a memory stream. A picture that decodes is written again
// and read back, which must give the same pixels; one that does not is a single transparent pixel.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/png_io.h"
#include "toolkit/io/memory_stream.h"

namespace {

bool readPicture(uint8_t* data, uint32_t size, uint8_t*& pixels, int32_t& width, int32_t& height) {
  FXMemoryStream stream;
  stream.open(data, size, StreamReading);
  uint32_t transparent = 0;
  const bool decoded = fxpngRead(stream, pixels, transparent, width, height, "fuzz");
  stream.close();
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  const bool decoded =
      readPicture(const_cast<uint8_t*>(data), uint32_t(size), pixels, width, height);
  if (pixels == nullptr || width < 1 || height < 1) __builtin_trap();
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (!decoded && (width != 1 || height != 1 || std::memcmp(pixels, "\0\0\0\0", 4) != 0))
    __builtin_trap();
  if (decoded) {
    FXMemoryStream written;
    written.openUnsized(StreamWriting);
    if (!fxpngWrite(written, pixels, 0, width, height)) __builtin_trap();
    const uint32_t length = written.position();
    uint8_t* file = nullptr;
    uint32_t space = 0;
    written.yieldBuffer(file, space);
    written.close();
    uint8_t* again = nullptr;
    int32_t againWidth = 0, againHeight = 0;
    if (!readPicture(file, length, again, againWidth, againHeight) || againWidth != width ||
        againHeight != height || std::memcmp(again, pixels, bytes) != 0)
      __builtin_trap();
    fxfree(&again);
    fxfree(&file);
  }
  fxfree(&pixels);
  fuzz::ResetGlobals();
  return 0;
}
