// Rows of the text widget: wrapping at line-break opportunities, unit widths with tab stops and
// control units, positions at points, vertical cursor moves and scrolling against a recount.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::kAdvance;
using controlstest::kLineHeight;
using texttest::TextTest;

class TextRowsTest : public TextTest {
 protected:
  // A widget wrapped at a fixed number of space widths.
  void makeWrapped(const std::u16string& content, int32_t columns, int32_t height = 100) {
    makeText(TextWordWrap | TextFixedWrap, content, 200, height);
    text->setWrapColumnCount(columns);
    text->layout();
  }
  std::vector<int32_t> rowStarts() {
    std::vector<int32_t> starts;
    for (int32_t p = 0;; p = text->nextRow(p, 1)) {
      starts.push_back(p);
      if (text->nextRow(p, 1) >= text->getLength()) break;
    }
    return starts;
  }
};

TEST_F(TextRowsTest, AWordWiderThanTheWrapWidthStaysWholeOnItsOwnRow) {
  makeWrapped(u"ab abcdefghij cd", 5);
  EXPECT_EQ(text->getWrapWidth(), 5 * kAdvance);
  EXPECT_EQ(rowStarts(), (std::vector<int32_t>{0, 3, 14}));
  EXPECT_EQ(text->getRowCount(), 3);
  EXPECT_EQ(text->visibleRowStart(1), 3);
  EXPECT_EQ(text->visibleRowStart(2), 14);
}

TEST_F(TextRowsTest, APositionAtAWrappedRowsEndBelongsToTheNextRow) {
  makeWrapped(u"one two three", 4);
  const struct {
    int32_t position, start, end;
  } cases[] = {{0, 0, 3}, {3, 0, 3}, {4, 4, 7}, {7, 4, 7}, {8, 8, 13}, {13, 8, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(text->rowStart(c.position), c.start) << c.position;
    EXPECT_EQ(text->rowEnd(c.position), c.end) << c.position;
  }
  EXPECT_EQ(text->prevRow(13, 2), 0);
  EXPECT_EQ(text->nextRow(0, 2), 8);
  EXPECT_EQ(text->countRows(0, text->getLength() + 1), 3);
}

TEST_F(TextRowsTest, TabsAndControlUnitsTakeRoomOnlyWhenControlsAreShown) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "controls shown" : "controls hidden");
    makeText(shown ? TextShowControls : 0, u"\t\u0001x\n");
    text->tabWidth = 40;
    EXPECT_EQ(text->unitWidth(0, 13), shown ? 27 : 0);
    EXPECT_EQ(text->unitWidth(0, 40), shown ? 40 : 0);
    EXPECT_EQ(text->unitWidth(1, 0), shown ? 2 * kAdvance : 0);
    EXPECT_EQ(text->unitWidth(2, 0), kAdvance);
    EXPECT_EQ(text->rangeWidth(0, 3), shown ? 40 + 2 * kAdvance + kAdvance : kAdvance);
    delete text;
  }
}

TEST_F(TextRowsTest, ColumnsCountTabStopsAndWideUnits) {
  makeText(0, u"a\tb\u0002c");
  text->setTabColumnCount(4);
  EXPECT_EQ(text->countColumns(0, 2), 4);
  EXPECT_EQ(text->countColumns(0, 5), 8);
}

TEST_F(TextRowsTest, APointLeftOfTheTextGivesTheRowStartAndRightOfItTheLineEnd) {
  makeText(0, u"first\nsecond line\nend");
  const int32_t row1 = 2 + kLineHeight + 3;
  const struct {
    int32_t x, y, position;
  } cases[] = {{0, row1, 6},          {3 + 2 * kAdvance + 2, row1, 8},
               {3 + 2 * kAdvance + 4, row1, 9}, {190, row1, 17},
               {190, 5, 5},           {50, 2 + 3 * kLineHeight + 2, 21},
               {50, -20, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(text->positionAt(c.x, c.y), c.position) << c.x << ", " << c.y;
}

TEST_F(TextRowsTest, MovingDownThroughAShortLineKeepsThePreferredColumn) {
  makeText(0, u"a long line\nab\nanother long line");
  text->setCursorPos(8, false);
  command(FXText::IdCursorDown);
  EXPECT_EQ(text->getCursorPos(), 14);
  command(FXText::IdCursorDown);
  EXPECT_EQ(text->getCursorPos(), 23);
  EXPECT_EQ(text->getCursorRow(), 2);
  EXPECT_EQ(text->getCursorColumn(), 8);
  command(FXText::IdCursorUp);
  command(FXText::IdCursorUp);
  EXPECT_EQ(text->getCursorPos(), 8);
}

TEST_F(TextRowsTest, AfterScrollingTheVisibleRowsEqualAFullRecount) {
  std::u16string content;
  for (int i = 0; i < 60; ++i)
    content += u"row " + std::u16string(size_t(i % 7 + 1), u'w') + u" and more words\n";
  for (const uint32_t options : {0u, uint32_t(TextWordWrap)}) {
    SCOPED_TRACE(options);
    makeText(options, content, 120, 90);
    for (const int32_t rows : {3, 10, 2, 40, 0, 25, 24, 1000, 7}) {
      text->setPosition(0, -rows * kLineHeight - 5);
      const texttest::RowState scrolled = texttest::rowStateOf(*text);
      EXPECT_EQ(scrolled, recounted()) << rows;
    }
    delete text;
  }
}

TEST_F(TextRowsTest, ARewrappedWidgetFollowsItsNewWidth) {
  makeText(TextWordWrap, u"one two three four five six", 80, 60);
  const int32_t narrowRows = text->getRowCount();
  text->resize(400, 60);
  text->layout();
  EXPECT_LT(text->getRowCount(), narrowRows);
  EXPECT_EQ(text->getRowCount(), 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
