#pragma once
// Colour policies: turn the packed colour 0x00BBGGRR into a pixel value and back, and quantise a
// colour for error diffusion on the formats with fewer than eight bits per channel. Policies hold
// no data; the context templates inherit them.

#include <array>
#include <cstdint>

struct GrColors16 {
  static constexpr int depth = 16;
  static constexpr bool dithers = true;
  // Red and blue keep their top five bits, green its top greenBits; quantize only truncates.
  static constexpr int greenBits = 6;
  static uint32_t pack(uint32_t col) {
    return ((col << 8) & 0xF800) | ((col >> 5) & 0x07E0) | ((col >> 19) & 0x001F);
  }
  static uint32_t unpack(uint32_t p) {
    return ((p & 0x001F) << 19) | ((p & 0x07E0) << 5) | ((p & 0xF800) >> 8);
  }
  // Takes channels in 0..255; returns the pixel and writes the channels it stands for.
  static uint32_t quantize(int red, int green, int blue, int represented[3]) {
    represented[0] = red & 0xF8;
    represented[1] = green & 0xFC;
    represented[2] = blue & 0xF8;
    return pack(static_cast<uint32_t>(red | (green << 8) | (blue << 16)));
  }
};

struct GrColors15 {
  static constexpr int depth = 15;
  static constexpr bool dithers = true;
  static constexpr int greenBits = 5;
  static uint32_t pack(uint32_t col) {
    return ((col << 7) & 0x7C00) | ((col >> 6) & 0x03E0) | ((col >> 19) & 0x001F);
  }
  static uint32_t unpack(uint32_t p) {
    return ((p & 0x001F) << 19) | ((p & 0x03E0) << 6) | ((p & 0x7C00) >> 7);
  }
  static uint32_t quantize(int red, int green, int blue, int represented[3]) {
    represented[0] = red & 0xF8;
    represented[1] = green & 0xF8;
    represented[2] = blue & 0xF8;
    return pack(static_cast<uint32_t>(red | (green << 8) | (blue << 16)));
  }
};

struct GrColors24 {
  static constexpr int depth = 24;
  static constexpr bool dithers = false;
  static uint32_t pack(uint32_t col) {
    return ((col >> 16) & 0xFF) | (col & 0xFF00) | ((col << 16) & 0xFF0000);
  }
  static uint32_t unpack(uint32_t p) { return pack(p); }
};

struct GrColorsRGB {
  static constexpr int depth = 32;
  static constexpr bool dithers = false;
  static uint32_t pack(uint32_t col) { return col; }
  static uint32_t unpack(uint32_t p) { return p; }
};

// The 6 x 6 x 6 colour cube at indexes 20..235, with black at 0 and white at 255.
struct GrColors8 {
  static constexpr int depth = 8;
  static constexpr bool dithers = true;
  // (value + 25) / 51 for value 0..255, by the reciprocal.
  static uint32_t level(uint32_t value) { return ((value + 25) * 1286) >> 16; }
  static uint32_t pack(uint32_t col) {
    return 20 + 36 * level((col >> 16) & 0xFF) + 6 * level((col >> 8) & 0xFF) + level(col & 0xFF);
  }
  static uint32_t unpack(uint32_t i) {
    i &= 0xFF;
    if (i == 0) return 0x000000;
    if (i == 255) return 0xFFFFFF;
    // Indexes outside the cube are never written; read them as the nearest cube end.
    const uint32_t k = i < 20 ? 0 : i > 235 ? 215 : i - 20;
    return (k / 36) * 0x330000 + ((k / 6) % 6) * 0x3300 + (k % 6) * 0x33;
  }
  static uint32_t quantize(int red, int green, int blue, int represented[3]) {
    const uint32_t r = level(red), g = level(green), b = level(blue);
    represented[0] = static_cast<int>(r * 51);
    represented[1] = static_cast<int>(g * 51);
    represented[2] = static_cast<int>(b * 51);
    return 20 + 36 * b + 6 * g + r;
  }
};

// The 16-colour palette; pixels are its indexes.
struct GrColors4 {
  static constexpr int depth = 4;
  static constexpr bool dithers = true;
  // Entries red, green, blue, 0: read as a little-endian word each is the packed colour.
  static constexpr uint8_t palette[16][4] = {
      {0, 0, 0, 0},     {0, 0, 170, 0},    {0, 170, 0, 0},    {0, 170, 170, 0},
      {170, 0, 0, 0},   {170, 0, 170, 0},  {170, 85, 0, 0},   {170, 170, 170, 0},
      {85, 85, 85, 0},  {85, 85, 255, 0},  {85, 255, 85, 0},  {85, 255, 255, 0},
      {255, 85, 85, 0}, {255, 85, 255, 0}, {255, 255, 85, 0}, {255, 255, 255, 0},
  };

  // Entry i: the palette index nearest to the colour whose three top bits per channel are those
  // of i (red bits 0-2, green 3-5, blue 6-8) and whose other bits are zero. Ties keep the lower
  // index. The table is built once, at compile time, so every reader sees the same values.
  static constexpr std::array<uint8_t, 512> buildNearest() {
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i) {
      const int r = (i & 7) * 32, g = ((i >> 3) & 7) * 32, b = ((i >> 6) & 7) * 32;
      int best = 0;
      int bestDistance = r * r + g * g + b * b;
      for (int e = 1; e < 16; ++e) {
        const int dr = r - palette[e][0], dg = g - palette[e][1], db = b - palette[e][2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
          best = e;
          bestDistance = distance;
        }
      }
      table[i] = static_cast<uint8_t>(best);
    }
    return table;
  }
  static const std::array<uint8_t, 512> nearest;

  static uint32_t nearestIndex(uint32_t red, uint32_t green, uint32_t blue) {
    return nearest[((blue >> 5) << 6) | ((green >> 5) << 3) | (red >> 5)];
  }
  static uint32_t pack(uint32_t col) {
    return nearest[((col >> 15) & 0x1C0) | ((col >> 10) & 0x038) | ((col >> 5) & 0x007)];
  }
  // Masked to the palette: the default background (255) and inverted indexes have bits above it.
  static uint32_t unpack(uint32_t i) {
    const uint8_t* entry = palette[i & 0x0F];
    return entry[0] | (uint32_t{entry[1]} << 8) | (uint32_t{entry[2]} << 16);
  }
  static uint32_t quantize(int red, int green, int blue, int represented[3]) {
    const uint32_t index = nearestIndex(static_cast<uint32_t>(red), static_cast<uint32_t>(green),
                                        static_cast<uint32_t>(blue));
    for (int c = 0; c < 3; ++c) represented[c] = palette[index][c];
    return index;
  }
};

inline constexpr std::array<uint8_t, 512> GrColors4::nearest = GrColors4::buildNearest();
