// Drawing in window and windowless mode (goldens), hit testing, positions and hot flat links.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

using richtest::u16;
using Layout = FXVTextLayout;

// A layout that records the areas it asks to repaint.
class RecordingLayout : public FXVTextLayout {
 public:
  using FXVTextLayout::FXVTextLayout;
  void updateRect(const FXRectangle& area) override { updates.push_back(area); }
  std::vector<FXRectangle> updates;
};

constexpr int kPageWidth = 220;
constexpr int kPageHeight = 130;

const char16_t kPage[] =
    u"<b>Title</b> and <link url=a>a link</link>\n"
    u"<separator>\n"
    u"<table column_pad=2><row><col><icon file=dot.png></col>"
    u"<col>Cell <textcolor value=0xff0000ff>red</textcolor> text</col></row>"
    u"<row><col>x</col><col><backcolor value=0xff00ff00>green</backcolor> back</col></row></table>\n"
    u"<center>Mid</center>\n"
    u"<separator type=gradient>\nEnd";

class TextDrawTest : public richtest::RichTextTest {
 protected:
  void SetUp() override {
    RichTextTest::SetUp();
    writeFile("dot.png", richtest::solidPng(12, 36, 0xFF8000FF));
    window = topLevel(0, 0, kPageWidth, kPageHeight);
    window->create();
    window->show();
    walk();
  }

  void drawPage(Layout& layout, bool windowless) {
    auto dc = FXPaintDevice::forWindow(window);
    if (windowless) {
      dc->setForeColor(0xFFC0C0C0);
      dc->paintRect(0, 0, kPageWidth, kPageHeight);
    }
    layout.draw(dc.get(), FXRectangle(0, 0, kPageWidth, kPageHeight), windowless);
  }

  ::testing::AssertionResult pageMatches(const std::string& name) {
    const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
    grtest::OwnedImage crop(grtest::HeadlessFormat(wintest::kScreen640x32), kPageWidth,
                            kPageHeight);
    const size_t pixel = crop.image.bytesPerPixel;
    for (int row = 0; row < kPageHeight; ++row)
      std::copy_n(shown->image.pixels + size_t(row) * shown->image.width * pixel,
                  size_t(kPageWidth) * pixel, crop.image.pixels + size_t(row) * kPageWidth * pixel);
    return grtest::MatchesGolden(crop.image, name, "widgets/tests/golden");
  }

  FXWindow* window = nullptr;
};

TEST_F(TextDrawTest, PageInWindowMode) {
  Layout layout(&application());
  layout.setBackColor(0xFFFFFFFF);
  layout.setTextColor(0xFF000000);
  layout.parse(u16(kPage));
  layout.layout(kPageWidth);
  drawPage(layout, false);
  EXPECT_TRUE(pageMatches("richtext_page_window"));
}

TEST_F(TextDrawTest, PageInWindowlessMode) {
  Layout layout(&application());
  layout.setBackColor(0xFFFFFFFF);
  layout.setTextColor(0xFF000000);
  layout.parse(u16(kPage));
  layout.layout(kPageWidth);
  drawPage(layout, true);
  EXPECT_TRUE(pageMatches("richtext_page_windowless"));
}

TEST_F(TextDrawTest, LinkAtTheFirstCharacterIsUnderlinedFromIt) {
  Layout layout(&application());
  layout.setBackColor(0xFFFFFFFF);
  layout.parse(u16(u"<link url=a>ab</link> c"));
  layout.layout(kPageWidth);
  drawPage(layout, false);
  // The underline runs one pixel below the baseline (ascent 12) from x 0 to the link's end.
  EXPECT_EQ(screenColour(0, 13), 0xFF0000u);
  EXPECT_EQ(screenColour(11, 13), 0xFF0000u);
  EXPECT_EQ(screenColour(12, 13), 0xFFFFFFu);
}

TEST_F(TextDrawTest, HotFlatLinkAroundATable) {
  RecordingLayout layout(&application());
  layout.setBackColor(0xFFFFFFFF);
  layout.setTextColor(0xFF000000);
  layout.parse(u16(u"Before\n<link format=flat url=t><table><link format=flat url=t><row>"
                   u"<col>one</col><col>two</col></row></link></table></link>\nAfter"));
  layout.layout(kPageWidth);
  const Layout::block& table = layout.getRoot().children.front();
  EXPECT_TRUE(layout.linkAt(table.children.front().children.back().x + 3, 20));
  EXPECT_EQ(layout.getHotBlock(), &table);
  ASSERT_EQ(layout.updates.size(), 1u);
  EXPECT_EQ(layout.updates[0], FXRectangle(table.x, table.y, table.width, table.height));
  drawPage(layout, false);
  EXPECT_TRUE(pageMatches("richtext_flat_link_hot"));
  // Moving again over the same block repaints nothing; moving off clears and repaints.
  EXPECT_TRUE(layout.linkAt(2, 20));
  EXPECT_EQ(layout.updates.size(), 1u);
  EXPECT_FALSE(layout.linkAt(2, 5));
  EXPECT_EQ(layout.getHotBlock(), nullptr);
  EXPECT_EQ(layout.updates.size(), 2u);
  EXPECT_EQ(table.kind & Layout::KindHot, 0u);
}

TEST_F(TextDrawTest, HitTesting) {
  auto layout = laidOut(u"ab <link url=u>cd</link>\n<anchor id=z>xy zz</anchor>", 400);
  // Line 0 spans y 0..15 with "ab " and "cd" at x 18; line 1 has "xy " and "zz" at x 18.
  struct Case {
    int32_t x, y;
    int32_t segment;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{1, 0, -1}, Case{0, 5, -1}, Case{18, 5, -1},
                        Case{19, 5, 1}, Case{19, 15, -1}, Case{19, 16, 3}, Case{5, 16, 2}, Case{300, 5, -1}}) {
    EXPECT_EQ(layout->segmentAt(c.x, c.y), c.segment) << c.x << "," << c.y;
  }
  ASSERT_NE(layout->styleAt(19, 5), nullptr);
  EXPECT_EQ(layout->styleAt(19, 5)->linkTarget, u16(u"u"));
  EXPECT_TRUE(layout->linkAt(19, 5));
  EXPECT_FALSE(layout->linkAt(1, 1));
  EXPECT_EQ(layout->styleAt(18, 5), nullptr);
  const Layout::anchor* anchor = layout->findAnchor(u16(u"z"));
  ASSERT_NE(anchor, nullptr);
  int32_t x = 0, y = 0;
  layout->positionOf(anchor->end - 1, 0x3, x, y);
  EXPECT_EQ(x, 18 + 12);
  EXPECT_EQ(y, 30);
  layout->positionOf(anchor->start, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 15);
}

}  // namespace VELMORA_TEST_FILE
