// The property sheet on a top window: the windows it is built of, the rows a rebuild makes from
// the items, the page shown for the current row and the order it is rebuilt in, a page that
// refuses to be left, the status row, applyAll and the tree pane's width kept in the settings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/splitter.h"
#include "toolkit/windows/main_window.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/dialogs/property_view.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/column_info.h"
#include "widgets/elements/icon_item.h"
#include "widgets/elements/simple_list.h"
#include "widgets/tests/operation/property_fixture.h"

namespace VELMORA_TEST_FILE {

using proptest::Journal;
using proptest::NumberItem;
using proptest::PropertyTest;
using proptest::RecordingItem;

constexpr uint32_t kDown = 0xFF54;

class PropertyViewTest : public PropertyTest {
 protected:
  // Top-level items A (with children A1 and A2) and B.
  void addItems() {
    a = add(nullptr, "A");
    a1 = add(a, "A1");
    a2 = add(a, "A2");
    b = add(nullptr, "B");
  }
  RecordingItem* add(FXVPropertyItem* parent, const std::string& name, bool applies = true) {
    return static_cast<RecordingItem*>(
        view->addItem(parent, new RecordingItem(journal, name, applies)));
  }
  // The row of an item.
  FXTreeItem* rowOf(const FXVPropertyItem* item) {
    for (FXTreeItem* row = view->getTree()->getFirstItem(); row; row = row->getBelow())
      if (row->getData() == item) return row;
    return nullptr;
  }
  // The page area's only window.
  FXWindow* page() { return view->getPageFrame()->getFirst(); }
  void key(uint32_t keysym) {
    for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
      GrInputEvent record;
      record.code = code;
      record.keysym = int(keysym);
      GrPostInputEvent(record);
      while (GrEventPending()) application().runOneEvent();
    }
  }

  RecordingItem* a = nullptr;
  RecordingItem* a1 = nullptr;
  RecordingItem* a2 = nullptr;
  RecordingItem* b = nullptr;
};

TEST_F(PropertyViewTest, BuildsTheTreePaneThePageAndAHiddenStatusRow) {
  for (bool withTree : {false, true}) {
    SCOPED_TRACE(withTree);
    makeView(withTree ? PropertyViewShowTree : 0);
    auto* splitter = dynamic_cast<FXSplitter*>(view->getFirst());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->getOptions() & 0xffff, 0xc00u);
    EXPECT_EQ(view->getFlags() & 0x20000001u, 0x20000001u) << "shown, taking part in updates";
    ASSERT_EQ(view->getTree() != nullptr, withTree);
    if (withTree) {
      FXWindow* pane = view->getTree()->getParent();
      EXPECT_EQ(pane->getParent(), splitter);
      EXPECT_EQ(std::u16string(pane->getSettingsName()), u"PropertyViewTree");
      EXPECT_EQ(pane->getOptions(), 0x3c00u);
      EXPECT_EQ(view->getTree()->getOptions(), 0x7300c00u);
      EXPECT_EQ(view->getTree()->getTarget(), view);
      EXPECT_EQ(view->getTree()->getSelector(), 62u);
      EXPECT_GE(view->getTree()->getDefaultWidth(), 200);
    }
    EXPECT_EQ(view->getPageFrame()->getOptions(), 0x3c00u);
    FXHorizontalFrame* status = view->getStatusRow();
    EXPECT_EQ(status->getOptions(), 0x410u);
    EXPECT_FALSE(status->isShown());
    auto* label = dynamic_cast<FXLabel*>(status->getFirst());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(optest::plain(label->getText()), optest::plain(catalogueText(1959)));
    EXPECT_FALSE(label->getText().empty());
    EXPECT_EQ(view->getProgressBar()->getTotal(), 100u);
    // The splitter fills the view.
    EXPECT_EQ(splitter->getWidth(), view->getWidth());
    EXPECT_EQ(splitter->getHeight(), view->getHeight());
    dropView();
  }
}

TEST_F(PropertyViewTest, RebuildMakesARowPerItemAndShowsTheFirstPage) {
  struct Case {
    uint32_t options;
    bool items;
    bool expanded;
  };
  for (const Case& c : {Case{PropertyViewShowTree, true, false},
                        Case{PropertyViewShowTree | PropertyViewExpandTree, true, true},
                        Case{PropertyViewShowTree, false, false}}) {
    SCOPED_TRACE(c.options + c.items);
    makeView(c.options);
    if (c.items) addItems();
    view->rebuildTree();
    // Again: the rows are made anew, not added.
    view->rebuildTree();
    layoutWindow();
    if (!c.items) {
      EXPECT_EQ(view->getTree()->getFirstItem(), nullptr);
      EXPECT_EQ(view->getCurrentTreeItem(), nullptr);
      EXPECT_EQ(page(), nullptr) << "no page without rows";
      dropView();
      continue;
    }
    const std::vector<FXVPropertyItem*> expected = {a, a1, a2, b};
    EXPECT_EQ(proptest::rowItems(*view), expected);
    EXPECT_EQ(optest::plain(rowOf(a2)->getText()), u"A2");
    EXPECT_EQ(rowOf(a1)->getParent(), rowOf(a));
    EXPECT_EQ(rowOf(a)->isExpanded(), c.expanded);
    EXPECT_EQ(view->getTree()->getCurrentItem(), rowOf(a));
    EXPECT_EQ(view->getCurrentTreeItem(), rowOf(a));
    // The base page: the caption, left-justified, the icon before it.
    auto* label = dynamic_cast<FXLabel*>(page());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(optest::plain(label->getText()), u"A");
    EXPECT_EQ(label->getOptions() & 0x1f8000, 0x108000u);
    EXPECT_TRUE(label->getFlags() & FXWindow::FlagCreated);
    EXPECT_EQ(a->getPageFrame(), view->getPageFrame());
    dropView();
    EXPECT_EQ(RecordingItem::deleted, 4) << "the view deletes its items and their children";
    RecordingItem::deleted = 0;
  }
}

TEST_F(PropertyViewTest, WithoutATreeNoPageIsShown) {
  makeView(0);
  addItems();
  view->rebuildTree();
  view->reshowCurrentPage();
  EXPECT_EQ(page(), nullptr);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PropertyViewTest, APageIsRebuiltAfterTheOldOneIsGone) {
  makeView(PropertyViewShowTree);
  addItems();
  view->rebuildTree();
  journal.clear();
  FXWindow* old = page();
  view->getTree()->setCurrentItem(rowOf(b), true);
  EXPECT_EQ(journal, (Journal{"leave A", "leave A1", "leave A2", "attach B", "page B"}));
  EXPECT_EQ(b->childrenAtAttach, 0) << "the old page is gone before attach";
  EXPECT_NE(page(), old);
  EXPECT_EQ(view->getPageFrame()->numChildren(), 1);
  EXPECT_TRUE(page()->getFlags() & FXWindow::FlagCreated) << "the new page is created";
  EXPECT_EQ(view->getCurrentTreeItem(), rowOf(b));
  journal.clear();
  view->reshowCurrentPage();
  EXPECT_EQ(journal, (Journal{"attach B", "page B"}));
}

TEST_F(PropertyViewTest, APageThatRefusesKeepsTheRowAndThePage) {
  makeView(PropertyViewShowTree);
  auto* number = static_cast<NumberItem*>(
      view->addItem(nullptr, new NumberItem(journal, "N", view)));
  b = add(nullptr, "B");
  view->rebuildTree();
  layoutWindow();
  FXTextField* field = number->field;
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(view->isModified());
  // The user types a letter into the field: the sheet is modified.
  field->setFocus();
  field->handle(field, fxsel(MsgFocusIn, 0), nullptr);
  GrInputEvent typed;
  typed.code = GrEventKeyPress;
  typed.keysym = 'x';
  typed.characterCount = 1;
  typed.firstCharacter = 'x';
  GrPostInputEvent(typed);
  while (GrEventPending()) application().runOneEvent();
  EXPECT_EQ(optest::plain(field->getText()), u"x1");
  EXPECT_TRUE(view->isModified());
  EXPECT_TRUE(view->getFlags() & 0x8000u);

  proptest::BoxAnswer answer(&application());
  // By the tree's own change notice, and by a Down key in the tree.
  answer.arm();
  EXPECT_EQ(view->handle(view->getTree(), fxsel(MsgChanged, 62), rowOf(b)), 0);
  EXPECT_EQ(answer.answered, 1);
  view->getTree()->setFocus();
  answer.arm();
  key(kDown);
  EXPECT_EQ(answer.answered, 2) << "each refusal tells the user";
  EXPECT_EQ(number->refusals, 2);
  EXPECT_EQ(view->getTree()->getCurrentItem(), rowOf(number));
  EXPECT_EQ(view->getCurrentTreeItem(), rowOf(number));
  EXPECT_EQ(page(), field) << "the page stays";
  EXPECT_TRUE(rowOf(number)->isSelected());
  EXPECT_FALSE(rowOf(b)->isSelected());

  // A number lets the user go.
  field->setText(optest::u16text(u"42"));
  key(kDown);
  EXPECT_EQ(view->getCurrentTreeItem(), rowOf(b));
  EXPECT_EQ(number->value, u"42");
  EXPECT_EQ(number->field, nullptr);
  EXPECT_EQ(answer.answered, 2);
  application().removeChores(&answer, 1);
}

TEST_F(PropertyViewTest, StatusRowAndProgress) {
  makeView(PropertyViewShowTree);
  const int32_t fullPage = view->getPageFrame()->getHeight();
  view->showStatus();
  layoutWindow();
  EXPECT_TRUE(view->getStatusRow()->isShown());
  EXPECT_GT(view->getStatusRow()->getHeight(), 0);
  EXPECT_LT(view->getPageFrame()->getHeight(), fullPage) << "the row takes its room below the page";
  for (const auto& [given, shown] : {std::pair{40u, 40u}, {0u, 0u}, {100u, 100u}, {250u, 100u}}) {
    view->setProgress(given);
    EXPECT_EQ(view->getProgress(), shown) << given;
  }
  view->hideStatus();
  layoutWindow();
  EXPECT_FALSE(view->getStatusRow()->isShown());
  EXPECT_EQ(view->getPageFrame()->getHeight(), fullPage);
  view->setModified(true);
  EXPECT_TRUE(view->isModified());
  view->setModified(false);
  EXPECT_FALSE(view->isModified());
}

TEST_F(PropertyViewTest, ApplyAllStopsAtTheFirstRefusalAndClearItemsTakesTheRows) {
  makeView(PropertyViewShowTree);
  a = add(nullptr, "A");
  add(a, "A1", false);
  add(a, "A2");
  b = add(nullptr, "B");
  EXPECT_FALSE(view->applyAll());
  EXPECT_EQ(journal, (Journal{"apply A", "apply A1"}));
  view->rebuildTree();
  journal.clear();
  view->clearItems();
  EXPECT_EQ(RecordingItem::deleted, 4);
  EXPECT_TRUE(view->getItems().empty());
  // No row is left to hand a deleted item to a change of page.
  EXPECT_EQ(view->getTree()->getFirstItem(), nullptr);
  EXPECT_EQ(view->getCurrentTreeItem(), nullptr);
  add(nullptr, "C");
  add(nullptr, "D");
  EXPECT_TRUE(view->applyAll());
  EXPECT_EQ(journal, (Journal{"apply C", "apply D"}));
}

TEST_F(PropertyViewTest, TheTreePaneWidthComesBackFromTheSettings) {
  makeView(PropertyViewShowTree);
  FXWindow* pane = view->getTree()->getParent();
  const int32_t first = pane->getWidth();
  EXPECT_GE(first, 200);
  pane->setWidth(first + 37);
  dropView();
  EXPECT_EQ(application().getRegistry()->readIntEntry(optest::u16text(u"PropertyViewTree"),
                                                      optest::u16text(u"Width"), -1),
            first + 37);
  makeView(PropertyViewShowTree);
  EXPECT_EQ(view->getTree()->getParent()->getWidth(), first + 37);
}

// Fills its page with name and value rows, as the disk screens' items do.
class DetailsItem : public RecordingItem {
 public:
  using RecordingItem::RecordingItem;
  void createPage(FXComposite*) override {
    addDetail(optest::u16text(u"Size"), optest::u16text(u"64 MiB"));
    addDetail(optest::u16text(u"File system"), optest::u16text(u"FAT16"));
  }
};

TEST_F(PropertyViewTest, DetailsGoIntoATwoColumnListOnThePage) {
  makeView(PropertyViewShowTree);
  auto* details = static_cast<DetailsItem*>(view->addItem(nullptr, new DetailsItem(journal, "D")));
  b = add(nullptr, "B");
  // Without a page nothing is made.
  details->addDetail(optest::u16text(u"Size"), optest::u16text(u"1"));
  EXPECT_EQ(details->getDetailsList(), nullptr);
  view->rebuildTree();
  layoutWindow();
  FXVSimpleList* list = details->getDetailsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(page(), list);
  EXPECT_EQ(list->getOptions() & 0x1000c00u, 0x1000c00u);
  EXPECT_EQ(list->getMode(), 16u);
  EXPECT_EQ(list->getBackColor().getColor(), view->getPageFrame()->getBackColor().getColor());
  FXVHeader* header = list->getHeader();
  ASSERT_NE(header, nullptr);
  for (int32_t column : {0, 1}) {
    const FXVColumnInfo* info = header->getColumnInfo(column);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id, column);
    EXPECT_EQ(info->flags & 6432u, 6432u);
    EXPECT_EQ(optest::plain(info->caption), optest::plain(catalogueText(1922 + column)));
  }
  std::vector<std::u16string> rows;
  for (FXVIconItem* row = list->firstItem(); row != nullptr; row = list->nextItem())
    rows.push_back(optest::plain(row->getCellText(0)) + u"=" + optest::plain(row->getCellText(1)));
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"Size=64 MiB", u"File system=FAT16"}));
  // Another page drops the list with the old page's windows; coming back makes a new one.
  view->getTree()->setCurrentItem(rowOf(b), true);
  EXPECT_EQ(details->getDetailsList(), list) << "kept until the item is attached again";
  view->getTree()->setCurrentItem(rowOf(details), true);
  ASSERT_NE(details->getDetailsList(), nullptr);
  EXPECT_EQ(view->getPageFrame()->numChildren(), 1);
  EXPECT_EQ(page(), details->getDetailsList());
}

}  // namespace VELMORA_TEST_FILE
