#include "graphics/colour_policies.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

struct PolicyCase {
  const char* what;
  uint32_t (*pack)(uint32_t);
  uint32_t (*unpack)(uint32_t);
  uint32_t colour;
  uint32_t pixel;
  uint32_t readBack;
};

TEST(ColourPolicies, PackAndUnpackEdgeCases) {
  const PolicyCase cases[] = {
      {"16 white", GrColors16::pack, GrColors16::unpack, Rgb(255, 255, 255), 0xFFFF,
       Rgb(248, 252, 248)},
      {"16 red", GrColors16::pack, GrColors16::unpack, Rgb(255, 0, 0), 0xF800, Rgb(248, 0, 0)},
      {"16 blue", GrColors16::pack, GrColors16::unpack, Rgb(0, 0, 255), 0x001F, Rgb(0, 0, 248)},
      {"15 white", GrColors15::pack, GrColors15::unpack, Rgb(255, 255, 255), 0x7FFF,
       Rgb(248, 248, 248)},
      {"24 exchange", GrColors24::pack, GrColors24::unpack, Rgb(0x56, 0x34, 0x12), 0x563412,
       Rgb(0x56, 0x34, 0x12)},
      {"24 drops alpha", GrColors24::pack, GrColors24::unpack, 0xAB000000 | Rgb(1, 2, 3), 0x010203,
       Rgb(1, 2, 3)},
      {"RGB keeps alpha", GrColorsRGB::pack, GrColorsRGB::unpack, 0x80123456, 0x80123456,
       0x80123456},
      {"8 black", GrColors8::pack, GrColors8::unpack, Rgb(0, 0, 0), 20, Rgb(0, 0, 0)},
      {"8 white", GrColors8::pack, GrColors8::unpack, Rgb(255, 255, 255), 235, Rgb(255, 255, 255)},
      {"8 grey 128", GrColors8::pack, GrColors8::unpack, Rgb(128, 128, 128), 149,
       Rgb(153, 153, 153)},
      {"4 black", GrColors4::pack, GrColors4::unpack, Rgb(0, 0, 0), 0, Rgb(0, 0, 0)},
      {"4 white", GrColors4::pack, GrColors4::unpack, Rgb(255, 255, 255), 15, Rgb(255, 255, 255)},
      {"4 grey 128", GrColors4::pack, GrColors4::unpack, Rgb(128, 128, 128), 7, Rgb(170, 170, 170)},
      {"4 grey 192", GrColors4::pack, GrColors4::unpack, Rgb(192, 192, 192), 7, Rgb(170, 170, 170)},
      {"4 grey 64", GrColors4::pack, GrColors4::unpack, Rgb(64, 64, 64), 8, Rgb(85, 85, 85)},
      {"4 red", GrColors4::pack, GrColors4::unpack, Rgb(255, 0, 0), 4, Rgb(170, 0, 0)},
      {"4 green", GrColors4::pack, GrColors4::unpack, Rgb(0, 255, 0), 2, Rgb(0, 170, 0)},
      {"4 blue", GrColors4::pack, GrColors4::unpack, Rgb(0, 0, 255), 1, Rgb(0, 0, 170)},
      {"4 yellow", GrColors4::pack, GrColors4::unpack, Rgb(255, 255, 0), 14, Rgb(255, 255, 85)},
      {"4 grey 31", GrColors4::pack, GrColors4::unpack, Rgb(31, 31, 31), 0, Rgb(0, 0, 0)},
      {"4 grey 32", GrColors4::pack, GrColors4::unpack, Rgb(32, 32, 32), 0, Rgb(0, 0, 0)},
      {"4 grey 224", GrColors4::pack, GrColors4::unpack, Rgb(224, 224, 224), 15,
       Rgb(255, 255, 255)},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.pack(c.colour), c.pixel);
    EXPECT_EQ(c.unpack(c.pixel), c.readBack);
  }
}

TEST(ColourPolicies, IndexesReadBackWithinTheirPalettes) {
  EXPECT_EQ(GrColors8::unpack(0), 0u);
  EXPECT_EQ(GrColors8::unpack(255), 0xFFFFFFu);
  // Inverting maps the cube onto itself: 20 + k and 235 - k.
  EXPECT_EQ(20 ^ 255, 235);
  for (uint32_t k = 0; k < 216; ++k) EXPECT_EQ((20 + k) ^ 255, 235 - k);
  // The 4-bit background 255 and inverted indexes read as the palette entry of their low bits.
  EXPECT_EQ(GrColors4::unpack(255), Rgb(255, 255, 255));
  EXPECT_EQ(GrColors4::unpack(0xF8), Rgb(85, 85, 85));
}

TEST(ColourPolicies, PackOfEveryColourFollowsTheFormulas) {
  for (uint32_t col = 0; col < (1u << 24); ++col) {
    const uint32_t r = col & 0xFF, g = (col >> 8) & 0xFF, b = col >> 16;
    const uint32_t p16 = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    const uint32_t p15 = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    const uint32_t p24 = r << 16 | g << 8 | b;
    const uint32_t p8 = 20 + 36 * ((b + 25) / 51) + 6 * ((g + 25) / 51) + (r + 25) / 51;
    const uint32_t p4 = GrColors4::nearest[(b >> 5) << 6 | (g >> 5) << 3 | (r >> 5)];
    if (GrColors16::pack(col) != p16 || GrColors15::pack(col) != p15 ||
        GrColors24::pack(col) != p24 || GrColors8::pack(col) != p8 || GrColors4::pack(col) != p4 ||
        GrColorsRGB::pack(col) != col) {
      FAIL() << "colour " << std::hex << col;
    }
  }
}

TEST(ColourPolicies, UnpackOfEveryPixelFollowsTheFormulas) {
  for (uint32_t p = 0; p < 0x10000; ++p) {
    const uint32_t u16 = ((p >> 11) << 3) | (((p >> 5) & 0x3F) << 2) << 8 | ((p & 0x1F) << 3) << 16;
    ASSERT_EQ(GrColors16::unpack(p), u16) << p;
    if (p < 0x8000) {
      const uint32_t u15 =
          ((p >> 10) << 3) | (((p >> 5) & 0x1F) << 3) << 8 | ((p & 0x1F) << 3) << 16;
      ASSERT_EQ(GrColors15::unpack(p), u15) << p;
    }
  }
  for (uint32_t r = 0; r < 6; ++r) {
    for (uint32_t g = 0; g < 6; ++g) {
      for (uint32_t b = 0; b < 6; ++b) {
        ASSERT_EQ(GrColors8::unpack(20 + 36 * b + 6 * g + r), Rgb(r * 51, g * 51, b * 51));
      }
    }
  }
}

TEST(ColourPolicies, NearestTableIsTheBruteForceNearestWithoutTies) {
  for (int i = 0; i < 512; ++i) {
    const int r = (i & 7) * 32, g = ((i >> 3) & 7) * 32, b = ((i >> 6) & 7) * 32;
    int best = -1;
    int bestDistance = 1 << 30;
    int ties = 0;
    for (int e = 0; e < 16; ++e) {
      const int dr = r - GrColors4::palette[e][0], dg = g - GrColors4::palette[e][1],
                db = b - GrColors4::palette[e][2];
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        best = e;
        bestDistance = distance;
        ties = 0;
      } else if (distance == bestDistance) {
        ++ties;
      }
    }
    EXPECT_EQ(GrColors4::nearest[i], best) << i;
    EXPECT_EQ(ties, 0) << i;
  }
  // Each palette entry read as a little-endian word is its packed colour.
  EXPECT_EQ(GrColors4::unpack(6), Rgb(170, 85, 0));
  EXPECT_EQ(GrColors4::palette[6][3], 0);
}

struct QuantizeCase {
  const char* what;
  uint32_t (*quantize)(int, int, int, int[3]);
  int in[3];
  uint32_t pixel;
  int error[3];  // (value - represented) / 2, toward zero
};

TEST(ColourPolicies, QuantizationEdgeCases) {
  const QuantizeCase cases[] = {
      {"16 green 3", GrColors16::quantize, {0, 3, 0}, 0x0000, {0, 1, 0}},
      {"16 red 7", GrColors16::quantize, {7, 0, 0}, 0x0000, {3, 0, 0}},
      {"16 white", GrColors16::quantize, {255, 255, 255}, 0xFFFF, {3, 1, 3}},
      {"15 all 7", GrColors15::quantize, {7, 7, 7}, 0x0000, {3, 3, 3}},
      {"8 value 25", GrColors8::quantize, {25, 25, 25}, 20, {12, 12, 12}},
      {"8 value 26", GrColors8::quantize, {26, 0, 0}, 21, {-12, 0, 0}},
      {"4 grey 100", GrColors4::quantize, {100, 100, 100}, 8, {7, 7, 7}},
      {"4 grey 190", GrColors4::quantize, {190, 190, 190}, 7, {10, 10, 10}},
  };
  for (const QuantizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    int represented[3];
    EXPECT_EQ(c.quantize(c.in[0], c.in[1], c.in[2], represented), c.pixel);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ((c.in[ch] - represented[ch]) / 2, c.error[ch]) << ch;
  }
}

TEST(ColourPolicies, QuantizeStandsForUnpackOfPack) {
  auto check = [](auto policy, const char* what) {
    using P = decltype(policy);
    for (int v = 0; v < 256; v += 3) {
      for (int w = 0; w < 256; w += 17) {
        int represented[3];
        const uint32_t pixel = P::quantize(v, w, 255 - v, represented);
        const uint32_t colour = P::unpack(pixel);
        ASSERT_EQ(pixel, P::pack(Rgb(v, w, 255 - v))) << what;
        ASSERT_EQ(Rgb(represented[0], represented[1], represented[2]), colour) << what;
      }
    }
  };
  check(GrColors16{}, "16");
  check(GrColors15{}, "15");
  check(GrColors8{}, "8");
  check(GrColors4{}, "4");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
