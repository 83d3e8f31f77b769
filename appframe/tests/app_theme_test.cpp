// The theme fonts and colours the application adds, and its picture caches.
#include <gtest/gtest.h>

#include <string>

#include "appframe/tests/app_fixture.h"
#include "graphics/event_wait.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/toolbar_tab.h"
#include "toolkit/windows/main_window.h"

namespace VELMORA_TEST_FILE {

using AppThemeTest = apptest::AppTest;

const uint8_t* nameOf(const char* name) { return reinterpret_cast<const uint8_t*>(name); }

TEST_F(AppThemeTest, ThemeFontsDeriveFromTheApplicationFonts) {
  createApplication();
  struct FontCase {
    int32_t id;
    const char* name;
    uint32_t size;
    uint32_t weight;
  };
  // From a normal font of 140 / 400 and a bold one of 140 / 700.
  const FontCase cases[] = {
      {7, "helptitlefont", 280, 700},
      {8, "helptitle1font", 210, 700},
      {9, "categorytitle", 210, 700},
      {10, "grouptitle", 175, 700},
  };
  for (const FontCase& font : cases) {
    SCOPED_TRACE(font.name);
    EXPECT_EQ(application().findFont(font.name, false) & 0xFFFF, font.id);
    FXFontDesc description;
    application().getFont(font.id)->getFontDesc(description);
    EXPECT_EQ(description.size, font.size);
    EXPECT_EQ(description.weight, font.weight);
    EXPECT_EQ(description.flags & 0x2800u, 0x2800u);
  }
}

TEST_F(AppThemeTest, RaisedWeightStopsAt900) {
  createApplication();
  const uint32_t weights[][2] = {{400, 700}, {500, 800}, {600, 900}, {700, 900}, {900, 900}};
  for (const auto& [normal, title] : weights) {
    FXFontDesc normalFont;
    application().getFont(0)->getFontDesc(normalFont);
    normalFont.weight = normal;
    // Not the defaults' description, which the toolkit would make again.
    normalFont.flags &= ~0x2000u;
    application().setFont(0, normalFont);
    FXFontDesc description;
    ASSERT_TRUE(application().getDefaultFont(7, description));
    EXPECT_EQ(description.weight, title) << normal;
  }
}

TEST_F(AppThemeTest, BannerColoursAndOthersToTheToolkit) {
  createApplication();
  const uint32_t colours[][2] = {
      {15, 0xFFCC6633}, {16, 0xFFA05028}, {17, 0xFFFFFAFA}, {18, 0xFFFFF0F0}};
  for (const auto& [id, colour] : colours) {
    EXPECT_EQ(application().getColor(int32_t(id)).getColor(), colour) << id;
    uint32_t given = 0;
    EXPECT_TRUE(application().getDefaultColor(int32_t(id), given));
    EXPECT_EQ(given, colour);
  }
  EXPECT_EQ(application().getBannerColor(), 0xFFCC6633u);
  uint32_t other = 0;
  EXPECT_FALSE(application().getDefaultColor(14, other));
  EXPECT_FALSE(application().getDefaultColor(19, other));
  EXPECT_TRUE(application().getDefaultColor(0, other));
}

TEST_F(AppThemeTest, NamedImageDecodesOnceAndSurvivesRelease) {
  addResource("picture.png", apptest::PngBytes(3, 2));
  createApplication();
  FXImage* first = application().loadImageShared(nameOf("picture.png"), 0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getWidth(), 3);
  EXPECT_EQ(first->getHeight(), 2);
  application().releaseObject(first);
  EXPECT_EQ(application().loadImageShared(nameOf("picture.png"), 0, 0, 0), first);
  EXPECT_EQ(first->getWidth(), 3);
}

TEST_F(AppThemeTest, MissingNameIsAskedAgain) {
  createApplication();
  EXPECT_EQ(application().loadImageShared(nameOf("late.png"), 0, 0, 0), nullptr);
  EXPECT_EQ(application().loadIconShared(nameOf("late.png"), 0, 0, 0, 0), nullptr);
  addResource("late.png", apptest::PngBytes(4, 4));
  EXPECT_NE(application().loadImageShared(nameOf("late.png"), 0, 0, 0), nullptr);
  EXPECT_NE(application().loadIconShared(nameOf("late.png"), 0, 0, 0, 0), nullptr);
}

// Embedded data is known by its address, not by its bytes.
TEST_F(AppThemeTest, DataPicturesAreKeyedByAddress) {
  createApplication();
  const std::string bytes = apptest::PngBytes(2, 2);
  const std::string copy = bytes;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* copyData = reinterpret_cast<const uint8_t*>(copy.data());
  FXImage* image = application().loadImage(data, bytes.size(), 0, 0);
  EXPECT_EQ(application().loadImage(data, bytes.size(), 0, 0), image);
  EXPECT_NE(application().loadImage(copyData, copy.size(), 0, 0), image);
  FXIcon* icon = application().loadIcon(data, bytes.size(), 0, 0, 0);
  EXPECT_EQ(application().loadIcon(data, bytes.size(), 0, 0, 0), icon);
  EXPECT_NE(application().loadIcon(copyData, copy.size(), 0, 0, 0), icon);
  EXPECT_NE(static_cast<FXId*>(icon), static_cast<FXId*>(image));
}

// Under the XP look a tool-bar tab paints with skins from the application's picture cache. The
// tab gives them back when it goes; they stay usable, and the application frees them once at its
// end (ASan reports a second free or a use after it).
TEST_F(AppThemeTest, ToolbarTabSkinsOutliveTheTabUnderXp) {
  restartApplication(grtest::kHeadless32, "1");
  createApplication();
  const auto showTab = [this] {
    auto* window = new FXMainWindow(&application(), FXUnicodeString(), nullptr, nullptr, 0, 0, 0,
                                    200, 100, 0, 0, 0, 0, 0, 0);
    new FXToolbarTab(window, nullptr, 0, LayoutKeepWidth | LayoutKeepHeight, 0, 0, 9, 24);
    window->create();
    window->show();
    window->layout();
    while (GrEventPending()) application().runOneEvent();
    application().runWhileEvents(nullptr);
    return window;
  };
  delete showTab();
  const FXEmbeddedArt& art = fxart_toolbar_tab_expanded;
  FXImage* skin = application().loadImage(art.bytes, art.size, ImageAlpha, 0);
  ASSERT_NE(skin, nullptr);
  EXPECT_GT(skin->getWidth(), 0);
  // The second window is left to the application's end, as the program's main window is.
  showTab();
  application().destroy();
  app.reset();
  created = false;
}

}  // namespace VELMORA_TEST_FILE
