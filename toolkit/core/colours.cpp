#include "toolkit/core/colours.h"

#include <algorithm>

namespace {

uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

uint32_t opaque(uint32_t red, uint32_t green, uint32_t blue) {
  return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

// Dark channels are raised to 31 first, so that black still gets a visible highlight.
uint32_t lighter(uint32_t c) {
  return std::min<uint32_t>(255, std::max<uint32_t>(c, 31) * 133 / 100);
}

uint32_t darker(uint32_t c) { return c * 66 / 100; }

}  // namespace

uint32_t fxhilitecolor(uint32_t colour) {
  return opaque(lighter(channel(colour, 0)), lighter(channel(colour, 8)),
                lighter(channel(colour, 16)));
}

uint32_t fxshadowcolor(uint32_t colour) {
  return opaque(darker(channel(colour, 0)), darker(channel(colour, 8)),
                darker(channel(colour, 16)));
}

void fxrgb_to_hsv(float& hue, float& saturation, float& value, float red, float green, float blue) {
  float largest = std::max({red, green, blue});
  float smallest = std::min({red, green, blue});
  float delta = largest - smallest;
  value = largest;
  saturation = largest != 0.0f ? delta / largest : 0.0f;
  if (saturation == 0.0f) {
    hue = 0.0f;
    return;
  }
  float sector;
  if (red == largest) {
    sector = (green - blue) / delta;
  } else if (green == largest) {
    sector = 2.0f + (blue - red) / delta;
  } else {
    sector = 4.0f + (red - green) / delta;
  }
  hue = sector * 60.0f;
  if (hue < 0.0f) hue += 360.0f;
}

void fxhsv_to_rgb(float& red, float& green, float& blue, float hue, float saturation, float value) {
  if (saturation == 0.0f) {
    red = green = blue = value;
    return;
  }
  if (hue == 360.0f) hue = 0.0f;
  float h = hue / 60.0f;
  // Only sectors 0 to 5 have a colour; the test also keeps the conversion to int defined.
  if (!(h > -1.0f && h < 6.0f)) return;
  int sector = static_cast<int>(h);
  float f = h - static_cast<float>(sector);
  float p = value * (1.0f - saturation);
  float q = value * (1.0f - saturation * f);
  float t = value * (1.0f - saturation * (1.0f - f));
  auto set = [&](float r, float g, float b) {
    red = r;
    green = g;
    blue = b;
  };
  switch (sector) {
    case 0:
      set(value, t, p);
      break;
    case 1:
      set(q, value, p);
      break;
    case 2:
      set(p, value, t);
      break;
    case 3:
      set(p, q, value);
      break;
    case 4:
      set(t, p, value);
      break;
    default:
      set(value, p, q);
      break;
  }
}
