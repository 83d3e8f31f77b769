// The text widget's model: the gap buffer, the one replace operation and its notices, the row
// bookkeeping after edits (against a full recount and a plain string), and the stream form.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "toolkit/draw/font.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using texttest::Notice;
using texttest::ProbeText;
using texttest::RowState;
using texttest::TextTest;

class TextBufferTest : public TextTest {};

TEST_F(TextBufferTest, AnEmptyWidgetHasOneRowAndAnEightyUnitGap) {
  makeText(0, u"");
  EXPECT_EQ(text->getLength(), 0);
  EXPECT_EQ(text->getRowCount(), 1);
  EXPECT_EQ(text->getCursorPos(), 0);
  EXPECT_EQ(text->getGapEnd() - text->getGapStart(), 80);
}

TEST_F(TextBufferTest, SetTextPutsTheGapAfterTheTextResetsPositionsAndSendsNothing) {
  makeText(0, u"abc\ndef");
  text->setCursorPos(5, false);
  text->placeAnchor(2);
  text->selectUpTo(5, FXText::SelectChars, false);
  target.notices.clear();
  text->setText(u(std::u16string(1000, u'x')));
  EXPECT_EQ(text->getGapStart(), 1000);
  EXPECT_EQ(text->getGapEnd(), 1080);
  for (int32_t position : {text->getCursorPos(), text->getAnchorPos(), text->getSelStartPos(),
                           text->getSelEndPos(), text->getTopPos(), text->getCursorRow()})
    EXPECT_EQ(position, 0);
  EXPECT_EQ(text->getPreferredColumn(), -1);
  EXPECT_TRUE(target.notices.empty());
}

TEST_F(TextBufferTest, AppendingWithNoticeSendsReplacedThenChangedWithTheCursor) {
  makeText(0, u"one");
  text->setCursorPos(3, false);
  text->appendText(u(u" two"), true);
  const std::vector<Notice> expected{{MsgReplaced, {3, 0, 4}}, {MsgChanged, {7}}};
  EXPECT_EQ(target.notices, expected);
  EXPECT_EQ(text->plain(), u"one two");
}

TEST_F(TextBufferTest, ReplacingARangeThatHoldsTheCursorPutsItAfterTheNewText) {
  makeText(0, u"hello world");
  text->setCursorPos(8, false);
  text->replaceText(6, 5, u(u"there"), false);
  EXPECT_EQ(text->getCursorPos(), 11);
  text->setCursorPos(2, false);
  text->replaceText(1, 3, u(u"EY"), false);
  EXPECT_EQ(text->plain(), u"hEYo there");
  EXPECT_EQ(text->getCursorPos(), 3);
}

using TextBufferDeathTest = TextBufferTest;

TEST_F(TextBufferDeathTest, RangesPastTheEndAndPositionsOutsideTheTextStopTheProgram) {
  makeText(0, u"abc");
  EXPECT_DEATH(text->replaceText(1, 3, u(u"x"), false), "FXText::replaceText: bad argument range");
  EXPECT_DEATH(text->removeText(-1, 1, false), "replaceText: bad argument range");
  EXPECT_DEATH(text->unitAt(3), "FXText::unitAt: index out of range");
  EXPECT_DEATH(text->setUnitAt(-1, u'x'), "FXText::setUnitAt: index out of range");
  EXPECT_EQ(text->unitAt(2), u'c');
}

// Positions outside the text are clamped before they reach the buffer (ASan watches the reads).
TEST_F(TextBufferTest, PositionsOutsideTheTextAreClampedEverywhere) {
  for (const uint32_t options : {0u, uint32_t(TextWordWrap)}) {
    makeText(options, u"ab cd\n\tef (g)");
    text->insertText(4, u(u"x"), false);
    const int32_t length = text->getLength();
    for (const int32_t p : {-7, -1, length, length + 1, length + 9}) {
      SCOPED_TRACE(p);
      for (const int32_t got :
           {text->lineStart(p), text->lineEnd(p), text->nextLine(p), text->prevLine(p),
            text->rowStart(p), text->rowEnd(p), text->nextRow(p), text->prevRow(p),
            text->editRowStart(p), text->wrapRowEnd(p, 0), text->wordLeftPosition(p),
            text->wordRightPosition(p), text->wordStartAt(p), text->wordEndAfter(p),
            text->findMatchingBracket(p, -3, length + 3, u')', 1)}) {
        EXPECT_GE(got, -1);
        EXPECT_LE(got, length);
      }
      EXPECT_EQ(text->unitWidth(p, 0), 0);
      EXPECT_GE(text->rangeWidth(p, 4), 0);
      EXPECT_GE(text->rowY(p), 0);
      EXPECT_GE(text->xOfPosition(p), 0);
      text->setCursorPos(p, false);
      text->placeAnchor(p);
      text->selectUpTo(p, FXText::SelectWords, false);
      text->selectRange(p, 3, false);
      text->repaintRange(p, -p);
      EXPECT_LE(text->getCursorPos(), length);
      EXPECT_LE(text->getAnchorPos(), length);
      EXPECT_GE(text->getAnchorPos(), 0);
    }
    delete text;
  }
}

TEST_F(TextBufferTest, ExtractingReadsAcrossTheGapAndClampsTheRange) {
  makeText(0, u"abcdef");
  text->insertText(3, u(u"XY"), false);
  EXPECT_EQ(text->getGapStart(), 5);
  const struct {
    int32_t position, count;
    const char16_t* expected;
  } cases[] = {{0, 8, u"abcXYdef"}, {2, 4, u"cXYd"}, {6, 10, u"ef"}, {-3, 2, u"ab"}, {4, 0, u""}};
  for (const auto& c : cases) {
    const FXUnicodeString got = text->extractText(c.position, c.count);
    EXPECT_EQ(std::u16string(got.array(), size_t(got.length())), c.expected) << c.position;
  }
}

TEST_F(TextBufferTest, AnInsertionAboveTheVisibleRowsKeepsTheScreenTextInPlace) {
  std::u16string lines;
  for (int i = 0; i < 40; ++i) lines += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\n";
  makeText(0, lines, 200, 100);
  text->setPosition(0, -10 * controlstest::kLineHeight);
  const int32_t firstShown = text->firstVisiblePosition();
  const FXUnicodeString shownBefore = text->extractText(firstShown, 12);
  const int32_t yBefore = text->getYPosition();
  text->insertText(0, u(u"new\nrows\n"), false);
  EXPECT_EQ(text->extractText(text->firstVisiblePosition(), 12).unicodeString(),
            shownBefore.unicodeString());
  EXPECT_EQ(text->getTopRow(), 12);
  EXPECT_EQ(text->getYPosition(), yBefore - 2 * controlstest::kLineHeight);
  EXPECT_EQ(rowStateOf(*text), recounted());
}

TEST_F(TextBufferTest, TheStreamFormRoundTripsIntoAnotherWidget) {
  makeText(TextWordWrap, u"first line\n\tsecond");
  text->insertText(6, u(u"gap "), false);
  text->setTabColumnCount(4);
  text->setLeftMargin(7);
  text->setHelpText(u(u"help"));
  text->setTipText(u(u"tip"));
  text->setCursorColor(FXColorValue(0xff00ff00));
  // The font is the stream's container: its reference reads back as the same font.
  FXObject* font = text->getFont();
  const fxtest::Bytes bytes = fxtest::savedBytes([&](FXStream& s) { text->saveText(s); }, font);
  // The length, then the units with the gap closed.
  const fxtest::Bytes head(bytes.begin(), bytes.begin() + 8);
  EXPECT_EQ(head, (fxtest::Bytes{22, 0, 0, 0, 'f', 0, 'i', 0}));
  auto* other = new ProbeText(top, nullptr, 0, 0, 0, 0, 50, 50);
  fxtest::Reader reader(bytes, false, font);
  other->loadText(reader.stream());
  EXPECT_EQ(reader.stream().status(), StreamGood);
  EXPECT_EQ(other->plain(), u"first gap line\n\tsecond");
  EXPECT_EQ(other->getGapEnd() - other->getGapStart(), 80);
  EXPECT_EQ(other->getShownRowCount(), text->getShownRowCount());
  EXPECT_EQ(other->getTabColumnCount(), 4);
  EXPECT_EQ(other->getLeftMargin(), 7);
  EXPECT_EQ(other->getFont(), text->getFont());
  EXPECT_EQ(other->getHelpText().unicodeString(), u(u"help").unicodeString());
  EXPECT_EQ(other->getTipText().unicodeString(), u(u"tip").unicodeString());
  EXPECT_EQ(other->getCursorColor(), 0xff00ff00u);
  EXPECT_EQ(other->getDelimiters().toString().unicodeString(),
            text->getDelimiters().toString().unicodeString());
}

// The edit bookkeeping against a plain string and a full recount, over seeded random edits.
struct Model {
  std::u16string text;
  int32_t anchor = 0, start = 0, end = 0, cursor = 0;
  static int32_t follow(int32_t at, int32_t p, int32_t e, int32_t n) {
    if (at >= e) return at + n - (e - p);
    return at >= p ? p + n : at;
  }
  void replace(int32_t p, int32_t m, const std::u16string& s) {
    text.replace(size_t(p), size_t(m), s);
    const int32_t n = int32_t(s.size());
    anchor = follow(anchor, p, p + m, n);
    start = follow(start, p, p + m, n);
    end = follow(end, p, p + m, n);
    cursor = follow(cursor, p, p + m, n);
  }
};

void runRandomEdits(ProbeText* text, uint32_t seed, int steps) {
  std::mt19937 random(seed);
  const std::u16string pieces[] = {u"a", u"bc", u" ", u"\n", u"word ", u"\t", u"x\ny\n",
                                   u"longerwordthatwraps ", u""};
  Model model;
  model.text = text->plain();
  model.anchor = text->getAnchorPos();
  model.start = text->getSelStartPos();
  model.end = text->getSelEndPos();
  model.cursor = text->getCursorPos();
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    const int32_t length = int32_t(model.text.size());
    const int32_t p = int32_t(random() % uint32_t(length + 1));
    const int32_t m = int32_t(random() % uint32_t(std::min(length - p, 6) + 1));
    const std::u16string& s = pieces[random() % std::size(pieces)];
    if (random() % 4 == 0) {
      const int32_t rows = std::max(text->getRowCount() - 3, 1);
      text->setPosition(0, -int32_t(random() % uint32_t(rows)) * controlstest::kLineHeight);
    }
    if (random() % 3 == 0) {
      const int32_t a = int32_t(random() % uint32_t(length + 1));
      const int32_t b = int32_t(random() % uint32_t(length + 1));
      text->anchor = model.anchor = a;
      text->selectionStart = model.start = std::min(a, b);
      text->selectionEnd = model.end = std::max(a, b);
      text->setCursorPos(b, false);
      model.cursor = text->getCursorPos();
    }
    text->replaceText(p, m, FXUnicodeString::fromUtf16N(s.data(), int32_t(s.size())), false);
    model.replace(p, m, s);
    ASSERT_EQ(text->plain(), model.text);
    ASSERT_EQ(text->getAnchorPos(), model.anchor);
    ASSERT_EQ(text->getSelStartPos(), model.start);
    ASSERT_EQ(text->getSelEndPos(), model.end);
    ASSERT_EQ(text->getCursorPos(), model.cursor);
    const RowState edited = rowStateOf(*text);
    text->requestLayout();
    text->layout();
    ASSERT_EQ(edited, rowStateOf(*text));
  }
}

class TextRandomEditTest : public TextTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(TextRandomEditTest, EditsKeepRowsAndPositionsEqualToAFullRecount) {
  const uint32_t options = GetParam();
  std::u16string start;
  for (int i = 0; i < 30; ++i) start += u"some words on line " + std::u16string(1, char16_t(u'a' + i)) + u"\n";
  makeText(options, start, 150, 80);
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) runRandomEdits(text, seed, 200);
}

INSTANTIATE_TEST_SUITE_P(Wrapping, TextRandomEditTest,
                         ::testing::Values(0u, uint32_t(TextWordWrap)));

}  // namespace

}  // namespace VELMORA_TEST_FILE
