// The side bar: its sizes with and without groups, the width of a group that does not fill, the
// second layout pass when the vertical scroll bar comes and never a third, the answer to command
// 25 while a group animates, and the look its commands are given.

#include "widgets/controls/explorer_bar.h"

#include <gtest/gtest.h>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/tests/explorer/explorer_fixture.h"

namespace VELMORA_TEST_FILE {

using explorertest::ExplorerTest;

class ExplorerBarTest : public ExplorerTest {};

TEST_F(ExplorerBarTest, AnEmptyBarMeasuresNothing) {
  makeTop();
  auto* bar = new FXVExplorerBar(top, 0);
  EXPECT_EQ(bar->getDefaultWidth(), 0);
  EXPECT_EQ(bar->getDefaultHeight(300), 0);
  EXPECT_EQ(bar->getBackColor().getColor(), FXVExplorerBar::BackColour);
  EXPECT_EQ(bar->getFlags() & FXVExplorerBar::FlagAnimating, 0u);
}

TEST_F(ExplorerBarTest, SizesAddThePaddingsAndTheGapsBetweenGroups) {
  auto* bar = makeBar();
  auto* first = addGroup(bar, u"First", 2);
  auto* second = addGroup(bar, u"Second", 3);
  showTop();
  const int32_t widest = std::max(first->getDefaultWidth(), second->getDefaultWidth());
  EXPECT_EQ(bar->getDefaultWidth(), widest + 20);
  EXPECT_EQ(bar->getDefaultHeight(220),
            first->getDefaultHeight(200) + second->getDefaultHeight(200) + 10 + 20);
  EXPECT_EQ(first->getX(), 10);
  EXPECT_EQ(first->getY(), 10);
  EXPECT_EQ(second->getY(), 10 + first->getHeight() + 10);
  EXPECT_EQ(bar->getContentHeight(), std::max(bar->getViewportHeight(),
                                               first->getHeight() + second->getHeight() + 30));
}

TEST_F(ExplorerBarTest, AGroupThatDoesNotFillTakesTheBarsDefaultWidth) {
  auto* bar = makeBar(400, 300);
  auto* filling = addGroup(bar, u"Fills", 1);
  auto* plain = new FXVGroupBox(bar, explorertest::u16text(u"Plain"), 0, 0, 0, 0, 0, 10, 10, 4,
                                4, 4, 4);
  plain->show();
  showTop();
  EXPECT_EQ(filling->getWidth(), 400 - 20);
  EXPECT_EQ(plain->getWidth(), bar->getDefaultWidth());
  EXPECT_NE(plain->getWidth(), plain->getDefaultWidth());
}

TEST_F(ExplorerBarTest, TheScrollBarsArrivalLaysTheGroupsOutOnceMore) {
  auto* bar = makeBar(240, 120);
  auto* group = addGroup(bar, u"Tasks", 8);
  showTop();
  // Back to no bar, then short again: the bar comes during this layout.
  bar->position(0, 0, 240, 600);
  ASSERT_FALSE(bar->verticalScrollbar()->isShown());
  bar->position(0, 0, 240, 120);
  ASSERT_TRUE(bar->verticalScrollbar()->isShown());
  EXPECT_EQ(bar->lastLayoutPasses(), 2);
  EXPECT_EQ(group->getWidth(), 240 - 20 - bar->verticalScrollbar()->getWidth());
  // Laid out again with the bar already shown: nothing changes, one pass.
  bar->layout();
  EXPECT_EQ(bar->lastLayoutPasses(), 1);
  // Taller, so the bar goes: two passes again, never a third.
  bar->position(0, 0, 240, 600);
  EXPECT_FALSE(bar->verticalScrollbar()->isShown());
  EXPECT_EQ(bar->lastLayoutPasses(), 2);
  EXPECT_EQ(group->getWidth(), 240 - 20);
  EXPECT_EQ(bar->verticalScrollbar()->getLine(),
            application().getFont(0)->getFontHeight());
}

TEST_F(ExplorerBarTest, CommandTwentyFiveAnswersWhetherAGroupAnimates) {
  auto* bar = makeBar();
  const uint32_t ask = fxsel(MsgCommand, FXVExplorerBar::IdAnimating);
  EXPECT_EQ(bar->handle(nullptr, ask, nullptr), 0);
  bar->handle(nullptr, fxsel(MsgCollapsed, 0), nullptr);
  EXPECT_EQ(bar->handle(nullptr, ask, nullptr), 1);
  bar->handle(nullptr, fxsel(MsgExpanded, 0), nullptr);
  EXPECT_EQ(bar->handle(nullptr, ask, nullptr), 0);
}

TEST_F(ExplorerBarTest, CommandsLookLikeLinksAndAskTheirTargetsUnlessFoldedAway) {
  auto* bar = makeBar();
  auto* group = addGroup(bar, u"Tasks", 0);
  wintest::RecordingTarget target;
  auto* command = new FXVExplorerBarCommand(group, explorertest::u16text(u"Open\tCtrl+O"),
                                            nullptr, &target, 7);
  EXPECT_EQ(command->getTextColor(), FXVExplorerBarCommand::TextColour);
  EXPECT_EQ(command->getSelTextColor(), FXVExplorerBarCommand::SelectedTextColour);
  EXPECT_TRUE(command->getAccelText().empty());
  EXPECT_EQ(command->getPadRight(), 2);
  EXPECT_EQ(command->getDefaultCursor(), application().getCursor(1));
  EXPECT_EQ(command->getFont(), application().getFont(0));
  EXPECT_TRUE(command->canFocus());
  EXPECT_NE(command->getFlags() & FXWindow::FlagUpdateOnDemand, 0u);

  command->updateFromTarget(~0u);
  ASSERT_EQ(target.ofType(MsgUpdate).size(), 1u);
  EXPECT_EQ(target.ofType(MsgUpdate)[0].identifier, 7u);
  command->handle(group, fxsel(MsgCommand, FXWindow::IdAncestorShown), nullptr);
  command->updateFromTarget(~0u);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 1u);
}

}  // namespace VELMORA_TEST_FILE
