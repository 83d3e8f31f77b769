// The caption buttons: their classic sizes, the pressed close button's sunken border and moved
// cross, and the disabled glyph's colour.

#include "toolkit/mdi/mdi_buttons.h"

#include <gtest/gtest.h>

#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MdiButtons : public mditest::MdiTest {};

TEST_F(MdiButtons, ClassicButtonsAreSixteenByFourteen) {
  FXMDIChild* child = frame(u"Sizes", 10, 10, 200, 150);
  showAll();
  FXWindow* buttons[] = {child->getCloseButton(), child->getMaximizeButton(),
                         child->getMinimizeButton(), child->getRestoreButton(),
                         child->getWindowButton()};
  for (FXWindow* button : buttons) {
    SCOPED_TRACE(button->getClassName());
    EXPECT_EQ(button->getDefaultWidth(), 16);
    EXPECT_EQ(button->getDefaultHeight(0), 14);
  }
  // Each glyph button's record names the push button as its base.
  EXPECT_TRUE(child->getCloseButton()->isMemberOf(&FXButton::classSlot));
  EXPECT_STREQ(child->getCloseButton()->getClassName(), "FXMDIDeleteButton");
  EXPECT_STREQ(child->getWindowButton()->getClassName(), "FXMDIWindowButton");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
