// The icon list's commands and pointer answers: sorting from the header and the sort entries,
// select all and none, group checks, collapsing and animation notices, CATEGORY's single-click
// activation, and hit tests that take a group only by its header.

#include <gtest/gtest.h>

#include <functional>

#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::GridItem;
using icontest::IconTest;
using icontest::ListTarget;
using Notice = ListTarget::Notice;

constexpr int32_t kDetails = FXVIconList::ModeDetails;
constexpr int32_t kIcons = FXVIconList::ModeIcons;
constexpr int32_t kCategory = FXVIconList::ModeCategory;
constexpr uint32_t kAnimatingFlag = 0x80;

std::vector<FXUnicodeString> NamesInOrder(FXVIconList* list) {
  std::vector<FXUnicodeString> names;
  for (FXVTerminal* element : list->iconGroups()[0]->getElements())
    names.push_back(static_cast<FXVIconItem*>(element)->getCellText(ColumnName));
  return names;
}

FXUnicodeString Name(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

// Records the radio mark an update asks for.
class MarkProbe : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    mark = fxselid(selector);
    return 1;
  }
  uint32_t mark = 0;
};

TEST_F(IconTest, SortingTwiceByAColumnReversesAndTheArrowsFollow) {
  makeList(3, 1, FXVIconList::ListDefaultColumns, {kDetails});
  showList();
  const std::vector<FXUnicodeString> up = {Name(u"Item 0"), Name(u"Item 1"), Name(u"Item 2")};
  const std::vector<FXUnicodeString> down = {up[2], up[1], up[0]};
  ASSERT_EQ(NamesInOrder(list), up);
  FXVHeader* header = list->getHeader();
  struct Step {
    uint32_t id;  // header click or the NAME sort entry
    const std::vector<FXUnicodeString>* order;
    uint8_t arrow;
  };
  const Step steps[] = {
      {FXVIconList::IdHeader, &down, HeaderArrowDown},
      {FXVIconList::IdHeader, &up, HeaderArrowUp},
      {FXVIconList::IdSortBase + ColumnName, &down, HeaderArrowDown},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(list->handle(list, fxsel(MsgCommand, step.id), nullptr), 1);
    EXPECT_EQ(NamesInOrder(list), *step.order);
    list->handle(list, fxsel(MsgUpdate, FXVIconList::IdHeader), nullptr);
    EXPECT_EQ(header->getArrowDir(header->findColumn(ColumnName)), step.arrow);
    EXPECT_EQ(list->getSortOrder(), step.arrow == HeaderArrowUp ? 1 : -1);
  }
}

TEST_F(IconTest, TheSortMenuListsSortableColumnsAndMarksTheSortColumn) {
  makeList(3, 1, FXVIconList::ListDefaultColumns, {kDetails});
  showList();
  FXMenuPane pane(list, 0);
  EXPECT_TRUE(list->fillSortMenu(&pane));
  ASSERT_EQ(pane.numChildren(), 1) << "DETAILS is not sortable";
  EXPECT_EQ(static_cast<FXMenuCommand*>(pane.childAtIndex(0))->getSelector(),
            FXVIconList::IdSortBase + ColumnName);
  MarkProbe probe;
  list->handle(&probe, fxsel(MsgUpdate, FXVIconList::IdSortBase + ColumnName), nullptr);
  EXPECT_EQ(probe.mark, uint32_t(FXWindow::IdCheckRadio));
  list->handle(&probe, fxsel(MsgUpdate, FXVIconList::IdSortBase + 5), nullptr);
  EXPECT_EQ(probe.mark, uint32_t(FXWindow::IdUncheck));
}

TEST_F(IconTest, SelectAllTakesEnabledItemsAndSelectNoneEmptiesTheMarkingSet) {
  struct Case {
    int32_t markingSet;
  };
  for (const Case c : {Case{FXVBrowser::SetSelected}, Case{FXVBrowser::SetChecked}}) {
    makeList(4, 1, FXVIconList::ListDefaultColumns, {kDetails});
    showList();
    browser->setActivationSet(c.markingSet);
    const auto& elements = list->iconGroups()[0]->getElements();
    FXVBrowserItem* disabled = list->itemOfElement(elements[1]);
    browser->setItemEnabled(disabled, false, false);
    EXPECT_EQ(list->handle(list, fxsel(MsgUpdate, FXVIconList::IdSelectAll), nullptr), 1);
    EXPECT_EQ(list->handle(list, fxsel(MsgCommand, FXVIconList::IdSelectAll), nullptr), 1);
    std::vector<FXVBrowserItem*> marked;
    browser->getItemsInState(c.markingSet, marked);
    EXPECT_EQ(marked.size(), 3u);
    for (FXVBrowserItem* item : marked) EXPECT_FALSE(item->equals(disabled));
    EXPECT_EQ(list->handle(list, fxsel(MsgCommand, FXVIconList::IdSelectNone), nullptr), 1);
    EXPECT_TRUE(browser->isItemStateEmpty(c.markingSet));
    delete top;
  }
}

TEST_F(IconTest, GroupCommandsSetTheCheckAndCollapseStatesAndAnimationMarksTheRoot) {
  makeList(4, 2, FXVIconList::ListGroupChecks | FXVIconList::ListCollapsible, {kDetails});
  showList();
  FXVIconGroup* group = list->iconGroups()[0];
  struct Case {
    uint32_t type;
    uint32_t id;
    int32_t answer;
    int32_t checkState;
    int32_t collapseState;
    bool animating;
  };
  const Case cases[] = {
      {MsgCommand, FXVBrowserView::IdGroupChecked, 1, 1, 0, false},
      {MsgCommand, FXVBrowserView::IdGroupUnchecked, 1, 0, 0, false},
      {MsgCollapsed, 0, 0, 0, 0, true},
      {MsgExpanded, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list->handle(group, fxsel(c.type, c.id), group), c.answer) << c.type << "/" << c.id;
    EXPECT_EQ(group->getCheckState(), c.checkState);
    EXPECT_EQ(group->getCollapseState(), c.collapseState);
    EXPECT_EQ((list->getRootContainer().getFlags() & kAnimatingFlag) != 0, c.animating);
  }
}

// On a list not yet shown, so that the toggle needs no animation clock.
TEST_F(IconTest, TheCollapseCommandFlipsAGroupBetweenExpandedAndCollapsed) {
  makeList(4, 2, FXVIconList::ListCollapsible, {kDetails});
  list->update(FXVBrowser::ChangeItems);
  FXVIconGroup* group = list->iconGroups()[0];
  ASSERT_EQ(group->getCollapseState(), 0);
  for (int32_t expected : {1, 0, 1}) {
    EXPECT_EQ(list->handle(list, fxsel(MsgCommand, FXVIconList::IdToggleCollapse), group), 1);
    EXPECT_EQ(group->getCollapseState(), expected);
  }
}

TEST_F(IconTest, CheckingAGroupChecksItsItemsWhenItsBoxDrivesThem) {
  makeList(4, 2, FXVIconList::ListGroupChecks | FXVIconList::ListGroupCheckAll, {kDetails});
  showList();
  FXVIconGroup* group = list->iconGroups()[0];
  ASSERT_EQ(group->count(), 2);
  EXPECT_EQ(list->handle(list, fxsel(MsgCommand, FXVBrowserView::IdToggleGroupCheck), group), 1);
  EXPECT_EQ(group->getCheckState(), 1);
  for (FXVTerminal* element : group->getElements()) EXPECT_TRUE(list->isElementChecked(element));
  EXPECT_EQ(list->groupCheckState(list->iconGroups()[1]), 0);
  browser->setItemState(FXVBrowser::SetChecked, list->itemOfElement(group->getElements()[0]),
                        false, false);
  list->updateGroupCheck(group);
  EXPECT_EQ(group->getCheckState(), 2) << "some checked is mixed";
}

TEST_F(IconTest, CategoryActivatesOnOneClickAndAnswersNoTips) {
  struct Case {
    int32_t mode;
    uint32_t forwarded;  // what the target gets for a click
    int32_t tipAnswer;
  };
  const Case cases[] = {{kIcons, MsgClicked, 1}, {kCategory, MsgDoubleClicked, 0}};
  for (const Case& c : cases) {
    makeList(3, 1, 0, {c.mode});
    showList();
    target.notices.clear();
    FXVBrowserItem* item = list->itemOfElement(list->iconGroups()[0]->getElements()[0]);
    list->handle(list, fxsel(MsgClicked, 0), item);
    ASSERT_FALSE(target.notices.empty());
    EXPECT_EQ(target.notices.back().type, c.forwarded);
    FXVTerminal* first = list->iconGroups()[0]->getElements()[0];
    FXVPoint corner{1, 1};
    first->toWindow(corner);
    FXEvent event;
    event.winX = int16_t(corner.x);
    event.winY = int16_t(corner.y);
    MarkProbe asker;
    EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), &event), c.tipAnswer);
    delete top;
  }
}

TEST_F(IconTest, AGroupIsHitOnlyOnItsHeader) {
  makeList(2, 1, 0, {kIcons}, 300, 200);
  showList();
  FXVIconGroup* group = list->iconGroups()[0];
  const FXVRect headerRect = group->getHeaderRect();
  ASSERT_GT(headerRect.h, 0);
  FXVPoint onHeader{headerRect.x + 2, headerRect.y + headerRect.h / 2};
  group->toWindow(onHeader);
  EXPECT_EQ(list->elementAt(onHeader.x, onHeader.y), group);
  FXVPoint belowItems{group->getWidth() - 2, group->getHeight() - 1};
  group->toWindow(belowItems);
  EXPECT_EQ(list->elementAt(belowItems.x, belowItems.y), nullptr);
}

TEST_F(IconTest, AScrollOnlyListShowsNoFocus) {
  for (uint32_t options : {0u, uint32_t(FXVIconList::ListKeysScroll)}) {
    makeList(3, 1, options, {kDetails});
    showList();
    list->setFocus();
    walk();
    FXVBrowserItem* item = list->itemOfElement(list->iconGroups()[0]->getElements()[0]);
    list->focusElement(list->iconGroups()[0]->getElements()[0], 0, 0);
    EXPECT_EQ(list->isItemFocused(item), options == 0);
    delete top;
  }
}

TEST_F(IconTest, KeyReleasesOfTheMovementKeysAreTaken) {
  makeList(3, 1, 0, {kDetails});
  showList();
  struct Case {
    uint32_t code;
    bool enabled;
    int32_t answer;
  };
  const Case cases[] = {
      {0x20, true, 1},   {0xFF51, true, 1},  {0xFF56, true, 1},  {0x7F96, true, 1},
      {0x7F9B, true, 1}, {0xFF50, true, 0},  {0xFF0D, true, 0},  {0x41, true, 0},
      {0xFF54, false, 0},
  };
  for (const Case& c : cases) {
    if (c.enabled)
      list->enable();
    else
      list->disable();
    FXEvent event;
    event.type = MsgKeyRelease;
    event.code = c.code;
    EXPECT_EQ(list->handle(list, fxsel(MsgKeyRelease, 0), &event), c.answer) << std::hex << c.code;
  }
}

// Leaves keys to the list and records the rest.
class KeyTarget : public ListTarget {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgKeyPress) return 0;
    return ListTarget::handleUnmapped(sender, selector, data);
  }
};

TEST_F(IconTest, KeysMoveTheFocusOverEnabledItemsAndReturnActivatesTheCurrentOne) {
  makeList(4, 1, FXVIconList::ListDefaultColumns, {kDetails});
  KeyTarget keys;
  list->setTarget(&keys);
  showList();
  const auto& elements = list->iconGroups()[0]->getElements();
  browser->setItemEnabled(list->itemOfElement(elements[0]), false, false);
  auto press = [&](uint32_t code) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = code;
    const int32_t answer = list->handle(list, fxsel(MsgKeyPress, 0), &event);
    list->update(FXVBrowser::ChangeCurrent);  // the browser's notice, delivered by hand
    return answer;
  };
  struct Step {
    uint32_t code;
    int32_t answer;
    int32_t focused;  // index of the focus element after the key
  };
  const Step steps[] = {
      {0xFF50, 1, 1},  // Home skips the disabled first item
      {0xFF54, 1, 2},  // Down
      {0x7F9C, 1, 3},  // keypad End
      {0xFF52, 1, 2},  // Up
      {0x41, 0, 2},    // a letter is left alone
  };
  for (const Step& step : steps) {
    EXPECT_EQ(press(step.code), step.answer) << std::hex << step.code;
    EXPECT_EQ(list->getFocusElement(), elements[step.focused]) << std::hex << step.code;
  }
  keys.notices.clear();
  EXPECT_EQ(press(0xFF0D), 1);
  ASSERT_FALSE(keys.notices.empty());
  EXPECT_EQ(keys.notices.back().type, uint32_t(MsgDoubleClicked));
  browser->setCurrentItem(nullptr, false);
  keys.notices.clear();
  EXPECT_EQ(press(0xFF0D), 0) << "no current item: nothing to activate";
  EXPECT_TRUE(keys.notices.empty());
  list->setTarget(&target);
}

TEST_F(IconTest, AnElementScrolledIntoViewStopsBelowTheHeader) {
  makeList(200, 2, FXVIconList::ListDefaultColumns, {kDetails}, 200, 150);
  showList();
  ASSERT_TRUE(list->getHeader()->isShown());
  const int32_t headerHeight = list->getHeader()->getHeight();
  FXVTerminal* item = list->iconGroups()[0]->getElements()[5];
  list->setPosition(0, -(list->contentHeight() - 150));
  list->makeElementVisible(item);
  FXVPoint corner{0, 0};
  item->toWindow(corner);
  EXPECT_EQ(corner.y, headerHeight) << "scrolled up, the row meets the header's bottom";
  list->setPosition(0, 0);
  FXVTerminal* far = list->iconGroups()[1]->getElements()[50];
  list->makeElementVisible(far);
  FXVPoint bottom{0, far->getHeight()};
  far->toWindow(bottom);
  EXPECT_EQ(bottom.y, list->viewportHeight()) << "scrolled down, the row meets the bottom";
}

TEST_F(IconTest, AScrollOnlyListScrollsAPageAndKeepsItsFocus) {
  makeList(200, 2, FXVIconList::ListKeysScroll, {kDetails}, 200, 150);
  KeyTarget keys;
  list->setTarget(&keys);
  showList();
  FXVTerminal* focused = list->getFocusElement();
  const int32_t page = list->verticalScrollbar()->getPage();
  ASSERT_GT(page, 0);
  struct Step {
    uint32_t code;
    int32_t y;
  };
  const Step steps[] = {{0xFF54, -page}, {0x7F9B, -2 * page}, {0xFF55, -page}, {0xFF52, 0}};
  for (const Step& step : steps) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = step.code;
    EXPECT_EQ(list->handle(list, fxsel(MsgKeyPress, 0), &event), 1);
    EXPECT_EQ(list->getYPosition(), step.y) << std::hex << step.code;
    EXPECT_EQ(list->getFocusElement(), focused);
  }
  list->setTarget(&target);
}

TEST_F(IconTest, HomeInAnEmptyListIsTakenAndDoesNothing) {
  makeList(0, 1, 0, {kIcons});
  list->setTarget(nullptr);
  showList();
  FXEvent event;
  event.type = MsgKeyPress;
  event.code = 0xFF50;
  EXPECT_EQ(list->handle(list, fxsel(MsgKeyPress, 0), &event), 1);
  EXPECT_EQ(list->getFocusElement(), nullptr);
}

// The view item of an item as a walk over the positions finds it: the first in walk order.
FXVBrowserViewItem* WalkedElement(FXVIconList* list, const FXVBrowserItem* item) {
  for (auto at = list->firstPosition(); at.element != nullptr; at = list->nextPosition(at))
    if (at.element->getItem()->equals(item)) return at.element;
  return nullptr;
}

// The look-ups by item go through an index of the view items: after each change of the rows,
// made by the list or behind its back, every item finds the element a walk finds, and a row
// that is gone is never answered.
TEST_F(IconTest, LookUpsFindWhatAWalkFindsAfterEveryChangeOfTheRows) {
  constexpr int32_t kGroups = 3;
  makeList(12, kGroups, FXVIconList::ListDefaultColumns | FXVIconList::ListCollapsible,
           {kDetails});
  showList();
  const auto group = [&](int32_t index) { return list->iconGroups()[size_t(index)]; };
  const auto rowOf = [&](int32_t index) {
    GridItem item(index, kGroups);
    return WalkedElement(list, &item);
  };
  GridItem inserted(12, kGroups), removed(4, kGroups);
  struct Step {
    const char* change;
    std::function<void()> make;
    int32_t rows;
  };
  const Step steps[] = {
      {"filled", [] {}, 12},
      {"sorted by name, descending",
       [&] {
         list->sortByColumnId(ColumnName);
         list->sortByColumnId(ColumnName);
       },
       12},
      {"inserted", [&] { browser->notifyListeners(MsgInserted, &inserted); }, 13},
      {"removed", [&] { browser->notifyListeners(MsgDeleted, &removed); }, 12},
      {"group collapsed", [&] { group(1)->setCollapseState(1, false); }, 12},
      {"row deleted by others", [&] { delete rowOf(7); }, 11},
      {"row made by others", [&] { new FXVIconItem(group(2), new GridItem(20, kGroups)); }, 12},
      // Item 1 lives in group 1: its copy in group 0 comes first in the walk.
      {"copy in an earlier group", [&] { new FXVIconItem(group(0), new GridItem(1, kGroups)); },
       13},
      {"original of a copy deleted",
       [&] {
         GridItem one(1, kGroups);
         delete group(1)->findItemElement(&one);
       },
       12},
      {"rebuilt", [&] { list->update(FXVBrowser::ChangeItems); }, 12},
      {"sorted again", [&] { list->sortByColumnId(ColumnName); }, 12},
      {"cleared", [&] { list->clearElements(); }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    EXPECT_EQ(list->countElements(), step.rows);
    for (int32_t index = 0; index <= 20; ++index) {
      GridItem item(index, kGroups);
      FXVBrowserViewItem* walked = WalkedElement(list, &item);
      EXPECT_EQ(list->elementOfItem(&item), walked) << "item " << index;
      EXPECT_EQ(list->positionOfItem(&item).element, walked) << "item " << index;
    }
  }
}

}  // namespace VELMORA_TEST_FILE
