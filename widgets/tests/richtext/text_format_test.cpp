// The formats: colours, links, blocks, anchors, objects and the icon loader with its cache.
#include <gtest/gtest.h>

#include "toolkit/app/app.h"
#include "toolkit/draw/colour_value.h"
#include "widgets/richtext/icon_files.h"
#include "widgets/richtext/text_primitives.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using richtest::plain;
using richtest::u16;
using Layout = FXVTextLayout;

class TextFormatTest : public richtest::RichTextTest {
 protected:
  void TearDown() override {
    layout.reset();
    RichTextTest::TearDown();
  }
  const Layout::style& styleAt0(const std::u16string& markup) {
    layout = std::make_unique<Layout>(&application());
    layout->parse(u16(markup));
    return layout->getStyleMap().at(0);
  }
  std::unique_ptr<Layout> layout;
};

TEST_F(TextFormatTest, ColourAttributes) {
  const uint32_t fore = application().getColor(6).getColor();
  struct Case {
    std::u16string markup;
    uint32_t text;
    uint32_t back;
    int32_t at = 0;
  };
  const Case cases[] = {
      {u"<textcolor value=0xff>", 0x000000FF, Layout::NoColor},
      {u"<textcolor value=255>", 0x000000FF, Layout::NoColor},
      {u"<textcolor value=0377>", 0x000000FF, Layout::NoColor},
      {u"<textcolor value='0x 1 2'>", 0x12, Layout::NoColor},
      {u"<textcolor value=junk>", 0, Layout::NoColor},
      {u"<textcolor stock=nosuchname>", Layout::NoColor, Layout::NoColor},
      {u"<textcolor stock=forecolor>", fore, Layout::NoColor},
      {u"<textcolor stock=nosuchname value=7>", 7, Layout::NoColor},
      // Names are read at odd indices only: here "value" is at index 2.
      {u"<textcolor x value=7>", Layout::NoColor, Layout::NoColor},
      {u"<backcolor value=0x10>", Layout::NoColor, 0x10},
      {u"<textcolor value=5>x</textcolor>", Layout::NoColor, Layout::NoColor, 1},
  };
  for (const Case& c : cases) {
    styleAt0(c.markup);
    const Layout::style& checked = layout->getStyleMap().at(c.at);
    EXPECT_EQ(checked.textColor, c.text) << std::string(c.markup.begin(), c.markup.end());
    EXPECT_EQ(checked.backColor, c.back) << std::string(c.markup.begin(), c.markup.end());
  }
  styleAt0(u"<foreground value=0x123><background value=0x456>");
  EXPECT_EQ(layout->getTextColor(), 0x123u);
  EXPECT_EQ(layout->getBackColor(), 0x456u);
}

TEST_F(TextFormatTest, Links) {
  const Layout::style& both = styleAt0(u"<link url=a verb=b>");
  EXPECT_EQ(both.linkTarget, u16(u"b"));
  EXPECT_EQ(both.flags, 0x180u);
  EXPECT_EQ(both.textColor, 0xFFFF0000u);
  const Layout::style& flat = styleAt0(u"<link format=flat url=x>");
  EXPECT_EQ(flat.flags, 0x900u);
  EXPECT_EQ(flat.textColor, Layout::NoColor);
  // Closing clears the link and the run colour, even one set before the link.
  styleAt0(u"<textcolor value=9><link url=a>x</link>y");
  EXPECT_EQ(layout->getStyleMap().at(1).textColor, Layout::NoColor);
  EXPECT_EQ(layout->getStyleMap().at(1).flags & 0x980, 0u);
}

TEST_F(TextFormatTest, IndentAndTabpoint) {
  styleAt0(u"<indent value=3>x</indent>y<tabpoint value=5>z");
  EXPECT_EQ(layout->getStyleMap().at(1).indent, 3);
  EXPECT_EQ(layout->getStyleMap().at(1).flags & 0x200, 0u);
  EXPECT_EQ(layout->getStyleMap().at(2).tabStep, 5);
  EXPECT_EQ(styleAt0(u"<indent>").indent, 4);
  EXPECT_EQ(styleAt0(u"<tabpoint>").tabStep, 8);
  EXPECT_EQ(styleAt0(u"<tabpoint value=3></tabpoint>").tabStep, 8);
}

TEST_F(TextFormatTest, TableBlocks) {
  styleAt0(u"<table center_y=1 column_pad=2><row><col column_width=7>x</col></row></table>");
  const Layout::block& table = layout->getRoot().children.front();
  EXPECT_EQ(table.kind, Layout::KindTable);
  EXPECT_EQ(table.blockFlags, Layout::BlockCenterY);
  EXPECT_EQ(table.columnPad, 2);
  const Layout::block& row = table.children.front();
  EXPECT_EQ(row.kind, Layout::KindRow);
  EXPECT_EQ(row.blockFlags, Layout::BlockCenterY);
  const Layout::block& column = row.children.front();
  EXPECT_EQ(column.columnWidth, 7);
  EXPECT_EQ(column.columnPad, 2);
  EXPECT_EQ(column.start, 0);
  EXPECT_EQ(column.end, 1);
  // center_y needs a value token to sit at an odd index below the last.
  styleAt0(u"<table center_y>x</table>");
  EXPECT_EQ(layout->getRoot().children.front().blockFlags, 0u);
  // A table starts with no flags and explicit colours; closing brings the style back.
  styleAt0(u"<b><table>x</table>y");
  const auto& styles = layout->getStyleMap();
  EXPECT_EQ(styles.at(0).flags, 0u);
  EXPECT_EQ(styles.at(0).textColor, layout->getTextColor());
  EXPECT_EQ(styles.at(1).flags, 0x20u);
}

TEST_F(TextFormatTest, Anchors) {
  styleAt0(u"<anchor id=one>a</anchor>b<anchor id=two>c</anchor>d");
  const auto& anchors = layout->getAnchors();
  ASSERT_EQ(anchors.size(), 3u);
  EXPECT_EQ(anchors[0].start, 0);
  EXPECT_EQ(anchors[0].end, 4);
  EXPECT_EQ(anchors[1].name, u16(u"one"));
  EXPECT_EQ(anchors[1].start, 0);
  EXPECT_EQ(anchors[1].end, 1);
  EXPECT_EQ(anchors[2].name, u16(u"two"));
  EXPECT_EQ(anchors[2].start, 2);
  EXPECT_EQ(anchors[2].end, 3);
  EXPECT_EQ(layout->findAnchor(u16(u"two")), &anchors[2]);
  EXPECT_EQ(layout->findAnchor(u16(u"three")), nullptr);
  // With no anchor open, opening reuses the root.
  styleAt0(u"</anchor>a<anchor id=x>b");
  ASSERT_EQ(layout->getAnchors().size(), 1u);
  EXPECT_EQ(layout->getAnchors()[0].name, u16(u"x"));
  EXPECT_EQ(layout->getAnchors()[0].start, 1);
  EXPECT_EQ(layout->getAnchors()[0].end, 2);
}

TEST_F(TextFormatTest, ObjectsAndSizes) {
  styleAt0(u"<separator type=gradient><separator><vpad height=2></vpad>");
  const auto& objects = layout->getObjects();
  ASSERT_EQ(objects.size(), 3u);
  auto* gradient = dynamic_cast<Layout::Line*>(objects.begin()->second);
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->gradient, 1);
  EXPECT_TRUE(gradient->isBlock());
  EXPECT_EQ(gradient->getWidth(), Layout::WholeExtent);
  auto* pad = dynamic_cast<Layout::VerticalPad*>(std::prev(objects.end())->second);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->getHeight(), -2);
  EXPECT_EQ(layout->getRoot().children.front().kind, Layout::KindVerticalPad);
}

TEST_F(TextFormatTest, IconsLoadOnceAndKeepTheFirstChoice) {
  writeFile("dot.png", richtest::solidPng(4, 12, 0xFF0000FF));
  styleAt0(u"a<icon file=dot.png>b");
  EXPECT_EQ(plain(*layout), u"a\u2028\uF805\u2028b");
  auto* icon = dynamic_cast<Layout::Icon*>(layout->getObjects().begin()->second);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getWidth(), 4);
  EXPECT_EQ(icon->getHeight(), 4);  // three frames stacked
  const int32_t reads = richtext::IconFileReads();
  layout->parse(u16(u"<image file=dot.png>"));
  EXPECT_EQ(richtext::IconFileReads(), reads);
  icon = dynamic_cast<Layout::Icon*>(layout->getObjects().begin()->second);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getHeight(), 4);
}

TEST_F(TextFormatTest, IconNamesAreResourceNamesOnly) {
  writeFile("big.png", std::vector<uint8_t>((1u << 20) + 1, 0));
  const int32_t reads = richtext::IconFileReads();
  for (const char16_t* markup :
       {u"a<image file=/etc/passwd>b", u"a<icon file=../x.png>b", u"a<icon file=sub\\x.png>b",
        u"a<icon file=missing.png>b", u"a<icon>b"}) {
    styleAt0(markup);
    EXPECT_EQ(plain(*layout), u"ab");
    EXPECT_TRUE(layout->getObjects().empty());
  }
  EXPECT_EQ(richtext::IconFileReads(), reads + 1);  // only missing.png was looked for
  styleAt0(u"a<icon file=big.png>b");
  EXPECT_TRUE(layout->getObjects().empty());
}

}  // namespace VELMORA_TEST_FILE
