// The help pop-up: its width with short and long texts, its place above and to the left of the
// point, its tip colours, and closing after a press and a release over it.

#include "widgets/controls/help_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/app/app.h"
#include "widgets/richtext/text_view.h"
#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::ExplorerTest;
using explorertest::u16text;

class HelpPopupTest : public ExplorerTest {
 protected:
  FXVHelpPopup* popupWith(const std::u16string& text) {
    makeTop();
    showTop();
    auto* popup = new FXVHelpPopup(top);
    popup->setText(u16text(text));
    popup->create();
    return popup;
  }
};

TEST_F(HelpPopupTest, ShortTextKeepsItsWidthAndLongTextWrapsAtThreeHundred) {
  struct Case {
    std::u16string text;
    bool wraps;
  };
  std::u16string longText;
  for (int i = 0; i < 30; ++i) longText += u"word ";
  for (const Case& c : {Case{u"Short help", false}, Case{longText, true}}) {
    auto* popup = popupWith(c.text);
    const int32_t frame = 2 * popup->getBorderWidth();
    const int32_t natural = popup->getTextView()->getDefaultWidth();
    const int32_t width = popup->getDefaultWidth();
    if (c.wraps) {
      EXPECT_GT(natural, FXVHelpPopup::MaxTextWidth);
      EXPECT_LE(width, FXVHelpPopup::MaxTextWidth + frame);
      EXPECT_GT(width, FXVHelpPopup::MaxTextWidth - 40);
      EXPECT_GT(popup->getDefaultHeight(width), 2 * richtest::kHeight);
    } else {
      EXPECT_EQ(width, natural + frame);
      EXPECT_EQ(popup->getDefaultHeight(width), richtest::kHeight + 8 + frame);
    }
    delete popup;
  }
}

TEST_F(HelpPopupTest, OpensAboveAndLeftOfThePointInTipColours) {
  auto* popup = popupWith(u"Some help");
  EXPECT_EQ(popup->getTextView()->getLayout()->getBackColor(),
            application().getColor(9).getColor());
  EXPECT_EQ(popup->getTextView()->getLayout()->getTextColor(),
            application().getColor(10).getColor());
  EXPECT_FALSE(popup->canFocus());
  popup->popupNear(300, 300);
  const int32_t w = popup->getDefaultWidth();
  const int32_t h = popup->getDefaultHeight(w);
  EXPECT_TRUE(popup->isShown());
  EXPECT_EQ(popup->getX(), 290);
  EXPECT_EQ(popup->getY(), 300 - h - 10);
  EXPECT_EQ(popup->getWidth(), w);
  EXPECT_EQ(popup->getHeight(), h);
  delete popup;
}

TEST_F(HelpPopupTest, APressAndAReleaseOverItCloseIt) {
  auto* popup = popupWith(u"Some help");
  popup->popupNear(300, 300);
  walk();
  pressAt(popup, 5, 5);
  EXPECT_TRUE(popup->isShown());
  EXPECT_NE(popup->getFlags() & FXWindow::FlagPressed, 0u);
  releaseAt(popup, 5, 5);
  EXPECT_FALSE(popup->isShown());
  delete popup;
}

TEST_F(HelpPopupTest, AReleaseWithoutAPressInsideLeavesItOpen) {
  auto* popup = popupWith(u"Some help");
  popup->popupNear(300, 300);
  walk();
  releaseAt(popup, 5, 5);
  EXPECT_TRUE(popup->isShown());
  delete popup;
}

}  // namespace VELMORA_TEST_FILE
