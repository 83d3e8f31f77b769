// Segments, measuring and line placing with the test font ("x" 6 wide, "M" 8, height 15).
#include <gtest/gtest.h>

#include "toolkit/draw/font.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using Layout = FXVTextLayout;

class TextLayoutTest : public richtest::RichTextTest {
 protected:
  std::vector<int32_t> xs(const Layout& layout) {
    std::vector<int32_t> out;
    for (const Layout::segment& s : layout.getSegments()) out.push_back(s.x);
    return out;
  }
};

TEST_F(TextLayoutTest, EmptyText) {
  auto layout = laidOut(u"", 200);
  EXPECT_TRUE(layout->getSegments().empty());
  EXPECT_TRUE(layout->getLines().empty());
  EXPECT_EQ(layout->getHeight(), 0);
  EXPECT_EQ(layout->getWidth(), 0);
}

TEST_F(TextLayoutTest, SegmentsAndTheirFlags) {
  struct Seg {
    int32_t start, end;
    uint16_t flags;
  };
  struct Case {
    std::u16string markup;
    std::vector<Seg> segments;
  };
  const Case cases[] = {
      {u"a bold text", {{0, 2, 0x2}, {2, 7, 0x2}, {7, 11, 0}}},
      // The blank splits off where a style record sits at it.
      {u"a <b>bold</b> text", {{0, 2, 0x2}, {2, 6, 0x2}, {6, 7, 0}, {7, 11, 0}}},
      {u"ab\ncd", {{0, 2, 0x1}, {3, 5, 0}}},
      {u"a<tab>b c", {{0, 1, 0}, {2, 4, 0x12}, {4, 5, 0}}},
      // A tab within the first eight units of a longer range, and one in the tail after them.
      {u"abc<tab>defghijklm", {{0, 3, 0}, {4, 14, 0x10}}},
      {u"abcdefgh<tab>k", {{0, 8, 0}, {9, 10, 0x10}}},
      {u"a<nowrap>b", {{0, 1, 0}, {2, 2, 0}, {4, 5, 0}}},
      {u"<separator>\nb", {{0, 0, 0x801}, {2, 3, 0}}},
  };
  for (const Case& c : cases) {
    auto layout = laidOut(c.markup, 400);
    const auto& segments = layout->getSegments();
    ASSERT_EQ(segments.size(), c.segments.size()) << std::string(c.markup.begin(), c.markup.end());
    for (size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].start, c.segments[i].start) << i;
      EXPECT_EQ(segments[i].end, c.segments[i].end) << i;
      EXPECT_EQ(segments[i].flags, c.segments[i].flags) << i;
    }
  }
}

TEST_F(TextLayoutTest, StrayClosingTagsKeepTheRestShown) {
  for (const char16_t* markup : {u"a</table>bc", u"a</col></row></vpad>bc"}) {
    auto layout = laidOut(markup, 400);
    EXPECT_EQ(layout->getRoot().end, 3);
    ASSERT_FALSE(layout->getSegments().empty());
    EXPECT_EQ(layout->getSegments().back().end, 3);
  }
}

TEST_F(TextLayoutTest, MeasuresWithTheRunFonts) {
  auto layout = laidOut(u"MxM  x", 400);
  const Layout::segment& s = layout->getSegments().front();
  EXPECT_EQ(s.width, 8 + 6 + 8 + 12);
  EXPECT_EQ(s.widthNoBlanks, 22);
  EXPECT_EQ(s.height, richtest::kHeight);
  EXPECT_EQ(s.ascent, richtest::kAscent);
  EXPECT_EQ(layout->getHeight(), 15);
}

// A segment in the record of the one before is measured in one pass, the first of a record run
// by run: both must give what the font gives for the segment's units, with and without its
// trailing blanks, over Latin and other units alike.
TEST_F(TextLayoutTest, EverySegmentMeasuresAsTheFontMeasuresItsUnits) {
  const std::u16string cases[] = {
      u"M  x  MM   xMx",
      u"aaa bbb ccc\nddd   eee",
      u"\u00e9t\u00e9 \u4e00\u4e8c M \u0416\u0416  x",
      u"    lead and trail    ",
      u"one<endl/>two three",
  };
  for (const std::u16string& markup : cases) {
    auto layout = laidOut(markup, 400);
    const FXFont* font = layout->getNormalFont();
    const char16_t* units = layout->getText().array();
    ASSERT_FALSE(layout->getSegments().empty());
    for (const Layout::segment& s : layout->getSegments()) {
      int32_t trimmed = s.end;
      while (trimmed > s.start && units[trimmed - 1] == u' ') --trimmed;
      EXPECT_EQ(s.width, font->getTextWidth(units + s.start, s.end - s.start))
          << std::string(markup.begin(), markup.end()) << " at " << s.start;
      EXPECT_EQ(s.widthNoBlanks, font->getTextWidth(units + s.start, trimmed - s.start))
          << std::string(markup.begin(), markup.end()) << " at " << s.start;
      EXPECT_EQ(s.height, richtest::kHeight);
      EXPECT_EQ(s.ascent, richtest::kAscent);
    }
  }
}

TEST_F(TextLayoutTest, WrapsAfterTheBlank) {
  auto layout = laidOut(u"aaa bbb", 30);
  ASSERT_EQ(layout->getLines().size(), 2u);
  EXPECT_EQ(layout->getSegments()[0].end, 4);
  EXPECT_EQ(layout->getSegments()[1].x, 0);
  EXPECT_EQ(layout->getLines()[1].firstSegment, 1);
  EXPECT_EQ(layout->getLines()[1].bottom, 30);
  EXPECT_EQ(layout->getWidth(), 18);
}

TEST_F(TextLayoutTest, AlignsLines) {
  struct Case {
    std::u16string markup;
    int32_t width;
    std::vector<int32_t> xs;
  };
  const Case cases[] = {
      // 11 pixels missing over 4 gaps are spread 2, 3, 3, 3; 12 are not.
      {u"<width>aa bb cc dd ee ff", 95, {0, 20, 41, 62, 83, 0}},
      {u"<width>aa bb cc dd ee ff", 96, {0, 18, 36, 54, 72, 0}},
      // The last line of a paragraph stays left.
      {u"<width>aa bb\ncc", 40, {0, 18, 0}},
      {u"<center>MMxxxxxxxxxxxxxx", 301, {100}},
      {u"<right>MMxxxxxxxxxxxxxx", 301, {201}},
      // Tab stops: the smallest multiple of 48 beyond the pen.
      {u"MMMMxxx<tab>y", 400, {0, 96}},
      {u"xxxxxxxx<tab>y", 400, {0, 96}},
      {u"<tabpoint value=0>xx<tab>y", 400, {0, 12}},
      {u"<indent value=2>aa bb", 400, {12, 30}},
  };
  for (const Case& c : cases) {
    auto layout = laidOut(c.markup, c.width);
    EXPECT_EQ(xs(*layout), c.xs) << std::string(c.markup.begin(), c.markup.end()) << " in "
                                 << c.width;
  }
  // Option bit 0 spreads from the start.
  EXPECT_EQ(xs(*laidOut(u"aa bb cc dd ee ff", 95, 1)), (std::vector<int32_t>{0, 20, 41, 62, 83, 0}));
}

TEST_F(TextLayoutTest, NoWrapRunsMoveAsAWhole) {
  auto layout = laidOut(u"aa <nowrap>bb cc</nowrap>", 40);
  const auto& lines = layout->getLines();
  ASSERT_EQ(lines.size(), 2u);
  // "bb " and "cc" share the second line.
  const Layout::segment& last = layout->getSegments().back();
  EXPECT_EQ(last.x, 18);
  EXPECT_EQ(lines[1].lastSegment, int32_t(layout->getSegments().size()) - 1);
  // A single word wider than the width stays on its line.
  auto wide = laidOut(u"xxxxxxxxxx", 20);
  EXPECT_EQ(wide->getLines().size(), 1u);
  EXPECT_EQ(wide->getWidth(), 60);
}

TEST_F(TextLayoutTest, ObjectsAndVerticalPads) {
  auto layout = laidOut(u"xxxx\n<vpad height=2></vpad>\n<separator>\nxx", 200);
  const auto& segments = layout->getSegments();
  const auto pad = std::find_if(segments.begin(), segments.end(), [&](const Layout::segment& s) {
    return (s.flags & 0x800) && s.height == 10;
  });
  ASSERT_NE(pad, segments.end());
  EXPECT_EQ(pad->width, 0);
  // The separator spans the whole width when drawn but does not widen the layout.
  EXPECT_EQ(layout->getWidth(), 24);
  const auto line = std::find_if(segments.begin(), segments.end(),
                                 [](const Layout::segment& s) { return s.width == -1; });
  ASSERT_NE(line, segments.end());
  EXPECT_EQ(line->height, 1);
}

TEST_F(TextLayoutTest, TableColumnsShareTheWidth) {
  const std::u16string table =
      u"<table>\n<row>\n<col>MMxxxxxx xxxxxxx</col>\n"
      u"<col>MMMMxxxxxxxxxxxx xxxxxxxxxxxxxxx</col>\n</row>\n</table>\n";
  struct Case {
    int32_t width;
    int32_t first, second, secondX;
  };
  for (const Case& c : {Case{400, 100, 200, 106}, Case{200, 64, 128, 70}}) {
    auto layout = laidOut(table, c.width);
    const Layout::block& row = layout->getRoot().children.front().children.front();
    ASSERT_EQ(row.children.size(), 2u);
    EXPECT_EQ(row.children.front().width, c.first) << c.width;
    EXPECT_EQ(row.children.back().width, c.second) << c.width;
    EXPECT_EQ(row.children.back().x, c.secondX) << c.width;
  }
  // Fixed column widths in x units.
  auto fixed = laidOut(u"<table column_width=5><row><col>a</col><col>b</col></row></table>", 400);
  const Layout::block& row = fixed->getRoot().children.front().children.front();
  EXPECT_EQ(row.children.front().width, 30);
  EXPECT_EQ(row.children.back().x, 36);
}

TEST_F(TextLayoutTest, RowsCentreTheirColumns) {
  auto layout = laidOut(
      u"<table center_y=1><row><col>a\nb\nc</col><col>d</col></row></table>", 200);
  const Layout::block& row = layout->getRoot().children.front().children.front();
  EXPECT_EQ(row.height, 45);
  const Layout::block& low = row.children.back();
  EXPECT_EQ(low.y, 15);
  EXPECT_EQ(layout->getLines()[low.firstLine].bottom, 30);
  auto plain = laidOut(u"<table><row><col>a\nb\nc</col><col>d</col></row></table>", 200);
  EXPECT_EQ(plain->getRoot().children.front().children.front().children.back().y, 0);
}

TEST_F(TextLayoutTest, LongTextsRunPastSixteenBitsWithoutWrapping) {
  std::u16string markup;
  for (int i = 0; i < 2500; ++i) markup += u"line\n";
  auto layout = laidOut(markup, 200);
  EXPECT_EQ(layout->getHeight(), 2500 * richtest::kHeight);
  int32_t previous = 0;
  for (const Layout::line& ln : layout->getLines()) {
    EXPECT_EQ(ln.bottom, previous + richtest::kHeight);
    previous = ln.bottom;
  }
}

}  // namespace VELMORA_TEST_FILE
