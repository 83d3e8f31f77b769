// The pictures that are the point: a disabled label's etched text and a default push button, in
// the look of this program's theme, drawn with the shipped font.

#include <gtest/gtest.h>

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/tests/controls/controls_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;

class ControlsGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    reopenWithShippedFont();
  }
};

TEST_F(ControlsGolden, DisabledLabelIsEtched) {
  auto* label = new FXLabel(top, FXUnicodeString::fromUtf16(u"&Disabled"), nullptr, 0, 10, 10, 80,
                            22, 2, 2, 2, 2);
  label->disable();
  showShell();
  EXPECT_TRUE(windowMatches(label, "label_disabled"));
}

TEST_F(ControlsGolden, DefaultButton) {
  auto* button = new FXButton(top, FXUnicodeString::fromUtf16(u"&OK"), nullptr, nullptr, 0,
                              FrameDoubleOutset | ButtonDefault, 10, 10, 80, 26, 4, 4, 2, 2);
  showShell();
  EXPECT_TRUE(button->isDefault());
  EXPECT_TRUE(windowMatches(button, "button_default"));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
