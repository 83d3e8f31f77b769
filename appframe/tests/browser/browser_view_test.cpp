// The browser view on the headless screen: the update pass, clicks, the context menu, check
// notices and sorting, against a browser over an in-memory tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "appframe/browser/view_item_index.h"
#include "appframe/tests/browser/browser_fixture.h"
#include "appframe/processor.h"
#include "graphics/input_event.h"
#include "toolkit/app/event.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/core/message_types.h"

namespace VELMORA_TEST_FILE {

using browsertest::BrowserTest;
using browsertest::PathItem;
using browsertest::PathOf;
using browsertest::RowView;

// Records the element commands 64 to 67 before the view repaints.
class CheckView : public RowView {
  FX_CLASS(CheckView)

 public:
  using RowView::RowView;
  int32_t onCheckCommand(FXObject* sender, uint32_t selector, void* data) {
    commands.push_back(fxselid(selector));
    return FXVBrowserView::onCmdCheckChanged(sender, selector, data);
  }
  std::vector<uint32_t> commands;
};

constexpr FXMapEntry kCheckViewMap[] = {
    fxmaprange<&CheckView::onCheckCommand>(MsgCommand, 64, 67),
};
FX_REGISTER_ABSTRACT_CLASS(CheckView, FXVBrowserView, kCheckViewMap);

// Answers any negative or positive number, as a caseless text comparison may.
class SortedView : public RowView {
 public:
  using RowView::RowView;
  bool isSorted() override { return true; }
  int32_t compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                          int32_t) override {
    if (!comparing) return 0;
    int32_t order = PathOf(a->getItem()).compare(PathOf(b->getItem()));
    return order < 0 ? -7 : order > 0 ? 9 : 0;
  }
  bool comparing = true;
};

class BrowserViewTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    for (const char16_t* path : {u"/c", u"/a", u"/b"}) tree.add(path);
    tree.add(u"/f", true);
    tree.add(u"/f/x");
  }
  // Views side by side, 150 wide, so that the pointer finds each.
  template <typename View = RowView>
  View* makeView(uint32_t options = 0) {
    auto* view = new View(shell, browser, options);
    view->position(150 * views++, 0, 150, 200);
    view->create();
    view->show();
    return view;
  }
  void showRoot() {
    browser->setLocation(&rootItem, true);
    turn();
  }
  std::vector<std::u16string> shown(FXVBrowserView* view) {
    std::vector<std::u16string> paths;
    for (auto at = view->firstPosition(); at.element; at = view->nextPosition(at))
      paths.push_back(PathOf(at.element->getItem()));
    return paths;
  }
  // A press and a release of the left or right button over row `row`, through the input
  // dispatcher.
  void click(FXVBrowserView* view, int32_t press, int32_t row) {
    int16_t x = 10, y = int16_t(row * 20 + 5);
    view->translateToScreen(x, y);
    layouttest::postPointer(application(), press, x, y);
    layouttest::postPointer(application(), press << 1, x, y);
  }

  int32_t views = 0;
  PathItem rootItem{u"/", true};
  PathItem a{u"/a"}, b{u"/b"}, c{u"/c"}, f{u"/f", true};
};

TEST_F(BrowserViewTest, TwoCurrentItemChangesMoveTheFocusOnce) {
  RowView* view = makeView();
  showRoot();
  EXPECT_EQ(shown(view), (std::vector<std::u16string>{u"/c", u"/a", u"/b", u"/f"}));
  view->focusMoves = 0;
  browser->setCurrentItem(&a, true);
  browser->setCurrentItem(&b, true);
  turn();
  EXPECT_EQ(view->focusMoves, 1);
  EXPECT_EQ(PathOf(view->focusItem()), u"/b");
}

TEST_F(BrowserViewTest, RemovingTheShownFolderEmptiesTheViewAtTheNextPass) {
  RowView* view = makeView();
  browser->setLocation(&f, true);
  turn();
  EXPECT_EQ(shown(view), (std::vector<std::u16string>{u"/f/x"}));
  tree.children.erase(u"/f");
  browser->removeItem(&f, true);
  EXPECT_FALSE(view->isEmpty()) << "applied at the update pass";
  EXPECT_NE(view->getPendingUpdate() & 0x11u, 0u);
  application().forceRefresh();
  EXPECT_TRUE(view->isEmpty());
}

TEST_F(BrowserViewTest, FollowingTheCurrentItemShowsTheRootForAPlainItem) {
  RowView* view = makeView(FXVBrowserView::ViewFollowsCurrent);
  browser->setCurrentItem(&f, true);
  turn();
  EXPECT_EQ(shown(view), (std::vector<std::u16string>{u"/f/x"}));
  browser->setCurrentItem(&a, true);
  turn();
  EXPECT_EQ(shown(view), (std::vector<std::u16string>{u"/c", u"/a", u"/b", u"/f"}));
  EXPECT_EQ(PathOf(view->focusItem()), u"/a");
}

TEST_F(BrowserViewTest, AReadOnlyViewNeitherSelectsNorDeselectsAndShowsAllEnabled) {
  RowView* view = makeView(FXVBrowserView::ViewReadOnly);
  showRoot();
  browser->setItemEnabled(&c, false, true);
  browser->setItemState(FXVBrowser::SetSelected, &a, true, false);
  turn();
  click(view, GrEventLeftPress, 2);  // "/b"
  EXPECT_FALSE(browser->isSelected(&b));
  click(view, GrEventLeftPress, 9);  // empty space
  EXPECT_TRUE(browser->isSelected(&a));
  for (auto at = view->firstPosition(); at.element; at = view->nextPosition(at))
    EXPECT_TRUE(view->isElementEnabled(at.element));
  click(view, GrEventRightPress, 0);
  EXPECT_TRUE(browser->menusShown.empty());

  RowView* plain = makeView();
  browser->changed(FXVBrowser::ChangeItems);
  turn();
  click(plain, GrEventLeftPress, 2);
  EXPECT_TRUE(browser->isSelected(&b));
  EXPECT_FALSE(plain->isElementEnabled(plain->elementOfItem(&c)));
}

TEST_F(BrowserViewTest, ARightClickOnADisabledItemFocusesItThenOpensTheMenu) {
  RowView* view = makeView();
  showRoot();
  browser->setItemEnabled(&a, false, true);
  turn();
  click(view, GrEventRightPress, 1);  // "/a"
  EXPECT_EQ(PathOf(view->focusItem()), u"/a");
  EXPECT_FALSE(browser->isSelected(&a));
  EXPECT_EQ(browser->menusShown, (std::vector<std::u16string>{u"/a"}));

  click(view, GrEventRightPress, 2);  // "/b", enabled
  EXPECT_TRUE(browser->isSelected(&b));
  EXPECT_EQ(browser->menusShown.back(), u"/b");
}

TEST_F(BrowserViewTest, CheckNoticesBecomeElementCommandsOtherSetsRepaint) {
  auto group = std::make_shared<PathItem>(u"/group");
  for (PathItem& child : tree.children[u"/"]) child.group = group;
  CheckView* view = makeView<CheckView>();
  showRoot();
  struct Case {
    int32_t set;
    const FXVBrowserItem* item;
    bool on;
    std::vector<uint32_t> commands;
  };
  const Case cases[] = {
      {FXVBrowser::SetChecked, &a, true, {64}},
      {FXVBrowser::SetChecked, &a, false, {65}},
      {FXVBrowser::SetChecked, group.get(), true, {66}},
      {FXVBrowser::SetChecked, group.get(), false, {67}},
      {FXVBrowser::SetSelected, &a, true, {}},
      {FXVBrowser::SetHidden, &b, true, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.set << " " << test.on);
    view->commands.clear();
    browser->setItemState(test.set, test.item, test.on, true);
    EXPECT_EQ(view->commands, test.commands);
  }
}

TEST_F(BrowserViewTest, SortingNormalisesTheComparatorsSign) {
  struct Case {
    int32_t order;
    bool comparing;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {1, true, {u"/a", u"/b", u"/c", u"/f"}},
      {-1, true, {u"/f", u"/c", u"/b", u"/a"}},
      {1, false, {u"/c", u"/a", u"/b", u"/f"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.order);
    auto* view = makeView<SortedView>();
    view->comparing = test.comparing;
    view->setSortColumn(0, test.order);
    showRoot();
    view->update(FXVBrowser::ChangeItems);
    EXPECT_EQ(shown(view), test.expected);
    delete view;
  }
}

TEST_F(BrowserViewTest, InsertedAndRemovedItemsComeAndGoOneByOne) {
  RowView* view = makeView();
  showRoot();
  PathItem added(u"/d");
  browser->notifyListeners(MsgInserted, &added);
  browser->notifyListeners(MsgInserted, &added);
  EXPECT_EQ(view->countElements(), 5);
  browser->setCurrentItem(&added, true);
  turn();
  browser->removeItem(&added, true);
  EXPECT_EQ(view->countElements(), 4);
  EXPECT_EQ(view->getFocusElement(), nullptr);
}

TEST_F(BrowserViewTest, ClicksSelectAndReachTheTarget) {
  RowView* view = makeView();
  browsertest::Recorder clicks;
  view->setTarget(&clicks);
  view->setSelector(5);
  showRoot();
  browser->setMode(FXVBrowser::ModeSelect | FXVBrowser::ModeClickChecks);
  click(view, GrEventLeftPress, 1);
  EXPECT_TRUE(browser->isSelected(&a));
  ASSERT_EQ(clicks.notices(MsgClicked).size(), 1u);
  EXPECT_EQ(clicks.notices(MsgClicked)[0].id, 5u);
  EXPECT_EQ(clicks.notices(MsgClicked)[0].path, u"/a");
  EXPECT_TRUE(browser->isChecked(&a)) << "the target let the click go";
  clicks.answer = 1;
  click(view, GrEventLeftPress, 1);
  EXPECT_TRUE(browser->isChecked(&a));
}

// Items before "/c" in group 1, the others in group 2.
class GroupedView : public RowView {
 public:
  using RowView::RowView;
  int32_t groupIdOf(const FXVBrowserItem* item) override { return PathOf(item) < u"/c" ? 1 : 2; }
};

// A fill creates its groups and items as it adds them when the window exists, none otherwise,
// and leaves the window marked for a layout; an inserted item is created the same way.
TEST_F(BrowserViewTest, AFillCreatesItsElementsOnlyOnACreatedWindowAndAsksForALayout) {
  const auto created = [](const FXVTerminal* element) {
    return (element->getFlags() & FXVTerminal::FlagCreated) != 0;
  };
  for (const bool windowCreated : {true, false}) {
    SCOPED_TRACE(windowCreated ? "created window" : "window not created");
    auto* view = new GroupedView(shell, browser, 0);
    if (windowCreated) view->create();
    browser->setLocation(&rootItem, true);
    view->layout();
    view->update(FXVBrowser::ChangeItems);
    EXPECT_NE(view->getFlags() & FXWindow::FlagNeedsLayout, 0u);
    // Only a created window listens to the browser.
    PathItem added(u"/d");
    browser->notifyListeners(MsgInserted, &added);
    const auto& groups = view->getRootContainer().getElements();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(view->countElements(), windowCreated ? 5 : 4);
    for (FXVTerminal* group : groups) {
      EXPECT_EQ(created(group), windowCreated);
      for (const FXVTerminal* element : static_cast<FXVContainer*>(group)->getElements())
        EXPECT_EQ(created(element), windowCreated);
    }
    delete view;
  }
}

TEST_F(BrowserViewTest, PositionsStepGroupAfterGroupAndSkipDisabledItems) {
  GroupedView* view = makeView<GroupedView>();
  EXPECT_EQ(view->firstPosition().element, nullptr);
  EXPECT_EQ(view->positionInDirection(FXVTerminal::NavigateDown).element, nullptr);
  showRoot();
  EXPECT_EQ(shown(view), (std::vector<std::u16string>{u"/c", u"/f", u"/a", u"/b"}));
  EXPECT_EQ(PathOf(view->previousPosition({}).element->getItem()), u"/b");
  EXPECT_EQ(view->findGroup(1)->count(), 2);
  EXPECT_EQ(view->countElements(), 4);

  browser->setItemEnabled(&f, false, false);
  browser->setItemEnabled(&a, false, false);
  view->setFocusItem(&c);
  EXPECT_EQ(PathOf(view->nextEnabledPosition().element->getItem()), u"/b");
  view->setFocusItem(&b);
  EXPECT_EQ(PathOf(view->previousEnabledPosition().element->getItem()), u"/c")
      << "the first item ends the search, enabled or not";
  EXPECT_EQ(view->focusGroup(), view->findGroup(1));

  struct Case {
    const PathItem* from;
    int32_t direction;
    std::u16string expected;
  };
  for (const Case& test : {Case{&c, FXVTerminal::NavigateDown, u"/f"},
                           Case{&a, FXVTerminal::NavigateUp, u"/f"},
                           Case{&b, FXVTerminal::NavigateDown, u""}}) {
    SCOPED_TRACE(test.direction);
    view->setFocusItem(test.from);
    FXVBrowserViewItem* found = view->positionInDirection(test.direction).element;
    EXPECT_EQ(found != nullptr ? PathOf(found->getItem()) : u"", test.expected);
  }
}

TEST_F(BrowserViewTest, TipHelpAndTheKeyboardsContextMenuUseTheBrowsersAnswers) {
  RowView* view = makeView();
  showRoot();
  browsertest::Recorder asker;
  FXEvent overB;
  overB.winX = 10;
  overB.winY = 45;
  EXPECT_EQ(view->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), &overB), 1);
  overB.winY = 195;
  EXPECT_EQ(view->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), &overB), 0);
  EXPECT_EQ(view->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr), 0);
  browser->setCurrentItem(&b, true);
  EXPECT_EQ(view->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr), 1);
  ASSERT_EQ(asker.notices(MsgCommand).size(), 2u);

  turn();
  EXPECT_EQ(view->handle(view, fxsel(MsgCommand, FXWindow::IdContextMenu), nullptr), 1);
  EXPECT_EQ(browser->menusShown, (std::vector<std::u16string>{u"/b"}));
}

TEST_F(BrowserViewTest, APropertiesOperationGivesTheContextMenuOneCommand) {
  class Properties : public FXVProcessorOperation {
   public:
    using FXVProcessorOperation::FXVProcessorOperation;
    int32_t execute(void*) override { return 1; }
    int32_t update(FXObject*, void*) override { return 1; }
  };
  RowView* view = makeView();
  EXPECT_EQ(view->buildPopupMenu(&a), nullptr);
  auto* processor = new FXVProcessor(&application(), nullptr, 0);
  new Properties(62, processor);
  browser->setProcessor(processor);
  FXMenuPane* menu = view->buildPopupMenu(&a);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->numChildren(), 1);
  EXPECT_EQ(view->getPopupMenu(), menu);
  EXPECT_EQ(view->buildPopupMenu(nullptr), nullptr);
}

TEST_F(BrowserViewTest, ChangedItemsAndBroadcastsReachEveryView) {
  RowView* view = makeView();
  showRoot();
  recorder.log.clear();
  FXVBrowser::broadcastChange(FXVBrowser::ChangeGlobal);
  turn();
  EXPECT_EQ(recorder.notices(MsgChanged).back().mask, FXVBrowser::ChangeGlobal);
  browser->refresh();
  EXPECT_EQ(recorder.notices(MsgChanged).back().mask, FXVBrowser::ChangeRefresh);
  EXPECT_EQ(browser->handle(nullptr, fxsel(MsgVerify, 0), &a), 0);
  browser->notifyListeners(MsgVerify, &a);
  EXPECT_EQ(view->countElements(), 4);
}

TEST_F(BrowserViewTest, TheFocusItemIsScrolledIntoViewOnceTheLayoutIsDone) {
  for (int row = 10; row < 30; ++row) tree.add(u"/r" + std::u16string(1, char16_t(u'0' + row / 10)) +
                                            char16_t(u'0' + row % 10));
  RowView* view = makeView();
  showRoot();
  ASSERT_EQ(view->countElements(), 24);
  PathItem late(u"/r25");  // row 19: 380 to 400
  view->setFlagBits(FXWindow::FlagRecalc, true);
  view->setFocusItem(&late);
  EXPECT_EQ(view->getYPosition(), 0);
  EXPECT_EQ(view->getScrollDeferred() & 1u, 1u) << "waits for the layout";
  view->setFlagBits(FXWindow::FlagRecalc, false);
  view->setFocusItem(&late);
  EXPECT_EQ(view->getYPosition(), -(400 - view->viewportHeight()));
  view->setFocusItem(&a);  // row 1
  EXPECT_EQ(view->getYPosition(), -20);
}

// An item with the key it is given, the same as another of the same number.
class KeyedItem : public FXVBrowserItem {
 public:
  KeyedItem(int32_t number, uint64_t key) : number(number), key(key) {}
  int32_t relation(const FXVBrowserItem* other) const override {
    auto* keyed = dynamic_cast<const KeyedItem*>(other);
    return keyed != nullptr && keyed->number == number ? Same : Unrelated;
  }
  FXVBrowserItem* clone() const override { return new KeyedItem(number, key); }
  uint64_t identityKey() const override { return key; }
  int32_t number;
  uint64_t key;
};

// Hundreds of elements on a few dozen keys: runs of equal and colliding keys that grow, cross the
// table's end and lose members from their middle, checked against a plain multimap every few
// steps. Key 0 is never held.
TEST(ViewItemIndexTest, HoldsExactlyTheElementsAddedAndNotRemovedUnderEachKey) {
  FXVContainer holder;
  std::mt19937 random(7);
  constexpr uint64_t kKeys = 40;
  std::vector<FXVBrowserViewItem*> elements;
  for (int32_t number = 0; number < 600; ++number)
    elements.push_back(new FXVBrowserViewItem(&holder, new KeyedItem(number, random() % kKeys)));
  FXVViewItemIndex index;
  std::multimap<uint64_t, FXVBrowserViewItem*> expected;
  const auto matches = [&] {
    for (uint64_t key = 0; key < kKeys; ++key) {
      std::vector<FXVBrowserViewItem*> held, wanted;
      index.visitKey(key, [&](FXVBrowserViewItem* element) { held.push_back(element); });
      auto [from, to] = expected.equal_range(key);
      for (auto it = from; it != to; ++it) wanted.push_back(it->second);
      std::sort(held.begin(), held.end());
      std::sort(wanted.begin(), wanted.end());
      if (held != wanted) return testing::AssertionFailure() << "key " << key;
    }
    if (index.size() != expected.size()) return testing::AssertionFailure() << "size";
    return testing::AssertionSuccess();
  };
  std::vector<FXVBrowserViewItem*> held;
  for (int32_t step = 0; step < 2400; ++step) {
    FXVBrowserViewItem* element = elements[random() % elements.size()];
    const bool present = std::find(held.begin(), held.end(), element) != held.end();
    // Fills up to 400, then adds and removes at random.
    if (!present && (held.size() < 400 || random() % 2 == 0)) {
      index.add(element);
      held.push_back(element);
      if (element->getItem()->identityKey() != 0)
        expected.emplace(element->getItem()->identityKey(), element);
    } else if (present) {
      index.remove(element);
      held.erase(std::find(held.begin(), held.end(), element));
      auto [from, to] = expected.equal_range(element->getItem()->identityKey());
      for (auto it = from; it != to; ++it)
        if (it->second == element) {
          expected.erase(it);
          break;
        }
    }
    if (step % 16 == 0) {
      ASSERT_TRUE(matches()) << "step " << step;
    }
  }
  ASSERT_TRUE(matches());
  for (FXVBrowserViewItem* element : elements)
    if (std::find(held.begin(), held.end(), element) == held.end()) {
      index.remove(element);
      break;
    }
  EXPECT_TRUE(matches()) << "an element not held was removed";
  index.clear();
  expected.clear();
  EXPECT_TRUE(matches());
}

}  // namespace VELMORA_TEST_FILE
