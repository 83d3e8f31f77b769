// Images and icons made in the graphics layer: an application opens the headless screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "graphics/testing/headless_screen.h"
#include "testing/temp_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/tests/png_fixtures.h"

namespace VELMORA_TEST_FILE {

namespace {

// The application's settings live in the test's own directories.
class ImageOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "TOOLKITDIR"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::setenv(name, dir.path().c_str(), 1);
    }
    grtest::PrepareHeadlessScreen(grtest::kHeadless16);
    app.emplace(FXUnicodeString::fromCodepage("imagetest", ""));
    char program[] = "prog";
    char* words[] = {program, nullptr};
    int32_t count = 1;
    app->init(count, words);
    ASSERT_TRUE(app->isInitialized());
  }
  void TearDown() override {
    app.reset();
    grtest::CloseHeadlessScreen();
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

  // An owned RGB or RGBA buffer of the bytes.
  static uint8_t* buffer(const std::vector<uint8_t>& bytes) {
    uint8_t* pixels = nullptr;
    fxmemdup(&pixels, bytes.size(), bytes.data());
    return pixels;
  }

  vtest::TempDir dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  std::optional<FXApp> app;
};

TEST_F(ImageOnScreen, CreateRendersAndDropsAnOwnedBufferUnlessKept) {
  // Colours the screen's 5-6-5 format holds exactly.
  const std::vector<uint8_t> rgb{248, 252, 248, 0, 8, 16};
  for (const uint32_t keep : {0u, uint32_t(ImageKeep)}) {
    SCOPED_TRACE(keep);
    FXImage image(&*app, buffer(rgb), ImageOwned | keep, 2, 1);
    image.create();
    ASSERT_NE(image.surface(), nullptr);
    EXPECT_EQ(image.surface()->depth, 16);
    std::vector<uint8_t> back(6, 7);
    image.surface()->getRGB(back.data(), 3);
    EXPECT_EQ(back, rgb);
    EXPECT_EQ(image.getData() != nullptr, keep != 0);
    EXPECT_EQ((image.getOptions() & ImageOwned) != 0, keep != 0);
    // A second create changes nothing.
    GrImage* surface = image.surface();
    image.create();
    EXPECT_EQ(image.surface(), surface);
  }
  // With alpha the surface is 32-bit colour with an alpha plane.
  FXImage alpha(&*app, nullptr, ImageAlpha | ImageOwned | ImageNoDither, 3, 2);
  alpha.create();
  ASSERT_NE(alpha.surface(), nullptr);
  EXPECT_EQ(alpha.surface()->depth, 32);
  EXPECT_NE(alpha.surface()->alpha, nullptr);
  EXPECT_TRUE(alpha.surface()->flags & GrImageNoDiffusion);
  alpha.setOptions(ImageAlpha);
  EXPECT_FALSE(alpha.surface()->flags & GrImageNoDiffusion);
  // Resizing makes a surface of the new size.
  alpha.resize(5, 4);
  EXPECT_EQ(alpha.surface()->width, 5);
  EXPECT_EQ(alpha.surface()->height, 4);
}

TEST_F(ImageOnScreen, IconsBuildTheirMasksAtCreateAndResize) {
  // Transparent dark, opaque light, half-transparent dark.
  const std::vector<uint8_t> rgba{0, 0, 0, 0, 200, 200, 200, 255, 10, 10, 10, 128};
  FXIcon icon(&*app, buffer(rgba), 0, ImageAlpha | ImageOwned | ImageKeep, 3, 1);
  icon.create();
  ASSERT_NE(icon.getMask(), nullptr);
  ASSERT_NE(icon.getEtch(), nullptr);
  EXPECT_EQ(icon.getMask()->bits[0], 0b110);
  EXPECT_EQ(icon.getEtch()->bits[0], 0b101);
  icon.resize(9, 2);
  EXPECT_EQ(icon.getMask()->width, 9);
  EXPECT_EQ(icon.getEtch()->height, 2);
  EXPECT_EQ(icon.surface()->width, 9);
  icon.render();
  // The kept leading pixels, then zeroed ones: transparent and dark.
  EXPECT_EQ(icon.getMask()->bits[0], 0b110);
  EXPECT_EQ(icon.getEtch()->bits[0], 0b11111101);
  icon.destroy();
  EXPECT_EQ(icon.surface(), nullptr);
  EXPECT_EQ(icon.getMask(), nullptr);
}

// A PNG icon's mask is clear where alpha is 0 and set everywhere else.
TEST_F(ImageOnScreen, PngIconsMaskTheirTransparentPixels) {
  const std::vector<uint8_t> file = fxtest::MakePng(fxtest::ReaderFixtures().front().fixture);
  // Alphas 0 128 / 255 128.
  FXPNGIcon icon(&*app, file.data(), file.size(), 0, 0);
  icon.create();
  ASSERT_NE(icon.getMask(), nullptr);
  EXPECT_EQ(icon.getMask()->bits[0], 0b10);
  EXPECT_EQ(icon.getMask()->bits[1], 0b11);
  FXPNGIcon over(&*app, file.data(), file.size(), 0, ImageOverBackground);
  over.create();
  ASSERT_NE(over.getMask(), nullptr);
  EXPECT_EQ(over.getMask()->bits[0], 0);
  EXPECT_EQ(over.getMask()->bits[1], 0);
}

// The application's pictures decode their PNG data whole, however they are asked for; the
// release destroys and deletes them (the sanitizer's leak check sees a missing delete).
TEST_F(ImageOnScreen, ApplicationPicturesDecodeTheirDataAndRelease) {
  const fxtest::DecodedFixture fixture = fxtest::ReaderFixtures().front();
  const std::vector<uint8_t> file = fxtest::MakePng(fixture.fixture);
  ASSERT_FALSE(file.empty());
  const uint8_t* data = file.data();
  const size_t length = file.size();
  const struct {
    const char* name;
    FXImage* picture;
  } cases[] = {
      {"loadImage", app->loadImage(data, length, ImageKeep, 0)},
      {"loadImageShared", app->loadImageShared(data, length, ImageKeep, 0)},
      {"loadIcon", app->loadIcon(data, length, ImageKeep, 0xff000000u, 0)},
      {"loadIconShared", app->loadIconShared(data, length, ImageKeep, 0xff000000u, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.picture, nullptr);
    EXPECT_EQ(c.picture->getWidth(), fixture.fixture.width);
    EXPECT_EQ(c.picture->getHeight(), fixture.fixture.height);
    EXPECT_EQ(c.picture->getChannels(), 4);
    ASSERT_NE(c.picture->getData(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(c.picture->getData(),
                                   c.picture->getData() + fixture.rgba.size()),
              fixture.rgba);
    c.picture->create();
    EXPECT_NE(c.picture->surface(), nullptr);
    app->releaseObject(c.picture);
  }
  app->releaseObject(nullptr);
}

// Only the given length is read: a picture cut short, even inside a whole file, is the 1 x 1
// transparent one with a warning naming its class.
TEST_F(ImageOnScreen, ApplicationPicturesReadNoFurtherThanTheirLength) {
  const std::vector<uint8_t> file = fxtest::MakePng(fxtest::ReaderFixtures().back().fixture);
  ASSERT_GT(file.size(), 100u);
  for (const size_t length : {file.size() / 2, file.size() - 12, size_t(0)}) {
    SCOPED_TRACE(length);
    ::testing::internal::CaptureStderr();
    FXIcon* icon = app->loadIcon(file.data(), length, 0, 0xff000000u, 0);
    FXImage* image = app->loadImage(file.data(), length, 0, 0);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("FXPNGIcon::readPixels: unreadable PNG picture"), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("FXPNGImage::readPixels: unreadable PNG picture"), std::string::npos)
        << warnings;
    for (FXImage* picture : {static_cast<FXImage*>(icon), image}) {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getWidth(), 1);
      EXPECT_EQ(picture->getHeight(), 1);
      ASSERT_NE(picture->getData(), nullptr);
      EXPECT_EQ(std::vector<uint8_t>(picture->getData(), picture->getData() + 4),
                std::vector<uint8_t>(4, 0));
      app->releaseObject(picture);
    }
  }
}

TEST(ImageCreateDeathTest, CreateBeforeTheDisplayOpensStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        FXApp application;
        FXImage image(&application, nullptr, 0, 2, 2);
        image.create();
      },
      "^FXImage::create: trying to create image before opening display.\n$");
  // An icon waits for the display instead.
  FXApp application;
  FXIcon icon(&application, nullptr, 0, 0, 2, 2);
  icon.create();
  EXPECT_EQ(icon.surface(), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
