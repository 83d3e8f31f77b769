#include "toolkit/tests/png_fixtures.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace fxtest {

namespace {

// Bytes written so far; plain, since libpng may jump out past it.
struct Sink {
  uint8_t* data;
  size_t size;
};

void append(png_structp png, png_bytep bytes, size_t length) {
  Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
  auto* grown = static_cast<uint8_t*>(std::realloc(sink.data, sink.size + length));
  if (grown == nullptr) png_error(png, "out of memory");
  sink.data = grown;
  std::memcpy(sink.data + sink.size, bytes, length);
  sink.size += length;
}

void flushNothing(png_structp) {}

int channelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

bool write(const PngFixture& fixture, Sink& sink, png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &sink, append, flushNothing);
  png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height), fixture.bitDepth,
               fixture.colourType, fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  const int entries = int(fixture.palette.size() / 3);
  for (int entry = 0; entry < entries; ++entry)
    palette[entry] = {fixture.palette[size_t(entry) * 3], fixture.palette[size_t(entry) * 3 + 1],
                      fixture.palette[size_t(entry) * 3 + 2]};
  if (entries > 0) png_set_PLTE(png, info, palette, entries);
  if (!fixture.transparency.empty())
    png_set_tRNS(png, info, fixture.transparency.data(), int(fixture.transparency.size()), nullptr);
  png_write_info(png, info);
  const size_t rowBytes =
      (size_t(fixture.width) * size_t(channelsOf(fixture.colourType)) * size_t(fixture.bitDepth) +
       7) /
      8;
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int row = 0; row < fixture.height; ++row)
      png_write_row(png, fixture.rows.data() + size_t(row) * rowBytes);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> MakePng(const PngFixture& fixture) {
  Sink sink{nullptr, 0};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && write(fixture, sink, png, info);
  png_destroy_write_struct(&png, &info);
  std::vector<uint8_t> bytes;
  if (written) bytes.assign(sink.data, sink.data + sink.size);
  std::free(sink.data);
  return bytes;
}

std::vector<DecodedFixture> ReaderFixtures() {
  std::vector<DecodedFixture> fixtures;
  // Palette entries 0 and 1 carry tRNS alphas, entry 2 is opaque by default.
  fixtures.push_back({"palette with tRNS",
                      {2,
                       2,
                       8,
                       PNG_COLOR_TYPE_PALETTE,
                       false,
                       {0, 1, 2, 1},
                       {10, 20, 30, 40, 50, 60, 70, 80, 90},
                       {0, 128}},
                      {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255, 40, 50, 60, 128}});
  // 16-bit grey keeps its high bytes and becomes opaque RGB.
  fixtures.push_back({"16-bit grey",
                      {3, 1, 16, PNG_COLOR_TYPE_GRAY, false, {0x12, 0x34, 0xab, 0xcd, 0xff, 0xff}},
                      {0x12, 0x12, 0x12, 255, 0xab, 0xab, 0xab, 255, 0xff, 0xff, 0xff, 255}});
  fixtures.push_back({"grey with alpha",
                      {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {10, 0, 200, 77}},
                      {10, 10, 10, 0, 200, 200, 200, 77}});
  // Interlaced RGB large enough for every pass to hold pixels.
  DecodedFixture interlaced{"interlaced RGB", {9, 9, 8, PNG_COLOR_TYPE_RGB, true, {}}, {}};
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const uint8_t pixel[3] = {uint8_t(x * 25), uint8_t(y * 25), uint8_t(x * 9 + y)};
      interlaced.fixture.rows.insert(interlaced.fixture.rows.end(), pixel, pixel + 3);
      interlaced.rgba.insert(interlaced.rgba.end(), pixel, pixel + 3);
      interlaced.rgba.push_back(255);
    }
  }
  fixtures.push_back(interlaced);
  return fixtures;
}

}  // namespace fxtest
