// A top-tab book of three tabs on the plain look at both depths, the second one current,
// against a golden picture per depth.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/test_images.h"
#include "toolkit/layout/tab_book.h"
#include "toolkit/layout/tab_frame.h"
#include "toolkit/layout/tab_item.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/text/unicode_string.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kCardWidth = 160;
constexpr int32_t kCardHeight = 72;

class TabBookGolden : public wintest::WindowEventsTest,
                      public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  void SetUp() override {
    themeOption = "2";
    open(GetParam());
    shell = topLevel(0, 0, kCardWidth, kCardHeight);
  }
};

TEST_P(TabBookGolden, ThreeTopTabsWithTheSecondCurrent) {
  auto* book =
      new FXTabBook(shell, nullptr, 0, 0, 2, 2, kCardWidth - 4, kCardHeight - 4, 0, 0, 0, 0);
  for (const char16_t* text : {u"One", u"Two", u"Three"}) {
    new FXTabItem(book, FXUnicodeString::fromUtf16(text), nullptr, 0, 0, 0, 0, 0, 4, 4, 2, 2);
    new FXTabFrame(book, FrameDoubleOutset, 0, 0, 0, 0);
  }
  book->setCurrent(1);
  shell->create();
  showTree(shell);
  walk();
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), kCardWidth, kCardHeight, "tab_book"));
}

INSTANTIATE_TEST_SUITE_P(TwoDepths, TabBookGolden,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
