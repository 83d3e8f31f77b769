#pragma once
// PNG files made by libpng's own writer from known raw rows, for the PNG reader's tests and the
// png_image fuzz seeds.

#include <cstdint>
#include <vector>

namespace fxtest {

struct PngFixture {
  int width;
  int height;
  int bitDepth;
  // libpng's colour types: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
  int colourType;
  bool interlaced;
  // Raw rows as the file stores them (16-bit samples big-endian), each row packed.
  std::vector<uint8_t> rows;
  // Palette as RGB triples, and tRNS: alphas of the first palette entries.
  std::vector<uint8_t> palette = {};
  std::vector<uint8_t> transparency = {};
};

// The whole file; empty when libpng refuses the description.
std::vector<uint8_t> MakePng(const PngFixture& fixture);

// The fixtures of the reader's tests with the RGBA bytes each decodes to.
struct DecodedFixture {
  const char* name;
  PngFixture fixture;
  std::vector<uint8_t> rgba;
};
std::vector<DecodedFixture> ReaderFixtures();

}  // namespace fxtest
