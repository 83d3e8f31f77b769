// The plain theme's answers, the nine-part skin painter and the gradient fill, drawn into
// true-colour images of an application on the headless screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/tests/screen_drawable.h"
#include "toolkit/tests/open_display.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(PlainTheme, PaintsNothingAndAnswersOnlyTheScrollBarWidth) {
  FXTheme theme;
  FXRegion shape;
  FXRectangle area(0, 0, 10, 10);
  uint32_t colour = 7;
  int32_t value = 7;
  const std::vector<std::pair<const char*, std::function<bool()>>> hooks = {
      {"themeColor", [&] { return theme.themeColor(colour, 8); }},
      {"paintHeader", [&] { return theme.paintHeader(nullptr, nullptr); }},
      {"mdiTitleHeight", [&] { return theme.mdiTitleHeight(nullptr, value); }},
      {"mdiBorderWidth", [&] { return theme.mdiBorderWidth(nullptr, value); }},
      {"mdiShape", [&] { return theme.mdiShape(nullptr, shape); }},
      {"paintMDIChild", [&] { return theme.paintMDIChild(nullptr, nullptr); }},
      {"layoutMDIChild", [&] { return theme.layoutMDIChild(nullptr); }},
      {"mdiButtonWidth", [&] { return theme.mdiButtonWidth(nullptr, value); }},
      {"mdiButtonHeight", [&] { return theme.mdiButtonHeight(nullptr, value); }},
      {"paintMDIButton", [&] { return theme.paintMDIButton(nullptr, nullptr, 0); }},
      {"paintMDIWindowButton", [&] { return theme.paintMDIWindowButton(nullptr, nullptr); }},
      {"markBoxSize", [&] { return theme.markBoxSize(value, 0); }},
      {"paintMark", [&] { return theme.paintMark(nullptr, nullptr, 1, 0); }},
      {"paintScrollbar", [&] { return theme.paintScrollbar(nullptr, nullptr); }},
      {"paintRootBackground", [&] { return theme.paintRootBackground(nullptr, nullptr); }},
      {"paintDragCorner", [&] { return theme.paintDragCorner(nullptr, nullptr); }},
      {"paintProgressBar", [&] { return theme.paintProgressBar(nullptr, nullptr); }},
      {"updateProgress", [&] { return theme.updateProgress(nullptr, 5, 4); }},
      {"paintTextFieldFrame", [&] { return theme.paintTextFieldFrame(nullptr, area); }},
      {"paintMenuButton", [&] { return theme.paintMenuButton(nullptr, nullptr); }},
      {"paintComboFrame", [&] { return theme.paintComboFrame(nullptr, nullptr); }},
      {"paintSlider", [&] { return theme.paintSlider(nullptr, area, nullptr); }},
      {"paintEtchedFrame", [&] { return theme.paintEtchedFrame(nullptr, 0, 0, 10, 10); }},
      {"repaintOnFocus", [&] { return theme.repaintOnFocus(nullptr); }},
      {"paintMenuTitle", [&] { return theme.paintMenuTitle(nullptr, nullptr); }},
  };
  for (const auto& [name, hook] : hooks) EXPECT_FALSE(hook()) << name;
  EXPECT_EQ(colour, 7u);
  EXPECT_EQ(value, 7);

  int32_t width = 3;
  EXPECT_TRUE(theme.scrollbarWidth(width));
  EXPECT_EQ(width, 15);
}

void openDisplay(FXApp& app) {
  openDisplayWithDefaults(app);
  app.create();
}

// Skin pixel (c, r): red 40c + 10, green 40r + 10, blue 130, so every piece has its own colour
// and each average is a whole number: rows 2 and 3 give green 110, columns 1 and 2 red 70.
uint32_t skinColour(int32_t c, int32_t r) {
  return 0xff820000u | uint32_t(40 * r + 10) << 8 | uint32_t(40 * c + 10);
}
constexpr uint32_t kUntouched = 0xff3c3c3cu;

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grtest::PrepareHeadlessScreen(grtest::kHeadless16);
    app.emplace();
    openDisplay(*app);
  }
  void TearDown() override {
    app.reset();
    grtest::CloseHeadlessScreen();
  }

  std::unique_ptr<FXImage> image(int32_t width, int32_t height) {
    auto made = std::make_unique<FXImage>(&*app, nullptr, ImageAlpha | ImageOwned | ImageKeep,
                                          width, height);
    made->create();
    return made;
  }
  // The level a channel was meant to have: compositing an opaque pixel may lose one level and a
  // skin on the 16-bit visual is quantised and dithered, but the pieces' levels lie 20 apart.
  static uint32_t pieceLevel(uint32_t level) {
    uint32_t best = 10;
    for (uint32_t piece : {10u, 50u, 70u, 90u, 110u, 130u})
      if (std::abs(int(level) - int(piece)) < std::abs(int(level) - int(best))) best = piece;
    return std::abs(int(level) - int(best)) <= 9 ? best : level;
  }
  // Each pixel of the context's area as "rr,gg" in decimal, rows top down.
  static std::vector<std::string> picture(FXPaintDevice& dc, int32_t width, int32_t height) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
      std::string row;
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t pixel = dc.pixelAt(x, y);
        if (pixel == (kUntouched & 0xffffffu)) {
          row += " -----";
          continue;
        }
        row += " " + std::to_string(pieceLevel(pixel & 0xff)) + "," +
               std::to_string(pieceLevel((pixel >> 8) & 0xff));
        if (pieceLevel(pixel >> 16) != 130) row += "!";
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::optional<FXApp> app;
};

// A 4 x 4 skin into 3 x 10: the destination's half width makes the corners 1 x 2.
TEST_F(SkinTest, StretchesTheNinePiecesWithCornersOfTheSmallestHalf) {
  // With an alpha plane the pieces are composited; without one (on the 16-bit screen's visual)
  // they are copied.
  FXImage opaqueSkin(&*app, nullptr, ImageOwned | ImageKeep, 4, 4);
  auto skin = image(4, 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) {
      skin->putPixel(c, r, skinColour(c, r));
      opaqueSkin.putPixel(c, r, skinColour(c, r));
    }
  skin->render();
  opaqueSkin.create();
  struct Case {
    uint32_t flags;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0x1f,
       {" 10,10 70,10 130,10", " 10,50 70,50 130,50", " 10,110 50,90 130,110",
        " 10,110 50,90 130,110", " 10,110 50,90 130,110", " 10,110 50,90 130,110",
        " 10,110 50,90 130,110", " 10,110 50,90 130,110", " 10,90 70,90 130,90",
        " 10,130 70,130 130,130"}},
      // Bottom corners, sides and bottom edge only.
      {0xd,
       {" ----- ----- -----", " ----- ----- -----", " 10,110 ----- 130,110",
        " 10,110 ----- 130,110", " 10,110 ----- 130,110", " 10,110 ----- 130,110",
        " 10,110 ----- 130,110", " 10,110 ----- 130,110", " 10,90 70,90 130,90",
        " 10,130 70,130 130,130"}},
      // Strips repeat the first middle row and column.
      {0x5f,
       {" 10,10 50,10 130,10", " 10,50 50,50 130,50", " 10,90 50,90 130,90", " 10,90 50,90 130,90",
        " 10,90 50,90 130,90", " 10,90 50,90 130,90", " 10,90 50,90 130,90", " 10,90 50,90 130,90",
        " 10,90 50,90 130,90", " 10,130 50,130 130,130"}},
  };
  const FXImage* skins[] = {skin.get(), &opaqueSkin};
  for (const FXImage* from : skins)
    for (const Case& test : cases) {
      auto target = image(3, 10);
      auto dc = FXPaintDevice::forDrawable(target.get());
      dc->setForeColor(kUntouched);
      dc->paintRect(0, 0, 3, 10);
      dc->setForeColor(0xff0000ffu);
      FXThemeXP::drawSkin(dc.get(), FXRectangle(0, 0, 3, 10), from, FXRectangle(0, 0, 4, 4),
                          test.flags);
      EXPECT_EQ(picture(*dc, 3, 10), test.expected)
          << "flags " << test.flags << (from == &opaqueSkin ? " without alpha" : "");
      EXPECT_EQ(dc->foreColor(), 0xff0000ffu);
    }
}

TEST_F(SkinTest, PaintsNothingWithoutFlagsOrRoomForACorner) {
  auto skin = image(4, 4);
  for (uint32_t flags : {0x0u, 0x1fu}) {
    auto target = image(3, 3);
    auto dc = FXPaintDevice::forDrawable(target.get());
    dc->setForeColor(kUntouched);
    dc->paintRect(0, 0, 3, 3);
    const FXRectangle destination = flags == 0 ? FXRectangle(0, 0, 3, 3) : FXRectangle(0, 0, 1, 3);
    FXThemeXP::drawSkin(dc.get(), destination, skin.get(), FXRectangle(0, 0, 4, 4), flags);
    EXPECT_EQ(picture(*dc, 3, 3), std::vector<std::string>(3, " ----- ----- -----"));
  }
}

// Grey levels along a gradient, read from the target's first row or column.
std::vector<int> greys(FXPaintDevice& dc, int32_t length, bool vertical) {
  std::vector<int> levels;
  for (int32_t i = 0; i < length; ++i) {
    const uint32_t pixel = vertical ? dc.pixelAt(0, i) : dc.pixelAt(i, 0);
    levels.push_back(int(pixel & 0xff));
  }
  return levels;
}

TEST_F(SkinTest, GradientsSkipTheFirstStepAndFillTheRestInTheLast) {
  struct Case {
    uint32_t from, to, flags;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {0xff000000u, 0xffffffffu, 0, {25, 51, 76, 102, 127, 153, 178, 204, 229, 229}},
      {0xffffffffu, 0xff000000u, 0, {230, 204, 179, 153, 128, 102, 77, 51, 26, 26}},
      {0xff000000u, 0xffffffffu, 1, {25, 51, 76, 102, 127, 153, 178, 204, 229, 229}},
      {0xff000000u, 0xffffffffu, 3, std::vector<int>(10, 0x3c)},
  };
  for (const Case& test : cases) {
    const bool vertical = test.flags & 1;
    auto target = image(vertical ? 1 : 10, vertical ? 10 : 1);
    auto dc = FXPaintDevice::forDrawable(target.get());
    dc->setForeColor(kUntouched);
    dc->paintRect(0, 0, 10, 10);
    dc->setForeColor(test.from);
    dc->setBackColor(test.to);
    FXThemeXP::drawGradient(dc.get(), FXRectangle(0, 0, target->getWidth(), target->getHeight()),
                            test.flags);
    EXPECT_EQ(greys(*dc, 10, vertical), test.expected) << "flags " << test.flags;
  }
}

// 300 pixels get 255 steps of which the first is never painted: 254 levels, 1 to 254, each one
// or two pixels wide.
TEST_F(SkinTest, WideGradientsUse255Steps) {
  auto target = image(300, 1);
  auto dc = FXPaintDevice::forDrawable(target.get());
  dc->setForeColor(0xff000000u);
  dc->setBackColor(0xffffffffu);
  FXThemeXP::drawGradient(dc.get(), FXRectangle(0, 0, 300, 1), 0);
  const std::vector<int> levels = greys(*dc, 300, false);
  EXPECT_EQ(levels.front(), 1);
  EXPECT_EQ(levels.back(), 254);
  EXPECT_EQ(std::set<int>(levels.begin(), levels.end()).size(), 254u);
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_LE(levels[i] - levels[i - 1], 1) << i;
}

// On a 16-bit screen the off-screen flag routes the skin and the gradient through a true-colour
// image placed back at the destination. Pure colours survive the trip exactly, so the skin must
// look as when drawn directly; the gradient's levels may only be dithered.
TEST_F(SkinTest, ShallowScreensDrawThroughAnImageAtTheSamePlace) {
  // Corners are 2 x 2; rows 2 and 3 and columns 2 and 3 agree, so every average is pure too.
  const uint32_t red = 0xff0000ffu, green = 0xff00ff00u, blue = 0xffff0000u, white = 0xffffffffu;
  const uint32_t rows[4][4] = {{red, green, blue, blue},
                               {blue, white, red, red},
                               {green, red, white, white},
                               {green, red, white, white}};
  auto skin = image(4, 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) skin->putPixel(c, r, rows[r][c]);
  skin->render();
  FXScreenTestDrawable screen(&*app, app->getDefaultVisual());
  auto dc = FXPaintDevice::forWindow(&screen);
  const FXRectangle direct(10, 20, 6, 9), offScreen(30, 40, 6, 9);
  FXThemeXP::drawSkin(dc.get(), direct, skin.get(), FXRectangle(0, 0, 4, 4), 0x1f);
  FXThemeXP::drawSkin(dc.get(), offScreen, skin.get(), FXRectangle(0, 0, 4, 4), 0x3f);
  // The screen keeps 5, 6 and 5 bits.
  EXPECT_EQ(dc->pixelAt(direct.x + 5, direct.y + 8), white & 0xf8fcf8u);
  EXPECT_EQ(dc->pixelAt(direct.x + 1, direct.y), green & 0xf8fcf8u);
  for (int32_t y = -1; y <= 9; ++y)
    for (int32_t x = -1; x <= 6; ++x)
      EXPECT_EQ(dc->pixelAt(offScreen.x + x, offScreen.y + y),
                dc->pixelAt(direct.x + x, direct.y + y))
          << x << "," << y;

  dc->setForeColor(0xff000000u);
  dc->setBackColor(0xffffffffu);
  FXThemeXP::drawGradient(dc.get(), FXRectangle(50, 60, 10, 1), 0);
  const int expected[] = {25, 51, 76, 102, 127, 153, 178, 204, 229, 229};
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_NEAR(int(dc->pixelAt(50 + i, 60) >> 8 & 0xff), expected[i], 8) << i;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
