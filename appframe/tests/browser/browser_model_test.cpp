// The browser model: change coalescing, current item, selection modes, enabling, removal and
// reload, each with the notices its listener and target saw, in order.

#include <gtest/gtest.h>

#include "appframe/tests/browser/browser_fixture.h"
#include "toolkit/core/message_types.h"

namespace VELMORA_TEST_FILE {

using browsertest::BrowserTest;
using browsertest::Notice;
using browsertest::PathItem;
using browsertest::Received;

class BrowserModelTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    for (const char16_t* path : {u"/a", u"/b", u"/c"}) tree.add(path);
  }
  PathItem a{u"/a"}, b{u"/b"}, c{u"/c"};
};

TEST_F(BrowserModelTest, ChangesBeforeALoopTurnArriveAsOneNoticeWithTheirMasksOred) {
  const uint32_t masks[] = {0x1, 0x10, 0x20, 0x40, 0x80, 0x100, 0x400, 0x2, 0x4, 0x8};
  uint32_t all = 0;
  for (uint32_t mask : masks) {
    browser->changed(mask);
    all |= mask;
  }
  EXPECT_TRUE(recorder.log.empty());
  turn();
  EXPECT_EQ(recorder.log, (std::vector<Received>{Notice(MsgChanged, all)}));
  recorder.log.clear();
  turn();
  EXPECT_TRUE(recorder.log.empty()) << "the mask is delivered once";
}

TEST_F(BrowserModelTest, AnEqualCurrentItemIsKeptBySetCurrentAndRefreshedByMakeCurrent) {
  browser->setCurrentItem(&a, true);
  turn();
  recorder.log.clear();
  target.log.clear();
  FXVBrowserItem* held = browser->getCurrentItem();
  PathItem same(u"/a");
  EXPECT_EQ(browser->setCurrentItem(&same, true), held);
  turn();
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_TRUE(target.log.empty());

  browser->makeCurrent(&same, true);
  turn();
  EXPECT_EQ(recorder.log, (std::vector<Received>{Notice(MsgChanged, 0x400)}));
  ASSERT_EQ(target.log.size(), 1u);
  EXPECT_EQ(target.log[0].path, u"/a");
  EXPECT_EQ(target.log[0].kind, FXVBrowser::CurrentChanged);
}

TEST_F(BrowserModelTest, ToggleModeTogglesOnlyForThePointerAndTheSpaceKey) {
  struct Case {
    uint32_t key;
    bool toggles;
  };
  for (const Case& test : {Case{0, true}, Case{32, true}, Case{0xFF54, false}, Case{13, false}}) {
    SCOPED_TRACE(test.key);
    browser->setMode(FXVBrowser::ModeToggle | FXVBrowser::ModeSelect);
    browser->clearItemState(FXVBrowser::SetSelected, false);
    browser->setCurrentItem(nullptr, false);
    EXPECT_TRUE(browser->selectItem(&a, test.key, 0, true));
    EXPECT_EQ(browser->isSelected(&a), test.toggles);
    EXPECT_EQ(browser->selectItem(&a, test.key, 0, true), true);
    EXPECT_FALSE(browser->isSelected(&a));
    EXPECT_TRUE(browser->getCurrentItem()->equals(&a));
  }
}

TEST_F(BrowserModelTest, ExtendedModeKeepsTheOthersWithShiftOrControl) {
  struct Case {
    uint32_t modifiers;
    bool keepsOthers;
  };
  for (const Case& test : {Case{0, false}, Case{1, true}, Case{4, true}, Case{8, false}}) {
    SCOPED_TRACE(test.modifiers);
    browser->setMode(FXVBrowser::ModeExtended | FXVBrowser::ModeSelect);
    browser->clearItemState(FXVBrowser::SetSelected, false);
    browser->selectItem(&a, 0, 0, true);
    browser->selectItem(&b, 0, test.modifiers, true);
    EXPECT_EQ(browser->isSelected(&a), test.keepsOthers);
    EXPECT_TRUE(browser->isSelected(&b));
  }
}

TEST_F(BrowserModelTest, SingleAndPlainModes) {
  struct Case {
    uint32_t mode;
    bool bSelected;
    bool aKept;
  };
  for (const Case& test : {Case{0, false, true}, Case{2, true, false}, Case{3, true, false}}) {
    SCOPED_TRACE(test.mode);
    browser->setMode(0x80);
    browser->setMode(test.mode);
    browser->setItemState(FXVBrowser::SetSelected, &a, true, false);
    EXPECT_TRUE(browser->selectItem(&b, 0, 0, true));
    EXPECT_EQ(browser->isSelected(&b), test.bSelected);
    EXPECT_EQ(browser->isSelected(&a), test.aKept);
    EXPECT_TRUE(browser->getCurrentItem()->equals(&b));
  }
}

TEST_F(BrowserModelTest, ADisabledItemIsRefusedAndDisablingDeselectsFirst) {
  browser->selectItem(&a, 0, 0, true);
  turn();
  recorder.log.clear();
  browser->setItemEnabled(&a, false, true);
  EXPECT_FALSE(browser->isSelected(&a));
  EXPECT_FALSE(browser->isEnabled(&a));
  turn();
  EXPECT_EQ(recorder.log, (std::vector<Received>{{MsgDeselected, 60, 0, u"/a", 0, 2},
                                                 Notice(MsgChanged, 0x10)}));
  browser->setCurrentItem(&c, false);
  EXPECT_FALSE(browser->selectItem(&a, 0, 0, true));
  EXPECT_TRUE(browser->getCurrentItem()->equals(&c));
  EXPECT_FALSE(browser->checkItem(&a, 0, true));
  browser->setItemEnabled(&a, true, true);
  EXPECT_TRUE(browser->isEnabled(&a));
}

TEST_F(BrowserModelTest, RemovingTheCurrentItemSendsRemovalBeforeTheStateNotices) {
  browser->selectItem(&a, 0, 0, true);
  browser->setItemState(FXVBrowser::SetChecked, &a, true, true);
  turn();
  recorder.log.clear();
  target.log.clear();
  browser->removeItem(&a, true);
  EXPECT_EQ(browser->getCurrentItem(), nullptr);
  EXPECT_EQ(recorder.log, (std::vector<Received>{{MsgDeleted, 60, 0, u"/a", 0, 0},
                                                 {MsgDeselected, 60, 0, u"/a", 0, 2},
                                                 {MsgDeselected, 60, 0, u"/a", 1, 2}}));
  // The target heard the current item go (no item), then the two sets.
  EXPECT_EQ(target.log, (std::vector<Received>{{MsgChanged, 7, 0, u"", 5, 3},
                                               {MsgChanged, 7, 0, u"/a", 0, 2},
                                               {MsgChanged, 7, 0, u"/a", 1, 2}}));
}

TEST_F(BrowserModelTest, ReloadDropsMembersNoLongerReachable) {
  browser->setMode(FXVBrowser::ModeSelect);
  browser->setItemState(FXVBrowser::SetSelected, &a, true, false);
  browser->setItemState(FXVBrowser::SetSelected, &b, true, false);
  browser->setItemState(FXVBrowser::SetHidden, &c, true, false);
  browser->setCurrentItem(&b, false);
  turn();
  recorder.log.clear();
  tree.children[u"/"].erase(tree.children[u"/"].begin() + 1, tree.children[u"/"].end());
  browser->changed(FXVBrowser::ChangeReload);
  turn();
  EXPECT_TRUE(browser->isSelected(&a));
  EXPECT_FALSE(browser->isSelected(&b));
  EXPECT_TRUE(browser->isVisible(&c));
  EXPECT_EQ(browser->getCurrentItem(), nullptr);
  EXPECT_EQ(recorder.log, (std::vector<Received>{{MsgDeselected, 60, 0, u"/b", 0, 2},
                                                 {MsgDeselected, 60, 0, u"/c", 3, 2},
                                                 Notice(MsgChanged, 0x1000),
                                                 Notice(MsgChanged, 0x20)}));

  browser->setItemState(FXVBrowser::SetSelected, &b, true, false);
  browser->changed(FXVBrowser::ChangeReload | FXVBrowser::ChangeNoReload);
  turn();
  EXPECT_TRUE(browser->isSelected(&b)) << "0x80000000 holds the reload back";
}

TEST_F(BrowserModelTest, DeselectionRequestDropsTheCurrentItemOnlyWhenEqual) {
  browser->setCurrentItem(&a, false);
  PathItem other(u"/b"), same(u"/a");
  browser->handle(nullptr, fxsel(MsgDeselected, 0), &other);
  ASSERT_NE(browser->getCurrentItem(), nullptr);
  browser->handle(nullptr, fxsel(MsgDeselected, 0), &same);
  EXPECT_EQ(browser->getCurrentItem(), nullptr);
}

TEST_F(BrowserModelTest, SetsKeepClonesComparedByRelation) {
  auto* item = new PathItem(u"/b");
  browser->setItemState(FXVBrowser::SetChecked, item, true, false);
  delete item;
  EXPECT_TRUE(browser->isChecked(&b));
  std::vector<FXVBrowserItem*> list{&a, &c};
  browser->setItemsInState(FXVBrowser::SetChecked, list, false);
  std::vector<FXVBrowserItem*> members;
  ASSERT_TRUE(browser->getItemsInState(FXVBrowser::SetChecked, members));
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(browsertest::PathOf(members[0]), u"/a");
  EXPECT_EQ(browsertest::PathOf(members[1]), u"/c");
  // A visit walks the same members in the same order, and stops when told to.
  std::vector<FXVBrowserItem*> visited;
  EXPECT_TRUE(browser->visitItemsInState(FXVBrowser::SetChecked, [&](FXVBrowserItem* member) {
    visited.push_back(member);
    return true;
  }));
  EXPECT_EQ(visited, members);
  int seen = 0;
  browser->visitItemsInState(FXVBrowser::SetChecked, [&](FXVBrowserItem*) { return ++seen < 1; });
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(browser->visitItemsInState(FXVBrowser::SetHidden, [](FXVBrowserItem*) {
    ADD_FAILURE() << "an empty set has nothing to visit";
    return true;
  }));

  // The default relation knows only the object itself.
  FXVBrowserItem plain;
  FXVBrowserItem* copy = plain.clone();
  EXPECT_TRUE(plain.equals(&plain));
  EXPECT_FALSE(copy->equals(&plain));
  delete copy;
}

TEST_F(BrowserModelTest, LongTextAnswersTheAskerAndTheBrowserGoesWithoutItsChore) {
  browsertest::Recorder asker;
  EXPECT_EQ(browser->handle(&asker, fxsel(MsgUpdate, FXVBrowser::IdQueryLongText), nullptr), 0);
  browser->setCurrentItem(&a, false);
  EXPECT_EQ(browser->handle(&asker, fxsel(MsgUpdate, FXVBrowser::IdQueryLongText), nullptr), 1);
  ASSERT_EQ(asker.log.size(), 1u);
  EXPECT_EQ(asker.log[0].type, MsgCommand);

  // A browser that goes with a delivery queued takes its chore with it.
  browsertest::Tree other;
  auto* doomed = new browsertest::TreeBrowser(&application(), other);
  doomed->changed(0x1);
  EXPECT_EQ(FXVBrowser::registry().count(doomed), 1u);
  delete doomed;
  EXPECT_EQ(FXVBrowser::registry().count(doomed), 0u);
  turn();
}

TEST_F(BrowserModelTest, TheActiveItemByMode) {
  struct Case {
    uint32_t mode;
    bool currentSelected;
    bool otherSelected;
    std::u16string expected;
  };
  const Case cases[] = {
      {0x2, true, false, u"/a"},  {0x0, false, false, u"/a"}, {0x3, false, true, u"/b"},
      {0x3, false, false, u""},   {0x1, false, false, u"/a"}, {0x1, true, false, u"/a"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.mode << test.currentSelected << test.otherSelected);
    browser->setMode(0x80);
    browser->setMode(test.mode);
    browser->clearItemState(FXVBrowser::SetSelected, false);
    browser->setCurrentItem(&a, false);
    if (test.currentSelected) browser->setItemState(FXVBrowser::SetSelected, &a, true, false);
    if (test.otherSelected) browser->setItemState(FXVBrowser::SetSelected, &b, true, false);
    EXPECT_EQ(browsertest::PathOf(browser->getActiveItem()), test.expected);
  }
}

TEST_F(BrowserModelTest, SelectionMessagesChangeSetZeroWithOneNoticeEach) {
  EXPECT_EQ(browser->handle(nullptr, fxsel(MsgSelected, 0), &a), 0);
  EXPECT_TRUE(browser->getCurrentItem()->equals(&a));
  EXPECT_TRUE(browser->isSelected(&a));
  turn();
  recorder.log.clear();

  EXPECT_EQ(browser->handle(nullptr, fxsel(MsgCommand, FXVBrowser::IdSelectItem), &b), 1);
  EXPECT_EQ(browser->handle(nullptr, fxsel(MsgDeselected, FXVBrowser::IdDeselectItem), &a), 1);
  browser->setItemEnabled(&c, false, false);
  EXPECT_EQ(browser->handle(nullptr, fxsel(MsgCommand, FXVBrowser::IdSelectItem), &c), 1);
  EXPECT_TRUE(browser->isSelected(&b));
  EXPECT_FALSE(browser->isSelected(&a));
  EXPECT_FALSE(browser->isSelected(&c)) << "a disabled item is not selected";
  std::vector<uint32_t> types;
  for (const Received& received : recorder.log) types.push_back(received.type);
  EXPECT_EQ(types, (std::vector<uint32_t>{MsgSelected, MsgDeselected}));
}

}  // namespace VELMORA_TEST_FILE
