// The focus notice that makes a frame the client's active child, and the title bar's active look,
// which needs both the active state and the keyboard focus.

#include <gtest/gtest.h>

#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MdiFocus : public mditest::MdiTest {
 protected:
  grtest::HeadlessMode screenMode() const override { return wintest::kScreen640x32; }
  // The title bar's colour beside its window button.
  uint32_t barColour(FXMDIChild* child) { return colourIn(child, 5 + 18 + 60, 6); }
};

TEST_F(MdiFocus, TheFocusedFrameBecomesActiveAndShowsTheActiveLook) {
  FXMDIChild* first = frame(u"", 10, 10, 200, 150);
  FXMDIChild* second = frame(u"", 250, 10, 200, 150);
  showAll();
  first->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  walk();
  EXPECT_EQ(client->getActiveChild(), first);
  EXPECT_TRUE(first->isActive());
  EXPECT_EQ(barColour(first), first->getTitleBackColor() & 0xFFFFFF);
  EXPECT_EQ(first->getWindowButton()->getBackColor().getColor(), first->getTitleBackColor());
  EXPECT_EQ(barColour(second), second->getShadowColor() & 0xFFFFFF);

  second->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  walk();
  EXPECT_EQ(client->getActiveChild(), second);
  EXPECT_FALSE(first->isActive());
  EXPECT_EQ(barColour(first), first->getShadowColor() & 0xFFFFFF);
  EXPECT_EQ(barColour(second), second->getTitleBackColor() & 0xFFFFFF);

  // The shell losing the focus leaves the frame active but takes the active look away.
  shell->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  walk();
  EXPECT_TRUE(second->isActive());
  EXPECT_EQ(barColour(second), second->getShadowColor() & 0xFFFFFF);
  EXPECT_EQ(second->getWindowButton()->getBackColor().getColor(), second->getShadowColor());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
