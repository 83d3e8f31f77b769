#include "graphics/image.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "graphics/image_context.h"
#include "graphics/screen.h"

namespace VELMORA_TEST_FILE {

namespace {

// Sets the screen's mode for one test and restores the closed state after it.
class ScreenMode {
 public:
  ScreenMode(int depth, int bytesPerPixel, GrImageContextFactory factory) {
    grScreen.depth = depth;
    grScreen.bytesPerPixel = bytesPerPixel;
    grScreen.imageContextFactory = factory;
  }
  ~ScreenMode() {
    grScreen.depth = 0;
    grScreen.bytesPerPixel = 0;
    grScreen.imageContextFactory = nullptr;
  }
};

TEST(Image, InitTakesTheScreenFormatAndZeroedBuffers) {
  ScreenMode mode(16, 2, &GrImageContext16::create);
  GrImage image;
  image.init(3, 2, 0);
  EXPECT_EQ(image.depth, 16);
  EXPECT_EQ(image.bytesPerPixel, 2);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(image.pixels[i], 0);
  image.release();
  EXPECT_EQ(image.pixels, nullptr);

  image.init(3, 2, GrImageHasAlpha);
  EXPECT_EQ(image.flags, GrImageHasAlpha | GrImageRGBA);
  EXPECT_EQ(image.depth, 32);
  EXPECT_EQ(image.bytesPerPixel, 4);
  ASSERT_NE(image.pixels, nullptr);
  ASSERT_NE(image.alpha, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.alpha[i], 0) << "alpha plane zeroed";
  image.release();

  image.init(3, 2, GrImageHasAlpha | GrImageAlphaOnly);
  EXPECT_EQ(image.pixels, nullptr) << "alpha plane only";
  EXPECT_NE(image.alpha, nullptr);
  EXPECT_EQ(image.depth, 32);
  EXPECT_EQ(image.bytesPerPixel, 4);
  image.release();

  image.init(3, 2, GrImageAlphaOnly);
  EXPECT_NE(image.pixels, nullptr) << "0x20 alone keeps the pixels";
  image.release();

  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 3}}) {
    image.init(w, h, GrImageHasAlpha);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.alpha, nullptr);
  }
}

TEST(Image, WrapDetachAndOptions) {
  uint8_t pixels[16] = {};
  GrImage image;
  image.depth = 8;
  image.bytesPerPixel = 1;
  image.wrap(4, 4, pixels, nullptr, GrImageNoDiffusion);
  EXPECT_EQ(image.depth, 8) << "wrap keeps the format";
  EXPECT_EQ(image.pixels, pixels);
  image.setOptions(GrImageNoBlendOver | GrImageHasAlpha);
  EXPECT_EQ(image.flags, GrImageNoBlendOver) << "only the two option bits change";
  image.wrap(2, 2, pixels, pixels, GrImageHasAlpha);
  EXPECT_EQ(image.flags, GrImageHasAlpha | GrImageRGBA);
  EXPECT_EQ(image.depth, 32);
  image.detach();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
}

TEST(Image, BitmapRowsAndSpareBytes) {
  GrBitmap bitmap;
  bitmap.init(9, 3);
  ASSERT_NE(bitmap.bits, nullptr);
  EXPECT_EQ(bitmap.rowBytes(), 2);
  const uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
  bitmap.setBits(rows);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.bits[i], rows[i]);
  for (int i = 6; i < 9; ++i) EXPECT_EQ(bitmap.bits[i], 0) << "spare byte";
  bitmap.release();
  bitmap.init(0, 4);
  EXPECT_EQ(bitmap.bits, nullptr);
  EXPECT_EQ(bitmap.width, 0);
  EXPECT_EQ(bitmap.height, 0);
}

struct ContextChoice {
  const char* what;
  int screenDepth;
  int screenBytes;
  GrImageContextFactory screenFactory;
  int depth;
  int bytesPerPixel;
  uint32_t flags;
  const std::type_info* context;  // none expected when null
};

TEST(Image, NewImageContextChoosesByFlagScreenAndDepth) {
  const ContextChoice cases[] = {
      {"RGBA whatever the depth", 16, 2, &GrImageContext16::create, 16, 2, GrImageRGBA,
       &typeid(GrImageContextRGBA)},
      {"24 on a 4-byte screen", 24, 4, &GrImageContext32::create, 24, 4, 0,
       &typeid(GrImageContext32)},
      {"24 on a 16-bit screen", 16, 2, &GrImageContext16::create, 24, 3, 0,
       &typeid(GrImageContext24)},
      {"15 on a 15-bit screen", 15, 2, &GrImageContext15::create, 15, 2, 0,
       &typeid(GrImageContext15)},
      {"4 on an 8-bit screen", 8, 1, &GrImageContext8::create, 4, 1, 0, &typeid(GrImageContext4)},
      {"8 without a screen", 0, 0, nullptr, 8, 1, 0, &typeid(GrImageContext8)},
      {"16 without a screen", 0, 0, nullptr, 16, 2, 0, &typeid(GrImageContext16)},
      {"32 without a screen", 0, 0, nullptr, 32, 4, 0, &typeid(GrImageContext32)},
      {"12 gives none", 0, 0, nullptr, 12, 2, 0, nullptr},
      {"16 in 3 bytes gives none", 0, 0, nullptr, 16, 3, 0, nullptr},
  };
  for (const ContextChoice& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenMode mode(c.screenDepth, c.screenBytes, c.screenFactory);
    uint8_t pixels[64] = {};
    GrImage image;
    image.depth = c.depth;
    image.bytesPerPixel = c.bytesPerPixel;
    image.wrap(2, 2, pixels, nullptr, c.flags);
    std::unique_ptr<GrContextI> context = GrNewImageContext(image);
    if (!c.context) {
      EXPECT_EQ(context, nullptr);
      continue;
    }
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(typeid(*context), *c.context);
  }
}

TEST(Image, ConversionsWithoutAContextDoNothing) {
  uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  GrImage image;
  image.depth = 12;
  image.bytesPerPixel = 2;
  image.wrap(2, 2, pixels, nullptr, 0);
  const uint8_t rgba[16] = {255, 255, 255, 255};
  image.putRGBA(rgba, 4);
  uint8_t rgb[12] = {};
  image.getRGB(rgb, 3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixels[i], i + 1);
  for (uint8_t byte : rgb) EXPECT_EQ(byte, 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
