// The frame's states: the double click that maximises and restores the exact geometry, the
// normal geometry kept through maximise and minimise, commands that are not allowed, the minimum
// size, the animation's steps, and which caption buttons each state shows.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using wintest::RecordingTarget;

class MdiStates : public mditest::MdiTest {
 protected:
  // A double click on the title bar as the dispatcher numbers it.
  void doubleClick(FXMDIChild* child) {
    send(child, MsgLeftButtonPress, pointer(60, 10, 1));
    send(child, MsgLeftButtonRelease, pointer(60, 10, 1));
    send(child, MsgLeftButtonPress, pointer(60, 10, 2));
    send(child, MsgLeftButtonRelease, pointer(60, 10, 2));
  }
  static Rect normalOf(const FXMDIChild* child) {
    return {child->getNormalX(), child->getNormalY(), child->getNormalWidth(),
            child->getNormalHeight()};
  }
  static std::vector<bool> buttonsShown(const FXMDIChild* child) {
    return {child->getWindowButton()->isShown(), child->getMinimizeButton()->isShown(),
            child->getRestoreButton()->isShown(), child->getMaximizeButton()->isShown(),
            child->getCloseButton()->isShown()};
  }
};

TEST_F(MdiStates, ADoubleClickMaximisesAndASecondRestoresTheGeometry) {
  FXMDIChild* child = frame(u"Twice", 37, 23, 211, 157);
  showAll();
  doubleClick(child);
  EXPECT_TRUE(child->isMaximized());
  EXPECT_EQ(rectOf(child), (Rect{0, 0, kClientWidth, kClientHeight}));
  // The content fills the whole frame.
  EXPECT_EQ(rectOf(child->getContentWindow()), (Rect{0, 0, kClientWidth, kClientHeight}));
  doubleClick(child);
  EXPECT_FALSE(child->isMaximized());
  EXPECT_EQ(rectOf(child), (Rect{37, 23, 211, 157}));
}

TEST_F(MdiStates, MinimisingAMaximisedChildKeepsTheNormalGeometry) {
  RecordingTarget target;
  target.answer = 0;
  FXMDIChild* child = frame(u"Kept", 40, 30, 220, 160);
  child->setTarget(&target);
  showAll();
  command(child, FXWindow::IdMdiMaximize);
  command(child, FXWindow::IdMdiMinimize);
  EXPECT_TRUE(child->isMinimized());
  EXPECT_FALSE(child->isMaximized(true));
  EXPECT_EQ(normalOf(child), (Rect{40, 30, 220, 160}));
  EXPECT_EQ(rectOf(child), (Rect{40, 30, child->getDefaultWidth(), child->getDefaultHeight(0)}));
  command(child, FXWindow::IdMdiRestore);
  EXPECT_EQ(rectOf(child), (Rect{40, 30, 220, 160}));
  // Each change told the target.
  EXPECT_EQ(count(target, MsgMaximize), 1u);
  EXPECT_EQ(count(target, MsgMinimize), 1u);
  EXPECT_EQ(count(target, MsgRestore), 1u);
}

TEST_F(MdiStates, AMovedMinimisedChildRestoresAndMinimisesToItsPlaces) {
  FXMDIChild* child = frame(u"Places", 40, 30, 220, 160);
  showAll();
  command(child, FXWindow::IdMdiMinimize);
  child->move(300, 350);
  command(child, FXWindow::IdMdiRestore);
  EXPECT_EQ(rectOf(child), (Rect{40, 30, 220, 160}));
  command(child, FXWindow::IdMdiMinimize);
  EXPECT_EQ(rectOf(child).x, 300);
  EXPECT_EQ(rectOf(child).y, 350);
}

// The one test with the animation on: a state change runs its 21 outlines and the screen is as
// before; a command whose decoration is off animates and changes nothing.
TEST_F(MdiStates, TheAnimationRunsTwentyOneStepsAndAForbiddenCommandChangesNothing) {
  const std::vector<FXRectangle> steps =
      FXMDIChild::animationFrames(FXRectangle(10, 20, 200, 150), FXRectangle(0, 0, 600, 400), 5);
  ASSERT_EQ(steps.size(), 21u);
  EXPECT_EQ(steps[10].x, 5);
  EXPECT_EQ(steps[10].w, 400);
  EXPECT_EQ(steps[20].h, 400);
  // Shrinking to a point leaves out the outlines too small for the border.
  EXPECT_EQ(FXMDIChild::animationFrames(FXRectangle(0, 0, 100, 100), FXRectangle(50, 50, 0, 0), 5)
                .size(),
            18u);

  core().setAnimSpeed(10);
  FXMDIChild* child = frame(u"Fixed", 40, 30, 220, 160);
  child->setDecorations(MdiTitle | MdiCloseButton | MdiBorder | MdiResizable | MdiMenuButton);
  showAll();
  const uint64_t before = screenChecksum();
  const uint32_t optionsBefore = child->getOptions();
  for (uint32_t identifier : {FXWindow::IdMdiMinimize, FXWindow::IdMdiMaximize,
                              FXWindow::IdMdiRestore, FXWindow::IdMdiMenuMinimize}) {
    EXPECT_EQ(command(child, identifier), 1);
    EXPECT_EQ(child->getOptions(), optionsBefore);
    EXPECT_EQ(rectOf(child), (Rect{40, 30, 220, 160}));
    EXPECT_EQ(screenChecksum(), before);
  }
  // A double click needs the maximise decoration too.
  doubleClick(child);
  EXPECT_FALSE(child->isMaximized());
}

TEST_F(MdiStates, AFrameMadeInAStateRestoresToTwoThirdsOfTheClient) {
  FXMDIChild* child = frame(u"Made small", 30, 300, 120, 30, MdiMinimized);
  EXPECT_EQ(normalOf(child), (Rect{30, 300, 2 * kClientWidth / 3, 2 * kClientHeight / 3}));
  showAll();
  command(child, FXWindow::IdMdiRestore);
  EXPECT_EQ(rectOf(child), (Rect{30, 300, 2 * kClientWidth / 3, 2 * kClientHeight / 3}));
  // A client too small for that gives the fixed size.
  client->resize(9, 9);
  FXMDIChild* tiny = frame(u"Made big", 0, 0, 9, 9, MdiMaximized);
  EXPECT_EQ(normalOf(tiny), (Rect{0, 0, 200, 160}));
}

TEST_F(MdiStates, TheMinimumWidthIsTheMinimisedWidth) {
  FXMDIChild* child = frame(u"Narrow", 10, 10, 200, 150);
  showAll();
  const int32_t expected = child->getWindowButton()->getDefaultWidth() +
                           3 * child->getCloseButton()->getDefaultWidth() + 2 * 5 + 38;
  EXPECT_EQ(expected, 16 + 3 * 16 + 10 + 38);
  EXPECT_EQ(child->getDefaultWidth(), expected);
  EXPECT_EQ(child->getMinFrameWidth(), expected);
  child->position(10, 10, 20, 5);
  EXPECT_EQ(rectOf(child), (Rect{10, 10, expected, child->getMinFrameHeight()}));
  EXPECT_EQ(child->getMinFrameHeight(), child->classicTitleHeight() + 2 * 5 + 4);
}

TEST_F(MdiStates, EachStateShowsItsCaptionButtons) {
  FXMDIChild* child = frame(u"Buttons", 10, 10, 300, 200);
  showAll();
  // Window, minimise, restore, maximise, close.
  EXPECT_EQ(buttonsShown(child), (std::vector<bool>{true, true, false, true, true}));
  const int32_t right = 300 - 5 - 16 - 2;
  EXPECT_EQ(rectOf(child->getCloseButton()).x, right);
  EXPECT_EQ(rectOf(child->getMaximizeButton()).x, right - 19);
  EXPECT_EQ(rectOf(child->getMinimizeButton()).x, right - 38);
  EXPECT_EQ(rectOf(child->getWindowButton()).x, 7);
  EXPECT_EQ(rectOf(child->getContentWindow()),
            (Rect{5, 5 + child->classicTitleHeight(), 290, 190 - child->classicTitleHeight()}));
  command(child, FXWindow::IdMdiMinimize);
  EXPECT_EQ(buttonsShown(child), (std::vector<bool>{true, false, true, true, true}));
  EXPECT_FALSE(child->getContentWindow()->isShown());
  EXPECT_EQ(rectOf(child->getRestoreButton()).x, child->getWidth() - 5 - 16 - 2 - 38);
  command(child, FXWindow::IdMdiMaximize);
  EXPECT_EQ(buttonsShown(child), (std::vector<bool>{false, false, false, false, false}));
  command(child, FXWindow::IdMdiRestore);
  child->setDecorations(MdiTitle | MdiCloseButton);
  child->layout();
  EXPECT_EQ(buttonsShown(child), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(MdiStates, ATopLevelFrameMaximisesWithItsTitleBar) {
  FXMDIChild* child =
      frame(u"Top", 10, 10, 300, 200, MdiTopFrame | MdiTitle | MdiMinimizeButton |
                                          MdiMaximizeButton | MdiCloseButton | MdiBorder);
  showAll();
  command(child, FXWindow::IdMdiMaximize);
  EXPECT_TRUE(child->isMaximizedFrame());
  EXPECT_FALSE(child->isMaximized());
  EXPECT_TRUE(child->isMaximized(true));
  const int32_t title = child->layoutTitleHeight();
  EXPECT_EQ(rectOf(child->getContentWindow()),
            (Rect{0, title, kClientWidth, kClientHeight - title}));
  EXPECT_EQ(buttonsShown(child), (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(child->hitCode(2, 2), FXMDIChild::DragNone);
  command(child, FXWindow::IdMdiRestore);
  EXPECT_EQ(rectOf(child), (Rect{10, 10, 300, 200}));
}

TEST_F(MdiStates, AFramedTopLevelWindowsGeometryFollowsItsContent) {
  FXMDIChild* child = frame(u"Content", 10, 10, 300, 200, MdiTopFrame | MdiTitle | MdiBorder);
  showAll();
  const int32_t title = child->frameTitleHeight();
  child->positionForContent(100, 80, 200, 120);
  EXPECT_EQ(rectOf(child), (Rect{95, 80 - 5 - title, 210, 120 + title + 10}));
  child->moveForContent(2, 2);
  EXPECT_EQ(rectOf(child).x, 0);
  EXPECT_EQ(rectOf(child).y, 0);
  child->resizeForContent(150, 100);
  EXPECT_EQ(child->getWidth(), 160);
  EXPECT_EQ(child->getHeight(), 100 + title + 10);
  FXRectangle size(0, 0, 40, 30);
  child->addFrameSize(size);
  EXPECT_EQ(size.w, 50);
  EXPECT_EQ(size.h, 30 + title + 10);
  EXPECT_EQ(child->frameWidthFor(40), 50);
  EXPECT_EQ(child->frameHeightFor(30), 30 + title + 10);
  // No title bar: only the border counts.
  child->setDecorations(MdiBorder);
  EXPECT_EQ(child->frameHeightFor(30), 40);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
