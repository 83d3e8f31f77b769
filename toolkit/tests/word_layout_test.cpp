#include "toolkit/draw/word_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/app/line_break_cache.h"
#include "toolkit/draw/font.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

FXUnicodeString utf16(const std::u16string& text) {
  return FXUnicodeString::fromUtf16N(text.data(), int32_t(text.size()));
}

// The font made at build time, on the headless screen, and an application that lends its
// line-break iterator.
class WordLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grtest::OpenHeadlessScreen(grtest::kHeadless16));
    font = std::make_unique<FXFontDevice>(nullptr, utf16(u"helvetica"), 14, 400, 1, 0, 0, 0);
    font->create();
    ASSERT_NE(font->getGrFont(), nullptr);
    ASSERT_NE(application.getLineBreakIterator(), nullptr);
  }
  void TearDown() override {
    font.reset();
    grtest::CloseHeadlessScreen();
  }

  int32_t width(const std::u16string& text) const {
    return font->getTextWidth(text.data(), int32_t(text.size()));
  }
  // The summed widths of the pieces between '|': the words as the layout measures them.
  int32_t widthOfPieces(const std::u16string& pieces) const {
    int32_t sum = 0;
    size_t start = 0;
    for (;;) {
      const size_t bar = pieces.find(u'|', start);
      sum += width(pieces.substr(start, bar - start));
      if (bar == std::u16string::npos) return sum;
      start = bar + 1;
    }
  }
  // The layout with the application's iterator, or without one.
  std::unique_ptr<FXWordLayout> made(bool withIterator) {
    return std::make_unique<FXWordLayout>(withIterator ? &application : nullptr, font.get());
  }

  FXApp application;
  std::unique_ptr<FXFontDevice> font;
};

struct ExpectedLine {
  int32_t start;
  int32_t end;
  // The line's words as pieces for widthOfPieces, the last without its trailing blanks.
  std::u16string width;
};

struct LayoutCase {
  const char* what;
  std::u16string text;
  // Pieces whose summed width, plus the adjustment, is the room; none: 10000 pixels.
  const char16_t* room;
  int32_t roomAdjustment;
  std::vector<ExpectedLine> lines;
  int32_t hardLines;
};

const LayoutCase kLayoutCases[] = {
    {"empty text", u"", nullptr, 0, {}, 1},
    {"two words that fit", u"aa bb ", nullptr, 0, {{0, 6, u"aa |bb"}}, 1},
    {"room for the first word only", u"aa bb ", u"aa |b", 0, {{0, 3, u"aa"}, {3, 6, u"bb"}}, 1},
    {"words that fill the room exactly", u"aaa bbb c", u"aaa |bbb ", 0,
     {{0, 8, u"aaa |bbb"}, {8, 9, u"c"}}, 1},
    {"one pixel less", u"aaa bbb c", u"aaa |bbb ", -1, {{0, 4, u"aaa"}, {4, 9, u"bbb |c"}}, 1},
    {"a word wider than the room", u"abcdefgh", u"abc", 0, {{0, 8, u"abcdefgh"}}, 1},
    {"a wide word between narrow ones", u"a abcdefgh b", u"abc", 0,
     {{0, 2, u"a"}, {2, 11, u"abcdefgh"}, {11, 12, u"b"}}, 1},
    {"a line feed breaks where both would fit", u"a\nb", nullptr, 0,
     {{0, 1, u"a"}, {2, 3, u"b"}}, 2},
    {"a final line feed opens one empty line", u"a\n", nullptr, 0, {{0, 1, u"a"}, {2, 2, u""}},
     2},
    {"a line feed alone", u"\n", nullptr, 0, {{0, 0, u""}, {1, 1, u""}}, 2},
    {"an empty line between two", u"a\n\nb", nullptr, 0,
     {{0, 1, u"a"}, {2, 2, u""}, {3, 4, u"b"}}, 3},
    {"blanks before a line feed", u"aa  \nbb", nullptr, 0, {{0, 4, u"aa"}, {5, 7, u"bb"}}, 2},
    {"wrapping inside each paragraph", u"aa bb\ncc dd", u"aa |b", 0,
     {{0, 3, u"aa"}, {3, 5, u"bb"}, {6, 9, u"cc"}, {9, 11, u"dd"}}, 2},
    {"a tab ends a word", u"a\tb", u"a", 0, {{0, 2, u"a"}, {2, 3, u"b"}}, 1},
};

}  // namespace

// Every case with the application's line-break iterator and with the fallback without one.
TEST_F(WordLayoutTest, LinesForTheRoom) {
  for (bool withIterator : {true, false}) {
    for (const LayoutCase& c : kLayoutCases) {
      SCOPED_TRACE(std::string(c.what) + (withIterator ? ", iterator" : ", no iterator"));
      auto layout = made(withIterator);
      layout->setText(utf16(c.text));
      layout->layout(c.room ? widthOfPieces(c.room) + c.roomAdjustment : 10000);
      const std::vector<FXWordLayout::Line>& lines = layout->getLines();
      ASSERT_EQ(lines.size(), c.lines.size());
      for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(lines[i].start, c.lines[i].start);
        EXPECT_EQ(lines[i].end, c.lines[i].end);
        EXPECT_EQ(lines[i].width, widthOfPieces(c.lines[i].width));
        EXPECT_EQ(lines[i].x, 0);
      }
      EXPECT_EQ(layout->getHardLineCount(), c.hardLines);
      EXPECT_EQ(layout->getHeight(), int32_t(c.lines.size()) * font->getFontHeight());
    }
  }
}

TEST_F(WordLayoutTest, ParagraphsMeasureTheirWords) {
  auto layout = made(true);
  EXPECT_EQ(layout->getMaxLineWidth(), 0);
  layout->setText(utf16(u"aa bb\ncccc dd e"));
  EXPECT_EQ(layout->getParagraphWidth(), widthOfPieces(u"cccc |dd |e"));
  EXPECT_EQ(layout->getParagraphsHeight(), 2 * font->getFontHeight());
  const std::vector<FXWordLayout::Word>& words = layout->getWords();
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(words[0].flags, FXWordLayout::EndsWithBlank);
  EXPECT_EQ(words[0].trailingWidth, width(u"aa ") - width(u"aa"));
  EXPECT_EQ(words[1].flags, FXWordLayout::EndsLine);
  EXPECT_EQ(words[1].end, 5);
  EXPECT_EQ(words[1].trailingWidth, 0);
  EXPECT_EQ(words[4].flags, 0);

  layout->setText(utf16(u"a much wider first paragraph\nb"));
  EXPECT_EQ(layout->getParagraphWidth(), widthOfPieces(u"a |much |wider |first |paragraph"));
}

// Offsets rounded towards zero; a line wider than the room gets a negative one.
TEST_F(WordLayoutTest, AlignLines) {
  auto layout = made(true);
  layout->setText(utf16(u"aa bb\nc"));
  layout->layout(10000);
  const int32_t first = widthOfPieces(u"aa |bb");
  const int32_t second = width(u"c");
  struct Case {
    int32_t room;
    int32_t mode;
    int32_t firstX;
    int32_t secondX;
  } const cases[] = {
      {first + 7, 1, 3, (first + 7 - second) / 2},
      {first - 7, 1, -3, (first - 7 - second) / 2},
      {first - 7, 2, -7, first - 7 - second},
      {first + 7, 0, 0, 0},
      {first + 7, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " room " + std::to_string(c.room));
    layout->alignLines(c.room, c.mode);
    EXPECT_EQ(layout->getLines()[0].x, c.firstX);
    EXPECT_EQ(layout->getLines()[1].x, c.secondX);
  }
}

TEST_F(WordLayoutTest, HeightForWidthKeepsTheLines) {
  auto layout = made(true);
  layout->setText(utf16(u"aa bb cc"));
  layout->layout(10000);
  ASSERT_EQ(layout->getLines().size(), 1u);
  EXPECT_EQ(layout->getMaxLineWidth(), widthOfPieces(u"aa |bb |cc"));
  EXPECT_EQ(layout->getHeightForWidth(width(u"aa")), 3 * font->getFontHeight());
  EXPECT_EQ(layout->getLines().size(), 1u);
  EXPECT_EQ(layout->getHeight(), font->getFontHeight());
  layout->layout(width(u"aa"));
  EXPECT_EQ(layout->getMaxLineWidth(), width(u"aa"));
}

// The iterator breaks after a hyphen, the fallback only after blanks; neither keeps the words
// of the text before.
TEST_F(WordLayoutTest, WordsFollowTheNewText) {
  struct Case {
    bool withIterator;
    std::vector<int32_t> ends;
  } const cases[] = {{true, {5, 11, 12}}, {false, {11, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withIterator ? "iterator" : "no iterator");
    auto layout = made(c.withIterator);
    layout->setText(utf16(u"one two three four five"));
    layout->setText(utf16(u"well-known x"));
    std::vector<int32_t> ends;
    for (const FXWordLayout::Word& word : layout->getWords()) ends.push_back(word.end);
    EXPECT_EQ(ends, c.ends);
    layout->setText(utf16(u""));
    EXPECT_TRUE(layout->getWords().empty());
    layout->layout(100);
    EXPECT_TRUE(layout->getLines().empty());
    EXPECT_EQ(layout->getHeight(), 0);
  }
}

// A text's breaks come from the application's cache the second time, the same as the iterator's;
// the cache starts over once full and the breaks are found again.
TEST_F(WordLayoutTest, KnownBreaksServeTheSameTextAgain) {
  FXLineBreakCache& cache = application.getLineBreakCache();
  cache.clear();
  const FXUnicodeString text = utf16(u"well-known x");
  auto ends = [&] {
    auto layout = made(true);
    layout->setText(text);
    std::vector<int32_t> found;
    for (const FXWordLayout::Word& word : layout->getWords()) found.push_back(word.end);
    return found;
  };
  const std::vector<int32_t> expected{5, 11, 12};
  EXPECT_EQ(ends(), expected);
  ASSERT_NE(cache.find(text.array(), text.length()), nullptr);
  EXPECT_EQ(ends(), expected);
  auto other = made(true);
  for (size_t i = 0; i < FXLineBreakCache::Capacity; ++i)
    other->setText(utf16(u"t" + std::u16string(i % 7 + 1, u'a') + u" " +
                         std::u16string(i / 7 + 1, u'b')));
  EXPECT_EQ(cache.find(text.array(), text.length()), nullptr);
  EXPECT_EQ(ends(), expected);
}

}  // namespace VELMORA_TEST_FILE
