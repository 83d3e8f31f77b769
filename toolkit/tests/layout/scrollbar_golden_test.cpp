// The scroll bars' own look: a scroll window with both bars and the corner, the vertical bar's
// forward arrow held down, against a golden picture per screen depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/test_images.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/layout/scroll_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kCardWidth = 80;
constexpr int32_t kCardHeight = 60;

class ScrollbarGolden : public scrolltest::ScrollTest,
                        public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    ScrollTest::SetUp();
    // The plain look at every depth; the XP look's bars are tested in tests/xp.
    themeOption = "2";
    open(GetParam());
    shell = topLevel(0, 0, kCardWidth, kCardHeight);
  }
};

TEST_P(ScrollbarGolden, BothBarsTheCornerAndAPressedArrow) {
  auto* view = new FXScrollWindow(shell, 0, 0, 0, kCardWidth, kCardHeight);
  new layouttest::SizedChild(view, 0, 200, 300);
  realise();
  FXScrollbar* bar = view->verticalScrollbar();
  FXEvent press = pointerAt(5, bar->getHeight() - 5);
  send(bar, MsgLeftButtonPress, press);
  walk();
  ASSERT_EQ(bar->getMode(), FXScrollbar::PressForwardArrow);
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), kCardWidth, kCardHeight, "scrollbars"));
  send(bar, MsgLeftButtonRelease, press);
}

// A moving thumb repaints only its own stretch of the bar: the screen must come out as a full
// repaint draws it.
TEST_P(ScrollbarGolden, ThumbStretchRepaintMatchesAFullRepaint) {
  shell->resize(60, 150);
  auto* view = new FXScrollWindow(shell, 0, 0, 0, 60, 150);
  new layouttest::SizedChild(view, 0, 200, 600);
  realise();
  FXScrollbar* bar = view->verticalScrollbar();
  for (int32_t step = 0; step < 5; ++step) {
    const int32_t before = bar->getThumbPosition();
    view->setPosition(0, view->getYPosition() - 40);
    walk();
    ASSERT_NE(bar->getThumbPosition(), before);
  }
  const std::unique_ptr<grtest::OwnedImage> partial = grtest::HeadlessScreenImage();
  bar->update();
  walk();
  const std::unique_ptr<grtest::OwnedImage> full = grtest::HeadlessScreenImage();
  const size_t bytes =
      size_t(partial->image.width) * partial->image.height * partial->image.bytesPerPixel;
  EXPECT_TRUE(std::equal(partial->image.pixels, partial->image.pixels + bytes, full->image.pixels));
}

INSTANTIATE_TEST_SUITE_P(TwoDepths, ScrollbarGolden,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
