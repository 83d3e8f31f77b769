// The simple list: rows added straight into the view over a private browser, the ids its columns
// get, iteration, finding and removing rows by text, and the browser's sets behind the rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/elements/column_header.h"
#include "widgets/elements/simple_list.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

class SimpleListTest : public icontest::IconTest {
 protected:
  FXVSimpleList* makeSimple(std::initializer_list<const char16_t*> rows) {
    makeTop(300, 200);
    simple = new FXVSimpleList(top, 0, &target, 9);
    simple->position(0, 0, 300, 200);
    simple->addColumn(text(u"Name"), 0, 0);
    for (const char16_t* row : rows) simple->addItem(text(row));
    return simple;
  }
  static FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }
  // The rows' column 0 texts in view order, through the list's own walk.
  std::vector<std::u16string> rowTexts() {
    std::vector<std::u16string> texts;
    for (FXVIconItem* row = simple->firstItem(); row != nullptr; row = simple->nextItem()) {
      const FXUnicodeString cell = row->getCellText(0);
      texts.emplace_back(cell.text());
    }
    return texts;
  }
  std::u16string currentText() const {
    FXVIconItem* row = simple->getCurrentItem();
    if (row == nullptr) return u"(none)";
    const FXUnicodeString cell = row->getCellText(0);
    return std::u16string(cell.text());
  }
  bool selected(FXVIconItem* row) const { return simple->getBrowser()->isSelected(row->getItem()); }

  FXVSimpleList* simple = nullptr;
};

TEST_F(SimpleListTest, OpensInDetailsWithTheFirstRowCurrentAndSelected) {
  makeSimple({});
  EXPECT_EQ(simple->getViewMode(), FXVIconList::ModeDetails);
  EXPECT_EQ(simple->getCurrentItem(), nullptr);
  FXVIconItem* first = simple->addItem(text(u"Alpha"));
  FXVIconItem* second = simple->addItem(text(u"Beta"));
  EXPECT_EQ(simple->getCurrentItem(), first);
  ASSERT_NE(simple->getBrowser()->getCurrentItem(), nullptr);
  EXPECT_TRUE(simple->getBrowser()->getCurrentItem()->equals(first->getItem()));
  EXPECT_TRUE(selected(first));
  EXPECT_FALSE(selected(second));
  EXPECT_EQ(FXVSimpleList::rowIndex(first), 1);
  EXPECT_EQ(FXVSimpleList::rowIndex(second), 2);
  // The browser told the list's target that the first row became current.
  ASSERT_FALSE(target.notices.empty());
  EXPECT_EQ(target.notices.front().type, uint32_t(MsgChanged));
  EXPECT_EQ(target.notices.front().id, 9u);
}

TEST_F(SimpleListTest, ColumnsGetTheIdsTheyAreGivenOrTheNextAutomaticOne) {
  makeTop(300, 200);
  simple = new FXVSimpleList(top, 0, nullptr, 0);
  struct Case {
    int32_t asked;
    int32_t assigned;
  };
  // An explicit id leaves the running id alone; the answer is always the id the column got.
  const Case cases[] = {{40, 40}, {0, 0}, {0, 1}, {0x7fffffff, 0x7fffffff}, {0, 2}};
  int32_t index = 0;
  for (const Case& row : cases) {
    EXPECT_EQ(simple->addColumn(text(u"Column"), 0x20, row.asked), row.assigned)
        << "asked " << row.asked;
    const FXVColumnInfo* info = simple->getHeader()->getColumnInfo(index++);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id, row.assigned);
    EXPECT_EQ(info->width, -1);
    EXPECT_EQ(info->contentWidth, -1);
    EXPECT_EQ(info->flags, 0x20u);
  }
}

TEST_F(SimpleListTest, WalksFindsIgnoringCaseAndStopsAtTheEnd) {
  makeSimple({u"Alpha", u"Beta", u"Gamma"});
  EXPECT_EQ(simple->nextItem(), nullptr) << "no walk started";
  EXPECT_EQ(rowTexts(), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  EXPECT_EQ(simple->nextItem(), nullptr) << "the walk stays at its end";
  FXVIconItem* beta = simple->findItemByText(text(u"bETA"));
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(FXVSimpleList::rowIndex(beta), 2);
  EXPECT_EQ(simple->findItemByText(text(u"Bet")), nullptr);
  EXPECT_EQ(simple->findItemByText(text(u"Delta")), nullptr);
}

TEST_F(SimpleListTest, RemovingARowMovesTheCurrentRowToItsNeighbour) {
  makeSimple({u"Alpha", u"Beta", u"Gamma"});
  showTop();
  simple->setCurrentItem(simple->findItemByText(text(u"Beta")), true);
  EXPECT_FALSE(simple->removeItemByText(text(u"Delta")));
  struct Step {
    const char16_t* removed;
    const char16_t* current;
  };
  // The row after the removed one, else the one before; none when no row is left.
  const Step steps[] = {{u"BETA", u"Gamma"}, {u"gamma", u"Alpha"}, {u"Alpha", u"(none)"}};
  for (const Step& step : steps) {
    EXPECT_TRUE(simple->removeItemByText(text(step.removed)));
    EXPECT_EQ(currentText(), step.current);
    const FXVBrowserItem* current = simple->getBrowser()->getCurrentItem();
    if (simple->getCurrentItem() == nullptr)
      EXPECT_EQ(current, nullptr);
    else
      EXPECT_TRUE(current != nullptr && current->equals(simple->getCurrentItem()->getItem()));
    walk();
  }
  EXPECT_TRUE(rowTexts().empty());
  EXPECT_TRUE(simple->getBrowser()->isItemStateEmpty(FXVBrowser::SetSelected))
      << "the removed rows are forgotten by the browser";
}

TEST_F(SimpleListTest, RemovingTheRowAWalkStandsOnLetsTheWalkGoOn) {
  makeSimple({u"Alpha", u"Beta", u"Gamma"});
  ASSERT_EQ(simple->firstItem(), simple->findItemByText(text(u"Alpha")));
  simple->nextItem();
  EXPECT_TRUE(simple->removeItemByText(text(u"Beta")));
  FXVIconItem* next = simple->nextItem();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(FXVSimpleList::rowIndex(next), 3) << "Gamma, after Beta";
}

TEST_F(SimpleListTest, ARefreshKeepsEveryRowAndItsText) {
  makeSimple({u"Alpha", u"Beta"});
  showTop();
  simple->update(0xffffffffu);
  walk();
  simple->handle(simple, fxsel(MsgCommand, FXVIconList::IdRefresh), nullptr);
  walk();
  EXPECT_EQ(rowTexts(), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
  EXPECT_EQ(currentText(), u"Alpha") << "the current row is not refilled from the empty browser";
}

TEST_F(SimpleListTest, SelectionChecksAndEnabledStateGoThroughTheBrowser) {
  makeSimple({u"Alpha", u"Beta", u"Gamma"});
  FXVBrowser* rows = simple->getBrowser();
  FXVIconItem* beta = simple->findItemByText(text(u"Beta"));
  FXVIconItem* gamma = simple->findItemByText(text(u"Gamma"));
  simple->setItemChecked(beta, true, false);
  EXPECT_TRUE(rows->isChecked(beta->getItem()));
  EXPECT_FALSE(rows->isChecked(gamma->getItem()));
  simple->setItemEnabled(gamma, false, false);
  EXPECT_FALSE(rows->isEnabled(gamma->getItem()));
  simple->selectItem(gamma, true);
  EXPECT_FALSE(selected(gamma)) << "a disabled row cannot be selected";
  simple->setItemSelected(beta, true, false);
  EXPECT_TRUE(selected(beta));
  simple->setMode(FXVBrowser::ModeSingle | FXVBrowser::ModeSelect);
  EXPECT_EQ(simple->getMode(), FXVBrowser::ModeSingle | FXVBrowser::ModeSelect);
  simple->selectItem(simple->findItemByText(text(u"Alpha")), false);
  EXPECT_EQ(currentText(), u"Alpha");
  EXPECT_FALSE(selected(beta)) << "single selection keeps one row";
  simple->setItemEnabled(gamma, true, false);
  simple->setCurrentItem(gamma, false);
  EXPECT_EQ(currentText(), u"Gamma");
}

TEST_F(SimpleListTest, TheListReleasesItsBrowser) {
  const size_t before = FXVBrowser::registry().size();
  makeSimple({u"Alpha"});
  showTop();
  EXPECT_EQ(FXVBrowser::registry().size(), before + 1);
  delete simple;
  EXPECT_EQ(FXVBrowser::registry().size(), before);
}

}  // namespace VELMORA_TEST_FILE
