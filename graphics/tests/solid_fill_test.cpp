// Solid fills take three paths by the shape of a band: whole rows as one run, a lone narrow span
// a pixel at a time down the band, anything else a run per span and row. Each must leave the
// bytes that plotting every pixel of the region leaves, at every depth.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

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
    {"whole rows", {{0, 2, kWidth, 6}}},
    {"frame pad", {{0, 0, kWidth, 2}, {0, 2, 3, 7}, {16, 2, kWidth, 7}, {0, 7, kWidth, 9}}},
};

GrRegion regionOf(const FillShape& shape) {
  GrRegion region;
  region.init();
  for (const GrRect& rect : shape.rects) region.uniteRect(rect);
  return region;
}

TEST(FastPaths, SolidFillOfEveryBandShapeEqualsPlottingEachPixel) {
  for (const grtest::Format& format : grtest::kFormats) {
    for (const FillShape& shape : kShapes) {
      SCOPED_TRACE(std::string(format.name) + " " + shape.name);
      OwnedImage fast(format, kWidth, kHeight);
      OwnedImage general(format, kWidth, kHeight);
      fast.fillBytes(7);
      general.fillBytes(7);
      const GrRegion region = regionOf(shape);
      for (OwnedImage* image : {&fast, &general}) {
        auto context = GrNewImageContext(image->image);
        context->setForeground(0x3C7A1D);
        if (image == &fast) {
          context->fillRegion(region);
          continue;
        }
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            if (region.contains(x, y)) context->drawPoint(x, y);
          }
        }
      }
      EXPECT_EQ(fast.bytes(), general.bytes());
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
