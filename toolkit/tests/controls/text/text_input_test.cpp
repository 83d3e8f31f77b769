// Keys and the mouse on the text widget, as scripts through the graphics input queue: selection
// by Shift and by clicks, typing over a selection, dragging text within the widget, Enter in a
// shell with a default button, and the bell of a read-only widget.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "toolkit/controls/button.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::kAdvance;
using controlstest::kLineHeight;
using texttest::Notice;
using texttest::TextTest;

constexpr int kShift = 0x1;
constexpr int kControl = 0x4;
constexpr int kRight = 0xFF53;
constexpr int kUp = 0xFF52;
constexpr int kDelete = 0xFF1C;
constexpr int kEnter = 0xFF0D;

class TextInputTest : public TextTest {
 protected:
  void focusText() {
    text->setFocus();
    walk();
  }
  // The x and y of a position's cell middle in the widget (rows of plain ASCII).
  static int32_t xOfColumn(int32_t column) { return 3 + column * kAdvance + kAdvance / 2; }
  static int32_t yOfRow(int32_t row) { return 2 + row * kLineHeight + kLineHeight / 2; }
  bool hasNotice(const Notice& notice) const {
    for (const Notice& seen : target.notices)
      if (seen == notice) return true;
    return false;
  }
};

TEST_F(TextInputTest, ShiftRightSelectsAUnitAndClaimsTheSelectionRightDropsIt) {
  makeText(0, u"abc");
  focusText();
  tap(kRight, kShift);
  EXPECT_EQ(text->getSelStartPos(), 0);
  EXPECT_EQ(text->getSelEndPos(), 1);
  EXPECT_TRUE(text->hasSelection());
  EXPECT_TRUE(hasNotice({MsgSelected, {0, 1}}));
  tap(kRight);
  EXPECT_FALSE(text->hasSelection());
  EXPECT_TRUE(hasNotice({MsgDeselected, {0, 1}}));
  EXPECT_EQ(text->getCursorPos(), 2);
}

TEST_F(TextInputTest, TypingAtEitherEndOfTheSelectionReplacesItElsewhereInserts) {
  const struct {
    int32_t cursor;
    const char16_t* expected;
    bool selectionKept;
  } cases[] = {{1, u"axe", false}, {4, u"axe", false}, {5, u"abcdex", true}, {0, u"xabcde", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    makeText(0, u"abcde");
    focusText();
    text->placeAnchor(1);
    text->selectUpTo(4, FXText::SelectChars, false);
    text->setCursorPos(c.cursor, false);
    typeText(u"x");
    EXPECT_EQ(text->plain(), c.expected);
    EXPECT_NE(text->getFlags() & FXWindow::FlagCaret, 0u) << "the cursor shows after typing";
    EXPECT_EQ(text->hasSelection(), c.selectionKept);
    delete text;
  }
}

TEST_F(TextInputTest, DeleteWithTheCursorInTheSelectionDeletesOnlyTheSelection) {
  makeText(0, u"abcdef");
  focusText();
  text->placeAnchor(1);
  text->selectUpTo(3, FXText::SelectChars, false);
  text->setCursorPos(3, false);
  tap(kDelete);
  EXPECT_EQ(text->plain(), u"adef");
  EXPECT_EQ(text->getCursorPos(), 1);
}

TEST_F(TextInputTest, ADoubleClickSelectsAWordAndDraggingExtendsByWords) {
  makeText(0, u"one two three four");
  focusText();
  pressAt(text, xOfColumn(5), yOfRow(0));
  releaseAt(text, xOfColumn(5), yOfRow(0));
  pressAt(text, xOfColumn(5), yOfRow(0));
  EXPECT_EQ(text->getSelStartPos(), 4);
  EXPECT_EQ(text->getSelEndPos(), 7);
  EXPECT_EQ(text->getMouseMode(), FXText::MouseWords);
  moveTo(text, xOfColumn(10), yOfRow(0));
  EXPECT_EQ(text->getSelStartPos(), 4);
  EXPECT_EQ(text->getSelEndPos(), 13);
  releaseAt(text, xOfColumn(10), yOfRow(0));
  EXPECT_EQ(text->getMouseMode(), FXText::MouseNone);
}

TEST_F(TextInputTest, AMiddleClickOutsideTheSelectionPastesThePrimarySelectionThere) {
  makeText(0, u"one two");
  auto* other = new texttest::ProbeText(top, nullptr, 0, LayoutKeepWidth | LayoutKeepHeight, 0,
                                        110, 150, 40);
  other->setText(u(u"pasted "));
  other->create();
  other->placeAnchor(0);
  other->selectUpTo(7, FXText::SelectChars, false);
  int32_t x = xOfColumn(4) - kAdvance / 2, y = yOfRow(0);
  toScreen(text, x, y);
  pointerRecord(GrEventMiddlePress, x, y, 0);
  EXPECT_EQ(text->getMouseMode(), FXText::MouseTryDrag);
  pointerRecord(GrEventMiddleRelease, x, y, 0);
  EXPECT_EQ(text->plain(), u"one pasted two");
}

TEST_F(TextInputTest, TheRightButtonDragsTheContentAndATripleClickSelectsTheRow) {
  std::u16string lines;
  for (int i = 0; i < 30; ++i) lines += u"row of text\n";
  makeText(0, lines, 150, 60);
  int32_t x = 40, y = 40;
  toScreen(text, x, y);
  pointerRecord(GrEventRightPress, x, y, 0);
  EXPECT_EQ(text->getMouseMode(), FXText::MouseScroll);
  pointerRecord(GrEventMotion, x, y - 3 * kLineHeight, 0);
  EXPECT_EQ(text->getYPosition(), -3 * kLineHeight);
  pointerRecord(GrEventRightRelease, x, y - 3 * kLineHeight, 0);
  EXPECT_EQ(text->getMouseMode(), FXText::MouseNone);
  for (int click = 0; click < 3; ++click) {
    pressAt(text, xOfColumn(2), yOfRow(0));
    releaseAt(text, xOfColumn(2), yOfRow(0));
  }
  EXPECT_EQ(text->getSelStartPos(), 36);
  EXPECT_EQ(text->getSelEndPos(), 48);
}

// Middle press inside the selection, a move beyond the drag distance, and the release drop the
// selected text at the pointer: moved, or copied with Control held.
TEST_F(TextInputTest, DraggingTheSelectionInTheSameWidgetMovesItAndWithControlCopiesIt) {
  const struct {
    int modifiers;
    const char16_t* expected;
  } cases[] = {{0, u"cd abef"}, {kControl, u"abcd abef"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiers);
    makeText(0, u"abcd ef");
    focusText();
    text->placeAnchor(0);
    text->selectUpTo(2, FXText::SelectChars, false);
    int32_t x = xOfColumn(1), y = yOfRow(0);
    toScreen(text, x, y);
    pointerTo(x, y);
    pointerRecord(GrEventMiddlePress, x, y, c.modifiers);
    for (int32_t column : {3, 4, 5}) {
      int32_t mx = 3 + column * kAdvance, my = yOfRow(0);
      toScreen(text, mx, my);
      pointerRecord(GrEventMotion, mx, my, c.modifiers);
    }
    EXPECT_EQ(text->getMouseMode(), FXText::MouseDrag);
    int32_t rx = 3 + 5 * kAdvance, ry = yOfRow(0);
    toScreen(text, rx, ry);
    pointerRecord(GrEventMiddleRelease, rx, ry, c.modifiers);
    EXPECT_EQ(text->plain(), c.expected);
    delete text;
  }
}

// A drag to another widget copies, or moves with Shift: the drop asks the source to delete.
TEST_F(TextInputTest, DraggingToAnotherTextCopiesAndWithShiftMoves) {
  const struct {
    int modifiers;
    const char16_t* source;
    const char16_t* target;
  } cases[] = {{0, u"abcd ef", u"xyabz"}, {kShift, u"cd ef", u"xyabz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiers);
    makeText(0, u"abcd ef", 150, 40);
    auto* other = new texttest::ProbeText(top, nullptr, 0, LayoutKeepWidth | LayoutKeepHeight, 0,
                                          60, 150, 40);
    other->setText(u(u"xyz"));
    other->create();
    showShell();
    text->placeAnchor(0);
    text->selectUpTo(2, FXText::SelectChars, false);
    int32_t x = xOfColumn(1), y = yOfRow(0);
    toScreen(text, x, y);
    pointerRecord(GrEventMiddlePress, x, y, c.modifiers);
    int32_t tx = 3 + 2 * kAdvance, ty = yOfRow(0);
    toScreen(other, tx, ty);
    pointerRecord(GrEventMotion, x, y + 10, c.modifiers);
    pointerRecord(GrEventMotion, tx, ty, c.modifiers);
    pointerRecord(GrEventMotion, tx + 1, ty, c.modifiers);
    pointerRecord(GrEventMiddleRelease, tx + 1, ty, c.modifiers);
    EXPECT_EQ(text->plain(), c.source);
    EXPECT_EQ(other->plain(), c.target);
    delete other;
    delete text;
  }
}

// The dialog's OK is its default button and accepts; Escape ends the run with 0.
TEST_F(TextInputTest, ReturnInADialogIsANewLineNotTheDefaultButton) {
  auto* dialog = new FXDialogBox(&application(), u(u"Notes"), 0, 100, 80, 240, 160, 4, 4, 4, 4,
                                 2, 2);
  text = new texttest::ProbeText(dialog, nullptr, 0, LayoutKeepWidth | LayoutKeepHeight, 0, 0,
                                 200, 80);
  text->setInitial(true);
  new FXButton(dialog, u(u"&OK"), nullptr, dialog, FXDialogBox::IdAccept, ButtonDefault, 0, 0, 0,
               0, 1, 1, 1, 1);
  queueKey('a', u'a');
  queueKey(kEnter);
  queueKey('b', u'b');
  queueKey(0xFF1B);
  EXPECT_EQ(dialog->execute(FXTopWindow::PlaceOverOwner), 0);
  EXPECT_EQ(text->plain(), u"a\nb");
  // The mark that keeps Return goes with the enabled state.
  text->disable();
  EXPECT_EQ(text->getFlags() & 0x100000, 0u);
  text->enable();
  EXPECT_NE(text->getFlags() & 0x100000, 0u);
  delete dialog;
}

TEST_F(TextInputTest, AutoIndentCopiesTheLeadingSpacesOfTheLine) {
  makeText(TextAutoIndent, u"    code here");
  focusText();
  text->setCursorPos(8, false);
  tap(kEnter);
  EXPECT_EQ(text->plain(), u"    code\n     here");
  EXPECT_EQ(text->getCursorPos(), 13);
}

TEST_F(TextInputTest, ControlUpScrollsOneRowAndLeavesCursorAndSelection) {
  std::u16string lines;
  for (int i = 0; i < 30; ++i) lines += u"line\n";
  makeText(0, lines, 150, 60);
  focusText();
  text->setPosition(0, -5 * kLineHeight);
  text->setCursorPos(70, false);
  text->placeAnchor(66);
  text->selectUpTo(70, FXText::SelectChars, false);
  tap(kUp, kControl);
  EXPECT_EQ(text->getYPosition(), -4 * kLineHeight);
  EXPECT_EQ(text->getCursorPos(), 70);
  EXPECT_EQ(text->getSelStartPos(), 66);
  EXPECT_EQ(text->getSelEndPos(), 70);
}

TEST_F(TextInputTest, AReadOnlyWidgetRingsTheBellForEditingKeys) {
  makeText(TextReadOnly, u"fixed");
  focusText();
  listenForBells();
  typeText(u"x");
  tap('v', kControl);
  tap(kEnter);
  tap(0xFF08);
  EXPECT_EQ(bellsHeard(), 4);
  EXPECT_EQ(text->plain(), u"fixed");
}

TEST_F(TextInputTest, WithNoSelectionOptionNothingIsSelectedNorClaimed) {
  makeText(TextNoSelection, u"abc");
  focusText();
  tap(kRight, kShift);
  command(FXText::IdSelectAll);
  EXPECT_FALSE(text->hasSelection());
  EXPECT_EQ(text->getSelEndPos(), 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
