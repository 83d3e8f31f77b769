// The list's items through its operations: the current item across insertions and removals with
// the notices in order, the mend of replacing an item with itself, the selection rules by mode,
// range selection, search, sorting, geometry and the misuse diagnostics.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/controls/list.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/tests/controls/list_fixture.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using listtest::kListId;
using listtest::Notices;

class ListModelTest : public listtest::ListTest {};

FXUnicodeString u(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

TEST_F(ListModelTest, TheFirstInsertMakesItCurrentAndLaterInsertsAtOrBeforeItBumpIt) {
  makeList({});
  list->appendItem(u(u"b"), nullptr, nullptr, true);
  EXPECT_EQ(target->notices(), (Notices{{MsgInserted, 0}, {MsgChanged, 0}}));
  EXPECT_EQ(list->getCurrentItem(), 0);
  EXPECT_TRUE(list->retrieveItem(0)->hasFocus());

  target->clear();
  list->appendItem(u(u"c"), nullptr, nullptr, true);
  EXPECT_EQ(target->notices(), (Notices{{MsgInserted, 1}}));
  list->prependItem(u(u"a"), nullptr, nullptr, true);
  list->insertItem(1, u(u"a2"), nullptr, nullptr, true);
  EXPECT_EQ(
      target->notices(),
      (Notices{
          {MsgInserted, 1}, {MsgInserted, 0}, {MsgChanged, 1}, {MsgInserted, 1}, {MsgChanged, 2}}));
  EXPECT_EQ(list->getItemText(list->getCurrentItem()), u(u"b"));
  EXPECT_FALSE(list->retrieveItem(0)->hasFocus());
}

TEST_F(ListModelTest, AListWithoutACurrentItemStaysWithoutOneOnInsert) {
  makeList({u"a", u"b"});
  list->setCurrentItem(-1, true);
  EXPECT_EQ(target->notices(), (Notices{{MsgChanged, -1}}));
  EXPECT_FALSE(list->retrieveItem(0)->hasFocus());
  list->appendItem(u(u"c"), nullptr, nullptr, true);
  EXPECT_EQ(list->getCurrentItem(), -1);
}

TEST_F(ListModelTest, RemovingTheCurrentItemMakesTheSlidingItemCurrent) {
  struct Case {
    int32_t current;
    int32_t removed;
    int32_t newCurrent;
    Notices notices;
  };
  const Case cases[] = {
      {1, 1, 1, {{MsgDeleted, 1}}},
      {2, 2, 1, {{MsgDeleted, 2}, {MsgChanged, 1}}},
      {2, 0, 1, {{MsgDeleted, 0}, {MsgChanged, 1}}},
      {0, 2, 0, {{MsgDeleted, 2}}},
  };
  makeList({});
  for (const Case& c : cases) {
    list->clearItems();
    for (const char16_t* text : {u"a", u"b", u"c"}) list->appendItem(u(text));
    list->setCurrentItem(c.current);
    target->clear();
    const FXUnicodeString sliding =
        c.removed == c.current && c.removed + 1 < 3 ? list->getItemText(c.removed + 1) : u(u"");
    list->removeItem(c.removed, true);
    EXPECT_EQ(list->getCurrentItem(), c.newCurrent) << c.current << " " << c.removed;
    EXPECT_EQ(target->notices(), c.notices) << c.current << " " << c.removed;
    EXPECT_TRUE(list->retrieveItem(c.newCurrent)->hasFocus());
    if (!sliding.empty()) {
      EXPECT_EQ(list->getItemText(c.newCurrent), sliding);
    }
  }
  list->clearItems();
  list->appendItem(u(u"only"));
  target->clear();
  list->removeItem(0, true);
  EXPECT_EQ(list->getCurrentItem(), -1);
  EXPECT_EQ(target->notices(), (Notices{{MsgDeleted, 0}, {MsgChanged, -1}}));
}

TEST_F(ListModelTest, ClearItemsSendsOneDeletionPerItemAndNoChange) {
  makeList({u"a", u"b", u"c"});
  list->clearItems(true);
  EXPECT_EQ(target->notices(), (Notices{{MsgDeleted, 0}, {MsgDeleted, 1}, {MsgDeleted, 2}}));
  EXPECT_EQ(list->getCurrentItem(), -1);
  EXPECT_EQ(list->getAnchorItem(), -1);
  EXPECT_EQ(list->getItemAt(5), -1);
}

TEST_F(ListModelTest, ReplacingCarriesTheStateAndTheLiveItemInItsSlotStays) {
  makeList({u"a", u"b"});
  list->selectItem(1);
  list->disableItem(1);
  list->replaceItem(1, u(u"B"), nullptr, nullptr, true);
  EXPECT_TRUE(list->isItemSelected(1));
  EXPECT_FALSE(list->isItemEnabled(1));
  EXPECT_EQ(list->getItemText(1), u(u"B"));
  EXPECT_EQ(target->notices(), (Notices{{MsgReplaced, 1}}));

  FXListItem* live = list->retrieveItem(0);
  live->setText(u(u"longer text than before"));
  list->replaceItem(0, live, true);
  EXPECT_EQ(list->retrieveItem(0), live);
  EXPECT_EQ(list->getItemText(0), u(u"longer text than before"));
  EXPECT_TRUE(live->hasFocus());
  walk();
  EXPECT_EQ(list->getItemWidth(), live->getWidth(list));
}

TEST_F(ListModelTest, SelectionRulesByMode) {
  struct Case {
    uint32_t mode;
    // select 0, select 2, deselect 2, toggle 1
    std::vector<int32_t> afterSelects;
    bool deselectAnswer;
    std::vector<int32_t> afterDeselect;
    std::vector<int32_t> afterToggle;
    Notices notices;
  };
  const Case cases[] = {
      {ListRangeSelect,
       {0, 2},
       true,
       {0},
       {0, 1},
       {{MsgSelected, 0}, {MsgSelected, 2}, {MsgDeselected, 2}, {MsgSelected, 1}}},
      {ListToggleSelect,
       {0, 2},
       true,
       {0},
       {0, 1},
       {{MsgSelected, 0}, {MsgSelected, 2}, {MsgDeselected, 2}, {MsgSelected, 1}}},
      {ListSingleSelect,
       {2},
       true,
       {},
       {1},
       {{MsgSelected, 0},
        {MsgDeselected, 0},
        {MsgSelected, 2},
        {MsgDeselected, 2},
        {MsgSelected, 1}}},
      {ListBrowseSelect,
       {2},
       true,
       {2},
       {1},
       {{MsgSelected, 0},
        {MsgDeselected, 0},
        {MsgSelected, 2},
        {MsgDeselected, 2},
        {MsgSelected, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (list != nullptr) delete list;
    list = nullptr;
    makeList({u"a", u"b", u"c"}, c.mode);
    if (c.mode == ListBrowseSelect) {
      list->clearSelection();
      list->setCurrentItem(-1);
    }
    target->clear();
    list->selectItem(0, true);
    EXPECT_TRUE(list->selectItem(2, true));
    EXPECT_FALSE(list->selectItem(2, true));
    EXPECT_EQ(selectedRows(), c.afterSelects);
    EXPECT_EQ(list->deselectItem(2, true), c.deselectAnswer);
    EXPECT_EQ(selectedRows(), c.afterDeselect);
    list->toggleItem(1, true);
    EXPECT_EQ(selectedRows(), c.afterToggle);
    EXPECT_EQ(target->notices(), c.notices);
  }
}

TEST_F(ListModelTest, BrowseModeDeselectAnswersTrueAndKeepsTheSelection) {
  makeList({u"a", u"b"}, ListBrowseSelect);
  EXPECT_EQ(selectedRows(), (std::vector<int32_t>{0}));
  EXPECT_TRUE(list->deselectItem(0, true));
  EXPECT_TRUE(list->isItemSelected(0));
  EXPECT_TRUE(target->notices().empty());
  EXPECT_FALSE(list->deselectItem(1, true));
}

TEST_F(ListModelTest, RangeSelectionMovesTheExtentAndLeavesTheAnchorSpan) {
  struct Case {
    int32_t anchor;
    std::vector<int32_t> steps;
    std::vector<int32_t> selected;
  };
  const Case cases[] = {
      {2, {5}, {3, 4, 5}}, {2, {5, 3}, {3}}, {2, {5, 0}, {0, 1}}, {4, {1, 6}, {5, 6}}, {4, {4}, {}},
  };
  makeList({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
  for (const Case& c : cases) {
    list->clearSelection();
    list->setAnchorItem(c.anchor);
    for (int32_t step : c.steps) list->selectRangeTo(step);
    EXPECT_EQ(selectedRows(), c.selected) << c.anchor << " to " << c.steps.back();
  }
  list->setAnchorItem(-1);
  EXPECT_FALSE(list->selectRangeTo(3, true));
}

TEST_F(ListModelTest, FindItemByFlags) {
  makeList({u"apple", u"Banana", u"abacus", u"banana", u"ab"});
  struct Case {
    const char16_t* text;
    int32_t start;
    uint32_t flags;
    int32_t found;
  };
  const Case cases[] = {
      {u"ab", 0, ListSearchPrefix, 2},
      {u"ab", 3, ListSearchPrefix, 4},
      {u"ap", 3, ListSearchPrefix, -1},
      {u"ap", 3, ListSearchPrefix | ListSearchWrap, 0},
      {u"banana", 0, 0, 3},
      {u"banana", 0, ListSearchIgnoreCase, 1},
      {u"BAN", 2, ListSearchIgnoreCase | ListSearchPrefix, 3},
      {u"ab", -1, ListSearchBackward, 4},
      {u"apple", 3, ListSearchBackward, 0},
      {u"ab", 3, ListSearchBackward | ListSearchPrefix, 2},
      {u"ab", 1, ListSearchBackward | ListSearchPrefix | ListSearchWrap, 4},
      {u"abacus", 2, 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list->findItem(u(c.text), c.start, c.flags), c.found) << c.start << " " << c.flags;
  list->clearItems();
  EXPECT_EQ(list->findItem(u(u"a")), -1);
}

TEST_F(ListModelTest, SortingKeepsTheCurrentIndexAndMovesTheFocusMark) {
  makeList({u"d", u"b", u"e", u"a", u"c", u"j", u"g", u"h", u"f", u"i", u"k"});
  list->setCurrentItem(1);
  list->sortItems();
  EXPECT_EQ(list->getItemText(0), u(u"d"));
  list->setSortFunction(FXList::ascendingByText);
  list->sortItems();
  for (int32_t i = 0; i < list->getNumItems(); ++i)
    EXPECT_EQ(list->getItemText(i), FXUnicodeString::fromChar(char16_t(u'a' + i)));
  EXPECT_EQ(list->getCurrentItem(), 1);
  EXPECT_TRUE(list->retrieveItem(1)->hasFocus());
  EXPECT_FALSE(list->retrieveItem(3)->hasFocus());
  list->setSortFunction(FXList::descendingByText);
  list->sortItems();
  EXPECT_EQ(list->getItemText(0), u(u"k"));
}

TEST_F(ListModelTest, RowsAreTheTallestItemAndTheDefaultHeightKeepsToFiveRows) {
  makeList({u"a", u"bb"});
  EXPECT_EQ(list->getItemHeight(), controlstest::kLineHeight + 4);
  EXPECT_EQ(list->getItemWidth(), 2 * controlstest::kAdvance + 6);
  auto* five = new FXList(top, 5, nullptr, 0, 0, 0, 100, 100, 0);
  for (int i = 0; i < 20; ++i) five->appendItem(u(u"row"));
  EXPECT_LE(five->getDefaultHeight(-1), 85);
  EXPECT_EQ(five->getDefaultHeight(-1), 5 * (controlstest::kLineHeight + 4));
  // A tall icon makes the rows taller, not the default height.
  auto* tall = new FXIcon(&application(), nullptr, 0, 0, 20, 30);
  five->appendItem(new FXListItem(u(u"icon"), tall));
  five->retrieveItem(20)->setIconOwned(FXListItem::IconOwned);
  five->setNumVisible(4);
  five->setNumVisible(5);
  EXPECT_EQ(five->getDefaultHeight(-1), 5 * (controlstest::kLineHeight + 4));
  EXPECT_EQ(five->contentHeight(), 21 * (30 + 4));
  five->setNumVisible(-3);
  EXPECT_EQ(five->getNumVisible(), 0);
}

TEST_F(ListModelTest, RowGeometryVisibilityAndScrolling) {
  makeList({});
  for (int i = 0; i < 30; ++i) list->appendItem(u(u"row"));
  walk();
  const int32_t h = list->getItemHeight();
  EXPECT_EQ(list->getItemAt(0), 0);
  EXPECT_EQ(list->getItemAt(h), 1);
  EXPECT_EQ(list->getItemAt(-1), 0);
  EXPECT_EQ(list->getItemAt(30 * h), -1);
  EXPECT_FALSE(list->isItemVisible(10));
  list->ensureItemVisible(10);
  EXPECT_EQ(list->getYPosition(), list->getViewportHeight() - 11 * h);
  EXPECT_TRUE(list->isItemVisible(10));
  list->ensureItemVisible(2);
  EXPECT_EQ(list->getYPosition(), -2 * h);
  // Row 2 is now the top row; its text box starts 3 pixels in.
  EXPECT_EQ(list->hitTestItem(2, 1, 4), 0);
  EXPECT_EQ(list->hitTestItem(2, 4, 4), 2);
  EXPECT_EQ(list->hitTestItem(99, 4, 4), 0);
}

TEST_F(ListModelTest, ALayoutBringsACurrentRowIntoViewButNotRowZero) {
  makeList({});
  for (int i = 0; i < 30; ++i) list->appendItem(u(u"row"));
  walk();
  list->setCurrentItem(0);
  list->setPosition(0, -5 * list->getItemHeight());
  list->requestLayout();
  walk();
  EXPECT_EQ(list->getYPosition(), -5 * list->getItemHeight());
  list->setCurrentItem(20);
  EXPECT_TRUE(list->isItemVisible(20));
  list->setPosition(0, 0);
  EXPECT_FALSE(list->isItemVisible(20));
  list->requestLayout();
  walk();
  EXPECT_TRUE(list->isItemVisible(20));
}

TEST(ListItemStream, TextIconReferenceAndStateRoundTripButNotTheData) {
  FXListItem original(FXUnicodeString::fromUtf16(u"item"), nullptr, &original);
  original.setSelected(true);
  original.setDraggable(true);
  fxtest::Reader in(fxtest::savedBytes([&](FXStream& stream) { original.save(stream); }));
  FXListItem loaded;
  loaded.load(in.stream());
  EXPECT_EQ(in.stream().status(), StreamGood);
  EXPECT_EQ(loaded.getText(), FXUnicodeString::fromUtf16(u"item"));
  EXPECT_EQ(loaded.getIcon(), nullptr);
  EXPECT_TRUE(loaded.isSelected());
  EXPECT_TRUE(loaded.isDraggable());
  EXPECT_EQ(loaded.getData(), nullptr);
}

using ListDeathTest = ListModelTest;

TEST_F(ListDeathTest, MisuseNamesTheClassAndTheOperation) {
  makeList({u"a"});
  FXList* l = list;
  struct Case {
    const char* message;
    void (*misuse)(FXList*);
  };
  const Case cases[] = {
      {"FXList::setItemText: index out of range", [](FXList* x) { x->setItemText(1, {}); }},
      {"FXList::getItemText: index out of range", [](FXList* x) { x->getItemText(-1); }},
      {"FXList::setItemIcon: index out of range", [](FXList* x) { x->setItemIcon(1, nullptr); }},
      {"FXList::getItemIcon: index out of range", [](FXList* x) { x->getItemIcon(1); }},
      {"FXList::setItemData: index out of range", [](FXList* x) { x->setItemData(1, nullptr); }},
      {"FXList::getItemData: index out of range", [](FXList* x) { x->getItemData(1); }},
      {"FXList::isItemSelected: index out of range", [](FXList* x) { x->isItemSelected(1); }},
      {"FXList::isItemEnabled: index out of range", [](FXList* x) { x->isItemEnabled(1); }},
      {"FXList::isItemVisible: index out of range", [](FXList* x) { x->isItemVisible(1); }},
      {"FXList::enableItem: index out of range", [](FXList* x) { x->enableItem(1); }},
      {"FXList::disableItem: index out of range", [](FXList* x) { x->disableItem(1); }},
      {"FXList::selectItem: index out of range", [](FXList* x) { x->selectItem(1); }},
      {"FXList::deselectItem: index out of range", [](FXList* x) { x->deselectItem(1); }},
      {"FXList::toggleItem: index out of range", [](FXList* x) { x->toggleItem(1); }},
      {"FXList::retrieveItem: index out of range", [](FXList* x) { x->retrieveItem(1); }},
      {"FXList::removeItem: index out of range", [](FXList* x) { x->removeItem(1); }},
      {"FXList::setCurrentItem: index out of range", [](FXList* x) { x->setCurrentItem(-2); }},
      {"FXList::setAnchorItem: index out of range", [](FXList* x) { x->setAnchorItem(1); }},
      {"FXList::replaceItem: item is NULL", [](FXList* x) { x->replaceItem(5, nullptr); }},
      {"FXList::replaceItem: index out of range",
       [](FXList* x) { x->replaceItem(1, FXUnicodeString()); }},
      {"FXList::insertItem: item is NULL", [](FXList* x) { x->insertItem(5, nullptr); }},
      {"FXList::insertItem: index out of range",
       [](FXList* x) { x->insertItem(2, FXUnicodeString()); }},
      {"FXList::setFont: NULL font specified", [](FXList* x) { x->setFont(nullptr); }},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.misuse(l), c.message);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
