// The markup parser: plain text, line states, result codes, style records and faults.
#include <gtest/gtest.h>

#include "widgets/richtext/text_format.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using richtest::plain;
using richtest::u16;
using Fault = FXVTextLayout::ParseFault;

class MarkupParseTest : public richtest::RichTextTest {};

struct PlainCase {
  std::u16string markup;
  std::u16string text;
};

TEST_F(MarkupParseTest, PlainTextOfMarkup) {
  const std::u16string lit(1, 0xF800);
  const PlainCase cases[] = {
      {u"a <b>bold</b> text", u"a bold text"},
      {u"line one   \nline two", u"line one\nline two"},
      {u"  indented", u"  indented"},
      {u"<table>\n<row>\n<col>x</col>\n</row>\n</table>\n", u"x"},
      {u"<center>Title</center>\nBody", u"Title\nBody"},
      {u"Intro<center>Title", u"Intro\nTitle"},
      {lit + u"a<b>c" + lit, u"a<b>c"},
      {u"a" + lit + u">" + lit + u"b", u"a>b"},
      {u"x</\\n>y", u"x\ny"},
      {u"x</endl>y", u"x\ny"},
      {u"x<endl>y", u"xy"},
      {u"x<endl/>y", u"xy"},
      {u"x  <tab>y", u"x\ty"},
      {u"a<nowrap>b", u"a\u2028\u200B\u2028b"},
      {u"<nowrap>b", u"\u200B\u2028b"},
      {u"a<separator>\nb", u"a\u2028\uF805\nb"},
      {u"a<vpad height=2></vpad>b", u"a\u2028\uF805\u2028b"},
      {u"a<nowrap>\nb", u"a\u2028\u200B\nb"},
      {u"<text>\nbody", u"body"},
      {u"a<anchor id=x>\nb</anchor>\nc", u"abc"},
      {u"a<b\nc", u"a"},
      {u"a>b", u"a>b"},
      {u"<x\n>a", u"a"},
      {u"a\r\tb", u"a\r\tb"},
  };
  for (const PlainCase& c : cases) {
    FXVTextLayout layout(&application());
    EXPECT_EQ(layout.parse(u16(c.markup)), 1);
    EXPECT_EQ(plain(layout), c.text) << std::string(c.markup.begin(), c.markup.end());
  }
}

TEST_F(MarkupParseTest, StyleRecordsFollowTags) {
  FXVTextLayout layout(&application());
  layout.parse(u16(u"a <b>bold</b> text"));
  const auto& styles = layout.getStyleMap();
  ASSERT_TRUE(styles.count(2));
  ASSERT_TRUE(styles.count(6));
  EXPECT_EQ(styles.at(2).flags & 0x20, 0x20u);
  EXPECT_EQ(styles.at(6).flags & 0x20, 0u);
  // A tab stores no record; an unknown tag stores the unchanged style.
  layout.parse(u16(u"ab<tab>c<nosuch>d"));
  EXPECT_FALSE(layout.getStyleMap().count(2));
  EXPECT_TRUE(layout.getStyleMap().count(4));
}

struct FlagCase {
  std::u16string markup;
  int32_t at;      // position of the record looked at
  uint32_t flags;  // its flags
};

TEST_F(MarkupParseTest, TagsSetStyleFlags) {
  const FlagCase cases[] = {
      {u"<center><right>", 0, 0x3},
      {u"<width><right>", 0, 0x3},
      {u"<right>", 0, 0x1},
      {u"<center><left>", 0, 0x0},
      {u"<center>x</center>", 1, 0x0},
      {u"<b>", 0, 0x20},
      {u"< b>", 0, 0x0},
      {u"<b>x</ b>", 1, 0x0},
      {u"<B>", 0, 0x0},
      {u"<center_y>", 0, 0x4},
      {u"<nowrap>", 0, 0x400},
      {u"<hotkey>", 0, 0x80},
      {u"<link url=a>", 0, 0x180},
      {u"<link format=flat url=a>", 0, 0x900},
      {u"<link url=a>x</link>", 1, 0x0},
      {u"<indent value=3>", 0, 0x200},
      {u"<indent value=3>x</indent>", 1, 0x0},
  };
  for (const FlagCase& c : cases) {
    FXVTextLayout layout(&application());
    layout.parse(u16(c.markup));
    const auto& styles = layout.getStyleMap();
    ASSERT_TRUE(styles.count(c.at)) << std::string(c.markup.begin(), c.markup.end());
    EXPECT_EQ(styles.at(c.at).flags, c.flags) << std::string(c.markup.begin(), c.markup.end());
  }
}

TEST_F(MarkupParseTest, TokensAndAttributes) {
  const std::u16string lit(1, 0xF800);
  struct Case {
    std::u16string markup;
    std::u16string font;
  };
  const Case cases[] = {
      {u"<font stock='x y'>a", u"x y"},
      {u"<font stock=\"x'y\">a", u"xy"},
      {u"<font stock = x>a", u""},
      {u"<font stock=" + lit + u"a=b>c" + lit + u">a", u"a=b>c"},
      {u"<font stock=x/>a", u"x"},
  };
  for (const Case& c : cases) {
    FXVTextLayout layout(&application());
    layout.parse(u16(c.markup));
    const auto& styles = layout.getStyleMap();
    EXPECT_EQ(styles.at(0).fontName, u16(c.font)) << std::string(c.markup.begin(), c.markup.end());
  }
  // A closing tag carries no attributes: this one is an unknown name.
  FXVTextLayout layout(&application());
  layout.parse(u16(u"<font stock=x>a</font stock=x>b"));
  EXPECT_EQ(layout.getStyleMap().at(1).fontName, u16(u"x"));
  EXPECT_EQ(layout.getParseFault().kind, Fault::UnknownTag);
}

TEST_F(MarkupParseTest, TokensOfOneTagNeitherLeakIntoTheNextNorChangeWhatWasKept) {
  // One layout reuses its token strings from tag to tag: a value a style keeps must stay as it
  // was, and a shorter tag must not see the longer one's tokens.
  FXVTextLayout layout(&application());
  layout.parse(u16(u"<font stock='a long font name past the inline buffer'>a"
                   u"<font stock=x>b<font>c"));
  const auto& styles = layout.getStyleMap();
  EXPECT_EQ(styles.at(0).fontName, u16(u"a long font name past the inline buffer"));
  EXPECT_EQ(styles.at(1).fontName, u16(u"x"));
  EXPECT_EQ(styles.at(2).fontName, u16(u""));
}

TEST_F(MarkupParseTest, FirstFaultIsKept) {
  struct Case {
    std::u16string markup;
    Fault kind;
    int32_t position;
  };
  const Case cases[] = {
      {u"<b>fine</b>", Fault::None, -1},
      {u"ab<nosuch>c<b", Fault::UnknownTag, 2},
      {u"ab<b>c<bold", Fault::UnclosedTag, 6},
      {u"<b a b c d e f g h i j k l m n o p>x", Fault::TokenOverflow, 0},
      {u"<b a b c d e f g h i j k l m n>x", Fault::None, -1},
  };
  for (const Case& c : cases) {
    FXVTextLayout layout(&application());
    layout.parse(u16(c.markup));
    EXPECT_EQ(layout.getParseFault().kind, c.kind) << std::string(c.markup.begin(), c.markup.end());
    EXPECT_EQ(layout.getParseFault().position, c.position);
  }
  // Blocks nest 64 deep at most; the closes of the blocks not opened are skipped.
  std::u16string nested;
  for (int i = 0; i < 100; ++i) nested += u"<col>";
  nested += u"x";
  for (int i = 0; i < 100; ++i) nested += u"</col>";
  FXVTextLayout deep(&application());
  deep.parse(u16(nested + u"<table>y</table>"));
  EXPECT_EQ(deep.getParseFault().kind, Fault::NestingTooDeep);
  EXPECT_EQ(plain(deep), u"xy");
  ASSERT_EQ(deep.getRoot().children.size(), 2u);
  EXPECT_EQ(deep.getRoot().children.back().kind, FXVTextLayout::KindTable);
  // What could be read is shown all the same.
  FXVTextLayout layout(&application());
  layout.parse(u16(u"<b a b c d e f g h i j k l m n o p>x"));
  EXPECT_EQ(plain(layout), u"x");
  EXPECT_EQ(layout.getStyleMap().at(0).flags & 0x20, 0x20u);
}

TEST_F(MarkupParseTest, TagTableHasEveryName) {
  EXPECT_EQ(richtext::TextFormatCount(), 31);
  for (const char16_t* name : {u"text", u"left", u"center", u"right", u"width", u"center_y", u"bold",
                               u"b", u"nowrap", u"\\n", u"endl", u"indent", u"tabpoint", u"tab",
                               u"textcolor", u"backcolor", u"foreground", u"background", u"link",
                               u"hotkey", u"font", u"image", u"icon", u"separator", u"vpad",
                               u"table", u"row", u"column", u"col", u"anchor", u"tag"})
    EXPECT_NE(richtext::FindTextFormat(FXUnicodeString::fromUtf16(name)), nullptr);
  EXPECT_TRUE(const_cast<FXVTextFormat*>(richtext::FindTextFormat(u16(u"b")))->isPlain());
  EXPECT_TRUE(const_cast<FXVTextFormat*>(richtext::FindTextFormat(u16(u"tag")))->isPlain());
  EXPECT_FALSE(const_cast<FXVTextFormat*>(richtext::FindTextFormat(u16(u"link")))->isPlain());
}

}  // namespace VELMORA_TEST_FILE
