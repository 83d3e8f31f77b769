// The packed screen contexts over a memory frame buffer whose rows are longer than the screen.

#include "graphics/screen_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/paint.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/test_images.h"
#include "graphics/tests/golden_scene.h"
#include "graphics/tests/screen_frame.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::Format;

struct ScreenFormat {
  Format format;
  GrScreenContextFactory factory;
  uint32_t background;
};

const ScreenFormat kScreens[] = {
    {grtest::kFormats[1], &GrNewScreenContext<GrScreenContext8>, 0xFF},
    {grtest::kFormats[2], &GrNewScreenContext<GrScreenContext15>, 0xFFFF},
    {grtest::kFormats[3], &GrNewScreenContext<GrScreenContext16>, 0xFFFF},
    {grtest::kFormats[4], &GrNewScreenContext<GrScreenContext24>, 0xFFFFFF},
    {grtest::kFormats[5], &GrNewScreenContext<GrScreenContext32>, 0xFFFFFFFF},
};

std::string ScreenName(const ::testing::TestParamInfo<ScreenFormat>& info) {
  return std::string("Depth") + info.param.format.name;
}

// Test listings name the format, not the bytes of the record (which hold addresses).
void PrintTo(const ScreenFormat& screen, std::ostream* out) { *out << screen.format.name; }

class ScreenContexts : public ::testing::TestWithParam<ScreenFormat> {
 protected:
  std::unique_ptr<GrContext> whole() {
    GrRegion screen;
    screen.setRect(0, 0, grScreen.width, grScreen.height);
    return GetParam().factory(screen, 0, 0);
  }
};

TEST_P(ScreenContexts, SceneMatchesTheImageGoldenAndLeavesThePadding) {
  const Format& format = GetParam().format;
  grtest::ScreenFrame frame(format, grtest::kSceneWidth, grtest::kSceneHeight);
  {
    const grtest::SceneFonts fonts;
    std::unique_ptr<GrContext> context = whole();
    grtest::DrawGoldenScene(*context, fonts.regular(), fonts.bold());
  }
  EXPECT_EQ(GrPaintCount(), 1);
  EXPECT_TRUE(frame.paddingUntouched());
  grtest::OwnedImage image(format, grtest::kSceneWidth, grtest::kSceneHeight);
  frame.copyTo(image);
  EXPECT_TRUE(grtest::MatchesGolden(image.image, std::string("scene_") + format.name));
}

TEST_P(ScreenContexts, NewContextsAndTheirDefaults) {
  const Format& format = GetParam().format;
  grtest::ScreenFrame frame(format, 16, 8);
  std::unique_ptr<GrContext> context = whole();
  EXPECT_EQ(context->getRasterOp(), 4);
  // An opaque bitmap with one set and one clear bit shows the foreground and background pixels.
  GrBitmap bitmap;
  bitmap.init(2, 1);
  const uint8_t bits[1] = {0x01};
  bitmap.setBits(bits);
  context->drawBitmap(3, 2, bitmap);
  auto stored = [&](int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, frame.pixel(x, y), size_t(format.bytesPerPixel));
    return value;
  };
  EXPECT_EQ(stored(3, 2), 0u);
  EXPECT_EQ(stored(4, 2), GetParam().background);
  context->setBackground(0xFFFFFF);
  context->drawBitmap(3, 2, bitmap);
  EXPECT_EQ(stored(4, 2), format.pack(0xFFFFFF) & (GetParam().background));
  bitmap.release();

  // A window's context: its region and base origin in device coordinates.
  GrRegion window;
  window.setRect(4, 3, 10, 7);
  std::unique_ptr<GrContext> inner = GetParam().factory(window, 4, 3);
  GrRect box;
  inner->getClipBox(box);
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 0);
  EXPECT_EQ(box.x2, 6);
  EXPECT_EQ(box.y2, 4);
  inner->setForeground(0xFFFFFF);
  inner->drawPoint(0, 0);
  inner->drawPoint(6, 0);
  EXPECT_EQ(stored(4, 3), format.pack(0xFFFFFF) & GetParam().background);
  EXPECT_EQ(stored(10, 3), 0u);
  EXPECT_EQ(inner->readPixel(0, 0), format.unpack(format.pack(0xFFFFFF)) & 0xFFFFFF);
  EXPECT_EQ(inner->readPixel(-1, 0), 0u);
  EXPECT_TRUE(frame.paddingUntouched());
  EXPECT_EQ(GrPaintCount(), 1);
}

TEST_P(ScreenContexts, PatternAnchorsAtTheOrigin) {
  const Format& format = GetParam().format;
  grtest::ScreenFrame frame(format, 24, 16);
  std::unique_ptr<GrContext> context = whole();
  context->setForeground(0xFFFFFF);
  context->setOrigin(5, 3);
  // Only bit 0 of row 0: after anchoring, the pixels at the origin plus multiples of 8.
  const uint8_t dot[8] = {0x01, 0, 0, 0, 0, 0, 0, 0};
  context->setPattern(dot, 0, 0, 1);
  GrRegion all;
  all.setRect(-5, -3, 19, 13);
  context->fillRegion(all);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool expected = (x - 5) % 8 == 0 && (y - 3) % 8 == 0;
      EXPECT_EQ(frame.pixel(x, y)[0] != 0, expected) << x << "," << y;
    }
  }
}

TEST_P(ScreenContexts, DirectCopiesStopAtTheScreenEdge) {
  const Format& format = GetParam().format;
  grtest::ScreenFrame frame(format, 16, 8);
  std::unique_ptr<GrContext> context = whole();
  grtest::OwnedImage image(format, 10, 4);
  image.fillBytes(21);
  context->drawImageDirect({10, 2, 20, 6}, image.image, 0, 0);
  EXPECT_TRUE(frame.paddingUntouched());
  EXPECT_EQ(std::memcmp(frame.pixel(10, 2), image.image.pixels, 6 * size_t(format.bytesPerPixel)),
            0);
  grtest::OwnedImage back(format, 10, 4);
  context->readImageDirect({10, 2, 20, 6}, back.image, 0, 0);
  EXPECT_EQ(std::memcmp(back.image.pixels, image.image.pixels, 6 * size_t(format.bytesPerPixel)),
            0);
}

// A copy within the screen reads every source pixel before it is overwritten, whichever way it
// moves; only the clip's part of the target changes, and the source ignores the clip.
TEST_P(ScreenContexts, AreaCopiesMoveOverlappingPixelsIntact) {
  const Format& format = GetParam().format;
  constexpr int kW = 24;
  constexpr int kH = 16;
  grtest::ScreenFrame frame(format, kW, kH);
  const size_t bytes = size_t(format.bytesPerPixel);
  auto fillPattern = [&] {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        for (size_t b = 0; b < bytes; ++b) frame.pixel(x, y)[b] = uint8_t(x * 7 + y * 29 + b * 3);
      }
    }
  };
  fillPattern();
  std::vector<uint8_t> before;
  for (int y = 0; y < kH; ++y) before.insert(before.end(), frame.pixel(0, y), frame.pixel(kW, y));
  GrRegion clip;
  clip.setRect(0, 0, kW, kH);
  clip.subtractRect(GrRect{8, 5, 12, 8});
  const GrRect source{2, 2, 18, 12};
  const int moves[][2] = {{3, 2}, {-2, -3}, {4, 0}, {-4, 0}, {0, 3}, {0, -2}, {-3, 5}};
  for (const auto& move : moves) {
    fillPattern();
    const int dx = move[0];
    const int dy = move[1];
    std::unique_ptr<GrContext> context = whole();
    context->setClipRegion(clip);
    EXPECT_TRUE(context->copyArea(source, dx, dy));
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool moved = x >= source.x1 + dx && x < source.x2 + dx && y >= source.y1 + dy &&
                           y < source.y2 + dy && clip.contains(x, y);
        const int fromX = moved ? x - dx : x;
        const int fromY = moved ? y - dy : y;
        const uint8_t* expected = before.data() + (size_t(fromY) * kW + fromX) * bytes;
        ASSERT_EQ(std::memcmp(frame.pixel(x, y), expected, bytes), 0)
            << "move " << dx << "," << dy << " at " << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(frame.paddingUntouched());
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ScreenContexts, ::testing::ValuesIn(kScreens), ScreenName);

}  // namespace

namespace {

std::vector<GrRect> paints;

void RecordPaint(const GrRegion& region) {
  GrRect box;
  region.getBounds(box);
  paints.push_back(box);
}

bool SameRect(const GrRect& a, const GrRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

class ScreenPaints : public ::testing::Test {
 protected:
  ScreenPaints() : frame(grtest::kFormats[5], 40, 20) {
    GrRegion screen;
    screen.setRect(0, 0, 40, 20);
    context = GrNewScreenContext<GrScreenContext32>(screen, 0, 0);
    paints.clear();
    GrObservePaints(&RecordPaint);
  }
  ~ScreenPaints() override { GrObservePaints(nullptr); }

  grtest::ScreenFrame frame;
  std::unique_ptr<GrContext> context;
};

TEST_F(ScreenPaints, PointsOutsideTheClipOpenNoPaint) {
  GrRegion clip;
  clip.setRect(5, 5, 10, 10);
  context->setClipRegion(clip);
  context->drawPoint(2, 2);
  EXPECT_EQ(context->readPixel(12, 6), 0u);
  EXPECT_TRUE(paints.empty());
  context->drawPoint(6, 7);
  context->readPixel(6, 7);
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_TRUE(SameRect(paints[0], {6, 7, 7, 8}));
  EXPECT_TRUE(SameRect(paints[1], {6, 7, 7, 8}));
  EXPECT_EQ(GrPaintCount(), 1);
}

TEST_F(ScreenPaints, TextPaintsOnceAroundItsGlyphsAndOnceForItsBand) {
  const grtest::SceneFonts fonts;
  paints.clear();
  const uint16_t codes[3] = {'V', 'a', '.'};
  context->drawText16(2, 14, codes, 3, fonts.regular(), 0);
  // The outer paint over nothing, the band under the glyphs, then one per glyph.
  ASSERT_EQ(paints.size(), 5u);
  EXPECT_TRUE(SameRect(paints[0], {0, 0, 0, 0}));
  const int32_t top = 14 - fonts.regular()->getAscent();
  const GrRect& band = paints[1];
  EXPECT_EQ(band.x1, 2);
  EXPECT_EQ(band.y1, top);
  EXPECT_EQ(band.x2, 2 + fonts.regular()->textWidth16(codes, 3));
  EXPECT_EQ(band.y2, top + fonts.regular()->getHeight());
  EXPECT_EQ(GrPaintCount(), 1);
}

TEST_F(ScreenPaints, ImagesCopyTheirOwnFormatAndConvertOthers) {
  // Depth 24 in 4 bytes is this screen's own format: rows are copied as they are.
  grtest::OwnedImage own(grtest::kFormats[5], 4, 2);
  own.fillBytes(9);
  context->drawImage({1, 1, 5, 3}, own.image, 0, 0);
  EXPECT_EQ(std::memcmp(frame.pixel(1, 1), own.image.pixels, 16), 0);
  // An 8-bit image converts through the cube's colours; a depth-16 image on a 15-bit screen too.
  grtest::OwnedImage cube(grtest::kFormats[1], 2, 1);
  cube.image.pixels[0] = 20 + 36 * 5;
  cube.image.pixels[1] = 255;
  context->drawImage({0, 5, 2, 6}, cube.image, 0, 0);
  EXPECT_EQ(context->readPixel(0, 5), 0xFF0000u);
  EXPECT_EQ(context->readPixel(1, 5), 0xFFFFFFu);
  // Reading into an RGBA image goes pixel by pixel through readPixel: alpha bytes stay 0.
  grtest::OwnedImage rgba(grtest::kFormats[6], 2, 1);
  std::memset(rgba.image.pixels, 0x77, 8);
  context->readImage({0, 5, 2, 6}, rgba.image, 0, 0);
  EXPECT_EQ(rgba.pixel(0, 0), 0x00FF0000u);
  EXPECT_EQ(rgba.pixel(1, 0), 0x00FFFFFFu);
}

TEST(Screen15, DepthSixteenImagesAreConverted) {
  grtest::ScreenFrame frame(grtest::kFormats[2], 8, 2);
  GrRegion screen;
  screen.setRect(0, 0, 8, 2);
  std::unique_ptr<GrContext> context = GrNewScreenContext<GrScreenContext15>(screen, 0, 0);
  grtest::OwnedImage sixteen(grtest::kFormats[3], 1, 1);
  const uint32_t green = GrColors16::pack(0x00FF00);
  sixteen.image.pixels[0] = uint8_t(green);
  sixteen.image.pixels[1] = uint8_t(green >> 8);
  context->drawImage({0, 0, 1, 1}, sixteen.image, 0, 0);
  uint16_t stored = 0;
  std::memcpy(&stored, frame.pixel(0, 0), 2);
  EXPECT_EQ(stored, GrColors15::pack(0x00FF00));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
