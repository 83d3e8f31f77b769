// The choose-details dialog over an icon list's header: which columns it lists and how, moving
// rows, what OK does to the header's order and visibility, Cancel, the list's command that runs
// it, and its picture.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "widgets/dialogs/choose_details_dialog.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/simple_list.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

struct Column {
  const char16_t* key;
  int32_t id;
  uint32_t flags;
};

// NAME is always shown; KEPT is out of the menu; GHOST is hidden and always shown; TYPE hidden.
const Column kColumns[] = {
    {u"NAME", 0, 0x10920},  {u"KEPT", 4, 0x1120},  {u"SIZE", 1, 0x120},
    {u"GHOST", 2, 0xd20},   {u"TYPE", 3, 0x520},
};

// Runs a step from inside the next modal loop.
class LoopStep : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    if (action) action();
    return 1;
  }
  std::function<void()> action;
};

class ChooseDetailsTest : public icontest::IconTest {
 protected:
  void TearDown() override {
    delete dialog;
    IconTest::TearDown();
  }
  void makeColumns() {
    makeList(3, 1, 0, {FXVIconList::ModeDetails});
    for (const Column& column : kColumns) {
      FXVColumnInfo info;
      info.id = column.id;
      info.key = U(column.key);
      info.caption = U(column.key);
      info.flags = column.flags;
      list->appendColumn(info);
    }
    header = list->getHeader();
  }
  FXVChooseDetailsDialog* open() {
    dialog = new FXVChooseDetailsDialog(top, header);
    rows = dialog->getColumnList();
    return dialog;
  }
  // The header as "KEY" for a shown column and "-KEY" for a hidden one, in order.
  std::vector<std::u16string> headerState() const {
    std::vector<std::u16string> state;
    for (int32_t i = 0; i < header->getNumItems(); ++i) {
      const FXVColumnInfo* info = header->getColumnInfo(i);
      state.push_back(((info->flags & ColumnHidden) ? u"-" : u"") + std::u16string(info->key.text()));
    }
    return state;
  }
  // The rows as "[x]KEY" (checked) or "[ ]KEY", with "!" for a disabled row and "*" for the
  // current one.
  std::vector<std::u16string> rowState() const {
    std::vector<std::u16string> state;
    FXVBrowser* browser = rows->getBrowser();
    for (FXVIconItem* row = rows->firstItem(); row != nullptr; row = rows->nextItem()) {
      std::u16string line = browser->isChecked(row->getItem()) ? u"[x]" : u"[ ]";
      line += row->getCellText(ColumnName).text();
      if (!browser->isEnabled(row->getItem())) line += u"!";
      if (row == rows->getCurrentItem()) line += u"*";
      EXPECT_EQ(dialog->columnOfRow(row).key, row->getCellText(ColumnName))
          << "a row's column travels with its text";
      state.push_back(line);
    }
    return state;
  }
  void command(uint32_t id) { dialog->handle(dialog, fxsel(MsgCommand, id), nullptr); }

  FXVHeader* header = nullptr;
  FXVChooseDetailsDialog* dialog = nullptr;
  FXVSimpleList* rows = nullptr;
};

TEST_F(ChooseDetailsTest, ListsTheMenuColumnsCheckedWhenShownAndAlwaysShownOnesDisabled) {
  makeColumns();
  open();
  EXPECT_EQ(rowState(), (std::vector<std::u16string>{u"[x]NAME!*", u"[x]SIZE", u"[ ]TYPE"}));
  EXPECT_EQ(rows->getHeader()->getNumItems(), 2);
  EXPECT_EQ(rows->getHeader()->getColumnInfo(0)->id, ColumnCheck);
  EXPECT_EQ(rows->getHeader()->getColumnInfo(1)->id, ColumnName);
  EXPECT_EQ(dialog->getMinWidth(), 300);
  EXPECT_EQ(dialog->getMinHeight(), 350);
}

TEST_F(ChooseDetailsTest, MovesCarryTheSelectionAndStopAtEitherEnd) {
  makeColumns();
  open();
  command(FXVChooseDetailsDialog::IdMoveUp);
  EXPECT_EQ(rowState(), (std::vector<std::u16string>{u"[x]NAME!*", u"[x]SIZE", u"[ ]TYPE"}))
      << "up on the first row";
  rows->setCurrentItem(rows->findItemByText(U(u"TYPE")), false);
  command(FXVChooseDetailsDialog::IdMoveDown);
  EXPECT_EQ(rowState(), (std::vector<std::u16string>{u"[x]NAME!", u"[x]SIZE", u"[ ]TYPE*"}))
      << "down on the last row";
  command(FXVChooseDetailsDialog::IdMoveUp);
  command(FXVChooseDetailsDialog::IdMoveUp);
  EXPECT_EQ(rowState(), (std::vector<std::u16string>{u"[ ]TYPE*", u"[x]NAME!", u"[x]SIZE"}));
  FXVBrowser* browser = rows->getBrowser();
  EXPECT_TRUE(browser->isSelected(rows->getCurrentItem()->getItem()));
  EXPECT_FALSE(browser->isSelected(rows->findItemByText(U(u"NAME"))->getItem()));
  EXPECT_EQ(headerState(),
            (std::vector<std::u16string>{u"NAME", u"KEPT", u"SIZE", u"-GHOST", u"-TYPE"}))
      << "moving rows leaves the header alone";
}

// TYPE moved above SIZE and shown, SIZE hidden; then OK or Cancel.
TEST_F(ChooseDetailsTest, OkOrdersAndShowsTheColumnsAsTheRowsSayCancelLeavesThemAlone) {
  struct Case {
    uint32_t closedWith;
    std::vector<std::u16string> header;
  };
  // KEPT holds its place; the hidden always-shown GHOST goes behind the listed columns.
  // Cancel first: OK then starts from the same header.
  const Case cases[] = {
      {FXDialogBox::IdCancel, {u"NAME", u"KEPT", u"SIZE", u"-GHOST", u"-TYPE"}},
      {FXDialogBox::IdAccept, {u"NAME", u"KEPT", u"TYPE", u"-SIZE", u"-GHOST"}},
  };
  makeColumns();
  for (const Case& row : cases) {
    open();
    rows->setCurrentItem(rows->findItemByText(U(u"TYPE")), false);
    command(FXVChooseDetailsDialog::IdMoveUp);
    rows->setItemChecked(rows->findItemByText(U(u"TYPE")), true, false);
    rows->setItemChecked(rows->findItemByText(U(u"SIZE")), false, false);
    command(row.closedWith);
    EXPECT_EQ(headerState(), row.header) << "closed with " << row.closedWith;
    delete dialog;
    dialog = nullptr;
  }
}

TEST_F(ChooseDetailsTest, TheListsCommandRunsTheDialogModally) {
  makeColumns();
  showList();
  LoopStep step;
  bool ranTheDialog = false;
  step.action = [&] {
    if (auto* running = dynamic_cast<FXVChooseDetailsDialog*>(application().getModalWindow())) {
      ranTheDialog = true;
      FXVSimpleList* shownRows = running->getColumnList();
      shownRows->setItemChecked(shownRows->findItemByText(U(u"TYPE")), true, false);
      running->handle(running, fxsel(MsgCommand, FXDialogBox::IdAccept), nullptr);
    }
  };
  application().addChore(&step, 1);
  list->handle(list, fxsel(MsgCommand, FXVIconList::IdChooseDetails), nullptr);
  EXPECT_TRUE(ranTheDialog);
  EXPECT_EQ(headerState(),
            (std::vector<std::u16string>{u"NAME", u"KEPT", u"SIZE", u"TYPE", u"-GHOST"}));
}

TEST_F(ChooseDetailsTest, LooksAsDrawn) {
  makeColumns();
  open();
  dialog->create();
  dialog->showPlaced(5);
  walk();
  EXPECT_TRUE(windowMatches(dialog, "choose_details_dialog"));
}

}  // namespace VELMORA_TEST_FILE
