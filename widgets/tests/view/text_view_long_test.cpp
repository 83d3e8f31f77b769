// A text view far taller than 16-bit positions reach: 5,000 lines scroll to the last one, which
// is drawn where it belongs and answers the pointer. Scrolling in steps that cut lines shows the
// same pixels as drawing every line, a table in the text included.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/richtext/text_view.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using richtest::u16;

constexpr int32_t kLines = 5000;
constexpr int32_t kMargin = 4;
constexpr int32_t kTopAt = 10;
constexpr uint32_t kLinkColour = 0xFF0000;

// Numbered lines, the last one a link.
std::u16string longText() {
  std::u16string text;
  for (int32_t i = 0; i + 1 < kLines; ++i) {
    const std::string line = "line" + std::to_string(i) + "\n";
    text.append(line.begin(), line.end());
  }
  return text + u"<link url=end>last line</link>\n";
}

// Lines around a table, so the drawn lines are found in a block's own flow and past a child.
std::u16string textAroundTable() {
  std::u16string text;
  for (int32_t i = 0; i < 60; ++i) {
    const std::string line = "before" + std::to_string(i) + (i % 3 == 0 ? " <b>bold</b>\n" : "\n");
    text.append(line.begin(), line.end());
  }
  text +=
      u"<table><row><col>cell a</col><col>cell b\nsecond</col></row>"
      u"<row><col>x</col><col>y</col></row></table>\n";
  for (int32_t i = 0; i < 60; ++i) {
    const std::string line = "after" + std::to_string(i) + "\n";
    text.append(line.begin(), line.end());
  }
  return text;
}

class TextViewLongTest : public viewtest::ViewTest {
 protected:
  // The screen's bytes of the view's viewport, row by row.
  std::vector<uint8_t> viewportPixels(const FXVTextView& view) {
    const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
    const size_t pixel = shown->image.bytesPerPixel;
    const size_t rowBytes = size_t(view.getViewportWidth()) * pixel;
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < view.getViewportHeight(); ++y) {
      const uint8_t* row =
          shown->image.pixels + (size_t(kTopAt + y) * shown->image.width + kTopAt) * pixel;
      pixels.insert(pixels.end(), row, row + rowBytes);
    }
    return pixels;
  }
};

TEST_F(TextViewLongTest, TheLastOfFiveThousandLinesIsReachedDrawnAndHit) {
  makeTop(300, 200);
  auto* view = new FXVTextView(top, nullptr, 0, 0, 0, 0, 200, 100);
  view->setText(u16(longText()));
  showTop();
  const FXVTextLayout& layout = *view->getLayout();
  ASSERT_EQ(layout.getHeight(), kLines * richtest::kHeight);

  view->setPosition(0, INT32_MIN / 2);
  const int32_t end = view->getContentHeight() - view->getViewportHeight();
  ASSERT_GT(end, 32767);
  EXPECT_EQ(view->getYPosition(), -end);
  walk();

  // The last line's top, in the view's coordinates, lies inside the viewport.
  const FXVTextLayout::line& last = layout.getLines().back();
  const int32_t top = kMargin + last.bottom - last.height + view->getYPosition();
  ASSERT_GE(top, 0);
  ASSERT_LE(top + richtest::kHeight, view->getViewportHeight());

  // Drawn: the link's underline (link colour) lies in the line's band on the screen.
  bool linkDrawn = false;
  for (int32_t y = top; y < top + richtest::kHeight; ++y)
    for (int32_t x = kMargin; x < kMargin + 9 * richtest::kAdvance; ++x)
      linkDrawn = linkDrawn || screenColour(kTopAt + x, kTopAt + y) == kLinkColour;
  EXPECT_TRUE(linkDrawn);

  // Hit: the pointer over the link gets the hand, and the layout finds the last segment there.
  const int32_t x = kMargin + 3 * richtest::kAdvance;
  const int32_t y = top + 5;
  moveTo(view, x, y);
  EXPECT_EQ(view->getDefaultCursor(), application().getCursor(1));
  const int32_t segment = layout.segmentAt(x - kMargin, y - kMargin - view->getYPosition());
  ASSERT_GE(segment, 0);
  EXPECT_GE(segment, last.firstSegment);
  EXPECT_LE(segment, last.lastSegment);
}

// The reference draws the whole layout with nothing to search: every line meets its clip.
TEST_F(TextViewLongTest, ScrollingByOddStepsShowsWhatDrawingEveryLineShows) {
  makeTop(300, 200);
  auto* view = new FXVTextView(top, nullptr, 0, 0, 0, 0, 200, 100);
  view->setText(u16(textAroundTable()));
  showTop();
  FXVTextLayout& layout = *view->getLayout();
  const int32_t end = view->getContentHeight() - view->getViewportHeight();
  ASSERT_GT(end, 0);
  for (int32_t position = 0; position <= end; position += 13) {
    view->setPosition(0, -position);
    walk();
    const std::vector<uint8_t> scrolled = viewportPixels(*view);
    {
      auto dc = FXPaintDevice::forWindow(view);
      dc->clipToRect(0, 0, view->getViewportWidth(), view->getViewportHeight());
      dc->moveOrigin(kMargin, kMargin - position);
      layout.drawArea(
          dc.get(),
          {-kMargin, -kMargin, view->getViewportWidth(), layout.getHeight() + 2 * kMargin}, false);
    }
    ASSERT_EQ(scrolled, viewportPixels(*view)) << "at " << position;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
