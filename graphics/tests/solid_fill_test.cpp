// Solid fills take three paths by the shape of a span: whole rows as one run, a narrow span
// straight down the band (in overlapping pixel pairs at 32 bits), anything else a run per row
// (short runs in overlapping pairs too). Each must leave the bytes that plotting every pixel of
// the region leaves, at every depth.

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::OwnedImage;

constexpr int kWidth = 19;
constexpr int kHeight = 9;

struct FillShape {
  const char* name;
  std::initializer_list<GrRect> rects;
};

const FillShape kShapes[] = {
    {"one pixel", {{5, 3, 6, 4}}},
    {"column of one", {{1, 0, 2, 9}}},
    {"column of two at an odd x", {{3, 1, 5, 8}}},
    {"widest narrow column", {{0, 0, 8, 9}}},
    {"just wider", {{2, 2, 11, 7}}},
    {"two narrow spans a band", {{1, 0, 4, 9}, {6, 0, 9, 9}}},
    {"narrow beside wide", {{0, 1, 5, 8}, {7, 1, 18, 8}}},
    {"three narrow of 1, 6 and 7", {{0, 0, 1, 9}, {3, 0, 9, 9}, {11, 0, 18, 9}}},
    {"whole rows", {{0, 2, kWidth, 6}}},
    {"frame pad", {{0, 0, kWidth, 2}, {0, 2, 3, 7}, {16, 2, kWidth, 7}, {0, 7, kWidth, 9}}},
};

GrRegion regionOf(std::initializer_list<GrRect> rects) {
  GrRegion region;
  region.init();
  for (const GrRect& rect : rects) region.uniteRect(rect);
  return region;
}

// Every span width from 1 to the surface's, at an even and an odd start.
std::vector<std::pair<std::string, GrRegion>> everyWidth() {
  std::vector<std::pair<std::string, GrRegion>> cases;
  for (int width = 1; width < kWidth; ++width) {
    for (int x : {0, 1}) {
      if (x + width > kWidth) continue;
      cases.emplace_back("width " + std::to_string(width) + " at " + std::to_string(x),
                         regionOf({{x, 1, x + width, 8}}));
    }
  }
  return cases;
}

// Fills `fill` (under `clip` when given) with one fillRegion call and, on a second image, pixel
// by pixel; the two images must come out alike.
void ExpectFillEqualsPlotting(const grtest::Format& format, const GrRegion& fill,
                              const GrRegion* clip = nullptr) {
  OwnedImage fast(format, kWidth, kHeight);
  OwnedImage general(format, kWidth, kHeight);
  fast.fillBytes(7);
  general.fillBytes(7);
  for (OwnedImage* image : {&fast, &general}) {
    auto context = GrNewImageContext(image->image);
    if (clip != nullptr) context->setClipRegion(*clip);
    context->setForeground(0x3C7A1D);
    if (image == &fast) {
      context->fillRegion(fill);
      continue;
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (fill.contains(x, y)) context->drawPoint(x, y);
      }
    }
  }
  EXPECT_EQ(fast.bytes(), general.bytes());
}

TEST(FastPaths, SolidFillOfEveryBandShapeEqualsPlottingEachPixel) {
  std::vector<std::pair<std::string, GrRegion>> cases = everyWidth();
  for (const FillShape& shape : kShapes) cases.emplace_back(shape.name, regionOf(shape.rects));
  for (const grtest::Format& format : grtest::kFormats) {
    for (const auto& [name, region] : cases) {
      SCOPED_TRACE(std::string(format.name) + " " + name);
      ExpectFillEqualsPlotting(format, region);
    }
  }
}

// A rectangle that the clip holds whole is filled as it is; any other is cut to the clip first.
// Under a frame's ring of a clip: inside one band, down the side across bands, over the hole,
// partly outside, wholly outside.
TEST(FastPaths, RectangleFillsUnderAClipEqualPlottingEachPixel) {
  const GrRegion clip =
      regionOf({{0, 0, kWidth, 2}, {0, 2, 3, 7}, {16, 2, kWidth, 7}, {0, 7, kWidth, 9}});
  const std::pair<const char*, GrRect> kRects[] = {
      {"in the top band", {2, 0, 15, 2}},   {"down the left side", {1, 0, 2, 9}},
      {"down the right side", {16, 1, 18, 9}}, {"over the hole", {1, 1, 18, 8}},
      {"in the hole", {5, 3, 12, 6}},       {"past the surface", {-3, -2, 4, 20}},
  };
  for (const grtest::Format& format : grtest::kFormats) {
    for (const auto& [name, rect] : kRects) {
      SCOPED_TRACE(std::string(format.name) + " " + name);
      ExpectFillEqualsPlotting(format, regionOf({rect}), &clip);
    }
  }
}

// A border's lines in one call must leave what filling them one by one leaves: later ones over
// earlier ones, each cut to the clip, the last colour left as the foreground. Solid copies take
// the row-by-row path; a stipple and an inverting function go through the plain fills.
TEST(FastPaths, ColourRectFillsEqualFillingEachInTurn) {
  const GrRegion ring =
      regionOf({{0, 0, kWidth, 2}, {0, 2, 3, 7}, {16, 2, kWidth, 7}, {0, 7, kWidth, 9}});
  // A two-pixel border over a background, its corners overlapping, one line empty, one past the
  // surface.
  const GrColourRect kFills[] = {
      {{0, 0, kWidth, kHeight}, 0x101010}, {{0, 0, 18, 1}, 0x20A0FF}, {{0, 0, 1, 8}, 0x20A0FF},
      {{1, 1, 17, 2}, 0x405060},           {{1, 1, 2, 7}, 0x405060},  {{0, 8, kWidth, 9}, 0xE0E0E0},
      {{18, 0, 19, 9}, 0xE0E0E0},          {{1, 7, 18, 8}, 0x806040}, {{17, 1, 18, 8}, 0x806040},
      {{5, 5, 5, 9}, 0x00FF00},            {{-4, 3, 30, 4}, 0x0000FF}, {{9, -3, 10, 12}, 0xFF0000},
  };
  // A gradient's bands: many runs a row, stored on the first row of each stretch and copied
  // down, with gaps between them that keep what lay there.
  const GrColourRect kBands[] = {
      {{0, 1, 2, 8}, 0x102030}, {{2, 1, 4, 8}, 0x203040},  {{6, 1, 8, 8}, 0x304050},
      {{8, 1, 9, 8}, 0x405060}, {{9, 2, 12, 6}, 0x506070}, {{12, 1, 15, 8}, 0x607080},
      {{3, 4, 7, 5}, 0x708090}, {{20, 0, 23, 9}, 0x8090A0},
  };
  const std::span<const GrColourRect> kLists[] = {kFills, kBands};
  const uint8_t kStipple[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  struct Mode {
    const char* name;
    const GrRegion* clip;
    bool stippled;
    int32_t rasterOp;
  };
  const Mode kModes[] = {{"solid", nullptr, false, 4},
                         {"solid under a ring", &ring, false, 4},
                         {"stippled", nullptr, true, 4},
                         {"inverting under a ring", &ring, false, 6}};
  for (const grtest::Format& format : grtest::kFormats) {
    for (const Mode& mode : kModes) {
      for (const std::span<const GrColourRect> list : kLists) {
        SCOPED_TRACE(std::string(format.name) + " " + mode.name +
                     (list.data() == kBands ? ", bands" : ", border"));
        OwnedImage batched(format, kWidth, kHeight);
        OwnedImage oneByOne(format, kWidth, kHeight);
        for (OwnedImage* image : {&batched, &oneByOne}) {
          image->fillBytes(7);
          auto context = GrNewImageContext(image->image);
          if (mode.clip != nullptr) context->setClipRegion(*mode.clip);
          if (mode.stippled) context->setPattern(kStipple, 0, 0, 1);
          context->setRasterOp(mode.rasterOp);
          if (image == &batched) {
            context->fillColourRects(list.data(), uint32_t(list.size()));
          } else {
            for (const GrColourRect& fill : list) {
              context->setForeground(fill.colour);
              if (fill.rect.x1 < fill.rect.x2 && fill.rect.y1 < fill.rect.y2)
                context->fillRegion(regionOf({fill.rect}));
            }
          }
          // The foreground left behind, seen through one more point.
          context->setPattern(kStipple, 0, 0, 0);
          context->setRasterOp(4);
          context->drawPoint(10, 4);
        }
        EXPECT_EQ(batched.bytes(), oneByOne.bytes());
      }
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
