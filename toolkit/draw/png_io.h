#pragma once
// PNG pictures over the toolkit's streams, with libpng. Pixels are 4 bytes each (red, green, blue,
// alpha), rows from the top without gaps; buffers come from the toolkit's block allocator
// (fxmalloc) and belong to the caller. The transparent colour is neither read nor written.
// PNG data is outside input: it is bounded by what the stream holds, by a size limit of 8192 x
// 8192 and by a limit on ancillary chunks.

#include <cstdint>

class FXStream;

// The largest width and height a picture may have.
constexpr uint32_t FXPngMaxSide = 8192;

// Reads one picture from the stream's position. On success the new buffer and its size are
// stored and the answer is true. Data that does not decode gives a new 1 x 1 transparent picture,
// one warning naming `what` and the reason, and false; nothing is left half filled.
bool fxpngRead(FXStream& stream, uint8_t*& pixels, uint32_t& transparentColour, int32_t& width,
               int32_t& height, const char* what = "fxpngRead");

// Writes the buffer as an 8-bit RGBA picture without interlacing; false when libpng or the
// stream fails.
bool fxpngWrite(FXStream& stream, const uint8_t* pixels, uint32_t transparentColour, int32_t width,
                int32_t height);
