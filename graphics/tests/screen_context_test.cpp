// The packed screen contexts over a memory frame buffer whose rows are longer than the screen.

#include "graphics/screen_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/paint.h"
#include "graphics/tests/golden_scene.h"
#include "graphics/tests/png_golden.h"
#include "graphics/tests/screen_frame.h"
#include "graphics/tests/test_images.h"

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

INSTANTIATE_TEST_SUITE_P(EveryFormat, ScreenContexts, ::testing::ValuesIn(kScreens), ScreenName);

}  // namespace
