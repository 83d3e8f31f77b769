// Closing frames: a frame without target goes at its close button and hands the focus to its next
// shown sibling (the previous one when none follows); a target may refuse; the last frame leaves
// the client without an active child. A right click lowers an ordinary frame without target,
// never a top-level window's.

#include <gtest/gtest.h>

#include "graphics/input_event.h"
#include "toolkit/app/app.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

class MdiClose : public mditest::MdiTest {
 protected:
  void focus(FXMDIChild* child) { child->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr); }
  // The frame at a point of the client.
  FXWindow* frameAt(int32_t x, int32_t y) {
    FXWindow* window = application().getWindowAt(x, y);
    while (window != nullptr && window->getParent() != client) window = window->getParent();
    return window;
  }
  void closeButton(FXMDIChild* child) {
    child->handle(child->getCloseButton(), fxsel(MsgCommand, FXWindow::IdMdiClose), nullptr);
  }
};

TEST_F(MdiClose, AFrameWithoutTargetGoesAndItsNextShownSiblingTakesTheFocus) {
  FXMDIChild* first = frame(u"One", 10, 10, 200, 150);
  FXMDIChild* second = frame(u"Two", 40, 40, 200, 150);
  FXMDIChild* hidden = frame(u"Hidden", 70, 70, 200, 150);
  FXMDIChild* last = frame(u"Three", 100, 100, 200, 150);
  showAll();
  hidden->hide();
  focus(second);
  ASSERT_TRUE(second->hasFocus());
  closeButton(second);
  EXPECT_EQ(first->getNext(), hidden);
  EXPECT_EQ(hidden->getPrev(), first);
  EXPECT_TRUE(last->hasFocus());
  EXPECT_TRUE(last->getContentWindow()->hasFocus());
  // The last one in the list hands the focus back to the previous shown one.
  closeButton(last);
  EXPECT_TRUE(first->hasFocus());
  EXPECT_EQ(client->getMDIChildFirst(), first);
  EXPECT_EQ(client->getMDIChildLast(), hidden);
}

// A real click on the close button: the frame and the button under the pointer go while the
// button's release is handled.
TEST_F(MdiClose, AClickOnTheCloseButtonDeletesTheFrame) {
  FXMDIChild* stays = frame(u"Stays", 300, 10, 200, 150);
  FXMDIChild* child = frame(u"Clicked", 10, 10, 200, 150);
  showAll();
  FXWindow* button = child->getCloseButton();
  int16_t x = 8;
  int16_t y = 7;
  button->translateToScreen(x, y);
  dispatchPointer(GrEventLeftPress, button, x, y, 10);
  dispatchPointer(GrEventLeftRelease, button, x, y, 20);
  EXPECT_EQ(client->getMDIChildFirst(), stays);
  EXPECT_EQ(client->getMDIChildLast(), stays);
  EXPECT_TRUE(stays->hasFocus());
  walk();
}

TEST_F(MdiClose, ATargetDecidesAndHearsOfTheDeletion) {
  RecordingTarget target;
  target.answer = 0;
  FXMDIChild* child = frame(u"Asked", 10, 10, 200, 150);
  child->setTarget(&target);
  showAll();
  closeButton(child);
  EXPECT_EQ(count(target, MsgClose), 1u);
  EXPECT_EQ(client->getMDIChildFirst(), child);
  target.answer = 1;
  closeButton(child);
  EXPECT_EQ(count(target, MsgDelete), 1u);
  EXPECT_EQ(client->getMDIChildFirst(), nullptr);
  EXPECT_EQ(client->getMDIChildLast(), nullptr);
}

TEST_F(MdiClose, TheLastFrameGoneLeavesNoActiveChild) {
  FXMDIChild* child = frame(u"Alone", 10, 10, 200, 150);
  showAll();
  focus(child);
  client->setActiveChild(child, false);
  closeButton(child);
  EXPECT_EQ(client->getActiveChild(), nullptr);
  EXPECT_EQ(client->getMDIChildFirst(), nullptr);
}

TEST_F(MdiClose, ARightClickLowersAnOrdinaryFrameButNotATopLevelOne) {
  FXMDIChild* below = frame(u"Below", 10, 10, 200, 150);
  FXMDIChild* above = frame(u"Above", 40, 30, 200, 150);
  showAll();
  // A point on the upper frame's title bar, over the lower frame's content.
  const int32_t x = 140;
  const int32_t y = 12 + 30;
  ASSERT_EQ(frameAt(x, y), above);
  send(above, MsgRightButtonPress, pointer(x - 40, y - 30));
  send(above, MsgRightButtonRelease, pointer(x - 40, y - 30));
  EXPECT_EQ(frameAt(x, y), below);

  FXMDIChild* top = frame(u"Top", 40, 30, 200, 150, MdiTopFrame | MdiTitle | MdiBorder);
  top->create();
  showAll();
  ASSERT_EQ(frameAt(x, y), top);
  send(top, MsgRightButtonPress, pointer(x - 40, y - 30));
  send(top, MsgRightButtonRelease, pointer(x - 40, y - 30));
  EXPECT_EQ(frameAt(x, y), top);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
