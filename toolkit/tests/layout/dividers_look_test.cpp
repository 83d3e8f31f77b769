// The look of the separators and the group boxes as one small picture per screen depth: etched
// and line separators across and down, a titled group box in the etched style, one in the
// outline style with its cut corners, and a disabled one with the engraved caption.

#include <gtest/gtest.h>

#include "toolkit/layout/group_box.h"
#include "toolkit/layout/separator.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t CardWidth = 200;
constexpr int32_t CardHeight = 72;

class DividersLook : public wintest::WindowModeTest {
 protected:
  // The plain look at every depth.
  void SetUp() override {
    themeOption = "2";
    WindowModeTest::SetUp();
  }
};

TEST_P(DividersLook, MatchesItsPicture) {
  auto* top = topLevel(0, 0, CardWidth, CardHeight);
  new FXHorizontalSeparator(top, SeparatorEtched, 4, 4, 60, 2, 0, 0, 0, 0);
  new FXHorizontalSeparator(top, SeparatorLine, 4, 10, 60, 3, 2, 2, 0, 0);
  new FXVerticalSeparator(top, SeparatorEtched, 68, 4, 2, 20, 0, 0, 0, 0);
  new FXVerticalSeparator(top, SeparatorLine | FrameInset, 74, 4, 7, 20, 0, 0, 0, 0);
  new FXGroupBox(top, FXUnicodeString::fromUtf16(u"Disk"), FrameEtched, 4, 28, 60, 40, 0, 0, 0, 0,
                 0, 0);
  new FXGroupBox(top, FXUnicodeString::fromUtf16(u"Copy"), FrameOutline | GroupBoxTitleCentre, 68,
                 28, 60, 40, 0, 0, 0, 0, 0, 0);
  auto* disabled =
      new FXGroupBox(top, FXUnicodeString::fromUtf16(u"Off"), FrameInset | GroupBoxTitleRight, 132,
                     4, 64, 64, 0, 0, 0, 0, 0, 0);
  disabled->disable();
  top->show();
  top->create();
  walk();

  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), CardWidth, CardHeight, "dividers"));
}

INSTANTIATE_TEST_SUITE_P(Depths, DividersLook,
                         ::testing::Values(wintest::kScreen640x32, wintest::kScreen640x8),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
