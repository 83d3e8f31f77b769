// The XP desktop as it looks at 16 and 32 bits a pixel: root background with the logo, the framed
// main window with its title bar, caption buttons and menu bar, the scroll bars, the progress bar
// and the status bar's drag corner, all drawn through the theme's hooks. The 640 x 480 picture is
// also what the screen probe's 32-bit boot must show (testing/medium/tests/test_toolkit.py).

#include "toolkit/tests/xp/xp_desktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/startup_images.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/tests/windows/top_window_fixture.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class XPDesktopGolden : public wintest::WindowTest,
                        public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    themeOption = "1";
    open(GetParam());
    app->getCore()->setAnimSpeed(0);
  }
  void TearDown() override {
    desktop.reset();
    close();
    fxStartupLogo.clear();
  }
  // The logo is in place before the theme loads its skins.
  void beforeDisplay() override { xptest::installLogo(); }

  std::optional<xptest::XPDesktop> desktop;
};

TEST_P(XPDesktopGolden, MatchesItsPicture) {
  ASSERT_NE(FXThemeXP::skin(FXThemeXP::SkinLogo), nullptr);
  EXPECT_EQ(FXThemeXP::skin(FXThemeXP::SkinLogo)->getWidth(), 64);
  desktop.emplace(application());
  desktop->show();
  xptest::paintScreen(application());
  EXPECT_TRUE(grtest::MatchesGolden(grtest::HeadlessScreenImage()->image,
                                    std::string("xp_desktop_") + GetParam().name,
                                    "toolkit/tests/golden"));
}

INSTANTIATE_TEST_SUITE_P(Depths, XPDesktopGolden,
                         ::testing::Values(grtest::kHeadless16, toptest::kScreen800x32,
                                           wintest::kScreen640x32),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace VELMORA_TEST_FILE
