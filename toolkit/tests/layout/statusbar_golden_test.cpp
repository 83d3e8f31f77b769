// The status bar as it looks: its text and drag corner in the plain look, and over its skinned
// background in the XP look.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/draw/theme.h"
#include "toolkit/tests/layout/status_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class StatusbarGolden : public statustest::StatusTest {
 protected:
  // Builds and shows the main window, then compares its bar with the golden.
  ::testing::AssertionResult barLooks(const std::string& name) {
    buildMainWindow();
    bar->getStatusLine()->setNormalText(FXUnicodeString::fromUtf16(u"3 files copied"));
    showMainWindow();
    int32_t x = 0;
    int32_t y = 0;
    screenOrigin(bar, x, y);
    const layouttest::Rect area{x, y, bar->getWidth(), bar->getHeight()};
    return layouttest::areaMatchesGolden(toptest::kScreen800x32, area, name);
  }
};

TEST_F(StatusbarGolden, PlainLook) { EXPECT_TRUE(barLooks("statusbar")); }

TEST_F(StatusbarGolden, XPLook) {
  themeOption = "1";
  open(toptest::kScreen800x32);
  core().setAnimSpeed(0);
  ASSERT_EQ(fxpaintchoice(), FXPaintChoice::PaintEvent);
  EXPECT_TRUE(barLooks("statusbar_xp"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
