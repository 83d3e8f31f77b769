#include "toolkit/draw/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/stream.h"

// libpng reports errors by jumping back to the set-up point: the code between a setjmp and its
// jump keeps its state in plain records reached through libpng's pointers, and nothing with a
// destructor lives there.

namespace {

// Ancillary chunks kept at most, and the largest chunk libpng allocates for.
constexpr png_uint_32 kMaxAncillaryChunks = 128;
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 20;
// Deflate expands by at most about 1032 times: a picture needs at least its pixel data / 1032
// compressed bytes, so a header claiming more than the stream can hold is refused before the
// buffer is allocated.
constexpr uint64_t kMaxInflation = 1032;

struct PngTransfer {
  FXStream* stream;
  uint8_t* pixels;
  png_bytep* rows;
  png_uint_32 width;
  png_uint_32 height;
  char reason[128];
};

void onError(png_structp png, png_const_charp message) {
  auto* transfer = static_cast<PngTransfer*>(png_get_error_ptr(png));
  std::snprintf(transfer->reason, sizeof transfer->reason, "%s", message);
  png_longjmp(png, 1);
}

// libpng's warnings are about data it can still use: the picture decodes, so they stay quiet.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, size_t length) {
  FXStream& stream = *static_cast<PngTransfer*>(png_get_io_ptr(png))->stream;
  if (length > stream.bytesLeft()) png_error(png, "truncated data");
  stream.load8(data, uint32_t(length));
  if (stream.status() != StreamGood) png_error(png, "truncated data");
}

void writeBytes(png_structp png, png_bytep data, size_t length) {
  FXStream& stream = *static_cast<PngTransfer*>(png_get_io_ptr(png))->stream;
  if (length > UINT32_MAX) png_error(png, "write too large");
  stream.save8(data, uint32_t(length));
  if (stream.status() != StreamGood) png_error(png, "stream write failed");
}

void flushNothing(png_structp) {}

// width x height x 4 bytes in size_t; false on overflow.
bool pixelBytes(png_uint_32 width, png_uint_32 height, size_t& bytes) {
  size_t row = 0;
  return !__builtin_mul_overflow(size_t(width), size_t(4), &row) &&
         !__builtin_mul_overflow(row, size_t(height), &bytes);
}

// Points one row pointer at each row of the buffer.
bool makeRows(PngTransfer& transfer) {
  size_t tableBytes = 0;
  if (__builtin_mul_overflow(size_t(transfer.height), sizeof(png_bytep), &tableBytes)) return false;
  if (fxmalloc(&transfer.rows, tableBytes) == 0) return false;
  const size_t rowBytes = size_t(transfer.width) * 4;
  for (png_uint_32 row = 0; row < transfer.height; ++row)
    transfer.rows[row] = transfer.pixels + size_t(row) * rowBytes;
  return true;
}

// Every input becomes 8-bit RGBA: 16-bit channels cut to 8 bits, palettes and grey expanded,
// tRNS made an alpha channel, and alpha 255 added where there is none.
void askForRgba(png_structp png, png_infop info) {
  const int depth = png_get_bit_depth(png, info);
  const int colourType = png_get_color_type(png, info);
  png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

bool decode(png_structp png, png_infop info, PngTransfer& transfer) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &transfer, readBytes);
  png_set_user_limits(png, FXPngMaxSide, FXPngMaxSide);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const uint64_t sourceBits =
      uint64_t(width) * height * png_get_channels(png, info) * png_get_bit_depth(png, info);
  if (sourceBits / 8 > transfer.stream->bytesLeft() * kMaxInflation)
    png_error(png, "truncated data");
  askForRgba(png, info);
  size_t bytes = 0;
  if (!pixelBytes(width, height, bytes) || png_get_rowbytes(png, info) != size_t(width) * 4)
    png_error(png, "unsupported pixel layout");
  if (fxmalloc(&transfer.pixels, bytes) == 0) png_error(png, "out of memory");
  transfer.width = width;
  transfer.height = height;
  if (!makeRows(transfer)) png_error(png, "out of memory");
  png_read_image(png, transfer.rows);
  png_read_end(png, nullptr);
  return true;
}

bool encode(png_structp png, png_infop info, PngTransfer& transfer) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &transfer, writeBytes, flushNothing);
  png_set_IHDR(png, info, transfer.width, transfer.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (!makeRows(transfer)) png_error(png, "out of memory");
  png_write_image(png, transfer.rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

bool fxpngRead(FXStream& stream, uint8_t*& pixels, uint32_t&, int32_t& width, int32_t& height,
               const char* what) {
  PngTransfer transfer{&stream, nullptr, nullptr, 0, 0, "cannot start the PNG reader"};
  bool decoded = false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &transfer, onError, onWarning);
  if (png != nullptr) {
    png_infop info = png_create_info_struct(png);
    if (info != nullptr) decoded = decode(png, info, transfer);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
  fxfree(&transfer.rows);
  if (!decoded) {
    fxfree(&transfer.pixels);
    // A picture that does not decode is shown as nothing, never as a partly filled buffer.
    fxcalloc(&transfer.pixels, 4);
    transfer.width = 1;
    transfer.height = 1;
    fxwarn("%s: unreadable PNG picture: %s.\n", what, transfer.reason);
  }
  pixels = transfer.pixels;
  width = int32_t(transfer.width);
  height = int32_t(transfer.height);
  return decoded;
}

bool fxpngWrite(FXStream& stream, const uint8_t* pixels, uint32_t, int32_t width, int32_t height) {
  if (pixels == nullptr || width < 1 || height < 1) return false;
  PngTransfer transfer{
      &stream, const_cast<uint8_t*>(pixels), nullptr, png_uint_32(width), png_uint_32(height), ""};
  bool encoded = false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &transfer, onError, onWarning);
  if (png != nullptr) {
    png_infop info = png_create_info_struct(png);
    if (info != nullptr) encoded = encode(png, info, transfer);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
  fxfree(&transfer.rows);
  return encoded;
}
