// The browser tree list on a test browser: lazy filling, current and selected items, check
// propagation, expansion, keys and failed listings.

#include <gtest/gtest.h>

#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/tests/tree/tree_fixture.h"

namespace VELMORA_TEST_FILE {

using browsertest::PathItem;
using treetest::TreeListTest;

// "/" holds the folders a (a/b/c/d below it, and a file), e (only a file), p (three folders)
// and a file.
// Notes what the list passes on; answers the key messages 0, so that the list handles them.
class Target : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgKeyPress || fxseltype(selector) == MsgKeyRelease) return 0;
    seen.push_back({fxseltype(selector), static_cast<FXTreeItem*>(data)});
    return 1;
  }
  std::vector<std::pair<uint32_t, FXTreeItem*>> seen;
};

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
  // The first x at which the node's row (not its expander) is hit, and the row's middle.
  void rowPoint(FXVTreeItem* item, int32_t& x, int32_t& y) {
    list->layout();
    y = item->getY() + list->getYPosition() + item->getHeight(list) / 2;
    for (x = 0; x < 200; ++x) {
      const int32_t hit = list->hitTestItem(item, x, y);
      if (hit == 1 || hit == 2) return;
    }
  }
  int32_t key(uint32_t code) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = code;
    const int32_t answer = list->handle(list, fxsel(MsgKeyPress, 0), &event);
    settle();
    return answer;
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

// The toolkit expands every listed node below the current one; unlisted levels wait for their
// own expansion, so each key press goes one level deeper.
TEST_F(TreeList, KeypadMultiplyExpandsTheCurrentNodesListedSubtree) {
  makeList();
  makeCurrent(u"/a");
  EXPECT_EQ(key(0x7faa), 1);
  EXPECT_TRUE(node(u"/a")->isExpanded());
  EXPECT_EQ(children(u"/a"), (std::vector<std::u16string>{u"/a/b"}));
  EXPECT_FALSE(node(u"/a/b")->isExpanded());
  key(0x7faa);
  ASSERT_NE(node(u"/a/b"), nullptr);
  EXPECT_TRUE(node(u"/a/b")->isExpanded());
  EXPECT_EQ(children(u"/a/b"), (std::vector<std::u16string>{u"/a/b/c"}));
  EXPECT_EQ(testBrowser->listings(u"/a"), 1) << "a listed node is not listed again";
  EXPECT_FALSE(node(u"/p")->isExpanded()) << "only the current node's subtree";

  Target target;
  list->setTarget(&target);
  key(0x7faa);
  ASSERT_EQ(target.seen.size(), 1u);
  EXPECT_EQ(target.seen[0], std::make_pair(uint32_t(MsgTripleClicked), list->getCurrentItem()));
  EXPECT_FALSE(node(u"/a/b/c")->isExpanded()) << "the target took the message";
  list->setTarget(nullptr);
}

TEST_F(TreeList, ARightReleasePopsUpTheItemMenuOfTheNodeUnderThePointerAndTheChoreAloneTheCurrentOnes) {
  makeList();
  int32_t x = 0;
  int32_t y = 0;
  rowPoint(node(u"/p"), x, y);
  FXEvent release;
  release.type = MsgRightButtonRelease;
  release.code = 3;
  release.winX = int16_t(x);
  release.winY = int16_t(y);
  release.rootX = 150;
  release.rootY = 120;
  EXPECT_EQ(list->handle(list, fxsel(MsgRightButtonRelease, 0), &release), 0);
  EXPECT_EQ(list->getContextMenu(), nullptr) << "the menu waits for the chore";
  settle();
  EXPECT_EQ(browsertest::PathOf(testBrowser->getCurrentItem()), u"/p");
  EXPECT_EQ(testBrowser->menusBuilt, (std::vector<std::u16string>{u"/p"}));
  FXMenuPane* menu = list->getContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isShown());

  // The menu key's chore has no event: the current node's menu.
  list->handle(list, fxsel(MsgChore, FXVTreeList::IdContextMenuChore), nullptr);
  EXPECT_EQ(testBrowser->menusBuilt, (std::vector<std::u16string>{u"/p", u"/p"}));
  ASSERT_NE(list->getContextMenu(), nullptr);
  EXPECT_TRUE(list->getContextMenu()->isShown());
  list->getContextMenu()->popdown();

  // On the expander: no menu, nothing selected.
  testBrowser->menusBuilt.clear();
  FXVTreeItem* a = node(u"/a");
  for (x = 0; x < 200 && list->hitTestItem(a, x, a->getY() + a->getHeight(list) / 2) != 3; ++x) {
  }
  release.winX = int16_t(x);
  release.winY = int16_t(a->getY() + list->getYPosition() + a->getHeight(list) / 2);
  list->handle(list, fxsel(MsgRightButtonRelease, 0), &release);
  settle();
  EXPECT_TRUE(testBrowser->menusBuilt.empty());
  EXPECT_EQ(browsertest::PathOf(testBrowser->getCurrentItem()), u"/p");
}

TEST_F(TreeList, PageDownAndUpScrollByTheViewportWithoutMovingTheCurrentNode) {
  for (int index = 0; index < 40; ++index)
    tree.add(u"/m" + std::u16string(1, char16_t(u'A' + index / 10)) +
                 std::u16string(1, char16_t(u'0' + index % 10)),
             true);
  makeList();
  makeCurrent(u"/a");
  list->layout();
  const int32_t page = list->getViewportHeight();
  ASSERT_GT(list->getContentHeight(), 2 * page);
  EXPECT_EQ(key(0xff56), 1);
  EXPECT_EQ(list->getYPosition(), -page);
  EXPECT_EQ(key(0x7f9b), 1) << "the keypad's Page Down";
  EXPECT_EQ(list->getYPosition(), -2 * page);
  EXPECT_EQ(key(0xff55), 1);
  EXPECT_EQ(list->getYPosition(), -page);
  EXPECT_EQ(key(0x7f9a), 1);
  EXPECT_EQ(list->getYPosition(), 0);
  EXPECT_EQ(key(0xff55), 1) << "at the top it stays";
  EXPECT_EQ(list->getYPosition(), 0);
  EXPECT_EQ(currentPath(), u"/a");
  EXPECT_EQ(browsertest::PathOf(testBrowser->getCurrentItem()), u"/a");
}

TEST_F(TreeList, ReturnSendsDoubleClickThenCommandForAnEnabledCurrentNode) {
  makeList();
  makeCurrent(u"/p");
  Target target;
  list->setTarget(&target);
  FXTreeItem* p = list->getCurrentItem();
  EXPECT_EQ(key(0xff0d), 1);
  EXPECT_EQ(target.seen, (std::vector<std::pair<uint32_t, FXTreeItem*>>{
                             {MsgDoubleClicked, p}, {MsgCommand, p}}));
  EXPECT_FALSE(node(u"/p")->isExpanded()) << "the target took the double click";

  target.seen.clear();
  p->setEnabled(false);
  EXPECT_EQ(key(0x7f8d), 0) << "keypad Enter on a disabled node";
  EXPECT_EQ(target.seen, (std::vector<std::pair<uint32_t, FXTreeItem*>>{{MsgDoubleClicked, p}}));
  p->setEnabled(true);

  // Without a target the double click expands the node.
  list->setTarget(nullptr);
  EXPECT_EQ(key(0xff0d), 1);
  EXPECT_TRUE(node(u"/p")->isExpanded());
}

}  // namespace VELMORA_TEST_FILE
