// The icon list under the pointer and its sort order: presses and motion posted to the graphics
// layer's input queue, the CHECK cell, scroll-only lists, CATEGORY's hover, group check boxes and
// collapse buttons, the focus item's growth in ICONS, sorting by a second column, and sorting
// by texts taken once beside comparing pair by pair.

#include <gtest/gtest.h>

#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "toolkit/tests/loop_fixture.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::GroupedList;
using icontest::IconTest;

constexpr int32_t kDetails = FXVIconList::ModeDetails;
constexpr int32_t kIcons = FXVIconList::ModeIcons;
constexpr int32_t kCategory = FXVIconList::ModeCategory;

FXUnicodeString Text(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

uint64_t SteppingClock() { return looptest::fakeMicroseconds += 10'000; }

// A list that refuses the group check commands while told to.
class RefusingList : public GroupedList {
  FX_CLASS(RefusingList)

 public:
  using GroupedList::GroupedList;
  int32_t onGroupCheck(FXObject* sender, uint32_t selector, void* data) {
    if (refuseGroupChecks) return 0;
    return onCmdGroupCheckChanged(sender, selector, data);
  }
  bool refuseGroupChecks = false;
};

constexpr FXMapEntry kRefusingMap[] = {
    fxmapentry<&RefusingList::onGroupCheck>(MsgCommand, FXVBrowserView::IdGroupChecked),
    fxmapentry<&RefusingList::onGroupCheck>(MsgCommand, FXVBrowserView::IdGroupUnchecked),
};

FX_REGISTER_ABSTRACT_CLASS(RefusingList, GroupedList, kRefusingMap);

class PointerTest : public IconTest {
 protected:
  // The middle of an element, `dx` from its left edge when given, in the list's frame.
  static FXVPoint pointIn(const FXVTerminal* element, int32_t dx = -1) {
    FXVPoint point{dx >= 0 ? dx : element->getWidth() / 2, element->getHeight() / 2};
    element->toWindow(point);
    return point;
  }
  // The middle of a rectangle of a group's frame, in the list's frame.
  static FXVPoint pointIn(const FXVIconGroup* group, const FXVRect& rect) {
    FXVPoint point{rect.x + rect.w / 2, rect.y + rect.h / 2};
    group->toWindow(point);
    return point;
  }
  void click(const FXVPoint& at) {
    pressAt(list, at.x, at.y);
    releaseAt(list, at.x, at.y);
    walk();
  }
  FXVTerminal* element(int32_t group, int32_t index) {
    return list->iconGroups()[size_t(group)]->getElements()[size_t(index)];
  }
  bool selected(int32_t group, int32_t index) {
    return browser->isSelected(list->itemOfElement(element(group, index)));
  }
  size_t noticesOf(uint32_t type) {
    size_t count = 0;
    for (const auto& notice : target.notices) count += notice.type == type ? 1 : 0;
    return count;
  }
};

TEST_F(PointerTest, AClickOnTheCheckCellTogglesTheCheckAndLeavesTheSelection) {
  makeList(3, 1, FXVIconList::ListDefaultColumns, {kDetails});
  browser->setMode(browser->getMode() | FXVBrowser::ModeClickChecks);
  showList();
  FXVHeader* header = list->getHeader();
  const int32_t check = header->findColumn(ColumnCheck);
  ASSERT_GE(check, 0);
  ASSERT_TRUE(header->isItemShown(check));
  FXVTerminal* row = element(0, 1);
  FXVBrowserItem* item = list->itemOfElement(row);
  const FXVPoint onBox = pointIn(row, header->getItemOffset(check) + header->getItemSize(check) / 2);
  for (bool checked : {true, false}) {
    click(onBox);
    EXPECT_EQ(browser->isChecked(item), checked);
    EXPECT_TRUE(browser->isItemStateEmpty(FXVBrowser::SetSelected));
  }
  click(pointIn(row, header->getItemOffset(header->findColumn(ColumnName)) + 4));
  EXPECT_TRUE(browser->isSelected(item)) << "the name cell selects";
  EXPECT_FALSE(browser->isChecked(item)) << "the target took the click, so it checks nothing";
}

TEST_F(PointerTest, AScrollOnlyListNeverSelectsAClickedItem) {
  for (uint32_t options : {0u, uint32_t(FXVIconList::ListKeysScroll)}) {
    makeList(3, 1, options, {kDetails});
    showList();
    click(pointIn(element(0, 2)));
    EXPECT_EQ(selected(0, 2), options == 0) << std::hex << options;
    EXPECT_EQ(list->isItemFocused(list->itemOfElement(element(0, 2))), options == 0);
    delete top;
  }
}

TEST_F(PointerTest, CategoryHoverMakesTheItemCurrentUnderTheHandAndOneClickActivates) {
  makeList(3, 1, 0, {kCategory});
  showList();
  FXCursor* hand = app->getCursor(1);
  FXCursor* arrow = app->getCursor(0);
  ASSERT_NE(hand, arrow);
  auto* hovered = static_cast<FXVIconItem*>(element(0, 0));
  // The item is laid out anew as it gains and loses the focus: its label is found each time.
  auto onLabel = [&] {
    const FXVRect label = hovered->getTextRect(ColumnName);
    FXVPoint point{label.x + 2, label.y + label.h / 2};
    hovered->toWindow(point);
    EXPECT_EQ(list->elementAt(point.x, point.y), hovered);
    return point;
  };
  const FXVPoint over = onLabel();
  moveTo(list, over.x, over.y);
  walk();
  EXPECT_EQ(list->getHotElement(), hovered);
  EXPECT_EQ(list->getFocusElement(), hovered);
  EXPECT_EQ(list->getDefaultCursor(), hand);
  const FXVPoint empty{4, list->viewportHeight() - 4};
  ASSERT_EQ(list->elementAt(empty.x, empty.y), nullptr);
  moveTo(list, empty.x, empty.y);
  walk();
  EXPECT_EQ(list->getHotElement(), nullptr);
  EXPECT_EQ(list->getFocusElement(), nullptr);
  EXPECT_EQ(list->getDefaultCursor(), arrow);
  target.notices.clear();
  click(onLabel());
  EXPECT_EQ(noticesOf(MsgDoubleClicked), 1u) << "one click activates";
  EXPECT_EQ(noticesOf(MsgClicked), 0u);
}

TEST_F(PointerTest, GroupBoxesCheckTheirItemsAndButtonsCollapse) {
  makeList(4, 2,
           FXVIconList::ListGroupChecks | FXVIconList::ListGroupCheckAll |
               FXVIconList::ListCollapsible,
           {kDetails});
  showList();
  FXVIconGroup* group = list->iconGroups()[0];
  ASSERT_GT(group->getCheckRect().w, 0);
  ASSERT_GT(group->getCollapseRect().w, 0);
  click(pointIn(group, group->getCheckRect()));
  EXPECT_EQ(group->getCheckState(), 1);
  for (FXVTerminal* row : group->getElements()) EXPECT_TRUE(list->isElementChecked(row));
  EXPECT_EQ(group->getCollapseState(), 0);
  FXVTerminal* focused = list->getFocusElement();
  // The animation runs inside the press: a clock that moves on at each read lets it end.
  const Processor::MonotonicSource fake = Processor::SetMonotonicSource(&SteppingClock);
  click(pointIn(group, group->getCollapseRect()));
  Processor::SetMonotonicSource(fake);
  EXPECT_EQ(group->getCollapseState(), 1);
  EXPECT_EQ(group->getCheckState(), 1) << "the button leaves the box alone";
  EXPECT_EQ(list->getFocusElement(), focused) << "the focus item is kept";
}

TEST_F(PointerTest, ARefusedGroupCheckPutsTheOldStateBack) {
  makeTop(300, 200);
  browser = makeBrowser(4, 2);
  auto* refusing = new RefusingList(top, browser,
                                    FXVIconList::ListGroupChecks | FXVIconList::ListGroupCheckAll);
  list = refusing;
  list->position(0, 0, 300, 200);
  list->setTarget(&target);
  list->pushViewMode(kDetails);
  showList();
  FXVIconGroup* group = list->iconGroups()[0];
  const auto& rows = group->getElements();
  browser->setItemState(FXVBrowser::SetChecked, list->itemOfElement(rows[0]), true, false);
  list->updateGroupCheck(group);
  ASSERT_EQ(group->getCheckState(), 2);
  // A mixed box unchecks, an empty one checks, a full one unchecks; a refusal keeps each item.
  struct Step {
    bool refused;
    int32_t state;
    bool first, second;  // the items checked afterwards
  };
  const Step steps[] = {
      {true, 2, true, false}, {false, 0, false, false}, {true, 0, false, false},
      {false, 1, true, true}, {true, 1, true, true},    {false, 0, false, false},
  };
  for (const Step& step : steps) {
    refusing->refuseGroupChecks = step.refused;
    click(pointIn(group, group->getCheckRect()));
    EXPECT_EQ(group->getCheckState(), step.state) << &step - steps;
    EXPECT_EQ(list->isElementChecked(rows[0]), step.first) << &step - steps;
    EXPECT_EQ(list->isElementChecked(rows[1]), step.second) << &step - steps;
  }
}

TEST_F(PointerTest, InIconsTheFocusedItemGrowsToItsLabelAndShrinksWithoutTheFocus) {
  makeTop(300, 200);
  browser = makeBrowser(3, 1,
                        {u"Short", u"A name long enough to wrap over several lines of its cell",
                         u"Third"});
  list = new GroupedList(top, browser, 0);
  list->position(0, 0, 300, 200);
  list->setTarget(&target);
  list->pushViewMode(kIcons);
  showList();
  FXVTerminal* longOne = element(0, 1);
  const int32_t cell = list->getCellHeight();
  ASSERT_EQ(longOne->getHeight(), cell);
  click(pointIn(longOne, longOne->getWidth() / 2));
  ASSERT_TRUE(list->hasFocus());
  ASSERT_EQ(list->getFocusElement(), longOne);
  EXPECT_GT(longOne->getHeight(), cell) << "the whole label shows";
  list->handle(list, fxsel(MsgFocusOut, 0), nullptr);
  EXPECT_EQ(longOne->getHeight(), cell);
  list->handle(list, fxsel(MsgFocusIn, 0), nullptr);
  EXPECT_GT(longOne->getHeight(), cell);
  click(pointIn(element(0, 0)));
  EXPECT_EQ(longOne->getHeight(), cell) << "the old focus item goes back to the cell";
}

std::vector<int32_t> IndexesInOrder(FXVIconList* list) {
  std::vector<int32_t> indexes;
  for (FXVTerminal* row : list->iconGroups()[0]->getElements())
    indexes.push_back(static_cast<icontest::GridItem*>(list->itemOfElement(row))->index);
  return indexes;
}

// Items 0 to 5 carry kinds b, a, b, a, b, a.
TEST_F(PointerTest, ANewColumnSortsAscendingFirstThenAsLastUsedAndTiesKeepTheirOrder) {
  makeList(6, 1, FXVIconList::ListDefaultColumns, {kDetails});
  constexpr int32_t kKind = 5;
  FXVColumnInfo info;
  info.id = kKind;
  info.caption = Text(u"Kind");
  info.flags = ColumnSortable;
  list->appendColumn(info);
  showList();
  for (FXVTerminal* row : list->iconGroups()[0]->getElements()) {
    const int32_t index = static_cast<icontest::GridItem*>(list->itemOfElement(row))->index;
    static_cast<FXVIconItem*>(row)->setCellText(kKind, Text(index % 2 ? u"A" : u"b"));
  }
  struct Step {
    uint32_t id;  // the sort entry chosen
    std::vector<int32_t> order;
    int32_t markedColumn;
  };
  const Step steps[] = {
      {FXVIconList::IdSortBase + kKind, {1, 3, 5, 0, 2, 4}, kKind},  // ascending at first
      {FXVIconList::IdSortBase + kKind, {0, 2, 4, 1, 3, 5}, kKind},  // reversed, ties kept
      {FXVIconList::IdSortBase + ColumnName, {0, 1, 2, 3, 4, 5}, ColumnName},
      {FXVIconList::IdSortBase + kKind, {0, 2, 4, 1, 3, 5}, kKind},  // as last used
  };
  for (const Step& step : steps) {
    EXPECT_EQ(list->handle(list, fxsel(MsgCommand, step.id), nullptr), 1);
    EXPECT_EQ(IndexesInOrder(list), step.order) << step.id;
    EXPECT_EQ(list->getSortColumn(), step.markedColumn);
  }
}

// Asks the list's own comparison pair by pair, as a list sorts when a subclass compares.
class PairByPairList : public GroupedList {
 public:
  using GroupedList::GroupedList;
  int32_t compareItems(const FXVIconItem* a, const FXVIconItem* b, int32_t column) override {
    ++asked;
    return FXVIconList::compareItems(a, b, column);
  }
  int32_t asked = 0;
};

// Highest index first, whatever the texts.
class ByIndexDownList : public GroupedList {
 public:
  using GroupedList::GroupedList;
  int32_t compareItems(const FXVIconItem* a, const FXVIconItem* b, int32_t) override {
    return indexOf(b) - indexOf(a);
  }
  int32_t indexOf(const FXVIconItem* item) const {
    return static_cast<const icontest::GridItem*>(item->getItem())->index;
  }
};

// The list's own text sort takes each text once; it must order exactly as comparing pair by pair
// does (ties across case kept both ways), and a subclass's comparison still decides.
TEST_F(PointerTest, TextSortsMatchPairByPairComparisonAndSubclassesStillCompare) {
  constexpr int32_t kCount = 9;
  makeList(kCount, 1, FXVIconList::ListDefaultColumns, {kDetails});
  auto* pairByPair = new PairByPairList(top, browser, FXVIconList::ListDefaultColumns);
  auto* byIndexDown = new ByIndexDownList(top, browser, FXVIconList::ListDefaultColumns);
  constexpr int32_t kKind = 5;
  FXVColumnInfo info;
  info.id = kKind;
  info.caption = Text(u"Kind");
  info.flags = ColumnSortable;
  const char16_t* const kinds[kCount] = {u"b", u"A", u"a", u"B", u"c", u"a", u"A", u"b", u"C"};
  FXVIconList* lists[] = {list, pairByPair, byIndexDown};
  for (FXVIconList* each : lists) {
    each->pushViewMode(kDetails);
    each->appendColumn(info);
  }
  showList();
  for (FXVIconList* each : lists) {
    each->update(FXVBrowser::ChangeItems);
    for (FXVTerminal* row : each->iconGroups()[0]->getElements()) {
      const int32_t index = static_cast<icontest::GridItem*>(each->itemOfElement(row))->index;
      static_cast<FXVIconItem*>(row)->setCellText(kKind, Text(kinds[index]));
    }
  }
  const std::vector<int32_t> down = {8, 7, 6, 5, 4, 3, 2, 1, 0};
  const std::vector<int32_t> up(down.rbegin(), down.rend());
  for (int32_t order : {1, -1, -1, 1}) {
    for (FXVIconList* each : lists) {
      each->setSort(kKind, order);
      each->sort();
    }
    EXPECT_EQ(IndexesInOrder(list), IndexesInOrder(pairByPair)) << "order " << order;
    EXPECT_EQ(IndexesInOrder(byIndexDown), order == 1 ? down : up);
  }
  EXPECT_GT(pairByPair->asked, 0);
  EXPECT_EQ(IndexesInOrder(list), (std::vector<int32_t>{1, 2, 5, 6, 0, 3, 7, 4, 8}))
      << "ascending, equal kinds in their first order";
}

}  // namespace VELMORA_TEST_FILE
