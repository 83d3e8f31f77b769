// The tool bar tab: collapsing and expanding its neighbour by button and key, following the
// neighbour on the update pass, its sizes, and the skins it is drawn from.

#include <gtest/gtest.h>

#include <memory>

#include "graphics/input_event.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/theme.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/toolbar_tab.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::SizedChild;

// A shell at (10, 10) with a tab at its corner and the bar it folds beside it.
class ToolbarTabTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    tab = new FXToolbarTab(shell, &target, 77, 0, 0, 0, 9, 30);
    neighbour = new SizedChild(shell, 0, 120, 30);
    neighbour->position(9, 0, 120, 30);
    shell->create();
    showTree(shell);
    walk();
    core().mouseGrabWindow = nullptr;
  }
  void post(int code, int32_t x, int32_t y) { layouttest::postPointer(application(), code, x, y); }
  int32_t key(uint32_t type, uint32_t code) {
    FXEvent event;
    event.code = code;
    return tab->handle(tab, fxsel(type, 0), &event);
  }

  wintest::RecordingTarget target;
  FXToolbarTab* tab = nullptr;
  SizedChild* neighbour = nullptr;
};

TEST_F(ToolbarTabTest, APressThenLeavingBeforeTheReleaseDoesNotToggle) {
  target.answer = 0;
  post(GrEventMotion, 14, 20);
  post(GrEventLeftPress, 14, 20);
  EXPECT_TRUE(tab->isDown());
  post(GrEventMotion, 80, 20);
  EXPECT_FALSE(tab->isDown());
  post(GrEventLeftRelease, 80, 20);
  EXPECT_FALSE(tab->isCollapsed());
  EXPECT_TRUE(neighbour->isShown());
  EXPECT_TRUE(target.ofType(MsgCommand).empty());

  // Pressed and released over the tab it folds the neighbour and tells the target.
  post(GrEventMotion, 14, 20);
  post(GrEventLeftPress, 14, 20);
  post(GrEventLeftRelease, 14, 20);
  EXPECT_TRUE(tab->isCollapsed());
  EXPECT_FALSE(neighbour->isShown());
  ASSERT_EQ(target.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(target.ofType(MsgCommand)[0].identifier, 77u);
  EXPECT_EQ(target.ofType(MsgCommand)[0].data, reinterpret_cast<void*>(1));
}

TEST_F(ToolbarTabTest, SpaceTogglesOnItsRelease) {
  target.answer = 0;
  EXPECT_EQ(key(MsgKeyPress, 0x20), 1);
  EXPECT_TRUE(tab->isDown());
  EXPECT_FALSE(tab->isCollapsed());
  EXPECT_EQ(key(MsgKeyRelease, 0x20), 1);
  EXPECT_TRUE(tab->isCollapsed());
  EXPECT_EQ(key(MsgKeyPress, 0x7F80), 1);
  EXPECT_EQ(key(MsgKeyRelease, 0x7F80), 1);
  EXPECT_FALSE(tab->isCollapsed());
  EXPECT_TRUE(neighbour->isShown());
  // Other keys, and a disabled tab, leave it alone.
  EXPECT_EQ(key(MsgKeyPress, 'a'), 0);
  tab->disable();
  EXPECT_EQ(key(MsgKeyPress, 0x20), 0);
  EXPECT_FALSE(tab->isDown());
}

TEST_F(ToolbarTabTest, FollowsItsNeighbourOnTheNextUpdatePass) {
  neighbour->hide();
  EXPECT_FALSE(tab->isCollapsed());
  walk();
  EXPECT_TRUE(tab->isCollapsed());
  neighbour->show();
  walk();
  EXPECT_FALSE(tab->isCollapsed());
  // The commands and their update answers.
  wintest::RecordingTarget sender;
  tab->handle(&sender, fxsel(MsgCommand, FXToolbarTab::IdCollapse), nullptr);
  EXPECT_TRUE(tab->isCollapsed());
  tab->handle(&sender, fxsel(MsgUpdate, FXToolbarTab::IdCollapse), nullptr);
  tab->handle(&sender, fxsel(MsgUpdate, FXToolbarTab::IdUncollapse), nullptr);
  ASSERT_EQ(sender.ofType(MsgCommand).size(), 2u);
  EXPECT_EQ(sender.ofType(MsgCommand)[0].identifier, uint32_t(FXWindow::IdCheck));
  EXPECT_EQ(sender.ofType(MsgCommand)[1].identifier, uint32_t(FXWindow::IdUncheck));
}

TEST_F(ToolbarTabTest, SizeFollowsTheNeighbourAcrossAndIsNineAlong) {
  EXPECT_EQ(tab->getDefaultWidth(), 9);
  EXPECT_EQ(tab->getDefaultHeight(0), 30);
  tab->collapse(true);
  EXPECT_EQ(tab->getDefaultWidth(), 30);
  EXPECT_EQ(tab->getDefaultHeight(0), 9);
  tab->setTabStyle(ToolbarTabVertical);
  EXPECT_EQ(tab->getDefaultWidth(), 9);
  EXPECT_EQ(tab->getDefaultHeight(0), 120);
  tab->collapse(false);
  EXPECT_EQ(tab->getDefaultWidth(), 120);
  EXPECT_EQ(tab->getDefaultHeight(0), 9);
  auto* alone = new FXToolbarTab(topLevel(0, 0, 50, 50), nullptr, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(alone->getDefaultHeight(0), 24);
}

TEST_F(ToolbarTabTest, EverySkinDecodesToItsSizeAndFrameCount) {
  struct Skin {
    const FXEmbeddedArt* art;
    int32_t width, frameHeight, frames;
  };
  const Skin skins[] = {
      {&fxart_toolbar_tab_expanded, 9, 23, 4},
      {&fxart_toolbar_tab_collapsed, 23, 9, 4},
      {&fxart_toolbar_tab_dot, 3, 3, 1},
  };
  for (const Skin& skin : skins) {
    std::unique_ptr<FXImage> image(
        application().loadImage(skin.art->bytes, skin.art->size, ImageAlpha, 0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), skin.width);
    EXPECT_EQ(image->getHeight(), skin.frameHeight * skin.frames);
  }
}

// The skinned look under the theme that paints by event, the framed one for a vertical tab.
TEST_F(ToolbarTabTest, DrawsTheSkinOrTheFrameWithItsArrow) {
  const FXPaintChoice before = fxpaintchoice();
  fxsetpaintchoice(FXPaintChoice::PaintEvent);
  tab->update();
  walk();
  // The normal state's grey right edge, down the middle of the tab at (10, 10).
  EXPECT_EQ(screenColour(18, 25), 0x666666u);
  // Vertical and expanded: the arrow at the left in the border colour.
  tab->setTabStyle(ToolbarTabVertical);
  tab->position(0, 0, 30, 9);
  walk();
  EXPECT_EQ(screenColour(14, 14), tab->getBorderColor() & 0xFFFFFFu);
  fxsetpaintchoice(before);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
