// Edge cases of the drawing state, the generic operations and the image conversions, on an image
// context of every pixel format.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::Format;
using grtest::OwnedImage;

constexpr int kWidth = 24;
constexpr int kHeight = 16;
constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

class ContextEdges : public ::testing::TestWithParam<Format> {
 protected:
  ContextEdges()
      : surface(GetParam(), kWidth, kHeight), context(GrNewImageContext(surface.image)) {}

  void fillAll() {
    GrRegion all;
    all.setRect(-100, -100, 1000, 1000);
    context->fillRegion(all);
  }
  uint32_t pack(uint32_t colour) const { return GetParam().pack(colour) & pixelMask(); }
  uint32_t pixelMask() const {
    return GetParam().bytesPerPixel == 4 ? 0xFFFFFFFF : (1u << (8 * GetParam().bytesPerPixel)) - 1;
  }
  // The pixels whose value differs from `before`.
  std::set<std::pair<int, int>> changed(const std::string& before) {
    OwnedImage old(GetParam(), kWidth, kHeight);
    old.setBytes(before);
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (old.pixel(x, y) != surface.pixel(x, y)) points.insert({x, y});
      }
    }
    return points;
  }

  OwnedImage surface;
  std::unique_ptr<GrContextI> context;
};

TEST_P(ContextEdges, NewContextDrawsSolidBlackByCopy) {
  ASSERT_NE(context, nullptr);
  surface.fillBytes(1);
  EXPECT_EQ(context->getRasterOp(), 4);
  fillAll();
  // Foreground pixel 0: black in every format (index 0 of the 8-bit cube is black too).
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(surface.pixel(x, y), 0u);
  }
  EXPECT_EQ(context->readPixel(0, 0), 0u);
}

TEST_P(ContextEdges, ClipOriginAndClipBox) {
  GrRegion big;
  big.setRect(-50, -50, 500, 500);
  context->setClipRegion(big);
  GrRegion clip;
  context->getClipRegion(clip);
  GrRegion limit;
  limit.setRect(0, 0, kWidth, kHeight);
  EXPECT_TRUE(clip == limit) << "the clip never leaves the limit";

  context->excludeClipRect({2, 2, 6, 6});
  GrRegion hole;
  hole.setRect(10, 0, 12, 4);
  context->excludeClipRegion(hole);
  context->getClipRegion(clip);
  EXPECT_FALSE(clip.contains(3, 3));
  EXPECT_FALSE(clip.contains(11, 1));
  context->resetClip();
  context->getClipRegion(clip);
  EXPECT_TRUE(clip == limit);

  context->setBaseOrigin(3, 4);
  context->setOrigin(10, 5);
  int32_t x = 0, y = 0;
  context->getOrigin(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  GrRect box;
  context->getClipBox(box);
  EXPECT_EQ(box.x1, -13);
  EXPECT_EQ(box.y1, -9);
  EXPECT_EQ(box.x2, kWidth - 13);
  EXPECT_EQ(box.y2, kHeight - 9);

  // An empty clip's box is all zero before the origin move.
  context->excludeClipRect({-100, -100, 100, 100});
  context->getClipBox(box);
  EXPECT_EQ(box.x1, -13);
  EXPECT_EQ(box.y1, -9);
  EXPECT_EQ(box.x2, -13);
  EXPECT_EQ(box.y2, -9);
  EXPECT_EQ(context->readPixel(0, 0), 0u) << "outside the clip reads black";
}

TEST_P(ContextEdges, InvertingTwiceRestoresAndFlipsWholePixels) {
  surface.fillBytes(2);
  const std::string before = surface.bytes();
  context->setRasterOp(3);
  GrRegion area;
  area.setRect(1, 1, 20, 12);
  context->fillRegion(area);
  for (int y = 1; y < 12; ++y) {
    for (int x = 1; x < 20; ++x) {
      OwnedImage old(GetParam(), kWidth, kHeight);
      old.setBytes(before);
      ASSERT_EQ(surface.pixel(x, y), ~old.pixel(x, y) & pixelMask());
    }
  }
  context->fillRegion(area);
  EXPECT_EQ(surface.bytes(), before);
  // Lines too: the same line twice leaves the surface unchanged.
  context->drawLine(0, 0, 23, 9);
  context->drawLine(0, 0, 23, 9);
  EXPECT_EQ(surface.bytes(), before);
}

TEST_P(ContextEdges, TransparentPatternsChangeOnlyTheirSetBits) {
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  context->setForeground(Rgb(255, 255, 255));
  context->setBackground(Rgb(0, 0, 0));
  context->setPattern(checker, 0, 0, 1);
  GrRegion area;
  area.setRect(0, 0, 8, 8);
  surface.fillBytes(3);
  std::string before = surface.bytes();
  context->fillRegion(area);
  const auto transparentChanges = changed(before);
  for (auto [x, y] : transparentChanges) EXPECT_EQ((x + y) & 1, 1);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if ((x + y) & 1) {
        EXPECT_EQ(surface.pixel(x, y), pack(Rgb(255, 255, 255)));
      }
    }
  }
  context->setPattern(checker, 0, 0, 0);
  context->fillRegion(area);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(surface.pixel(x, y), pack((x + y) & 1 ? Rgb(255, 255, 255) : 0));
  }
}

TEST_P(ContextEdges, ImagePatternsAnchorAtTheImageCorner) {
  const uint8_t column0[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  context->setForeground(Rgb(255, 255, 255));
  context->setOrigin(3, 0);
  context->setPattern(column0, 2, 0, 1);
  GrRegion area;
  area.setRect(-3, 0, 13, 1);
  context->fillRegion(area);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(surface.pixel(x, 0) == pack(Rgb(255, 255, 255)), (x & 7) == 2) << x;
  }
  // A phase in y moves rows down.
  const uint8_t row0[8] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
  context->setOrigin(0, 0);
  context->setPattern(row0, 0, 3, 1);
  area.setRect(16, 0, 17, 8);
  context->fillRegion(area);
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(surface.pixel(16, y) == pack(Rgb(255, 255, 255)), y == 3) << y;
}

TEST_P(ContextEdges, BaseOriginAndLimitRegion) {
  context->setForeground(Rgb(255, 255, 255));
  context->setBaseOrigin(5, 7);
  context->setOrigin(0, 0);
  context->drawPoint(1, 1);
  const std::string before = surface.bytes();
  EXPECT_EQ(surface.pixel(6, 8), pack(Rgb(255, 255, 255)));
  GrRegion limit;
  limit.setRect(0, 0, 4, 4);
  context->setLimitRegion(limit);
  context->drawPoint(4, 0);
  EXPECT_EQ(surface.bytes(), before) << "outside the limit moved by the base origin";
  context->drawPoint(3, 3);
  EXPECT_EQ(surface.pixel(8, 10), pack(Rgb(255, 255, 255)));
}

struct LineCase {
  int x1, y1, x2, y2;
  std::set<std::pair<int, int>> pixels;
};

TEST_P(ContextEdges, LinesCoverTheirPixels) {
  const LineCase cases[] = {
      {3, 4, 3, 4, {{3, 4}}},
      {0, 2, 4, 3, {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}}},
      {4, 3, 0, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}}},
      {0,
       0,
       1,
       9,
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}}},
      {2, 5, 2, 7, {{2, 5}, {2, 6}, {2, 7}}},
      {-3, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},
  };
  context->setForeground(Rgb(255, 255, 255));
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    std::memset(surface.image.pixels, 0, surface.byteCount());
    const std::string before = surface.bytes();
    context->drawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(changed(before), c.pixels);
  }
  std::memset(surface.image.pixels, 0, surface.byteCount());
  const std::string before = surface.bytes();
  context->drawLine(0, 0, 9, 0);
  EXPECT_EQ(changed(before).size(), 10u);
}

TEST_P(ContextEdges, PolygonsFillBetweenTheirChains) {
  context->setForeground(Rgb(255, 255, 255));
  std::memset(surface.image.pixels, 0, surface.byteCount());
  const std::string before = surface.bytes();
  const GrPoint two[2] = {{0, 0}, {10, 10}};
  context->fillPolygon(two, 2);
  EXPECT_TRUE(changed(before).empty());

  const GrPoint triangle[3] = {{0, 0}, {10, 0}, {5, 10}};
  context->fillPolygon(triangle, 3);
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 10; ++y) {
    // Left edge 0 -> 5 and right edge 10 -> 5, each at x0 + ceil(k * dx / dy).
    const int left = (5 * y + 9) / 10;
    const int right = 10 - (5 * y) / 10;
    for (int x = left; x < right; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(changed(before), expected);

  // Any vertex list, convex or not, ends and stays inside its box without its last row and column.
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    std::memset(surface.image.pixels, 0, surface.byteCount());
    GrPoint points[7];
    const uint32_t count = 3 + random() % 5;
    int xmin = 1000, ymin = 1000, xmax = -1000, ymax = -1000;
    for (uint32_t i = 0; i < count; ++i) {
      points[i] = {int16_t(int(random() % 30) - 3), int16_t(int(random() % 22) - 3)};
      xmin = std::min<int>(xmin, points[i].x);
      xmax = std::max<int>(xmax, points[i].x);
      ymin = std::min<int>(ymin, points[i].y);
      ymax = std::max<int>(ymax, points[i].y);
    }
    context->fillPolygon(points, count);
    for (auto [x, y] : changed(before)) {
      ASSERT_TRUE(x >= xmin && x < xmax && y >= ymin && y < ymax) << round << ": " << x << "," << y;
    }
  }
}

TEST_P(ContextEdges, AlphaBlendingEdgeCases) {
  OwnedImage source(grtest::kFormats[6], 4, 4, GrImageHasAlpha);
  for (int i = 0; i < 16; ++i)
    GrStore::put32(source.image.pixels + 4 * i, Rgb(10 * i, 255 - 10 * i, 77));
  surface.fillBytes(4);
  std::string before = surface.bytes();
  context->drawImageAlpha({0, 0, 4, 4}, &source.image, 0, 0, GrBlendFlags{1, 0, 1, 0});
  EXPECT_EQ(surface.bytes(), before) << "uniform alpha 0 over the destination";
  context->drawImageAlpha({0, 0, 4, 4}, &source.image, 0, 0, GrBlendFlags{1, 0, 1, 255});
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(surface.pixel(i % 4, i / 4), pack(Rgb(10 * i, 255 - 10 * i, 77)))
        << "uniform alpha 255 copies";
  }
  // The foreground at half opacity over black.
  context->setForeground(Rgb(255, 255, 255));
  GrRegion area;
  area.setRect(8, 0, 10, 2);
  context->setForeground(0);
  context->fillRegion(area);
  context->setForeground(Rgb(255, 255, 255));
  context->drawImageAlpha({8, 0, 10, 2}, nullptr, 0, 0, GrBlendFlags{1, 0, 1, 128});
  const uint32_t blended = GetParam().unpack(surface.pixel(8, 0));
  const uint32_t expected = GetParam().unpack(pack(Rgb(127, 127, 127)));
  EXPECT_EQ(blended & 0xFFFFFF, expected & 0xFFFFFF);

  // fillRegionAlpha covers the bounding box of an L shape.
  GrRegion shape;
  shape.setRect(12, 4, 14, 10);
  shape.uniteRect({12, 8, 20, 10});
  context->setForeground(0);
  area.setRect(0, 0, kWidth, kHeight);
  context->fillRegion(area);
  before = surface.bytes();
  context->setForeground(Rgb(255, 255, 255));
  context->fillRegionAlpha(shape, 200);
  std::set<std::pair<int, int>> box;
  for (int y = 4; y < 10; ++y) {
    for (int x = 12; x < 20; ++x) box.insert({x, y});
  }
  EXPECT_EQ(changed(before), box);
}

TEST_P(ContextEdges, AlphaImagesWithoutAPlaneAreOpaque) {
  OwnedImage source(grtest::kFormats[6], 2, 2);
  for (int i = 0; i < 4; ++i) GrStore::put32(source.image.pixels + 4 * i, Rgb(255, 0, 255));
  surface.fillBytes(5);
  context->drawImageAlpha({0, 0, 2, 2}, &source.image, 0, 0, GrBlendFlags{1, 0, 0, 0});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(surface.pixel(i % 2, i / 2), pack(Rgb(255, 0, 255)));
  // An image that is not RGBA is not blended.
  OwnedImage other(grtest::kFormats[1], 2, 2);
  const std::string before = surface.bytes();
  context->drawImageAlpha({0, 0, 2, 2}, &other.image, 0, 0, GrBlendFlags{1, 0, 0, 0});
  EXPECT_EQ(surface.bytes(), before);
}

// The diffused blend against the plain formula, on rows long enough for several chunks, with
// clear, opaque and partly covered pixels.
TEST_P(ContextEdges, DiffusedAlphaImagesSpreadTheErrorRightAndDown) {
  const Format format = GetParam();
  if (!format.dithers) GTEST_SKIP() << "only the dithering formats diffuse";
  constexpr int width = 150, height = 5;
  OwnedImage target(format, width, height);
  target.fillBytes(3);
  OwnedImage source(grtest::kFormats[6], width, height, GrImageHasAlpha);
  std::mt19937 random(11);
  for (int i = 0; i < width * height; ++i) {
    const uint32_t pick = random() % 8;
    const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : random() & 0xFF;
    // Colours above their alpha too: the blend saturates.
    const uint32_t colour =
        pick == 2 ? random() & 0xFFFFFF : ((random() & 0xFFFFFF) >> 1) & 0x7F7F7F;
    GrStore::put32(source.image.pixels + 4 * i, colour);
    source.image.alpha[i] = static_cast<uint8_t>(a);
  }
  std::vector<uint32_t> expected(size_t(width) * height);
  std::vector<int> errors(size_t(width) * 3, 0);
  for (int y = 0; y < height; ++y) {
    int carried[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      const uint32_t under = target.pixel(x, y);
      expected[i] = under;
      const int a = source.image.alpha[i];
      if (a == 0) continue;
      const uint32_t colour = GrStore::get32(source.image.pixels + 4 * i);
      const uint32_t underColour = format.unpack(under);
      uint32_t spread = 0;
      for (int c = 0; c < 3; ++c) {
        const int blended =
            std::min<int>(255, int((colour >> (8 * c)) & 0xFF) +
                                   int((underColour >> (8 * c)) & 0xFF) * (255 - a) / 256);
        const int value = std::clamp(blended + errors[size_t(c) * width + x] + carried[c], 0, 255);
        spread |= uint32_t(value) << (8 * c);
      }
      const uint32_t represented = format.unpack(format.pack(spread));
      for (int c = 0; c < 3; ++c) {
        carried[c] = errors[size_t(c) * width + x] =
            (int((spread >> (8 * c)) & 0xFF) - int((represented >> (8 * c)) & 0xFF)) / 2;
      }
      expected[i] = format.pack(spread);
    }
  }
  GrNewImageContext(target.image)
      ->drawImageAlpha({0, 0, width, height}, &source.image, 0, 0, GrBlendFlags{1, 1, 0, 0});
  for (int i = 0; i < width * height; ++i) {
    ASSERT_EQ(target.pixel(i % width, i / width), expected[i])
        << "pixel " << i % width << ", " << i / width;
  }
}

TEST_P(ContextEdges, CopiesStayInsideTheirImages) {
  OwnedImage same(GetParam(), 4, 3);
  same.fillBytes(6);
  surface.fillBytes(7);
  std::string before = surface.bytes();
  // The source point leads partly outside the image: only the pixels it holds are copied.
  context->drawImage({0, 0, 10, 10}, same.image, 2, -1);
  for (int y = 1; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(surface.pixel(x, y), same.pixel(x + 2, y - 1));
  }
  for (auto [x, y] : changed(before)) EXPECT_TRUE(x < 2 && y >= 1 && y < 4) << x << "," << y;

  GrBitmap mask;
  mask.init(4, 3);
  const uint8_t bits[3] = {0x0F, 0x05, 0x0F};
  mask.setBits(bits);
  before = surface.bytes();
  context->drawImageMasked({10, 0, 30, 30}, same.image, mask, -1, 1);
  EXPECT_FALSE(changed(before).empty());
  for (auto [x, y] : changed(before)) {
    const int sx = x - 10 - 1, sy = y + 1;
    EXPECT_TRUE(sx >= 0 && sx < 4 && sy < 3 && ((bits[sy] >> sx) & 1)) << x << "," << y;
    EXPECT_EQ(surface.pixel(x, y), same.pixel(sx, sy));
  }
  // A mask of another size draws nothing.
  GrBitmap small;
  small.init(3, 3);
  before = surface.bytes();
  context->drawImageMasked({0, 0, 4, 3}, same.image, small, 0, 0);
  EXPECT_EQ(surface.bytes(), before);
  small.release();
  mask.release();

  OwnedImage target(GetParam(), 4, 3);
  target.fillBytes(8);
  const std::string targetBefore = target.bytes();
  context->readImage({0, 0, 10, 10}, target.image, 3, 2);
  OwnedImage old(GetParam(), 4, 3);
  old.setBytes(targetBefore);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(target.pixel(x, y), x == 3 && y == 2 ? surface.pixel(0, 0) : old.pixel(x, y))
          << x << "," << y;
    }
  }
}

TEST_P(ContextEdges, DirectCopiesStopAtTheSurfaceEdge) {
  OwnedImage same(GetParam(), 8, 2);
  same.fillBytes(9);
  std::memset(surface.image.pixels, 0, surface.byteCount());
  const std::string before = surface.bytes();
  context->setOrigin(5, 5);
  context->drawImageDirect({kWidth - 3, 0, kWidth + 5, 2}, same.image, 0, 0);
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 2; ++y) {
    for (int x = kWidth - 3; x < kWidth; ++x) {
      EXPECT_EQ(surface.pixel(x, y), same.pixel(x - (kWidth - 3), y));
      if (same.pixel(x - (kWidth - 3), y) != 0) expected.insert({x, y});
    }
  }
  EXPECT_EQ(changed(before), expected);

  OwnedImage back(GetParam(), 8, 2);
  context->readImageDirect({kWidth - 3, 0, kWidth + 5, 2}, back.image, 0, 0);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, 1), same.pixel(x, 1));
  EXPECT_EQ(back.pixel(3, 1), 0u);
}

TEST_P(ContextEdges, ConvertedImagesArePackedFromTheirColours) {
  // An 8-bit image drawn into every format, and read back into an 8-bit image.
  OwnedImage cube(grtest::kFormats[1], 3, 1);
  cube.image.pixels[0] = 20;      // black
  cube.image.pixels[1] = 20 + 5;  // red
  cube.image.pixels[2] = 235;     // white
  surface.fillBytes(10);
  const uint32_t beyond = surface.pixel(3, 0);
  context->drawImage({0, 0, 4, 1}, cube.image, 0, 0);
  EXPECT_EQ(surface.pixel(0, 0), pack(0));
  EXPECT_EQ(surface.pixel(1, 0), pack(Rgb(255, 0, 0)));
  EXPECT_EQ(surface.pixel(2, 0), pack(Rgb(255, 255, 255)));
  if (GetParam().depth == 8) {
    EXPECT_EQ(surface.pixel(3, 0), beyond) << "a same-format copy stops at the image";
  } else {
    EXPECT_EQ(surface.pixel(3, 0), pack(0)) << "outside the source a conversion reads black";
  }

  OwnedImage back(grtest::kFormats[1], 3, 1);
  context->readImage({0, 0, 3, 1}, back.image, 0, 0);
  if (GetParam().depth != 4) {
    EXPECT_EQ(back.image.pixels[1], 25) << "red survives every format but the palette";
  }
  EXPECT_EQ(back.image.pixels[2], 235);
}

TEST_P(ContextEdges, SelfCopyFollowsTheWorkingRegionOrder) {
  // A pixel copied through readPixel and the colour policy.
  auto converted = [this](uint32_t pixel) { return pack(GetParam().unpack(pixel)); };
  // Copying a row one pixel to the right over itself smears its first pixel along the row,
  // since each pixel reads the one just written.
  surface.fillBytes(11);
  const uint32_t first = surface.pixel(0, 0);
  context->drawContext({1, 0, 8, 1}, *context, 0, 0);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(surface.pixel(x, 0), converted(first)) << x;
  const uint32_t top = surface.pixel(0, 1);
  context->drawContext({0, 2, 1, 9}, *context, 0, 1);
  for (int y = 2; y < 9; ++y) EXPECT_EQ(surface.pixel(0, y), converted(top)) << y;

  // Two spans in one band: the left span is done, all its rows, before the right one starts, so
  // (4, 4) reads (2, 5) as the left span wrote it.
  surface.fillBytes(12);
  const uint32_t source = surface.pixel(0, 6);
  const uint32_t stale = surface.pixel(2, 5);
  ASSERT_NE(converted(source), converted(stale));
  // The clip leaves out column 3 only, so every source pixel stays readable.
  context->excludeClipRect({3, 4, 4, 6});
  context->drawContext({2, 4, 5, 6}, *context, 0, 5);
  EXPECT_EQ(surface.pixel(2, 5), converted(source));
  EXPECT_EQ(surface.pixel(4, 4), converted(source));
}

TEST_P(ContextEdges, RgbConversionRoundTrips) {
  uint8_t rgb[12];
  std::memset(rgb, 0xEE, sizeof rgb);
  OwnedImage small(GetParam(), 2, 2);
  auto small_context = GrNewImageContext(small.image);
  small_context->setForeground(Rgb(255, 255, 255));
  small_context->drawPoint(1, 1);
  small_context->getRGB(rgb, 3);
  const uint32_t white = GetParam().unpack(pack(Rgb(255, 255, 255)));
  EXPECT_EQ(rgb[9], white & 0xFF);
  EXPECT_EQ(rgb[11], (white >> 16) & 0xFF);
  uint8_t wide[20];
  std::memset(wide, 0xEE, sizeof wide);
  small_context->getRGB(wide, 5);
  EXPECT_EQ(wide[3], 0) << "a fourth byte";
  EXPECT_EQ(wide[15], white & 0xFF);
  EXPECT_EQ(wide[18], 0xEE) << "the last pixel gets three bytes";

  // Records of 3 bytes carry no alpha: an alpha image stores them opaque.
  OwnedImage alphaImage(grtest::kFormats[6], 2, 1, GrImageHasAlpha);
  const uint8_t packed[6] = {200, 100, 50, 10, 20, 30};
  alphaImage.image.putRGBA(packed, 3);
  EXPECT_EQ(alphaImage.image.alpha[0], 255);
  EXPECT_EQ(alphaImage.image.alpha[1], 255);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ContextEdges, ::testing::ValuesIn(grtest::kFormats),
                         grtest::FormatName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
