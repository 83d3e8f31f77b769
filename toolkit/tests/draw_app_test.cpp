// Visuals and fonts of an application whose display is open over the headless screen.

#include <gtest/gtest.h>

#include <optional>

#include "graphics/font.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/visual.h"
#include "toolkit/tests/open_display.h"

namespace VELMORA_TEST_FILE {

namespace {


// Whether the graphics layer was asked for a smooth font: a field it keeps to itself.
struct FontFields : GrFontBase {
  static constexpr int32_t GrFontBase::*smooth = &FontFields::highColour_;
};
bool isSmooth(const FXFont& font) {
  const auto* base = dynamic_cast<const GrFontBase*>(font.getGrFont());
  return base != nullptr && base->*FontFields::smooth != 0;
}

class DrawOnScreen : public ::testing::TestWithParam<grtest::HeadlessMode> {
 protected:
  void TearDown() override {
    app.reset();
    grtest::CloseHeadlessScreen();
  }

  std::optional<FXApp> app;
};

TEST_P(DrawOnScreen, VisualsTakeTheDepthOfTheOpenDisplay) {
  grtest::PrepareHeadlessScreen(GetParam());
  app.emplace();
  FXVisual visual(&*app, 0, 32);
  visual.create();
  EXPECT_FALSE(visual.isCreated());
  EXPECT_EQ(visual.getDepth(), 0);

  openDisplayWithDefaults(*app);
  visual.create();
  EXPECT_TRUE(visual.isCreated());
  EXPECT_EQ(visual.getDepth(), GetParam().depth());
  visual.detach();
  EXPECT_FALSE(visual.isCreated());
  EXPECT_EQ(visual.getDepth(), GetParam().depth());

  // Fonts are made in every mode, smooth above the 16 colours of the planar one.
  FXFontDevice font(&*app, FXUnicodeString::fromUtf16(u"helvetica"), 14, 400, 1, 0, 0, 0);
  app->create();
  font.create();
  EXPECT_GT(font.getFontHeight(), font.getFontAscent());
  EXPECT_GT(font.getTextWidth(u"Hello", 5), 0);
  EXPECT_EQ(isSmooth(font), GetParam().bitsPerPixel > 4);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DrawOnScreen, ::testing::ValuesIn(grtest::kHeadlessModes),
                         grtest::HeadlessModeName);

TEST(DrawOnScreenDeathTest, MaximumColoursOfACreatedVisualAreMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        grtest::PrepareHeadlessScreen(grtest::kHeadless16);
        FXApp app;
        openDisplayWithDefaults(app);
        FXVisual visual(&app, 0, 32);
        visual.create();
        visual.setMaxColors(0);
      },
      "^FXVisual::setMaxColors: CORE\\(visual\\) already initialized\\.\n$");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
