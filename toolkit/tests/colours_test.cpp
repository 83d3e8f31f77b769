#include "toolkit/core/colours.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(ColoursTest, BorderColoursOfABase) {
  struct Case {
    uint32_t base;
    uint32_t hilite;
    uint32_t shadow;
  };
  const Case cases[] = {
      {rgba(255, 255, 255), rgba(255, 255, 255), rgba(168, 168, 168)},
      {rgba(200, 10, 100), rgba(255, 41, 133), rgba(132, 6, 66)},
      {rgba(0, 0, 0), rgba(41, 41, 41), rgba(0, 0, 0)},
      // The base's alpha is ignored: both come out opaque.
      {rgba(31, 32, 192, 0), rgba(41, 42, 255), rgba(20, 21, 126)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fxhilitecolor(c.base), c.hilite) << std::hex << c.base;
    EXPECT_EQ(fxshadowcolor(c.base), c.shadow) << std::hex << c.base;
  }
}

TEST(ColoursTest, RgbToHsv) {
  struct Case {
    float red, green, blue;
    float hue, saturation, value;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 1, 1},
      {0, 1, 0, 120, 1, 1},
      {0, 0, 1, 240, 1, 1},
      {1, 0, 1, 300, 1, 1},  // a negative sector turns into the top of the circle
      {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
      {0, 0, 0, 0, 0, 0},
      {1, 0.5f, 0, 30, 1, 1},
  };
  for (const Case& c : cases) {
    float hue = -1, saturation = -1, value = -1;
    fxrgb_to_hsv(hue, saturation, value, c.red, c.green, c.blue);
    EXPECT_FLOAT_EQ(hue, c.hue) << c.red << " " << c.green << " " << c.blue;
    EXPECT_FLOAT_EQ(saturation, c.saturation) << c.red << " " << c.green << " " << c.blue;
    EXPECT_FLOAT_EQ(value, c.value) << c.red << " " << c.green << " " << c.blue;
  }
}

TEST(ColoursTest, HsvToRgb) {
  constexpr float kUnchanged = 7;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float hue, saturation, value;
    float red, green, blue;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 0, 0},
      {360, 1, 1, 1, 0, 0},
      {120, 1, 1, 0, 1, 0},
      {240, 1, 1, 0, 0, 1},
      {300, 1, 1, 1, 0, 1},
      {30, 1, 1, 1, 0.5f, 0},
      {200, 0, 0.25f, 0.25f, 0.25f, 0.25f},
      // Sector 0 with a negative fraction.
      {-30, 1, 1, 1, -0.5f, 0},
      // No sector: the outputs stay as they were.
      {400, 1, 1, kUnchanged, kUnchanged, kUnchanged},
      {-60, 1, 1, kUnchanged, kUnchanged, kUnchanged},
      {nan, 1, 1, kUnchanged, kUnchanged, kUnchanged},
  };
  for (const Case& c : cases) {
    float red = kUnchanged, green = kUnchanged, blue = kUnchanged;
    fxhsv_to_rgb(red, green, blue, c.hue, c.saturation, c.value);
    EXPECT_FLOAT_EQ(red, c.red) << "hue " << c.hue;
    EXPECT_FLOAT_EQ(green, c.green) << "hue " << c.hue;
    EXPECT_FLOAT_EQ(blue, c.blue) << "hue " << c.hue;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
