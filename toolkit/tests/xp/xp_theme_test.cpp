// The XP theme's own answers: the shared skins and their use count, the colour table, the MDI
// frame's border, shape, title and button sizes, and the parts it draws or leaves to the widget
// (a short scroll bar keeps only its arrows, a window-menu button without an icon draws itself,
// the small restore button has a skin of its own).

#include "toolkit/draw/theme_xp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "toolkit/controls/button.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/xp_skins.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"
#include "toolkit/tests/windows/top_window_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/drag_corner.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(XPThemeSkins, ASecondThemeSharesTheSkinsAndTheLastOneFreesThem) {
  ASSERT_EQ(FXThemeXP::skinUsers(), 0);
  const int32_t loads = FXThemeXP::skinLoads();
  auto first = std::make_unique<FXThemeXP>(nullptr);
  FXImage* close = FXThemeXP::skin(XPSkinMdiClose);
  ASSERT_NE(close, nullptr);
  auto second = std::make_unique<FXThemeXP>(nullptr);
  EXPECT_EQ(FXThemeXP::skinLoads(), loads + 1);
  EXPECT_EQ(FXThemeXP::skinUsers(), 2);
  first.reset();
  EXPECT_EQ(FXThemeXP::skin(XPSkinMdiClose), close);
  EXPECT_EQ(close->getWidth(), 21);
  second.reset();
  EXPECT_EQ(FXThemeXP::skin(XPSkinMdiClose), nullptr);
  EXPECT_EQ(FXThemeXP::skinUsers(), 0);
}

TEST(XPThemeSkins, EveryIndexHoldsASkinAndTheLogoIsEmptyWithoutStartupBytes) {
  FXThemeXP theme(nullptr);
  for (int32_t index = 0; index < XPSkinCount; ++index) EXPECT_NE(FXThemeXP::skin(index), nullptr);
  EXPECT_EQ(FXThemeXP::skin(XPSkinLogo)->getWidth(), 1);
  EXPECT_EQ(FXThemeXP::skin(XPSkinLogo)->getHeight(), 1);
  EXPECT_EQ(FXThemeXP::skin(XPSkinCount), nullptr);
  EXPECT_EQ(FXThemeXP::skin(-1), nullptr);
}

TEST(XPThemeAnswers, ColoursScrollbarWidthAndFocusRepaints) {
  FXThemeXP theme(nullptr);
  struct Row {
    int32_t index;
    bool known;
    uint32_t colour;
  };
  for (const Row& row : {Row{0, true, 0xffe6f6f8u}, Row{1, true, 0xff743c00u},
                         Row{2, true, 0xffffffffu}, Row{8, true, 0xffb99d7fu}, Row{3, false, 7},
                         Row{7, false, 7}, Row{9, false, 7}, Row{-1, false, 7}}) {
    uint32_t colour = 7;
    EXPECT_EQ(theme.themeColor(colour, row.index), row.known) << row.index;
    EXPECT_EQ(colour, row.colour) << row.index;
  }
  int32_t width = 15;
  EXPECT_TRUE(theme.scrollbarWidth(width));
  EXPECT_EQ(width, 17);
  EXPECT_TRUE(theme.repaintOnFocus(nullptr));
  EXPECT_FALSE(theme.paintEtchedFrame(nullptr, 0, 0, 10, 10));
}

// An application in the XP look on the 32-bit screen, an MDI client in its shell.
class XPWindows : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    themeOption = "1";
    open(toptest::kScreen800x32);
    core().setAnimSpeed(0);
    shell = topLevel(0, 0, 600, 400);
    client = new FXMDIClient(shell, 0, 0, 0, 600, 400);
  }
  FXThemeXP& theme() { return *static_cast<FXThemeXP*>(application().getTheme()); }
  FXMDIChild* frame(uint32_t options, int32_t w = 300, int32_t h = 200) {
    auto* made = new FXMDIChild(client, FXUnicodeString::fromUtf16(u"Frame"), nullptr, nullptr,
                                options, 10, 10, w, h);
    new FXWindow(made, 0, 0, 0, 10, 10);
    // Without this every decoration is on.
    made->setDecorations(options & DecorMask);
    return made;
  }
  void showAll() {
    shell->create();
    showTree(shell);
    walk();
  }
  uint32_t colourIn(const FXWindow* window, int32_t x, int32_t y) {
    int16_t sx = int16_t(x), sy = int16_t(y);
    window->translateToScreen(sx, sy);
    return screenColour(sx, sy);
  }
  FXMDIClient* client = nullptr;
};

TEST_F(XPWindows, TheThemeIsTheXPLookAndCountsOneUser) {
  ASSERT_NE(dynamic_cast<FXThemeXP*>(application().getTheme()), nullptr);
  EXPECT_EQ(FXThemeXP::skinUsers(), 1);
  EXPECT_EQ(fxpaintchoice(), FXPaintChoice::PaintEvent);
}

TEST_F(XPWindows, BorderTitleAndButtonSizesOfTheFrames) {
  FXMDIChild* bordered = frame(MdiTitle | MdiBorder | MdiCloseButton);
  FXMDIChild* plain = frame(MdiCloseButton);
  FXMDIChild* normalFont = frame(MdiTitle | MdiNormalFont | MdiCloseButton);
  FXMDIChild* borderOnly = frame(MdiBorder);
  showAll();
  EXPECT_EQ(bordered->getFrameBorder(), 5);
  EXPECT_EQ(plain->getFrameBorder(), 0);
  struct Row {
    FXMDIChild* child;
    int32_t title;
    int32_t button;
  };
  for (const Row& row :
       {Row{bordered, 29, 21}, Row{plain, 0, 21}, Row{borderOnly, 2, 21},
        Row{normalFont, std::max(19, normalFont->getFont()->getFontHeight() + 2), 13}}) {
    int32_t title = -1;
    EXPECT_TRUE(theme().mdiTitleHeight(row.child, title));
    EXPECT_EQ(title, row.title);
    EXPECT_EQ(row.child->getCloseButton()->getDefaultWidth(), row.button);
    EXPECT_EQ(row.child->getCloseButton()->getDefaultHeight(0), row.button);
  }
  // The content sits under the title, inside the border.
  FXWindow* content = bordered->getContentWindow();
  EXPECT_EQ(content->getX(), 5);
  EXPECT_EQ(content->getY(), 29);
  EXPECT_EQ(content->getWidth(), 300 - 10);
  EXPECT_EQ(content->getHeight(), 200 - 29 - 5);
  // The close button stands at the right of the title row.
  EXPECT_EQ(bordered->getCloseButton()->getX(), 300 - 5 - 21);
  EXPECT_EQ(bordered->getCloseButton()->getY(), (29 - 21) / 2);
}

TEST_F(XPWindows, AFrameWithOnlyATitleHasRoundedTopCorners) {
  FXMDIChild* rounded = frame(MdiTitle);
  FXMDIChild* bordered = frame(MdiTitle | MdiBorder);
  FXMDIChild* square = frame(MdiTitle | MdiNormalFont);
  showAll();
  FXRegion shape;
  rounded->getShapeRegion(shape);
  struct Point {
    int32_t x, y;
    bool inside;
  };
  for (const Point& p :
       {Point{4, 0, false}, Point{5, 0, true}, Point{294, 0, true}, Point{295, 0, false},
        Point{2, 1, false}, Point{3, 1, true}, Point{1, 2, false}, Point{2, 2, true},
        Point{0, 4, false}, Point{1, 4, true}, Point{0, 5, true}, Point{299, 199, true}})
    EXPECT_EQ(shape.contains(p.x, p.y), p.inside) << p.x << "," << p.y;
  // The border keeps the rounding; the normal-font title does not.
  FXRegion alsoRounded;
  bordered->getShapeRegion(alsoRounded);
  EXPECT_FALSE(alsoRounded.contains(0, 0));
  FXRegion whole;
  square->getShapeRegion(whole);
  EXPECT_TRUE(whole.contains(0, 0));
  EXPECT_TRUE(whole.contains(299, 0));
}

TEST_F(XPWindows, AShortHorizontalScrollbarDrawsOnlyItsArrows) {
  auto* shortBar = new FXScrollbar(shell, nullptr, 0, ScrollbarHorizontal, 20, 20, 40, 17);
  auto* longBar = new FXScrollbar(shell, nullptr, 0, ScrollbarHorizontal, 20, 60, 200, 17);
  for (FXScrollbar* bar : {shortBar, longBar}) {
    bar->setRange(100);
    bar->setPage(90);
  }
  showAll();
  shortBar->FXWindow::position(20, 20, 40, 17);
  longBar->FXWindow::position(20, 60, 200, 17);
  walk();
  ASSERT_GE(shortBar->getThumbSize(), 40 - 2 * 17);
  const uint32_t back = shortBar->getBackColor().getColor() & 0xffffffu;
  // Between the arrows the bar shows its back colour; a long bar shows its trough or thumb there.
  for (int32_t y : {2, 8, 14}) EXPECT_EQ(colourIn(shortBar, 20, y), back) << y;
  EXPECT_NE(colourIn(longBar, 100, 2), back);
  // Both arrows are drawn from the arrow skin: not the back colour.
  EXPECT_NE(colourIn(shortBar, 2, 8), back);
  EXPECT_NE(colourIn(shortBar, 37, 8), back);
}

TEST_F(XPWindows, AWindowMenuButtonWithoutIconFallsBackToItsOwnDrawing) {
  FXMDIChild* child = frame(MdiTitle | MdiMenuButton);
  showAll();
  FXMDIWindowButton* button = child->getWindowButton();
  ASSERT_EQ(button->getIcon(), nullptr);
  auto dc = FXPaintDevice::forWindow(button);
  EXPECT_FALSE(theme().paintMDIWindowButton(dc.get(), button));
  FXIcon icon(&application(), nullptr, 0, ImageOwned | ImageAlpha, 16, 16);
  icon.create();
  button->setIcon(&icon);
  EXPECT_TRUE(theme().paintMDIWindowButton(dc.get(), button));
  button->setIcon(nullptr);
}

TEST_F(XPWindows, TheSmallRestoreButtonHasASkinOfItsOwn) {
  auto* restore = new FXMDIRestoreButton(shell, nullptr, 0, ButtonToolbar, 50, 50, 13, 13);
  showAll();
  restore->position(50, 50, 13, 13);
  walk();
  std::unique_ptr<FXImage> own(fxmakexpskin(nullptr, XPSkinSmallRestore));
  std::unique_ptr<FXImage> grip(fxmakexpskin(nullptr, XPSkinDragCornerGrip));
  int32_t same = 0;
  int32_t sameAsGrip = 0;
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      const uint32_t shown = colourIn(restore, x, y);
      same += shown == (own->pixelAt(x, y) & 0xffffffu);
      sameAsGrip += shown == (grip->pixelAt(x, y) & 0xffffffu);
    }
  EXPECT_GT(same, 13 * 13 * 3 / 4);
  EXPECT_LT(sameAsGrip, same);
}

TEST_F(XPWindows, AHighlightedMenuTitleIsFilledAndOutlined) {
  auto* bar = new FXMenubar(shell, 0, 0, 0, 300, 24, 0, 0, 0, 0, 0, 0);
  auto* title = new FXMenuTitle(bar, FXUnicodeString::fromUtf16(u"&File"), nullptr, nullptr, 0);
  showAll();
  const uint32_t back = title->getBackColor().getColor() & 0xffffffu;
  EXPECT_EQ(colourIn(title, 2, 2), back);
  title->setActive(true);
  walk();
  EXPECT_EQ(colourIn(title, 0, 0), 0xc56a31u);
  EXPECT_EQ(colourIn(title, 2, 2), 0xeed2c1u);
  EXPECT_EQ(colourIn(title, title->getWidth() - 1, title->getHeight() - 1), 0xc56a31u);
}

TEST_F(XPWindows, TheDragCornerShowsTheGripsLeftHalfOverItsBackColour) {
  auto* corner = new FXDragCorner(shell);
  showAll();
  corner->FXWindow::position(100, 100, 30, 30);
  walk();
  const uint32_t back = corner->getBackColor().getColor() & 0xffffffu;
  // Outside the 16 x 17 grip in the middle the corner is its back colour.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{28, 28}, std::pair{6, 20}})
    EXPECT_EQ(colourIn(corner, x, y), back) << x << "," << y;
  int32_t gripPixels = 0;
  for (int32_t y = 6; y < 23; ++y)
    for (int32_t x = 7; x < 23; ++x) gripPixels += colourIn(corner, x, y) != back;
  EXPECT_GT(gripPixels, 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
