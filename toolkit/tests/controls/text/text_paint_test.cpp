// Drawing of the text widget: the selection reaching the right edge through a selected newline,
// control units shown as "^X", the cursor bar, its erasure and its hiding in a read-only view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/layout/packer.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::kLineHeight;
using texttest::ProbeText;
using texttest::TextTest;

class TextPaintTest : public TextTest {
 protected:
  // The screen colour at a point of a window.
  uint32_t colourAt(const FXWindow* window, int32_t x, int32_t y) {
    toScreen(window, x, y);
    return screenColour(x, y);
  }
  // The middle of a row, in the widget.
  static int32_t rowMiddle(int32_t row) { return 2 + row * kLineHeight + kLineHeight / 2; }
  void focusText() {
    text->setFocus();
    text->handle(text, fxsel(MsgFocusIn, 0), nullptr);
    walk();
  }
};

TEST_F(TextPaintTest, ASelectedNewlineFillsTheRestOfItsRowWithTheSelection) {
  makeText(0, u"ab\ncd\nef", 150, 60);
  text->placeAnchor(1);
  text->selectUpTo(4, FXText::SelectChars, false);
  walk();
  const uint32_t back = colourAt(text, 140, rowMiddle(2));
  EXPECT_NE(colourAt(text, 140, rowMiddle(0)), back);
  EXPECT_EQ(colourAt(text, 140, rowMiddle(1)), back);
  EXPECT_NE(colourAt(text, 3 + 5, rowMiddle(1)), back) << "the gap in the selected c's cell";
}

TEST_F(TextPaintTest, AControlUnitIsDrawnAsACaretAndItsLetter) {
  std::vector<uint32_t> pictures[2];
  const char16_t* contents[] = {u"x\u0001y", u"x^Ay"};
  for (int i = 0; i < 2; ++i) {
    makeText(TextShowControls, contents[i], 100, 30);
    walk();
    for (int32_t x = 0; x < 40; ++x)
      for (int32_t y = 0; y < 16; ++y) pictures[i].push_back(colourAt(text, x, y));
    delete text;
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(TextPaintTest, AReadOnlyViewWithoutScrollBarsNeverShowsTheCursor) {
  makeText(TextReadOnly | TextShowCursorOnlyScrolling, u"short", 150, 60);
  EXPECT_FALSE(text->canFocus());
  text->handle(text, fxsel(MsgFocusIn, 0), nullptr);
  advanceMs(2000);
  EXPECT_EQ(text->getFlags() & FXWindow::FlagCaret, 0u);
  text->setText(u(std::u16string(40, u'x') + u"\nmore\nmore\nmore\nmore\nmore\n"));
  text->layout();
  EXPECT_TRUE(text->canFocus());
  text->drawCursor(FXWindow::FlagCaret);
  EXPECT_NE(text->getFlags() & FXWindow::FlagCaret, 0u);
}

TEST_F(TextPaintTest, TheCursorBlinksAndChangesColourAtOnce) {
  makeText(0, u"text", 150, 60);
  focusText();
  const uint32_t back = colourAt(text, 100, rowMiddle(1));
  EXPECT_NE(colourAt(text, 3, rowMiddle(0)), back);
  text->setCursorColor(FXColorValue(0xff00ff00));
  const uint32_t green = colourAt(text, 3, rowMiddle(0));
  text->setCursorColor(FXColorValue(0xffff0000));
  EXPECT_NE(colourAt(text, 3, rowMiddle(0)), green);
  advanceMs(600);
  EXPECT_EQ(text->getFlags() & FXWindow::FlagCaret, 0u);
  EXPECT_EQ(colourAt(text, 2, rowMiddle(0)), back);
  advanceMs(600);
  EXPECT_NE(text->getFlags() & FXWindow::FlagCaret, 0u);
}

TEST_F(TextPaintTest, ScrollingSidewaysLeavesNoCursorPixelsInTheLeftMargin) {
  makeText(0, std::u16string(80, u'w') + u"\nsecond", 120, 60);
  ASSERT_TRUE(text->horizontalScrollbar()->isShown());
  focusText();
  const uint32_t back = colourAt(text, 1, rowMiddle(3));
  ASSERT_NE(colourAt(text, 0, 2), back) << "the cursor's crossbar reaches into the margin";
  text->setPosition(-30, 0);
  walk();
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 2 + 2 * kLineHeight; ++y)
      EXPECT_EQ(colourAt(text, x, y), back) << x << ", " << y;
}

TEST_F(TextPaintTest, SelectionControlUnitsAndCursorLookRight) {
  makeText(TextShowControls, u"sel\u0018ect\n\tnext line", 120, 40);
  text->placeAnchor(1);
  text->selectUpTo(6, FXText::SelectChars, false);
  text->setCursorPos(6, false);
  focusText();
  int32_t x = 0, y = 0;
  toScreen(text, x, y);
  EXPECT_TRUE(screenMatches("text_marks", x, y, 120, 40));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
