// 1-bit bitmaps and text through a small test font, on a 32-bit image context.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/font.h"
#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using Points = std::set<std::pair<int, int>>;

constexpr int kWidth = 64;
constexpr int kHeight = 24;
constexpr uint32_t kForeground = 0x00FFFFFF;
constexpr uint32_t kBackground = 0x00203040;

// 'A': 3 x 4 bit stream (rows 101, 010, 111, 001), top 4, advance 5, left 1.
// 'B': 2 x 2 coverage (255, 128 / 0, 64), top 2, advance 3.
// 'Z': advance 0 (empty cell), no bits. Anything else has no glyph.
class TestFont : public GrFontBase {
 public:
  explicit TestFont(bool bold = false) {
    height_ = 8;
    ascent_ = 6;
    loaded_ = 1;
    emboldened_ = bold ? 1 : 0;
  }
  int32_t textWidth8(const uint8_t*, uint32_t) override { return 0; }
  int32_t textWidth16(const uint16_t*, uint32_t) override { return 0; }
  bool getGlyph(uint32_t code, GrGlyph& glyph) override {
    if (code == 'A') {
      glyph = {4, 1, 5, 3, 4, 0, 1, aBits};
    } else if (code == 'B') {
      glyph = {2, 0, 3, 2, 2, 0, 8, bCoverage};
    } else if (code == 'Z') {
      glyph = {0, 0, 2, 0, 0, 0, 1, aBits};
    } else {
      return false;
    }
    return true;
  }
  bool getKerning(int32_t&, uint32_t, uint32_t) override { return false; }

  // 101 010 111 001 from bit 0, with three spare bytes.
  const uint8_t aBits[5] = {0b11010101, 0b00001001, 0, 0, 0};
  const uint8_t bCoverage[4] = {255, 128, 0, 64};
};

class Text : public ::testing::Test {
 protected:
  Text()
      : surface(grtest::kFormats[5], kWidth, kHeight), context(GrNewImageContext(surface.image)) {
    context->setForeground(kForeground);
    context->setBackground(kBackground);
  }
  Points changedFrom(const std::string& before) const {
    grtest::OwnedImage old(grtest::kFormats[5], kWidth, kHeight);
    old.setBytes(before);
    Points points;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (old.pixel(x, y) != surface.pixel(x, y)) points.insert({x, y});
      }
    }
    return points;
  }
  Points withValue(uint32_t colour) const {
    Points points;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (surface.pixel(x, y) == GrColors24::pack(colour)) points.insert({x, y});
      }
    }
    return points;
  }
  void text(int x, int y, const std::string& codes, GrFont& font, uint8_t transparent) {
    context->drawText8(x, y, reinterpret_cast<const uint8_t*>(codes.data()),
                       static_cast<uint32_t>(codes.size()), &font, transparent);
  }

  grtest::OwnedImage surface;
  std::unique_ptr<GrContextI> context;
};

// The set pixels of 'A' with its cell corner at (x, y).
Points GlyphA(int x, int y) {
  return {{x, y},         {x + 2, y},     {x + 1, y + 1}, {x, y + 2},
          {x + 1, y + 2}, {x + 2, y + 2}, {x + 2, y + 3}};
}

TEST_F(Text, BitmapsReadBitZeroFirstInRowsOfWholeBytes) {
  GrBitmap narrow;
  narrow.init(1, 3);
  const uint8_t narrowRows[3] = {0x01, 0xFE, 0x03};
  narrow.setBits(narrowRows);
  context->drawBitmap(2, 1, narrow);
  EXPECT_EQ(withValue(kForeground), (Points{{2, 1}, {2, 3}}));
  EXPECT_EQ(withValue(kBackground), (Points{{2, 2}}));
  narrow.release();

  GrBitmap wide;
  wide.init(9, 2);
  const uint8_t wideRows[4] = {0x00, 0x01, 0x81, 0xFE};
  wide.setBits(wideRows);
  context->drawBitmap(10, 10, wide);
  EXPECT_EQ(withValue(kForeground), (Points{{2, 1}, {2, 3}, {18, 10}, {10, 11}, {17, 11}}));
  wide.release();
}

TEST_F(Text, InvertingStencilFlipsExactlyTheSetBits) {
  surface.fillBytes(3);
  const std::string before = surface.bytes();
  GrBitmap bitmap;
  bitmap.init(10, 3);
  const uint8_t rows[6] = {0x81, 0x02, 0x00, 0x00, 0xFF, 0x03};
  bitmap.setBits(rows);
  context->setRasterOp(6);
  context->drawBitmapStencil(5, 7, bitmap);
  EXPECT_EQ(changedFrom(before), (Points{{5, 7},
                                         {12, 7},
                                         {14, 7},
                                         {5, 9},
                                         {6, 9},
                                         {7, 9},
                                         {8, 9},
                                         {9, 9},
                                         {10, 9},
                                         {11, 9},
                                         {12, 9},
                                         {13, 9},
                                         {14, 9}}));
  for (const auto& [x, y] : changedFrom(before)) {
    grtest::OwnedImage old(grtest::kFormats[5], kWidth, kHeight);
    old.setBytes(before);
    EXPECT_EQ(surface.pixel(x, y), ~old.pixel(x, y));
  }
  context->drawBitmapStencil(5, 7, bitmap);
  EXPECT_EQ(surface.bytes(), before);
  bitmap.release();
}

// Clip edges inside a byte of bits, and a clear byte between set ones, on each row.
TEST_F(Text, StencilClippedInsideBytesDrawsOnlyTheSetBitsWithin) {
  surface.fillBytes(3);
  const std::string before = surface.bytes();
  GrBitmap bitmap;
  bitmap.init(20, 2);
  const uint8_t rows[6] = {0xFF, 0x00, 0x0F, 0x81, 0x00, 0x08};
  bitmap.setBits(rows);
  GrRegion clip;
  clip.setRect(8, 0, 27, kHeight);
  context->setClipRegion(clip);
  context->drawBitmapStencil(5, 7, bitmap);
  EXPECT_EQ(changedFrom(before), (Points{{8, 7},
                                         {9, 7},
                                         {10, 7},
                                         {11, 7},
                                         {12, 7},
                                         {21, 7},
                                         {22, 7},
                                         {23, 7},
                                         {24, 7},
                                         {12, 8},
                                         {24, 8}}));
  bitmap.release();
}

TEST_F(Text, TransparentTextTouchesOnlyGlyphPixels) {
  surface.fillBytes(5);
  const std::string before = surface.bytes();
  TestFont font;
  // Pen 3, baseline 10: 'A' at (4, 6); 'q' has no glyph; 'B' at (8, 8) with one clear pixel.
  text(3, 10, "AqB", font, 1);
  Points expected = GlyphA(4, 6);
  expected.insert({{8, 8}, {9, 8}, {9, 9}});
  EXPECT_EQ(changedFrom(before), expected);
  EXPECT_EQ(surface.pixel(8, 8), GrColors24::pack(kForeground));
}

TEST_F(Text, OpaqueTextPaintsItsBandUpToTheFinalPen) {
  surface.fillBytes(9);
  const std::string before = surface.bytes();
  TestFont font;
  // Line top 10 - 6 = 4, bottom 12; "AqA" ends the pen at 3 + 5 + 5 = 13.
  text(3, 10, "AqA", font, 0);
  Points band;
  for (int y = 4; y < 12; ++y) {
    for (int x = 3; x < 13; ++x) band.insert({x, y});
  }
  EXPECT_EQ(changedFrom(before), band);
  Points glyphs = GlyphA(4, 6);
  for (auto point : GlyphA(9, 6)) glyphs.insert(point);
  EXPECT_EQ(withValue(kForeground), glyphs);

  // A glyph-less character takes no room: "AA" leaves the same picture.
  const std::string withGap = surface.bytes();
  surface.setBytes(before);
  text(3, 10, "AA", font, 0);
  EXPECT_EQ(surface.bytes(), withGap);

  // Within a clip the band is cut, never exceeded.
  surface.setBytes(before);
  GrRegion clip;
  clip.setRect(6, 0, 10, 7);
  context->setClipRegion(clip);
  text(3, 10, "AqA", font, 0);
  Points clipped;
  for (const auto& point : band) {
    if (point.first >= 6 && point.first < 10 && point.second < 7) clipped.insert(point);
  }
  EXPECT_EQ(changedFrom(before), clipped);
}

TEST_F(Text, EmboldeningWidensEachGlyphByOnePixel) {
  surface.fillBytes(11);
  const std::string before = surface.bytes();
  TestFont bold(true);
  text(3, 10, "AA", bold, 0);
  // The pen moves 6 a glyph: band [3, 15).
  Points band;
  for (int y = 4; y < 12; ++y) {
    for (int x = 3; x < 15; ++x) band.insert({x, y});
  }
  EXPECT_EQ(changedFrom(before), band);
  Points glyphs;
  for (int x : {4, 10}) {
    for (auto [px, py] : GlyphA(x, 6)) {
      glyphs.insert({px, py});
      glyphs.insert({px + 1, py});
    }
  }
  EXPECT_EQ(withValue(kForeground), glyphs);
}

TEST_F(Text, CoverageGlyphsBlendOverTheBackgroundOrTheSurface) {
  TestFont font;
  text(0, 2, "B", font, 0);
  EXPECT_EQ(surface.pixel(0, 0), GrColors24::pack(kForeground));
  EXPECT_EQ(surface.pixel(0, 1), GrColors24::pack(kBackground));
  // 128 of white over the background: each channel 255 x 128 / 256 + c x 127 / 256.
  const uint32_t half = surface.pixel(1, 0);
  const uint32_t expected =
      (127 + 0x40 * 127 / 256) | (127 + 0x30 * 127 / 256) << 8 | (127 + 0x20 * 127 / 256) << 16;
  EXPECT_EQ(half, GrColors24::pack(expected));
  // Transparent: the clear pixel keeps what the surface had.
  surface.fillBytes(13);
  const uint32_t kept = surface.pixel(0, 11);
  text(0, 12, "B", font, 1);
  EXPECT_EQ(surface.pixel(0, 11), kept);
  EXPECT_EQ(surface.pixel(0, 10), GrColors24::pack(kForeground));
}

TEST_F(Text, UnloadedFontsDrawNothing) {
  surface.fillBytes(17);
  const std::string before = surface.bytes();
  struct Unloaded : TestFont {
    Unloaded() { loaded_ = 0; }
  } font;
  text(3, 10, "AAA", font, 0);
  context->drawText8(3, 10, nullptr, 3, &font, 0);
  EXPECT_EQ(surface.bytes(), before);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
