// The planar 16-colour context on a model of the VGA graphics controller.

#include "graphics/planar_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "graphics/image_context.h"
#include "graphics/paint.h"
#include "graphics/screen.h"
#include "graphics/testing/test_images.h"
#include "graphics/testing/vga_model.h"
#include "graphics/tests/golden_scene.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::VgaModel;

// The model as the screen: grScreen's mode and the controller.
class Planar : public ::testing::Test {
 protected:
  explicit Planar(int width = 32, int height = 16) : vga(width, height) {
    grScreen.width = width;
    grScreen.height = height;
    grScreen.lineLength = vga.lineLength();
    grScreen.depth = 4;
    grScreen.bytesPerPixel = 1;
    GrSetVga(&vga);
    GrRegion screen;
    screen.setRect(0, 0, width, height);
    context = GrNewScreenContextPlanar(screen);
  }
  ~Planar() override {
    context.reset();
    GrSetVga(nullptr);
    grScreen.width = grScreen.height = grScreen.lineLength = 0;
    grScreen.depth = grScreen.bytesPerPixel = 0;
  }
  static std::unique_ptr<GrContext> GrNewScreenContextPlanar(const GrRegion& region) {
    return std::make_unique<GrPlanarContext>(region, 0, 0);
  }
  // The bit masks written since the last call.
  std::vector<uint8_t> masks() {
    std::vector<uint8_t> written;
    for (uint16_t word : vga.words) {
      if ((word & 0xFF) == GrVgaRegister::kBitMask) written.push_back(uint8_t(word >> 8));
    }
    vga.words.clear();
    return written;
  }
  void fill(int x1, int y1, int x2, int y2) {
    GrRegion region;
    region.setRect(x1, y1, x2, y2);
    context->fillRegion(region);
  }

  VgaModel vga;
  std::unique_ptr<GrContext> context;
};

TEST_F(Planar, SpansWriteTheirByteMasks) {
  context->setForeground(0xFFFFFF);
  fill(5, 0, 21, 1);
  EXPECT_EQ(masks(), (std::vector<uint8_t>{0x07, 0xFF, 0xF8}));
  fill(2, 1, 5, 2);
  EXPECT_EQ(masks(), (std::vector<uint8_t>{0x38}));
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(vga.index(x, 0), x >= 5 && x <= 20 ? 15 : 0) << x;
    EXPECT_EQ(vga.index(x, 1), x >= 2 && x <= 4 ? 15 : 0) << x;
  }
  // A vertical line sets its column's mask once.
  vga.words.clear();
  context->drawLine(13, 2, 13, 9);
  EXPECT_EQ(masks(), (std::vector<uint8_t>{0x04}));
  for (int y = 2; y <= 9; ++y) EXPECT_EQ(vga.index(13, y), 15) << y;
  // A single pixel: bit 7 is the leftmost.
  context->drawPoint(9, 3);
  EXPECT_EQ(masks(), (std::vector<uint8_t>{0x40}));
  EXPECT_EQ(vga.index(9, 3), 15);
}

// The planes cannot be read back: an area copy says so and leaves the screen to a repaint.
TEST_F(Planar, AreaCopiesAreRefused) {
  context->setForeground(0xFFFFFF);
  fill(4, 2, 9, 6);
  vga.words.clear();
  EXPECT_FALSE(context->copyArea(GrRect{0, 0, 16, 8}, 3, 2));
  EXPECT_TRUE(vga.words.empty());
}

TEST_F(Planar, XorFillsFlipOpaquePatternsWholeAndTransparentOnesAtTheirBits) {
  // A picture of every index first.
  for (int i = 0; i < 16; ++i) {
    context->setForeground(GrColors4::unpack(uint32_t(i)));
    fill(i * 2, 0, i * 2 + 2, 16);
  }
  const std::vector<int> before = vga.indexes();
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  context->setRasterOp(6);
  context->setPattern(checker, 0, 0, 0);
  fill(3, 2, 29, 9);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 3 && x < 29 && y >= 2 && y < 9;
      EXPECT_EQ(vga.index(x, y), before[y * 32 + x] ^ (inside ? 15 : 0)) << x << "," << y;
    }
  }
  context->setPattern(checker, 0, 0, 1);
  fill(0, 0, 32, 16);
  const std::vector<int> after = vga.indexes();
  fill(3, 2, 29, 9);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool set = (checker[y & 7] >> (x & 7)) & 1;
      const bool inside = x >= 3 && x < 29 && y >= 2 && y < 9;
      EXPECT_EQ(after[y * 32 + x], before[y * 32 + x] ^ (inside ? 15 : 0) ^ (set ? 15 : 0))
          << x << "," << y;
    }
  }
  EXPECT_EQ(vga.reg(GrVgaRegister::kFunction), GrVgaRegister::kReplace);
}

TEST_F(Planar, EveryOperationSelectsWriteModeTwoAndEndsWithReplace) {
  const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  GrBitmap bitmap;
  bitmap.init(9, 2);
  const uint8_t bits[4] = {0x5A, 0x01, 0xFF, 0x00};
  bitmap.setBits(bits);
  grtest::OwnedImage indexes(grtest::kFormats[0], 6, 3);
  indexes.fillBytes(4);
  for (int function : {4, 6}) {
    context->setRasterOp(function);
    context->setPattern(solid, 0, 0, 0);
    std::vector<std::function<void()>> operations = {
        [&] { fill(1, 1, 30, 4); },
        [&] { context->drawLine(0, 0, 31, 15); },
        [&] { context->drawLine(4, 1, 4, 14); },
        [&] { context->drawArc(2, 2, 20, 10, 0, 23040); },
        [&] { context->fillArc(2, 2, 20, 10, 1000, 9000); },
        [&] {
          const GrPoint triangle[3] = {{1, 1}, {20, 3}, {8, 14}};
          context->fillPolygon(triangle, 3);
        },
        [&] { context->drawBitmap(3, 3, bitmap); },
        [&] { context->drawBitmapStencil(3, 3, bitmap); },
        [&] {
          context->drawImage({10, 10, 16, 13}, indexes.image, 0, 0);
        },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
      vga.words.clear();
      operations[i]();
      ASSERT_FALSE(vga.words.empty()) << i;
      EXPECT_EQ(vga.words.front(), GrVgaRegister::word(GrVgaRegister::kMode, 2)) << i;
      EXPECT_EQ(vga.reg(GrVgaRegister::kMode), 2) << i;
      EXPECT_EQ(vga.reg(GrVgaRegister::kFunction), GrVgaRegister::kReplace) << i;
    }
  }
  EXPECT_EQ(GrPaintCount(), 1);
  bitmap.release();
}

class PlanarScene : public Planar {
 protected:
  PlanarScene() : Planar(grtest::kSceneWidth, grtest::kSceneHeight) {}
};

TEST_F(PlanarScene, WithoutAlphaEqualsTheIndexImageContext) {
  const grtest::SceneFonts fonts;
  grtest::DrawGoldenScene(*context, fonts.regular(), fonts.bold(), false);
  grtest::OwnedImage reference(grtest::kFormats[0], grtest::kSceneWidth, grtest::kSceneHeight);
  {
    GrImageContext<GrSurface8, GrColors4> image(reference.image);
    grtest::DrawGoldenScene(image, fonts.regular(), fonts.bold(), false);
  }
  int differences = 0;
  for (int y = 0; y < grtest::kSceneHeight; ++y) {
    for (int x = 0; x < grtest::kSceneWidth; ++x) {
      if (vga.index(x, y) != int(reference.pixel(x, y) & 0x0F)) ++differences;
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
