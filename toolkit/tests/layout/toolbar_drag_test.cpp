// Scripted drags of a tool bar by its grip through the input dispatcher, with the dock site away
// from the root's origin so that every edge is compared in root coordinates; the dock commands
// and their update answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/layout/toolbar.h"
#include "toolkit/layout/toolbar_grip.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::SizedChild;

// The site's origin on the root, and where the grip is held (inside the grip, which sits at the
// bar's origin).
constexpr int32_t SiteX = 60;
constexpr int32_t SiteY = 60;
constexpr int32_t HoldX = 1;
constexpr int32_t HoldY = 10;

uint64_t screenChecksum() {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : grtest::HeadlessScreenDevices()->frameBuffer.memory)
    hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// A shell at (50, 40) holding the dock site at (10, 20): a menu row on top, the bar under it
// (grip and two buttons) and a centre that fills the rest; a floating shell as the wet dock.
class ToolbarDrag : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    shell->position(50, 40, 300, 200);
    site = new FXPacker(shell, 0, SiteX - 50, SiteY - 40, 280, 170, 0, 0, 0, 0, 0, 0);
    menu = new SizedChild(site, LayoutStretchX, 10, 20);
    wet = topLevel(0, 0, 10, 10);
    bar = new FXToolbar(site, wet, LayoutStretchX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    grip = new FXToolbarGrip(bar, bar, FXToolbar::IdToolbarGrip, 0, 0, 0, 0, 0);
    new SizedChild(bar, 0, 20, 20);
    new SizedChild(bar, 0, 20, 20);
    centre = new SizedChild(site, LayoutStretchX | LayoutStretchY, 1, 1);
    shell->create();
    wet->create();
    showTree(shell);
    walk();
    core().mouseGrabWindow = nullptr;
  }

  void post(int code, int32_t x, int32_t y) { layouttest::postPointer(application(), code, x, y); }
  // Takes the grip and moves it so that the bar's corner would be at (x, y): the first move past
  // the drag threshold begins the drag, the next one steps it.
  void pressAndMove(int32_t x, int32_t y) {
    post(GrEventLeftPress, SiteX + HoldX, SiteY + 20 + HoldY);
    post(GrEventMotion, SiteX + HoldX + 8, SiteY + 20 + HoldY + 8);
    post(GrEventMotion, x + HoldX, y + HoldY);
    ASSERT_TRUE(grip->isDragging());
  }
  void release(int32_t x, int32_t y) { post(GrEventLeftRelease, x + HoldX, y + HoldY); }

  FXPacker* site = nullptr;
  FXWindow* menu = nullptr;
  FXWindow* centre = nullptr;
  FXToolbar* bar = nullptr;
  FXToolbarGrip* grip = nullptr;
  wintest::TestContainer* wet = nullptr;
};

TEST_F(ToolbarDrag, DropsNearASideDockThereAndTheInnermostEdgeWins) {
  ASSERT_EQ(layouttest::rectOf(bar), (Rect{0, 20, 280, 20}));
  struct Drop {
    const char* name;
    int32_t x, y;  // the bar's corner on the root
    uint32_t side;
    bool afterMenu;
  };
  // The site spans (60, 60)-(340, 230); under the menu row its free area starts at y 80.
  const Drop drops[] = {
      {"left edge, below the menu row", 65, 150, FXToolbar::SideLeft, true},
      {"top edge of the free area beats the site's", 100, 70, FXToolbar::SideTop, true},
      {"only the site's top edge: before the menu", 100, 35, FXToolbar::SideTop, false},
      {"right edge", 320, 150, FXToolbar::SideRight, true},
      {"bottom edge", 100, 215, FXToolbar::SideBottom, true},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.name);
    pressAndMove(drop.x, drop.y);
    EXPECT_TRUE(bar->isDockingDrag());
    EXPECT_EQ(bar->getDragSide(), drop.side);
    EXPECT_EQ(bar->getDockAfter(), drop.afterMenu ? menu : nullptr);
    release(drop.x, drop.y);
    EXPECT_EQ(bar->getParent(), site);
    EXPECT_EQ(bar->getDockSide(), drop.side);
    EXPECT_EQ(bar->getPrev(), drop.afterMenu ? menu : nullptr);
    // Back to the top, under the menu, for the next drop.
    bar->dock(FXToolbar::SideTop, menu);
    walk();
  }
}

TEST_F(ToolbarDrag, TheOutlineTakesTheSizeTheBarWouldHaveAtThatSide) {
  pressAndMove(65, 150);
  // Stretching down the free area under the menu row, one column of the widest child.
  const FXRectangle& outline = bar->getOutline();
  EXPECT_EQ((Rect{outline.x, outline.y, outline.w, outline.h}), (Rect{SiteX, SiteY + 20, 20, 150}));
  release(65, 150);
  walk();
  EXPECT_EQ(layouttest::rectOf(bar), (Rect{0, 20, 20, 150}));
  EXPECT_EQ(bar->getLayoutHints(), LayoutHorizontalSide | LayoutStretchY);
}

TEST_F(ToolbarDrag, ElsewhereItFloatsInTheWetDockAtThePointer) {
  pressAndMove(150, 150);
  EXPECT_FALSE(bar->isDockingDrag());
  release(150, 150);
  EXPECT_EQ(bar->getParent(), wet);
  EXPECT_FALSE(bar->isDocked());
  EXPECT_TRUE(wet->isShown());
  EXPECT_EQ(wet->getX(), 150);
  EXPECT_EQ(wet->getY(), 150);
  // Dragged back to the top edge under the menu row it docks again and the wet dock hides.
  walk();
  int16_t gripX = HoldX;
  int16_t gripY = HoldY;
  grip->translateToScreen(gripX, gripY);
  post(GrEventLeftPress, gripX, gripY);
  post(GrEventMotion, gripX + 8, gripY + 8);
  post(GrEventMotion, 100 + HoldX, 75 + HoldY);
  EXPECT_TRUE(bar->isDockingDrag());
  release(100, 75);
  EXPECT_EQ(bar->getParent(), site);
  EXPECT_FALSE(wet->isShown());
  EXPECT_EQ(bar->getPrev(), menu);
}

TEST_F(ToolbarDrag, TheOutlineLeavesTheScreenAsItWas) {
  const uint64_t before = screenChecksum();
  pressAndMove(150, 150);
  EXPECT_NE(screenChecksum(), before);
  post(GrEventMotion, 200 + HoldX, 100 + HoldY);
  post(GrEventMotion, 65 + HoldX, 150 + HoldY);
  // Dropped where it was: nothing moves, and the erased outline leaves no trace.
  post(GrEventMotion, SiteX + HoldX, SiteY + 20 + HoldY);
  release(SiteX, SiteY + 20);
  EXPECT_EQ(bar->getPrev(), menu);
  EXPECT_EQ(bar->getDockSide(), FXToolbar::SideTop);
  EXPECT_EQ(screenChecksum(), before);
}

TEST_F(ToolbarDrag, DockCommandsAndTheirUpdateAnswers) {
  wintest::RecordingTarget sender;
  auto ask = [&](uint32_t id) {
    sender.received.clear();
    bar->handle(&sender, fxsel(MsgUpdate, id), nullptr);
    std::vector<uint32_t> answers;
    for (const wintest::Received& message : sender.ofType(MsgCommand))
      answers.push_back(message.identifier);
    return answers;
  };
  EXPECT_EQ(ask(FXToolbar::IdUndock),
            (std::vector<uint32_t>{FXWindow::IdUncheck, FXWindow::IdEnable}));
  EXPECT_EQ(ask(FXToolbar::IdDockTop), (std::vector<uint32_t>{FXWindow::IdCheck}));
  bar->handle(&sender, fxsel(MsgCommand, FXToolbar::IdDockLeft), nullptr);
  EXPECT_EQ(bar->getDockSide(), FXToolbar::SideLeft);
  EXPECT_EQ(ask(FXToolbar::IdDockTop), (std::vector<uint32_t>{FXWindow::IdUncheck}));
  EXPECT_EQ(ask(FXToolbar::IdDockLeft), (std::vector<uint32_t>{FXWindow::IdCheck}));
  bar->handle(&sender, fxsel(MsgCommand, FXToolbar::IdUndock), nullptr);
  EXPECT_EQ(bar->getParent(), wet);
  EXPECT_EQ(ask(FXToolbar::IdUndock),
            (std::vector<uint32_t>{FXWindow::IdCheck, FXWindow::IdEnable}));
  EXPECT_EQ(ask(FXToolbar::IdDockLeft), (std::vector<uint32_t>{FXWindow::IdUncheck}));
  bar->handle(&sender, fxsel(MsgCommand, FXToolbar::IdDockBottom), nullptr);
  EXPECT_EQ(bar->getParent(), site);
  EXPECT_EQ(bar->getPrev(), menu);
  EXPECT_EQ(bar->getDockSide(), FXToolbar::SideBottom);

  // Without a wet dock undocking does nothing and the undock command shows disabled.
  bar->setWetDock(nullptr);
  bar->undock();
  EXPECT_EQ(bar->getParent(), site);
  EXPECT_EQ(ask(FXToolbar::IdUndock),
            (std::vector<uint32_t>{FXWindow::IdUncheck, FXWindow::IdDisable}));
}

TEST_F(ToolbarDrag, TheGripLightsUpUnderThePointerUnlessItIsASeparator) {
  // The grip stands upright in the bar: its lit line runs down its middle column.
  const uint32_t unlit = screenColour(SiteX + 1, SiteY + 25);
  post(GrEventMotion, SiteX + 1, SiteY + 30);
  walk();
  EXPECT_EQ(screenColour(SiteX + 1, SiteY + 25), 0xFF0000u);
  post(GrEventMotion, 200, 200);
  walk();
  EXPECT_EQ(screenColour(SiteX + 1, SiteY + 25), unlit);
  auto* separator = new FXToolbarGrip(bar, bar, 0, ToolbarGripSeparator, 0, 0, 0, 0);
  EXPECT_FALSE(separator->isEnabled());
  EXPECT_EQ(separator->getHiliteColor(), application().getColor(3).getColor());
}

TEST_F(ToolbarDrag, ABarWithOneSiteStaysInItsParent) {
  auto* lone = new FXToolbar(site, LayoutStretchX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  lone->create();
  lone->undock();
  EXPECT_EQ(lone->getParent(), site);
  lone->dock(FXToolbar::SideBottom, nullptr);
  EXPECT_EQ(lone->getParent(), site);
  EXPECT_EQ(site->getFirst(), lone);
  EXPECT_EQ(lone->getDockSide(), FXToolbar::SideBottom);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
