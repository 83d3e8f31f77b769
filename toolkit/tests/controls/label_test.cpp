#include "toolkit/controls/label.h"

#include <gtest/gtest.h>

#include "toolkit/tests/controls/controls_fixture.h"

namespace VELMORA_TEST_FILE {

using controlstest::ControlTest;

class LabelTest : public ControlTest {};

TEST_F(LabelTest, TextSplitsIntoShownTipAndHelp) {
  auto* top = topLevel(0, 0, 200, 100);
  auto* label = new FXLabel(top, FXUnicodeString::fromUtf16(u"&Save\ttip\thelp"), nullptr, 0, 0,
                            0, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(label->getText(), FXUnicodeString::fromUtf16(u"Save"));
  EXPECT_EQ(label->getTipText(), FXUnicodeString::fromUtf16(u"tip"));
  EXPECT_EQ(label->getHelpText(), FXUnicodeString::fromUtf16(u"help"));
}

}  // namespace VELMORA_TEST_FILE
