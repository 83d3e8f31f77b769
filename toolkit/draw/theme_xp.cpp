#include "toolkit/draw/theme_xp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/visual.h"

FXThemeXP::FXThemeXP(FXApp* application) : app(application) { loadResources(); }

FXThemeXP::~FXThemeXP() { freeResources(); }

bool FXThemeXP::themeColor(uint32_t& colour, int32_t index) {
  switch (index) {
    case 0:
      colour = 0xffe6f6f8u;
      return true;  // base
    case 1:
      colour = 0xff743c00u;
      return true;  // border
    case 2:
      colour = 0xffffffffu;
      return true;  // hilite
    case 8:
      colour = 0xffb99d7fu;
      return true;  // frame outline
    default:
      return false;
  }
}

bool FXThemeXP::scrollbarWidth(int32_t& width) {
  width = 17;
  return true;
}

bool FXThemeXP::paintEtchedFrame(FXPaintDevice*, int32_t, int32_t, int32_t, int32_t) {
  return false;
}

bool FXThemeXP::repaintOnFocus(void*) { return true; }

namespace {

// Step i of n between two colour words, channel by channel, opaque.
uint32_t gradientStep(uint32_t from, uint32_t to, int32_t i, int32_t n) {
  uint32_t colour = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t a = int32_t((from >> shift) & 0xffu);
    const int32_t b = int32_t((to >> shift) & 0xffu);
    colour |= uint32_t(a + (b - a) * i / n) << shift;
  }
  return colour;
}

// Bands along one axis: band i ends at start + length * i / n, so band 0 is empty; what the last
// band leaves is filled in its colour. The bands go down in one call, which stores them row by
// row instead of a narrow column at a time; the last step's colour stays the foreground.
void paintBands(FXPaintDevice& dc, const FXRectangle& area, bool vertical, uint32_t from,
                uint32_t to) {
  const int32_t start = vertical ? area.y : area.x;
  const int32_t length = vertical ? area.h : area.w;
  const int32_t n = length >= 255 ? 255 : length;
  if (n <= 0) return;
  thread_local std::vector<FXColouredRect> bands;
  bands.clear();
  auto band = [&](int32_t begin, int32_t end, uint32_t colour) {
    if (vertical)
      bands.push_back({area.x, begin, area.w, end - begin, colour});
    else
      bands.push_back({begin, area.y, end - begin, area.h, colour});
  };
  int32_t previous = start;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t end = start + length * i / n;
    if (end > previous) band(previous, end, gradientStep(from, to, i, n));
    previous = end;
  }
  // The last band, empty when the steps reached the end: it still leaves its colour.
  band(previous, std::max(previous, start + length), gradientStep(from, to, n - 1, n));
  dc.paintColouredRects(bands.data(), uint32_t(bands.size()));
}

int32_t depthOf(const FXPaintDevice& dc) {
  return dc.getVisual() != nullptr ? dc.getVisual()->getDepth() : 32;
}

}  // namespace

void FXThemeXP::drawGradient(FXPaintDevice* dc, const FXRectangle& area, uint32_t flags) {
  if ((flags & 3) == 3) return;
  const uint32_t from = dc->foreColor();
  const uint32_t to = dc->backColor();
  const bool vertical = (flags & 1) != 0;
  // Shallow displays get the bands through a true-colour image, dithered once on the way down.
  if (dc->hasCapability(3) && depthOf(*dc) <= 16 && area.w > 0 && area.h > 0) {
    FXImage image(dc->application(), nullptr, ImageAlpha | ImageOwned, area.w, area.h);
    image.create();
    {
      auto offScreen = FXPaintDevice::forDrawable(&image);
      offScreen->moveOrigin(-area.x, -area.y);
      paintBands(*offScreen, area, vertical, from, to);
    }
    const uint8_t opaque[4] = {0, 1, 1, 255};
    dc->drawImageBlended(area, &image, 0, 0, opaque);
    return;
  }
  paintBands(*dc, area, vertical, from, to);
}

void FXThemeXP::drawSkinFrame(FXPaintDevice* dc, const FXRectangle& destination,
                              const FXImage* skin, int32_t frame, int32_t frames, uint32_t flags) {
  const int32_t frameHeight = skin->getHeight() / frames;
  drawSkin(dc, destination, skin,
           FXRectangle(0, frame * frameHeight, skin->getWidth(), frameHeight), flags);
}
