// Span fills against the plot rule, and the RGBA conversions with and without diffusion.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::Format;
using grtest::OwnedImage;

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

class SpanFill : public ::testing::TestWithParam<Format> {};

// Every span-filling operation (regions, horizontal lines, polygons) must leave exactly what the
// plot rule leaves when applied to each of its pixels through drawPoint.
TEST_P(SpanFill, EqualsThePlotRulePixelByPixel) {
  constexpr int kWidth = 37, kHeight = 21;
  std::mt19937 random(99);
  OwnedImage fast(GetParam(), kWidth, kHeight);
  OwnedImage slow(GetParam(), kWidth, kHeight);
  auto fastContext = GrNewImageContext(fast.image);
  auto slowContext = GrNewImageContext(slow.image);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    uint8_t rows[8];
    for (uint8_t& row : rows) {
      const uint32_t kind = random() % 4;
      row = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(random());
    }
    const int function = random() % 3 == 0 ? 1 + int(random() % 16) : 4;
    const uint8_t transparent = random() % 2;
    const int phaseX = int(random() % 16) - 8, phaseY = int(random() % 16) - 8;
    const int originX = int(random() % 7) - 3, originY = int(random() % 7) - 3;
    const uint32_t foreground = random() & 0xFFFFFF, background = random() & 0xFFFFFF;
    fast.fillBytes(round);
    slow.fillBytes(round);
    for (GrContext* context : {fastContext.get(), slowContext.get()}) {
      context->resetClip();
      context->setOrigin(originX, originY);
      context->setPattern(rows, phaseX, phaseY, transparent);
      context->setRasterOp(function);
      context->setForeground(foreground);
      context->setBackground(background);
      GrRegion clip;
      clip.setRect(2, 1, kWidth - 3, kHeight);
      clip.subtractRect({10, 5, 14, 9});
      context->setClipRegion(clip);
    }

    GrRegion region;
    const int shape = round % 3;
    if (shape == 0) {
      for (int i = 0; i < 4; ++i) {
        const int x = int(random() % kWidth) - 4, y = int(random() % kHeight) - 4;
        region.uniteRect({x, y, x + 1 + int(random() % 20), y + 1 + int(random() % 12)});
      }
      fastContext->fillRegion(region);
    } else if (shape == 1) {
      const int y = int(random() % kHeight), x1 = int(random() % kWidth) - 5,
                x2 = int(random() % kWidth);
      fastContext->drawLine(x1, y, x2, y);
      region.setRect(std::min(x1, x2), y, std::max(x1, x2) + 1, y + 1);
    } else {
      GrPoint points[3];
      for (GrPoint& point : points)
        point = {int16_t(random() % (kWidth + 6) - 3), int16_t(random() % (kHeight + 6) - 3)};
      fastContext->fillPolygon(points, 3);
      // The same rows and edge rule, one pixel at a time: rows between the chains of a triangle.
      region = {};
      GrRegion drawn;
      OwnedImage probe(GetParam(), kWidth + 20, kHeight + 20);
      auto probeContext = GrNewImageContext(probe.image);
      probeContext->setOrigin(10, 10);
      probeContext->setForeground(Rgb(255, 255, 255));
      probeContext->fillPolygon(points, 3);
      const uint32_t blank = probe.pixel(0, 0);
      for (int y = 0; y < probe.image.height; ++y) {
        for (int x = 0; x < probe.image.width; ++x) {
          if (probe.pixel(x, y) != blank) region.uniteRect({x - 10, y - 10, x - 9, y - 9});
        }
      }
    }
    for (int b = 0; b < region.bandCount(); ++b) {
      const GrBand& band = region.band(b);
      for (int s = 0; s < band.spanCount; ++s) {
        for (int y = band.top; y < band.bottom; ++y) {
          for (int x = region.spans(band)[s].x1; x < region.spans(band)[s].x2; ++x)
            slowContext->drawPoint(x, y);
        }
      }
    }
    ASSERT_EQ(fast.bytes(), slow.bytes())
        << "shape " << shape << " function " << function << " transparent " << int(transparent);
  }
}

// The plot rule itself, on one pixel of each format.
TEST_P(SpanFill, PlotRuleTable) {
  struct Case {
    int function;
    uint8_t row;
    uint8_t transparent;
    const char* result;  // "fg", "bg", "keep" or "invert"
  };
  const Case cases[] = {
      {4, 1, 0, "fg"},     {4, 0, 0, "bg"},     {4, 1, 1, "fg"},
      {4, 0, 1, "keep"},   {3, 1, 0, "invert"}, {3, 0, 0, "invert"},
      {3, 1, 1, "invert"}, {3, 0, 1, "keep"},   {16, 0, 0, "invert"},
  };
  OwnedImage surface(GetParam(), 2, 1);
  auto context = GrNewImageContext(surface.image);
  context->setForeground(Rgb(200, 30, 90));
  context->setBackground(Rgb(20, 220, 140));
  const uint32_t mask =
      GetParam().bytesPerPixel == 4 ? 0xFFFFFFFF : (1u << (8 * GetParam().bytesPerPixel)) - 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.function << " " << int(c.row) << " " << int(c.transparent));
    surface.fillBytes(3);
    const uint32_t old = surface.pixel(0, 0);
    const uint8_t rows[8] = {c.row, c.row, c.row, c.row, c.row, c.row, c.row, c.row};
    context->setPattern(rows, 0, 0, c.transparent);
    context->setRasterOp(c.function);
    context->drawPoint(0, 0);
    const std::string result = c.result;
    const uint32_t expected = result == "fg"     ? GetParam().pack(Rgb(200, 30, 90)) & mask
                              : result == "bg"   ? GetParam().pack(Rgb(20, 220, 140)) & mask
                              : result == "keep" ? old
                                                 : ~old & mask;
    EXPECT_EQ(surface.pixel(0, 0), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SpanFill, ::testing::ValuesIn(grtest::kFormats),
                         grtest::FormatName);

// The 4-byte blender works on several pixels at once; it must leave what the 3-byte one leaves.
TEST(DrawImageAlpha, FourByteBlendEqualsThreeByteBlend) {
  constexpr int kWidth = 23, kHeight = 5;
  OwnedImage picture(grtest::kFormats[6], kWidth, kHeight, GrImageHasAlpha);
  std::mt19937 random(3);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const uint32_t kind = random() % 4;
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xFF;
    picture.image.alpha[i] = static_cast<uint8_t>(a);
    // Mostly premultiplied colours, some above their alpha.
    for (int c = 0; c < 3; ++c)
      picture.image.pixels[i * 4 + c] =
          static_cast<uint8_t>(i % 5 ? (random() & 0xFF) * a / 256 : random());
    picture.image.pixels[i * 4 + 3] = static_cast<uint8_t>(random());
  }
  for (int target : {4, 5, 6}) {
    SCOPED_TRACE(grtest::kFormats[target].name);
    OwnedImage wide(grtest::kFormats[target], kWidth + 2, kHeight);
    OwnedImage narrow(grtest::kFormats[4], kWidth + 2, kHeight);
    std::vector<uint8_t> rgb(size_t(kWidth + 2) * kHeight * 3);
    for (int i = 0; i < (kWidth + 2) * kHeight; ++i) {
      for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<uint8_t>(random());
    }
    std::vector<uint8_t> rgba(rgb.size() / 3 * 4, 255);
    for (size_t i = 0; i < rgb.size() / 3; ++i) std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
    wide.image.putRGBA(rgba.data(), 4);
    narrow.image.putRGBA(rgba.data(), 4);
    GrNewImageContext(wide.image)->drawImage({1, 0, kWidth + 1, kHeight}, picture.image, 0, 0);
    GrNewImageContext(narrow.image)->drawImage({1, 0, kWidth + 1, kHeight}, picture.image, 0, 0);
    std::vector<uint8_t> wideRgb(rgb.size()), narrowRgb(rgb.size());
    wide.image.getRGB(wideRgb.data(), 3);
    narrow.image.getRGB(narrowRgb.data(), 3);
    EXPECT_EQ(wideRgb, narrowRgb);
  }
}

TEST(PutRGBA, SixteenBitDiffusionAndTruncation) {
  const Format& format = grtest::kFormats[3];
  std::vector<uint8_t> white(8 * 8 * 4, 255);
  OwnedImage image(format, 8, 8);
  image.image.putRGBA(white.data(), 4);
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(image.pixel(i % 8, i / 8), 0xFFFFu) << "carried errors clamp away";

  std::vector<uint8_t> grey(8 * 8 * 4, 0x84);
  image.image.putRGBA(grey.data(), 4);
  std::set<uint32_t> reds, blues;
  for (int i = 0; i < 64; ++i) {
    reds.insert(image.pixel(i % 8, i / 8) >> 11);
    blues.insert(image.pixel(i % 8, i / 8) & 0x1F);
  }
  EXPECT_EQ(reds, (std::set<uint32_t>{0x84 >> 3, (0x84 >> 3) + 1}));
  EXPECT_EQ(blues, (std::set<uint32_t>{0x84 >> 3, (0x84 >> 3) + 1}));

  image.image.setOptions(GrImageNoDiffusion);
  image.image.putRGBA(grey.data(), 4);
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(image.pixel(i % 8, i / 8), GrColors16::pack(Rgb(0x84, 0x84, 0x84)));
}

TEST(PutRGBA, DiffusionFollowsTheTwoTapKernel) {
  // One row of 3 pixels, red 7 each, into 16 bits: errors 3 move right and down, halved.
  const uint8_t rgba[] = {7, 0, 0, 255, 7, 0, 0, 255, 7, 0, 0, 255,
                          7, 0, 0, 255, 7, 0, 0, 255, 7, 0, 0, 255};
  OwnedImage image(grtest::kFormats[3], 3, 2);
  image.image.putRGBA(rgba, 4);
  // Row 0: 7 -> 0 (e 3); 7+3=10 -> 8 (e 1); 7+1=8 -> 8 (e 0).
  EXPECT_EQ(image.pixel(0, 0), 0u);
  EXPECT_EQ(image.pixel(1, 0), 1u << 11);
  EXPECT_EQ(image.pixel(2, 0), 1u << 11);
  // Row 1: 7+3=10 -> 8 (e 1); 7+1+1=9 -> 8 (e 0); 7+0+0=7 -> 0.
  EXPECT_EQ(image.pixel(0, 1), 1u << 11);
  EXPECT_EQ(image.pixel(1, 1), 1u << 11);
  EXPECT_EQ(image.pixel(2, 1), 0u);
}

TEST(PutRGBA, AlphaImagesStoreMultipliedColours) {
  OwnedImage image(grtest::kFormats[6], 1, 1, GrImageHasAlpha);
  const uint8_t record[4] = {200, 100, 50, 128};
  image.image.putRGBA(record, 4);
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, Rgb(100, 50, 25));
  EXPECT_EQ(image.image.alpha[0], 128);
}

TEST(PutRGBA, MaskedDiffusionStoresOnlyFullMaskPixels) {
  for (const Format& format : grtest::kFormats) {
    SCOPED_TRACE(format.name);
    OwnedImage image(format, 4, 1);
    image.fillBytes(1);
    const std::string before = image.bytes();
    const uint8_t rgba[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const uint8_t mask[4] = {255, 0, 254, 255};
    auto context = GrNewImageContext(image.image);
    context->putRGBADithered(rgba, mask, 4);
    OwnedImage old(format, 4, 1);
    old.setBytes(before);
    if (!format.dithers) {
      EXPECT_EQ(image.bytes(), before) << "only the dithering formats take it";
      continue;
    }
    EXPECT_EQ(image.pixel(0, 0), format.pack(Rgb(255, 0, 0)));
    EXPECT_EQ(image.pixel(1, 0), old.pixel(1, 0));
    EXPECT_EQ(image.pixel(2, 0), old.pixel(2, 0));
    EXPECT_EQ(image.pixel(3, 0), format.pack(Rgb(255, 0, 0)));
  }
}

TEST(GetRGB, StepThreeWritesExactlyThreeBytesAPixel) {
  for (const Format& format : grtest::kFormats) {
    SCOPED_TRACE(format.name);
    OwnedImage image(format, 2, 2);
    uint8_t out[16];
    std::memset(out, 0xEE, sizeof out);
    image.image.getRGB(out, 3);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], 0) << i;
    for (int i = 12; i < 16; ++i) EXPECT_EQ(out[i], 0xEE) << i;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
