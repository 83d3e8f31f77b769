// The text widget's commands as tables of cases: type-over, re-indentation, deleting at the ends,
// case change, brackets and blocks, the collation search and the bells of commands that cannot
// act.

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using texttest::TextTest;

class TextCommandsTest : public TextTest {
 protected:
  // Selects a range and claims the primary selection with it.
  void select(int32_t from, int32_t to) {
    text->placeAnchor(from);
    text->selectUpTo(to, FXText::SelectChars, false);
  }
};

TEST_F(TextCommandsTest, EditCommandsOnTheTextGiveTheExpectedResult) {
  const struct {
    const char* name;
    uint32_t options;
    int32_t tabColumns;
    const char16_t* before;
    int32_t cursor;
    uint32_t command;
    const char16_t* data;
    const char16_t* after;
    int32_t cursorAfter;
  } cases[] = {
      {"type over keeps a tab that would pass the column", TextOverstrike, 8, u"a\tb", 0,
       FXText::IdOverstString, u"xy", u"xy\tb", 2},
      {"type over replaces as many columns as typed", TextOverstrike, 8, u"abcd", 1,
       FXText::IdOverstString, u"XY", u"aXYd", 3},
      {"type over stops at the line end", TextOverstrike, 8, u"ab\ncd", 1,
       FXText::IdOverstString, u"XYZ", u"aXYZ\ncd", 4},
      {"reindent by -1 writes three spaces for one tab", 0, 4, u"\tcode\n", 2,
       FXText::IdShiftLeft, nullptr, u"   code\n", 0},
      {"reindent by +tab with spaces only", TextNoTabs, 4, u"  code\n", 3,
       FXText::IdShiftTabRight, nullptr, u"      code\n", 0},
      {"clean indent writes whole tab steps as tabs", 0, 4, u"     x\n", 6,
       FXText::IdCleanIndent, nullptr, u"\t x\n", 0},
      {"a blank line becomes empty", 0, 4, u"  \t\nx", 1, FXText::IdShiftRight, nullptr, u"\nx", 0},
      {"new line with auto-indent", TextAutoIndent, 8, u"    ab", 5, FXText::IdInsertNewline,
       nullptr, u"    a\n    b", 10},
      {"tab as spaces to the next stop", TextNoTabs, 4, u"ab", 1, FXText::IdInsertTab, nullptr,
       u"a   b", 4},
      {"backspace a word goes back to the previous word's end", 0, 8, u"one two", 7,
       FXText::IdBackspaceWord, nullptr, u"one", 3},
      {"backspace at the start removes nothing", 0, 8, u"one", 0, FXText::IdBackspaceWord,
       nullptr, u"one", 0},
      {"delete to the row end", 0, 8, u"one two\nx", 2, FXText::IdDeleteRowEnd, nullptr,
       u"on\nx", 2},
      {"delete the row", 0, 8, u"one\ntwo\nthree", 5, FXText::IdDeleteRow, nullptr,
       u"one\nthree", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeText(c.options, c.before);
    text->setTabColumnCount(c.tabColumns);
    text->setCursorPos(c.cursor, false);
    command(c.command, c.data);
    EXPECT_EQ(text->plain(), c.after);
    EXPECT_EQ(text->getCursorPos(), c.cursorAfter);
    delete text;
  }
}

TEST_F(TextCommandsTest, CursorCommandsMoveToTheirPlaces) {
  std::u16string lines;
  for (int i = 0; i < 40; ++i) lines += u"word wide " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\n";
  makeText(0, lines, 200, 6 * controlstest::kLineHeight + 4);
  const struct {
    int32_t from;
    uint32_t command;
    int32_t to;
  } cases[] = {{30, FXText::IdCursorTop, 0},          {0, FXText::IdCursorBottom, 480},
               {27, FXText::IdCursorHome, 24},        {25, FXText::IdCursorEnd, 35},
               {5, FXText::IdCursorRight, 6},         {5, FXText::IdCursorLeft, 4},
               {0, FXText::IdCursorLeft, 0},          {480, FXText::IdCursorRight, 480},
               {7, FXText::IdCursorWordRight, 10},    {7, FXText::IdCursorWordLeft, 4},
               {14, FXText::IdCursorLineStart, 12},   {14, FXText::IdCursorLineEnd, 23},
               {2, FXText::IdCursorPageDown, 74},     {74, FXText::IdCursorPageUp, 2},
               {15, FXText::IdCursorUp, 3},           {15, FXText::IdCursorDown, 27}};
  for (const auto& c : cases) {
    text->setCursorPos(c.from, false);
    command(c.command);
    EXPECT_EQ(text->getCursorPos(), c.to) << c.from << " " << c.command;
    if (c.to != c.from) {
      EXPECT_TRUE(text->isPositionShown(c.to)) << c.command;
    }
  }
}

// An asker that answers the integer query with its own number.
class IntegerAsker : public FXObject {
 public:
  explicit IntegerAsker(int32_t value) : value(value) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (selector != fxsel(MsgCommand, FXWindow::IdGetIntValue)) return 0;
    asked = *static_cast<int32_t*>(data);
    *static_cast<int32_t*>(data) = value;
    return 1;
  }
  int32_t value;
  int32_t asked = -1;
};

TEST_F(TextCommandsTest, GoingToARowOrColumnAsksTheSenderForTheNumber) {
  makeText(0, u"one\ntwo\nthree\nfour");
  text->setCursorPos(5, false);
  IntegerAsker row(3);
  text->handle(&row, fxsel(MsgCommand, FXText::IdCursorRow), nullptr);
  EXPECT_EQ(row.asked, 2);
  EXPECT_EQ(text->getCursorPos(), 9);
  IntegerAsker column(4);
  text->handle(&column, fxsel(MsgCommand, FXText::IdCursorColumn), nullptr);
  EXPECT_EQ(column.asked, 1);
  EXPECT_EQ(text->getCursorPos(), 12);
  IntegerAsker tabs(3);
  text->handle(&tabs, fxsel(MsgCommand, FXText::IdTabColumns), nullptr);
  EXPECT_EQ(text->getTabColumnCount(), 3);
}

TEST_F(TextCommandsTest, CommandsThatCannotActRingTheBellAndChangeNothing) {
  const struct {
    const char* name;
    uint32_t options;
    int32_t cursor;
    uint32_t command;
  } cases[] = {
      {"backspace at the start", 0, 0, FXText::IdBackspace},
      {"delete at the end", 0, 5, FXText::IdDeleteChar},
      {"the fourth block kind", TextReadOnly, 2, FXText::IdSelectAngle},
      {"the fourth opener", TextReadOnly, 3, FXText::IdLeftAngle},
      {"the fourth closer", TextReadOnly, 1, FXText::IdRightAngle},
      {"paste when read-only", TextReadOnly, 1, FXText::IdPasteSel},
      {"no matching bracket", 0, 2, FXText::IdGotoMatching},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeText(c.options, u"(a<b>");
    text->setCursorPos(c.cursor, false);
    listenForBells();
    command(c.command);
    EXPECT_EQ(bellsHeard(), 1);
    EXPECT_EQ(text->plain(), u"(a<b>");
    delete text;
  }
}

TEST_F(TextCommandsTest, SelectingABlockTakesTheInnermostBracesThenTheEnclosingOnes) {
  makeText(0, u"f { a { b } c }");
  text->setCursorPos(9, false);
  command(FXText::IdSelectBrace);
  EXPECT_EQ(text->getSelStartPos(), 6);
  EXPECT_EQ(text->getSelEndPos(), 11);
  command(FXText::IdSelectBrace);
  EXPECT_EQ(text->getSelStartPos(), 2);
  EXPECT_EQ(text->getSelEndPos(), 15);
  listenForBells();
  command(FXText::IdSelectBrace);
  EXPECT_EQ(bellsHeard(), 1);
}

TEST_F(TextCommandsTest, BracketMovesFindTheMatchAndTheEnclosingBrackets) {
  makeText(0, u"x(a[b]c)y");
  const struct {
    int32_t cursor;
    uint32_t command;
    int32_t after;
  } cases[] = {{8, FXText::IdGotoMatching, 2},  {2, FXText::IdGotoMatching, 8},
               {5, FXText::IdLeftParen, 2},     {5, FXText::IdLeftBracket, 4},
               {4, FXText::IdRightParen, 7},    {5, FXText::IdRightBracket, 5},
               {6, FXText::IdSelectMatching, 6}};
  for (const auto& c : cases) {
    text->setCursorPos(c.cursor, false);
    command(c.command);
    EXPECT_EQ(text->getCursorPos(), c.after) << c.cursor << " " << c.command;
  }
  EXPECT_EQ(text->getSelStartPos(), 3);
  EXPECT_EQ(text->getSelEndPos(), 6);
}

TEST_F(TextCommandsTest, CaseChangeUsesTheDefaultLocaleAndSelectsTheNewText) {
  const struct {
    const char* locale;
    uint32_t command;
    const char16_t* after;
  } cases[] = {{"en_US", FXText::IdUpperCase, u"a STRASSE I b"},
               {"tr_TR", FXText::IdUpperCase, u"a STRASSE \u0130 b"},
               {"en_US", FXText::IdLowerCase, u"a straße i b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(c.locale), status);
    makeText(0, u"a Straße i b");
    select(2, 10);
    command(c.command);
    EXPECT_EQ(text->plain(), c.after);
    EXPECT_EQ(text->getSelStartPos(), 2);
    EXPECT_EQ(text->getSelEndPos(), int32_t(std::u16string(c.after).size()) - 2);
    delete text;
    icu::Locale::setDefault(icu::Locale("en", "US"), status);
  }
}

TEST_F(TextCommandsTest, TheCollationSearchHonoursItsStrength) {
  makeText(0, u"Alpha beta GAMMA delta gamma");
  const struct {
    const char16_t* pattern;
    int32_t start;
    uint32_t flags;
    int32_t found;
  } cases[] = {{u"gamma", 0, 0, 23},
               {u"gamma", 0, FXText::SearchIgnoreCase, 11},
               {u"gamma", 12, FXText::SearchIgnoreCase, 23},
               {u"alpha", 0, 0, -1},
               {u"alpha", 0, FXText::SearchIgnoreCase, 0},
               {u"delta", 0, 0, 17},
               {u"", 0, 0, -1},
               {u"zeta", 0, FXText::SearchIgnoreCase, -1},
               {u"a", 27, 0, 27}};
  for (const auto& c : cases)
    EXPECT_EQ(text->findText(u(c.pattern), c.start, c.flags), c.found)
        << std::string(c.pattern, c.pattern + std::u16string(c.pattern).size()) << " " << c.start;
}

TEST_F(TextCommandsTest, SearchingForTheSelectionContinuesAfterItAndBackwards) {
  makeText(0, u"one two one two one");
  select(4, 7);
  text->setCursorPos(5, false);
  command(FXText::IdSearchForwardSel);
  EXPECT_EQ(text->getSelStartPos(), 12);
  EXPECT_EQ(text->getSelEndPos(), 15);
  EXPECT_EQ(text->getCursorPos(), 12);
  command(FXText::IdSearchBackwardSel);
  EXPECT_EQ(text->getSelStartPos(), 4);
  listenForBells();
  command(FXText::IdSearchBackwardSel);
  EXPECT_EQ(bellsHeard(), 1);
}

TEST_F(TextCommandsTest, ClipboardCutAndPasteGoThroughTheToolkitsClipboard) {
  makeText(0, u"cut this");
  auto* other = new texttest::ProbeText(top, nullptr, 0, 0, 0, 120, 100, 40);
  other->create();
  select(4, 8);
  command(FXText::IdCutSel);
  EXPECT_EQ(text->plain(), u"cut ");
  EXPECT_EQ(text->getClipboardText().unicodeString(), u(u"this").unicodeString());
  other->handle(nullptr, fxsel(MsgCommand, FXText::IdPasteSel), nullptr);
  EXPECT_EQ(other->plain(), u"this");
  other->handle(nullptr, fxsel(MsgCommand, FXText::IdSelectAll), nullptr);
  other->handle(nullptr, fxsel(MsgCommand, FXText::IdCopySel), nullptr);
  EXPECT_TRUE(text->getClipboardText().empty());
  command(FXText::IdCursorBottom);
  command(FXText::IdPasteSel);
  EXPECT_EQ(text->plain(), u"cut this");
}

TEST_F(TextCommandsTest, UpdateQueriesAnswerTheAskerWithTheState) {
  makeText(0, u"one\ntwo\nthree");
  text->setCursorPos(6, false);
  wintest::RecordingTarget asker;
  text->handle(&asker, fxsel(MsgUpdate, FXText::IdCursorRow), nullptr);
  text->handle(&asker, fxsel(MsgUpdate, FXText::IdCutSel), nullptr);
  select(0, 2);
  text->handle(&asker, fxsel(MsgUpdate, FXText::IdCutSel), nullptr);
  const std::vector<wintest::Received> answers = asker.ofType(MsgCommand);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].identifier, FXWindow::IdSetIntValue);
  EXPECT_EQ(answers[1].identifier, FXWindow::IdDisable);
  EXPECT_EQ(answers[2].identifier, FXWindow::IdEnable);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
