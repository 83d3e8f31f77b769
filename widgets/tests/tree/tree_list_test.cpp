// The browser tree list on a test browser: lazy filling, current and selected items, check
// propagation, expansion, keys and failed listings.

#include <gtest/gtest.h>

#include "toolkit/app/event.h"
#include "widgets/tests/tree/tree_fixture.h"

namespace VELMORA_TEST_FILE {

using browsertest::PathItem;
using treetest::TreeListTest;

// "/" holds the folders a (a/b/c/d below it, and a file), e (only a file), p (three folders)
// and a file.
class TreeList : public TreeListTest {
 protected:
  void SetUp() override {
    TreeListTest::SetUp();
    for (const char16_t* folder : {u"/a", u"/a/b", u"/a/b/c", u"/a/b/c/d", u"/e", u"/p",
                                   u"/p/1", u"/p/2", u"/p/3"})
      tree.add(folder, true);
    for (const char16_t* file : {u"/f", u"/a/x", u"/e/file"}) tree.add(file, false);
  }

  void expand(const std::u16string& path) {
    list->expandTree(node(path), true);
    settle();
  }
  void makeCurrent(const std::u16string& path) {
    PathItem item(path, true);
    testBrowser->setCurrentItem(&item, true);
    settle();
  }
  std::vector<std::u16string> inSet(int32_t set) {
    std::vector<FXVBrowserItem*> members;
    testBrowser->getItemsInState(set, members);
    std::vector<std::u16string> paths;
    for (FXVBrowserItem* member : members) paths.push_back(browsertest::PathOf(member));
    return paths;
  }
};

TEST_F(TreeList, TheFirstUpdateListsTheRootsContainersOnly) {
  makeList();
  ASSERT_NE(list->getRootItem(), nullptr);
  EXPECT_TRUE(list->getRootItem()->isExpanded());
  EXPECT_EQ(children(u"/"), (std::vector<std::u16string>{u"/a", u"/e", u"/p"}));
  EXPECT_FALSE(list->getRootItem()->isBusy());
  EXPECT_EQ(testBrowser->listings(u"/a"), 0) << "nothing is listed before it is needed";
}

TEST_F(TreeList, ExpandingAContainerWithNoAcceptedChildRemovesItsExpander) {
  makeList();
  ASSERT_TRUE(node(u"/e")->hasItems());
  expand(u"/e");
  EXPECT_FALSE(node(u"/e")->isExpanded());
  EXPECT_FALSE(node(u"/e")->hasItems());
  EXPECT_TRUE(children(u"/e").empty());
}

TEST_F(TreeList, ShowingAnItemThreeLevelsDownListsOneLevelPerTaskAndEndsCurrent) {
  makeList();
  makeCurrent(u"/a/b/c/d");
  EXPECT_EQ(currentPath(), u"/a/b/c/d");
  for (const char16_t* level : {u"/a", u"/a/b", u"/a/b/c"}) {
    EXPECT_EQ(testBrowser->listings(level), 1);
    EXPECT_TRUE(node(level)->isExpanded());
  }
  EXPECT_EQ(testBrowser->listings(u"/a/b/c/d"), 0);
  EXPECT_TRUE(node(u"/a/b/c/d")->hasItems()) << "the item shown keeps its expander";
}

TEST_F(TreeList, AnItemGoneFromTheListingMakesItsNearestAncestorCurrent) {
  makeList();
  makeCurrent(u"/a/b/gone");
  EXPECT_EQ(currentPath(), u"/a/b");
}

TEST_F(TreeList, ARefreshThatDropsTheCurrentNodeMovesCurrentToItsNearestSurvivingAncestor) {
  makeList();
  makeCurrent(u"/a/b/c");
  ASSERT_EQ(currentPath(), u"/a/b/c");
  tree.children[u"/a/b"].clear();
  testBrowser->changed(0x11);
  settle();
  EXPECT_EQ(node(u"/a/b/c"), nullptr);
  EXPECT_EQ(currentPath(), u"/a/b");
  EXPECT_NE(node(u"/a/b"), nullptr) << "surviving nodes are kept";
  for (FXTreeItem* item = list->getFirstItem(); item != nullptr; item = item->getBelow())
    EXPECT_FALSE(item->isBusy());
}

TEST_F(TreeList, CheckingTheLastChildChecksTheParentAndUncheckingOneSplitsIt) {
  makeList(TreeListCheckBoxes);
  expand(u"/p");
  for (const char16_t* child : {u"/p/1", u"/p/2"}) list->toggleCheck(node(child), nullptr);
  EXPECT_EQ(inSet(FXVBrowser::SetChecked), (std::vector<std::u16string>{u"/p/1", u"/p/2"}));
  list->toggleCheck(node(u"/p/3"), nullptr);
  EXPECT_EQ(inSet(FXVBrowser::SetChecked), (std::vector<std::u16string>{u"/p"}));
  EXPECT_TRUE(node(u"/p")->isChecked());

  list->toggleCheck(node(u"/p/2"), nullptr);
  EXPECT_FALSE(node(u"/p")->isChecked());
  EXPECT_FALSE(node(u"/p/2")->isChecked());
  EXPECT_TRUE(node(u"/p/1")->isChecked());
  EXPECT_TRUE(node(u"/p/3")->isChecked());
  EXPECT_EQ(inSet(FXVBrowser::SetChecked), (std::vector<std::u16string>{u"/p/1", u"/p/3"}));
}

TEST_F(TreeList, CheckingAParentMarksItsChildrenUnderOneEntry) {
  makeList(TreeListCheckBoxes);
  expand(u"/p");
  list->toggleCheck(node(u"/p/1"), nullptr);
  list->toggleCheck(node(u"/p"), nullptr);
  EXPECT_EQ(inSet(FXVBrowser::SetChecked), (std::vector<std::u16string>{u"/p"}));
  for (const char16_t* child : {u"/p/1", u"/p/2", u"/p/3"})
    EXPECT_TRUE(node(child)->isChecked());
}

TEST_F(TreeList, CollapseRemovesChildrenAndExpandListsAfresh) {
  makeList();
  expand(u"/a");
  ASSERT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b"}));
  list->collapseTree(node(u"/a"), true);
  settle();
  EXPECT_TRUE(children(u"/a").empty());
  tree.add(u"/a/new", true);
  expand(u"/a");
  EXPECT_EQ(testBrowser->listings(u"/a"), 2);
  EXPECT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b", u"/a/new"}));
}

TEST_F(TreeList, TwoExpandRequestsDoubleNoNode) {
  makeList();
  list->expandTree(node(u"/a"), true);
  list->expandTree(node(u"/a"), true);
  settle();
  EXPECT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b"}));
  EXPECT_EQ(testBrowser->listings(u"/a"), 1);
}

TEST_F(TreeList, LeftOnTheFirstTopLevelNodeDoesNothing) {
  makeList();
  list->collapseTree(list->getRootItem(), true);
  settle();
  press(0xff51);
  EXPECT_EQ(testBrowser->getCurrentItem(), nullptr);
  EXPECT_FALSE(list->getRootItem()->isExpanded());
}

TEST_F(TreeList, KeypadPlusOnAnExpandedAndMinusOnACollapsedNodeDoNothing) {
  makeList();
  expand(u"/a");
  const struct {
    const char16_t* path;
    uint32_t key;
    bool expanded;
  } cases[] = {{u"/a", 0x7fab, true}, {u"/p", 0x7fad, false}};
  for (const auto& step : cases) {
    makeCurrent(step.path);
    const int listed = testBrowser->listings(step.path);
    press(step.key);
    EXPECT_EQ(node(step.path)->isExpanded(), step.expanded) << step.key;
    EXPECT_EQ(testBrowser->listings(step.path), listed) << step.key;
  }
}

TEST_F(TreeList, KeypadPlusAndMinusExpandAndCollapseTheCurrentNode) {
  makeList();
  makeCurrent(u"/a");
  press(0x7fab);
  EXPECT_TRUE(node(u"/a")->isExpanded());
  press(0x7fad);
  EXPECT_FALSE(node(u"/a")->isExpanded());
  EXPECT_TRUE(children(u"/a").empty());
}

TEST_F(TreeList, DownAndUpMoveTheBrowsersCurrentItemThroughVisibleNodes) {
  makeList();
  makeCurrent(u"/a");
  press(0xff54);
  EXPECT_EQ(browsertest::PathOf(testBrowser->getCurrentItem()), u"/e");
  EXPECT_EQ(currentPath(), u"/e");
  press(0xff52);
  EXPECT_EQ(currentPath(), u"/a");
}

TEST_F(TreeList, AFailedListingShowsNoExpanderAndADoubleClickRetriesIt) {
  testBrowser->failing.push_back(u"/a");
  makeList();
  expand(u"/a");
  EXPECT_FALSE(node(u"/a")->isExpanded());
  EXPECT_FALSE(node(u"/a")->hasItems());
  PathItem a(u"/a", true);
  EXPECT_FALSE(testBrowser->isListable(&a));

  testBrowser->failing.clear();
  doubleClick(node(u"/a"));
  EXPECT_TRUE(testBrowser->isListable(&a));
  EXPECT_TRUE(node(u"/a")->isExpanded());
  EXPECT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b"}));
}

TEST_F(TreeList, ALeftPressOnTheExpanderExpandsAndOnTheRowMakesTheItemCurrent) {
  makeList();
  list->layout();
  FXVTreeItem* a = node(u"/a");
  const int32_t y = a->getY() + list->getYPosition() + a->getHeight(list) / 2;
  int32_t boxX = -1;
  int32_t rowX = -1;
  for (int32_t x = 0; x < 120; ++x) {
    const int32_t hit = list->hitTestItem(a, x, y);
    if (hit == 3 && boxX < 0) boxX = x;
    if ((hit == 1 || hit == 2) && rowX < 0) rowX = x;
  }
  ASSERT_GE(boxX, 0);
  ASSERT_GE(rowX, 0);
  FXEvent press;
  press.type = MsgLeftButtonPress;
  press.code = 1;
  press.winX = int16_t(boxX);
  press.winY = int16_t(y);
  list->handle(list, fxsel(MsgLeftButtonPress, 0), &press);
  settle();
  EXPECT_TRUE(node(u"/a")->isExpanded());
  EXPECT_EQ(testBrowser->getCurrentItem(), nullptr) << "the expander selects nothing";

  press.winX = int16_t(rowX);
  list->handle(list, fxsel(MsgLeftButtonPress, 0), &press);
  settle();
  EXPECT_EQ(browsertest::PathOf(testBrowser->getCurrentItem()), u"/a");
  EXPECT_EQ(currentPath(), u"/a");
}

TEST_F(TreeList, BrowserSelectionMarksNodesAndFillsTowardsThem) {
  makeList();
  PathItem b(u"/a/b", true);
  testBrowser->setItemState(FXVBrowser::SetSelected, &b, true, true);
  settle();
  ASSERT_NE(node(u"/a/b"), nullptr);
  EXPECT_TRUE(node(u"/a/b")->isSelected());
  testBrowser->setItemState(FXVBrowser::SetSelected, &b, false, true);
  settle();
  EXPECT_FALSE(node(u"/a/b")->isSelected());
}

}  // namespace VELMORA_TEST_FILE
