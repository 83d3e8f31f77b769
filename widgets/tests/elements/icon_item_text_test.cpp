// The cell texts measured with the deterministic test font (every character 6 pixels, "M" 8,
// lines 15 high): fitting into one and two lines, line feeds, ellipsis lines, the formatted and
// progress kinds, and what the plain kind draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/elements/icon_item_text.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using richtest::u16;
using Line = FXVIconTextLine;

constexpr int32_t kDots = 18;

class IconItemTextTest : public richtest::RichTextTest {
 protected:
  FXFont* font() { return application().getFont(0); }
};

TEST_F(IconItemTextTest, FittingCases) {
  struct Case {
    const char* name;
    const char16_t* text;
    int32_t width, maxLines;
    bool singleLine;
    std::vector<Line> lines;
    bool ellipsis;
    int32_t result;
  };
  const Case cases[] = {
      // 20 units of 6 in 100: 13 units (78) + "..." (18) = 96 < 100; 14 would make exactly 102.
      {"single line cut with dots", u"abcdefghijklmnopqrst", 100, 1, true, {{0, 13, 78}}, true,
       96},
      {"single line that fits", u"abcdef", 100, 1, true, {{0, 6, 36}}, false, 36},
      // The first segment of a line is always taken; wider than the width it is cut, no dots.
      // The second line ends in dots; the fit goes on with the rest, for a focused item.
      {"word wider than the width", u"abcdefghij klm", 30, 2, false,
       {{0, 4, 24}, {4, 5, 6}, {5, 10, 30}, {11, 14, 18}}, true, 30},
      {"line feed starts a line", u"ab\ncd", 100, 2, false, {{0, 2, 12}, {3, 5, 12}}, false, 12},
      {"line feed at once", u"\nxy", 100, 2, false, {{0, 0, 0}, {1, 3, 12}}, false, 12},
      {"trailing blank gets an ellipsis line", u"ab ", 100, 1, true, {{0, 3, 18}}, true,
       18 + kDots},
      {"trailing line feed gets an ellipsis line", u"ab cd\n", 100, 1, true,
       {{0, 6, 36}}, true, 36 + kDots},
      // Only the last allowed line can be an ellipsis line.
      {"trailing line feed on a first line", u"ab cd\n", 100, 2, false, {{0, 5, 30}}, false,
       30},
      {"second of two lines ends in dots", u"one two three four", 50, 2, false,
       {{0, 7, 42}, {8, 13, 30}, {13, 18, 30}}, true, 48},
      // A single-line fit makes its first line the ellipsis line, cut across words.
      {"single line ends at the dots", u"one two three four", 50, 2, true, {{0, 5, 30}}, true,
       48},
      {"focused item goes on past two lines", u"aa bb cc dd", 30, 2, false,
       {{0, 5, 30}, {6, 11, 30}}, false, 30},
      {"nothing fits at all", u"abc", 10, 1, true, {{0, 0, 0}}, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXVIconItemTextSimple text;
    text.setText(u16(c.text));
    EXPECT_EQ(text.fit(font(), c.width, c.maxLines, c.singleLine), c.result);
    EXPECT_EQ(text.getLines(), c.lines);
    EXPECT_EQ((text.getState() & FXVIconItemTextSimple::StateEllipsis) != 0, c.ellipsis);
    EXPECT_NE(text.getState() & FXVIconItemTextSimple::StateFitted, 0u);
    EXPECT_EQ(text.getHeight(font()), int32_t(c.lines.size()) * richtest::kHeight);
  }
}

TEST_F(IconItemTextTest, CutTextPlusDotsStaysNarrower) {
  FXVIconItemTextSimple text;
  text.setText(u16(u"MMMMMMMMMMMM a long file name.txt"));
  for (int32_t width = 20; width < 120; ++width) {
    text.fit(font(), width, 1, true);
    ASSERT_EQ(text.getLineCount(), 1);
    EXPECT_LT(text.getLines()[0].width + kDots, width) << width;
  }
}

// A cell keeps its text's break opportunities for every later fit; the lines must be the ones a
// fresh walk of the break iterator gives, at every width, after the text changes too.
TEST_F(IconItemTextTest, KeptBreaksFitLikeAFreshWalk) {
  const char16_t* const names[] = {
      u"",
      u" ",
      u"\n",
      u"a",
      u"averyveryverylongwordwithoutanybreakopportunity.txt",
      u"two  blanks   and trailing ",
      u"leading blank and a line\nfeed\n",
      u"\n\nonly feeds\n",
      u"hyphen-ated-name_with_underscores-and-more.tar.gz",
      u"\u6587\u4ef6\u540d\u79f0\u662f\u4e2d\u6587\u7684\u957f\u540d\u5b57.doc",
      u"\u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb \u540d\u524d",
      u"e\u0301e\u0301e\u0301 combining a\u0308o\u0308u\u0308 marks",
      u"wide \U0001F600\U0001F600\U0001F600 faces and \U00020000 ideographs",
      u"MMMM MMMM MMMM MMMM MMMM",
      u"tab\tseparated\tname",
  };
  const int32_t widths[] = {0, 1, 2, 6, 17, 30, 47, 80, 200, 1000, 30, 6};
  const struct {
    int32_t maxLines;
    bool singleLine;
  } kinds[] = {{2, false}, {3, false}, {1000, false}, {2, true}, {1, true}};
  FXVIconItemTextSimple kept;
  FXVIconItemTextSimple fresh;
  for (size_t index = 0; index < std::size(names); ++index) {
    kept.setText(u16(names[index]));
    fresh.setText(u16(names[index]));
    for (const auto& kind : kinds) {
      for (int32_t width : widths) {
        SCOPED_TRACE(testing::Message() << "name " << index << " width " << width << " lines "
                                        << kind.maxLines << " single " << kind.singleLine);
        const int32_t result = kept.fit(font(), width, kind.maxLines, kind.singleLine);
        EXPECT_EQ(result,
                  fresh.fitWithoutKeptBreaks(font(), width, kind.maxLines, kind.singleLine));
        EXPECT_EQ(kept.getLines(), fresh.getLines());
        EXPECT_EQ(kept.getState(), fresh.getState());
      }
    }
  }
}

TEST_F(IconItemTextTest, KindsAnswerForThemselves) {
  FXVIconItemFormatted formatted(&application());
  formatted.setText(u16(u"<b>bold</b> words"));
  EXPECT_TRUE(formatted.getText().length() == 0);
  EXPECT_TRUE(formatted.isFormatted());
  EXPECT_FALSE(formatted.isEmpty());
  const int32_t fitted = formatted.fit(font(), 400, 2, false);
  EXPECT_EQ(fitted, 8 * 6 + 2 * 6 + 4);
  EXPECT_EQ(formatted.getWidth(font()), fitted);
  EXPECT_EQ(formatted.getLineCount(), 1);
  FXVIconItemFormatted empty(&application());
  empty.setText(u16(u""));
  EXPECT_TRUE(empty.isEmpty());

  FXVIconItemProgress progress;
  progress.setText(u16(u"50%"));
  EXPECT_EQ(progress.getWidth(font()), 18 + 20);
  // The fit leaves the 20 pixels out: "50%" fits in 38 but not in 37.
  progress.fit(font(), 37, 1, true);
  EXPECT_NE(progress.getState() & FXVIconItemTextSimple::StateEllipsis, 0u);
  progress.fit(font(), 38, 1, true);
  EXPECT_EQ(progress.getState() & FXVIconItemTextSimple::StateEllipsis, 0u);
  EXPECT_FALSE(progress.isFormatted());
}

TEST_F(IconItemTextTest, DrawsLinesDotsAndClearsTheRest) {
  FXWindow* window = topLevel(0, 0, 120, 60);
  window->create();
  window->show();
  walk();
  FXVIconItemTextSimple text;
  text.setText(u16(u"abcdefghijklmnopqrst"));
  text.fit(font(), 100, 1, true);
  {
    auto dc = FXPaintDevice::forWindow(window);
    dc->setForeColor(0xff00ff00);
    dc->paintRect(0, 0, 120, 60);
    dc->setForeColor(0xff000000);
    dc->setBackColor(0xffffffff);
    text.draw(dc.get(), font(), {10, 10, 100, 30}, false, false, true, 2);
  }
  // Glyphs fill 5 of every 6 pixels from 4 above the baseline (8 high); the dots follow at 78.
  EXPECT_EQ(screenColour(10, 20), 0x000000u);
  EXPECT_EQ(screenColour(15, 20), 0xffffffu);
  EXPECT_EQ(screenColour(10 + 78, 20), 0x000000u);
  // The underline one below the baseline, across text and dots.
  EXPECT_EQ(screenColour(10 + 95, 23), 0x000000u);
  // The rest of the rectangle is cleared with the background; outside stays.
  EXPECT_EQ(screenColour(105, 35), 0xffffffu);
  EXPECT_EQ(screenColour(5, 5), 0x00ff00u);

  FXVIconItemProgress progress;
  {
    auto dc = FXPaintDevice::forWindow(window);
    progress.draw(dc.get(), font(), {0, 45, 30, 10}, false, false, false, 2);
  }
  EXPECT_EQ(screenColour(29, 54), 0x000000u);
}

}  // namespace VELMORA_TEST_FILE
