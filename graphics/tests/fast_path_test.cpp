// The common-case paths of the 4-byte layouts against the general rules they stand in for: the
// same pixels, byte for byte.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::OwnedImage;

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// One alpha over the foreground, as shadows use it: the row blender against the general
// pixel-by-pixel blender, for both 4-byte channel orders, odd lengths and the end alphas.
template <class Colors>
void ExpectUniformRowsMatch(uint32_t foregroundColour) {
  constexpr int kCount = 23;
  const uint32_t foregroundPixel = Colors::pack(foregroundColour);
  for (int a : {0, 1, 40, 127, 128, 200, 254, 255}) {
    SCOPED_TRACE(a);
    std::vector<uint8_t> fast = RandomBytes(kCount * 4, uint32_t(a) + 5);
    std::vector<uint8_t> general = fast;
    GrBlend::blendUniformRow(fast.data(), kCount, foregroundPixel, uint32_t(a));
    GrBlend::blendRows<Colors>(
        kCount, 1, nullptr, 0, 0, GrBlendFlags{1, 1, 1, uint8_t(a)},
        Colors::unpack(foregroundPixel), 0, 0, nullptr, 0,
        [&](int i, int) { return Colors::unpack(GrStore::get32(general.data() + i * 4)); },
        [&](int i, int, uint32_t pixel) { GrStore::put32(general.data() + i * 4, pixel); });
    EXPECT_EQ(fast, general);
  }
}

TEST(FastPaths, UniformAlphaRowEqualsTheGeneralBlend) {
  for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF00C0u}) {
    SCOPED_TRACE(colour);
    ExpectUniformRowsMatch<GrColors24>(colour);
    ExpectUniformRowsMatch<GrColorsRGB>(colour | 0xFF000000u);
  }
}

// The same uniform alpha through the context, clipped to two rectangles.
TEST(FastPaths, FillRegionAlphaThroughAClipEqualsThePixelRule) {
  OwnedImage image(grtest::kFormats[5], 19, 9);
  image.fillBytes(3);
  const std::string before = image.bytes();
  auto context = GrNewImageContext(image.image);
  GrRegion clip;
  clip.setRect(1, 1, 8, 9);
  clip.uniteRect({11, 0, 18, 5});
  context->setClipRegion(clip);
  context->setForeground(0x405060);
  GrRegion whole;
  whole.setRect(0, 0, 19, 9);
  context->fillRegionAlpha(whole, 40);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 19; ++x) {
      const size_t at = (size_t(y) * 19 + x) * 4;
      uint32_t under;
      std::memcpy(&under, before.data() + at, 4);
      uint32_t expected = under;
      if (clip.contains(x, y)) {
        const uint32_t below = GrColors24::unpack(under);
        uint32_t colour = 0;
        for (int c = 0; c < 24; c += 8) {
          const uint32_t source = ((0x405060u >> c) & 0xFF) * 40 / 256;
          colour |= (source + ((below >> c) & 0xFF) * 215 / 256) << c;
        }
        expected = GrColors24::pack(colour);
      }
      EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// Records of 4 bytes take the widened loop, records of 5 (alpha still the fourth byte) the
// general one; opaque fours and mixed ones; both channel orders, a pixel count that is not a
// multiple of four.
template <class Context>
void ExpectPutRGBAMatches() {
  constexpr int kWidth = 7, kHeight = 5, kCount = kWidth * kHeight;
  std::vector<uint8_t> records = RandomBytes(kCount * 4, 11);
  // Opaque runs (the first 16 records, and colour bytes 0 and 255 among them) take the opaque
  // step; the rest mix alphas.
  for (int i = 0; i < 16; ++i) records[size_t(i) * 4 + 3] = 255;
  records[0] = 0;
  records[5] = 255;
  std::vector<uint8_t> padded(kCount * 5);
  for (int i = 0; i < kCount; ++i) std::memcpy(&padded[size_t(i) * 5], &records[size_t(i) * 4], 4);
  OwnedImage fast(grtest::kFormats[6], kWidth, kHeight, GrImageHasAlpha);
  OwnedImage general(grtest::kFormats[6], kWidth, kHeight, GrImageHasAlpha);
  Context(fast.image).putRGBA(records.data(), 4);
  Context(general.image).putRGBA(padded.data(), 5);
  EXPECT_EQ(fast.bytes(), general.bytes());
  EXPECT_EQ(std::memcmp(fast.image.alpha, general.image.alpha, kCount), 0);
}

TEST(FastPaths, PutRGBAOfFourByteRecordsEqualsTheGeneralLoop) {
  ExpectPutRGBAMatches<GrImageContextRGBA>();
  ExpectPutRGBAMatches<GrImageContext32>();
}

// A solid arc outline stores through the walk's row addresses; the same arc inverted (the
// general plot rule, which plots every pixel once) must change exactly the same pixels.
TEST(FastPaths, SolidArcOutlineEqualsTheInvertingPlot) {
  constexpr int kSide = 48;
  struct Box {
    int x, y, w, h;
  };
  const Box boxes[] = {{2, 3, 40, 17}, {5, 1, 13, 30}, {-6, -4, 30, 20}, {20, 20, 40, 40},
                       {8, 8, 1, 1},   {4, 4, 2, 9}};
  const int extents[] = {23040, 11520, -11520, 3000, -700, 17280};
  GrRegion clip;
  clip.setRect(3, 2, 40, 30);
  clip.uniteRect({10, 34, 44, 46});
  for (const bool clipped : {false, true}) {
    for (const Box& box : boxes) {
      for (int start = -23040; start <= 23040; start += 2711) {
        for (int extent : extents) {
          OwnedImage solid(grtest::kFormats[5], kSide, kSide);
          OwnedImage inverted(grtest::kFormats[5], kSide, kSide);
          auto solidContext = GrNewImageContext(solid.image);
          auto invertContext = GrNewImageContext(inverted.image);
          if (clipped) {
            solidContext->setClipRegion(clip);
            invertContext->setClipRegion(clip);
          }
          solidContext->setForeground(0xFFFFFF);
          solidContext->drawArc(box.x, box.y, box.w, box.h, start, extent);
          invertContext->setRasterOp(7);
          invertContext->drawArc(box.x, box.y, box.w, box.h, start, extent);
          for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
              ASSERT_EQ(solid.pixel(x, y) != 0, inverted.pixel(x, y) != 0)
                  << box.x << "," << box.y << " " << box.w << "x" << box.h << " " << start << " "
                  << extent << (clipped ? " clipped" : "") << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// Wedge edges are placed once at their first row and then stepped: every row must land on the
// column that placing the edge at that row gives, for steep, flat, leftward and flat-row edges.
TEST(FastPaths, SteppedEdgeEqualsPlacingItOnEveryRow) {
  struct Line {
    int x1, y1, x2, y2;
  };
  const Line lines[] = {{0, 0, 7, 30},  {50, 3, 2, 9},   {5, 5, 5, 40},   {-9, -4, 60, -1},
                        {10, 2, 10, 2}, {3, 10, -40, 11}, {0, 0, 13, 13}, {100, -20, -7, 45}};
  for (const Line& line : lines) {
    const int first = line.y1 - 3;
    GrPolygon::Edge stepped;
    for (int row = first; row <= line.y2 + 3; ++row) {
      if (row <= line.y1) {
        stepped.start(line.x1, line.y1, line.x2, line.y2, row);
      } else {
        stepped.advance();
      }
      GrPolygon::Edge placed;
      placed.start(line.x1, line.y1, line.x2, line.y2, row);
      ASSERT_EQ(stepped.x, placed.x) << line.x1 << "," << line.y1 << " to " << line.x2 << ","
                                     << line.y2 << " row " << row;
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
