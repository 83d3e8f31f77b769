// The theme's MDI hooks: a title height used as it is in the layout but less the border in the
// hit test and the frame geometry, the border width chosen at create, the close button's size,
// a layout and a shape of the theme's own.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/draw/region.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/mdi/mdi_fixture.h"
#include "toolkit/tests/recording_theme.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;

constexpr int32_t kTitle = 30;
constexpr int32_t kBorder = 3;

class MdiTheme : public FXTheme {
 public:
  bool mdiTitleHeight(FXMDIChild*, int32_t& height) override {
    height = kTitle;
    return true;
  }
  bool mdiBorderWidth(FXMDIChild*, int32_t& width) override {
    width = kBorder;
    return true;
  }
  bool mdiShape(FXMDIChild* child, FXRegion& shape) override {
    shape = FXRegion::fromRect(4, 0, child->getWidth() - 8, child->getHeight());
    return true;
  }
  bool layoutMDIChild(FXMDIChild* child) override {
    laidOut.push_back(child);
    return placesChildren;
  }
  bool mdiButtonWidth(FXButton*, int32_t& width) override {
    width = 20;
    return true;
  }
  bool mdiButtonHeight(FXButton*, int32_t& height) override {
    height = 18;
    return true;
  }
  std::vector<FXMDIChild*> laidOut;
  bool placesChildren = false;
};

class MdiThemeHooks : public mditest::MdiTest {
 protected:
  MdiTheme theme;
};

TEST_F(MdiThemeHooks, TheThemesTitleHeightAndBorderShapeTheFrame) {
  fxtest::InstalledTheme installed(application(), theme);
  FXMDIChild* child = frame(u"Themed", 10, 10, 300, 200);
  showAll();
  EXPECT_EQ(child->getFrameBorder(), kBorder);
  EXPECT_EQ(child->layoutTitleHeight(), kTitle);
  EXPECT_EQ(child->frameTitleHeight(), kTitle - kBorder);
  EXPECT_EQ(child->frameHeightFor(100), 100 + kTitle - kBorder + 2 * kBorder);
  EXPECT_EQ(child->getDefaultHeight(0), kTitle + kBorder);
  EXPECT_EQ(child->hitCode(50, kBorder + kTitle - kBorder - 1), FXMDIChild::DragTitle);
  EXPECT_NE(child->hitCode(50, kBorder + kTitle - kBorder), FXMDIChild::DragTitle);
  // The layout places the content under the theme's whole title height.
  EXPECT_EQ(rectOf(child->getContentWindow()),
            (Rect{kBorder, kBorder + kTitle, 300 - 2 * kBorder, 200 - kTitle - 2 * kBorder}));
  // Only the close button asks the theme for its size.
  EXPECT_EQ(child->getCloseButton()->getDefaultWidth(), 20);
  EXPECT_EQ(child->getCloseButton()->getDefaultHeight(0), 18);
  EXPECT_EQ(child->getMaximizeButton()->getDefaultWidth(), 16);
  FXRegion shape;
  child->getShapeRegion(shape);
  EXPECT_FALSE(shape.contains(2, 50));
  EXPECT_TRUE(shape.contains(6, 50));
}

TEST_F(MdiThemeHooks, AThemeThatLaysOutLeavesOnlyTheButtonsToTheFrame) {
  fxtest::InstalledTheme installed(application(), theme);
  theme.placesChildren = true;
  FXMDIChild* child = frame(u"Placed", 10, 10, 300, 200);
  child->getContentWindow()->position(1, 2, 3, 4);
  showAll();
  child->layout();
  EXPECT_FALSE(theme.laidOut.empty());
  EXPECT_EQ(rectOf(child->getContentWindow()), (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(child->getCloseButton()->isShown());
  EXPECT_FALSE(child->getRestoreButton()->isShown());
  EXPECT_FALSE(child->getFlags() & FXWindow::FlagNeedsLayout);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
