// The classic frame against a golden picture per screen depth: an active frame with the focus
// and an inactive one, each with every caption button of the normal state, the inactive one's
// maximise button held down.

#include <gtest/gtest.h>

#include "graphics/testing/headless_screen.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kCardWidth = 262;
constexpr int32_t kCardHeight = 84;

class MdiChildGolden : public mditest::MdiTest,
                       public ::testing::WithParamInterface<grtest::HeadlessMode> {
 protected:
  grtest::HeadlessMode screenMode() const override { return GetParam(); }
};

TEST_P(MdiChildGolden, ActiveAndInactiveFramesWithTheirCaptionButtons) {
  FXMDIChild* active = frame(u"Active window", 2, 2, 128, 80);
  FXMDIChild* inactive = frame(u"Inactive window", 132, 2, 128, 80);
  showAll();
  active->handle(client, fxsel(MsgSelected, 0), nullptr);
  active->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr);
  inactive->getMaximizeButton()->changeState(StateDown);
  paintExposes();
  ASSERT_TRUE(active->isActive() && active->hasFocus());
  ASSERT_FALSE(inactive->isActive());
  EXPECT_TRUE(layouttest::cardMatchesGolden(GetParam(), kCardWidth, kCardHeight, "mdi_child"));
}

INSTANTIATE_TEST_SUITE_P(TwoDepths, MdiChildGolden,
                         ::testing::Values(wintest::kScreen640x8, wintest::kScreen640x32),
                         grtest::HeadlessModeName);

}  // namespace

}  // namespace VELMORA_TEST_FILE
