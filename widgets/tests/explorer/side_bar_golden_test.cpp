// The side bar as the user sees it, in both looks: an unfolded group with four commands and a
// folded one, the pointer over the second's title. Classic: white title bars with chevrons;
// skinned (32 bits): the title, button and body pictures.

#include <gtest/gtest.h>

#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::ExplorerTest;

class SideBarGoldenTest : public ExplorerTest,
                          public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    themeOption = GetParam();
    open(wintest::kScreen640x32);
  }
};

TEST_P(SideBarGoldenTest, UnfoldedAndFoldedGroups) {
  auto* bar = makeBar(240, 200);
  addGroup(bar, u"Tasks", 4);
  auto* folded = addGroup(bar, u"Places", 2);
  folded->setBoxState(FXVGroupBox::BoxCollapsed);
  showTop();
  moveTo(folded, 40, 10);
  walk();
  const std::string look = std::string(GetParam()) == "1" ? "xp" : "classic";
  EXPECT_TRUE(windowMatches(bar, "explorer_side_bar_" + look));
}

// "2": the plain look at every depth; "1": the skinned look.
INSTANTIATE_TEST_SUITE_P(Looks, SideBarGoldenTest, ::testing::Values("2", "1"));

}  // namespace VELMORA_TEST_FILE
