// The icon list's remaining keys and its rename editor: DETAILS rows through group headers, the
// page keys, Delete and Insert through the browser's processor, numeric columns, and renames that
// the target takes, refuses or never sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "appframe/processor.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list_edit_field.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::IconTest;
using icontest::ListTarget;

constexpr int32_t kDetails = FXVIconList::ModeDetails;
constexpr int32_t kIcons = FXVIconList::ModeIcons;
constexpr uint32_t kHome = 0xFF50, kUp = 0xFF52, kDown = 0xFF54, kPageUp = 0xFF55,
                   kPageDown = 0xFF56, kEnd = 0xFF57, kReturn = 0xFF0D, kEscape = 0xFF1B,
                   kTab = 0xFF09, kDelete = 0xFF1C, kInsert = 0xFF63, kKeypadDelete = 0x7F9F;

FXUnicodeString Text(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

// Leaves keys to the list and records the rest; refuses renames when told to.
class KeyTarget : public ListTarget {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgKeyPress) return 0;
    ListTarget::handleUnmapped(sender, selector, data);
    return fxseltype(selector) == MsgChanged ? int32_t(takesRenames) : 1;
  }
  bool takesRenames = true;
};

class KeyTest : public IconTest {
 protected:
  void use(FXVIconList* made) {
    list = made;
    list->setTarget(&keys);
    showList();
  }
  void TearDown() override {
    if (list != nullptr) list->setTarget(&target);
    IconTest::TearDown();
  }
  int32_t press(uint32_t code) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = code;
    const int32_t answer = list->handle(list, fxsel(MsgKeyPress, 0), &event);
    list->update(FXVBrowser::ChangeCurrent);  // the browser's notice, delivered by hand
    list->layout();
    return answer;
  }
  FXVTerminal* element(int32_t group, int32_t index) {
    return list->iconGroups()[size_t(group)]->getElements()[size_t(index)];
  }
  FXVTerminal* header(int32_t group) { return list->iconGroups()[size_t(group)]; }
  static int32_t top(FXVTerminal* element) {
    FXVPoint corner{0, 0};
    element->toWindow(corner);
    return corner.y;
  }

  KeyTarget keys;
};

TEST_F(KeyTest, DetailsRowsPassThroughTheHeadersOfCollapsibleGroups) {
  // Items 0, 2, 4 in the first group and 1, 3, 5 in the second.
  use(makeList(6, 2, FXVIconList::ListDefaultColumns | FXVIconList::ListCollapsible, {kDetails}));
  struct Step {
    uint32_t code;
    int32_t group;
    int32_t index;  // -1: the group's header
  };
  const Step steps[] = {
      {kHome, 0, 0}, {kDown, 0, 1}, {kDown, 0, 2}, {kDown, 1, -1}, {kDown, 1, 0},
      {kUp, 1, -1},  {kUp, 0, 2},   {kEnd, 1, 2},  {kDown, 1, 2},  {kUp, 1, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(press(step.code), 1) << std::hex << step.code;
    FXVTerminal* expected = step.index < 0 ? header(step.group) : element(step.group, step.index);
    EXPECT_EQ(list->getFocusElement(), expected)
        << std::hex << step.code << std::dec << " to " << step.group << "/" << step.index;
  }
}

TEST_F(KeyTest, DetailsRowsSkipTheHeaderOfADisabledGroupItemAndPlainListsSkipHeaders) {
  use(makeList(4, 2, FXVIconList::ListDefaultColumns | FXVIconList::ListGroupChecks, {kDetails}));
  auto* second = static_cast<FXVIconGroup*>(header(1));
  browser->setItemEnabled(second->getDescriptor(), false, false);
  press(kHome);
  press(kDown);
  ASSERT_EQ(list->getFocusElement(), element(0, 1));
  press(kDown);
  EXPECT_EQ(list->getFocusElement(), element(1, 0)) << "the disabled group's header is skipped";
  press(kUp);
  EXPECT_EQ(list->getFocusElement(), element(0, 1));
}

TEST_F(KeyTest, PlainDetailsRowsNeverStopOnHeaders) {
  use(makeList(4, 2, FXVIconList::ListDefaultColumns, {kDetails}));
  press(kHome);
  press(kDown);
  press(kDown);
  EXPECT_EQ(list->getFocusElement(), element(1, 0));
}

TEST_F(KeyTest, PageKeysMoveAPageAndOnTheEdgesOnlyScroll) {
  use(makeList(200, 1, FXVIconList::ListDefaultColumns, {kDetails}, 200, 150));
  FXScrollbar* bar = list->verticalScrollbar();
  ASSERT_TRUE(bar->isShown());
  const int32_t page = bar->getPage();
  press(kHome);
  // Each press lands on the first row whose bottom reaches a page below the old focus row, as
  // the rows lay before the view followed the focus.
  const auto& rows = list->iconGroups()[0]->getElements();
  auto pressPage = [&](uint32_t code, int32_t& line) {
    std::map<FXVTerminal*, int32_t> tops;
    for (FXVTerminal* row : rows) tops[row] = top(row);
    line = tops[list->getFocusElement()] + (code == kPageDown ? page : -page);
    EXPECT_EQ(press(code), 1);
    return tops;
  };
  for (int32_t round = 0; round < 3; ++round) {
    FXVTerminal* before = list->getFocusElement();
    int32_t line = 0;
    auto tops = pressPage(kPageDown, line);
    FXVTerminal* after = list->getFocusElement();
    ASSERT_NE(after, before);
    EXPECT_GE(tops[after] + after->getHeight(), line);
    EXPECT_LT(tops[after], line) << "the row above it, as tall, does not reach the line";
  }
  int32_t line = 0;
  auto tops = pressPage(kPageUp, line);
  FXVTerminal* back = list->getFocusElement();
  EXPECT_LE(tops[back] - back->getHeight(), line);
  EXPECT_GT(tops[back], line) << "the row below it, as tall, does not reach the line";

  press(kEnd);
  FXVTerminal* last = list->getFocusElement();
  list->setPosition(0, 0);
  EXPECT_EQ(press(kPageDown), 1);
  EXPECT_EQ(list->getFocusElement(), last) << "on the last item the focus stays";
  EXPECT_EQ(list->getYPosition(), list->viewportHeight() - list->contentHeight())
      << "and the view goes to the bottom";
  press(kHome);
  list->setPosition(0, -100);
  EXPECT_EQ(press(kPageUp), 1);
  EXPECT_EQ(list->getFocusElement(), element(0, 0));
  EXPECT_EQ(list->getYPosition(), 0);
}

TEST_F(KeyTest, PageKeysWithoutAFocusElement) {
  use(makeList(0, 1, FXVIconList::ListDefaultColumns, {kDetails}));
  EXPECT_EQ(press(kPageUp), 1) << "Page Up is taken";
  EXPECT_EQ(press(kPageDown), 0) << "Page Down is left";
}

// Records the runs of one processor operation.
class CountingOperation : public FXVProcessorOperation {
 public:
  using FXVProcessorOperation::FXVProcessorOperation;
  int32_t execute(void* data) override {
    ++runs;
    EXPECT_EQ(data, nullptr);
    return 1;
  }
  int32_t update(FXObject*, void*) override { return 1; }
  int32_t runs = 0;
};

TEST_F(KeyTest, DeleteAndInsertRunTheProcessorsOperations) {
  use(makeList(3, 1, FXVIconList::ListDefaultColumns, {kIcons}));
  EXPECT_EQ(press(kDelete), 0) << "no processor";
  auto* processor = new FXVProcessor(nullptr, nullptr, 0);  // the browser's to delete
  auto* remove = new CountingOperation(66, processor);
  browser->setProcessor(processor);
  struct Step {
    uint32_t code;
    int32_t answer;
    int32_t runs;
  };
  const Step steps[] = {{kDelete, 1, 1}, {kKeypadDelete, 1, 2}, {kInsert, 0, 2}};
  for (const Step& step : steps) {
    EXPECT_EQ(press(step.code), step.answer) << std::hex << step.code;
    EXPECT_EQ(remove->runs, step.runs);
  }
}

TEST_F(KeyTest, NumericColumnsCompareByValueAndPutTextsAfterEveryNumber) {
  use(makeList(5, 1, FXVIconList::ListDefaultColumns, {kDetails}));
  constexpr int32_t kSize = 5;
  FXVColumnInfo info;
  info.id = kSize;
  info.caption = FXUnicodeString::fromUtf16(u"Size");
  info.flags = ColumnSortable | ColumnNumericSort;
  list->appendColumn(info);
  auto* a = static_cast<FXVIconItem*>(element(0, 0));
  auto* b = static_cast<FXVIconItem*>(element(0, 1));
  struct Case {
    const char16_t* left;
    const char16_t* right;
    int32_t order;
  };
  const Case cases[] = {
      {u"9", u"10", -1},  {u"10", u"9", 1},   {u"10", u"10", 0},   {u"2.5", u"2.25", 1},
      {u"abc", u"5", 1},  {u"5", u"abc", -1}, {u"-3", u"2", -1},   {u"abc", u"ABC", 0},
      {u"abc", u"b", -1}, {u"B", u"abc", 1},  {u"NaN", u"7", 1},
  };
  for (const Case& c : cases) {
    a->setCellText(kSize, FXUnicodeString::fromUtf16(c.left));
    b->setCellText(kSize, FXUnicodeString::fromUtf16(c.right));
    EXPECT_EQ(list->compareItems(a, b, kSize), c.order) << "case " << &c - cases;
  }
  // A mix of numbers and texts comes out the same from any starting order, both ways.
  const std::vector<FXUnicodeString> sorted = {Text(u"2"), Text(u"9"), Text(u"10"), Text(u"x"),
                                               Text(u"Y")};
  const std::vector<FXUnicodeString> reversed(sorted.rbegin(), sorted.rend());
  std::vector<size_t> start = {0, 1, 2, 3, 4};
  do {
    const auto& rows = list->iconGroups()[0]->getElements();
    for (size_t i = 0; i < rows.size(); ++i)
      static_cast<FXVIconItem*>(rows[i])->setCellText(kSize, sorted[start[i]]);
    for (int32_t order : {1, -1}) {
      list->setSort(kSize, order);
      list->sort();
      std::vector<FXUnicodeString> texts;
      for (FXVTerminal* row : list->iconGroups()[0]->getElements())
        texts.push_back(static_cast<FXVIconItem*>(row)->getCellText(kSize));
      EXPECT_EQ(texts, order == 1 ? sorted : reversed);
    }
  } while (std::next_permutation(start.begin(), start.end()));
}

TEST_F(KeyTest, ARenameStaysOnlyWhenTheTargetTakesIt) {
  struct Case {
    uint32_t endKey;
    bool takes;
    const char16_t* text;  // the cell afterwards
    bool notified;
    int32_t answer;  // Tab goes on to the list's own keys, which leave it
  };
  const Case cases[] = {
      {kReturn, true, u"Renamed", true, 1},
      {kTab, true, u"Renamed", true, 0},
      {kReturn, false, u"Item 0", true, 1},
      {kEscape, true, u"Item 0", false, 1},
  };
  use(makeList(3, 1, FXVIconList::ListDefaultColumns, {kDetails}));
  auto* item = static_cast<FXVIconItem*>(element(0, 0));
  for (const Case& c : cases) {
    item->setCellText(ColumnName, FXUnicodeString::fromUtf16(u"Item 0"));
    keys.takesRenames = c.takes;
    keys.notices.clear();
    ASSERT_TRUE(list->beginEdit(item, ColumnName));
    EXPECT_FALSE(list->beginEdit(item, ColumnName)) << "one rename at a time";
    FXVIconListEditFiled* editor = list->getRenameEditor();
    EXPECT_EQ(editor->getText(), Text(u"Item 0"));
    EXPECT_EQ(editor->getSelEndPos() - editor->getSelStartPos(), 6) << "all of it selected";
    list->layout();
    EXPECT_TRUE(editor->isShown());
    editor->setText(FXUnicodeString::fromUtf16(u"Renamed"));
    EXPECT_EQ(press(c.endKey), c.answer);
    EXPECT_FALSE(list->isRenaming());
    EXPECT_FALSE(editor->isShown());
    EXPECT_EQ(item->getCellText(ColumnName), Text(c.text)) << std::hex << c.endKey;
    bool notified = false;
    for (const auto& notice : keys.notices)
      notified |= notice.type == MsgChanged && notice.data == reinterpret_cast<intptr_t>(item);
    EXPECT_EQ(notified, c.notified) << std::hex << c.endKey;
  }
}

TEST_F(KeyTest, TheEditorSitsOnTheLabelInEachMode) {
  struct Case {
    int32_t mode;
    bool wraps;
  };
  for (const Case c : {Case{kDetails, false}, Case{kIcons, true}}) {
    use(makeList(3, 1, FXVIconList::ListDefaultColumns, {c.mode}));
    auto* item = static_cast<FXVIconItem*>(element(0, 1));
    ASSERT_TRUE(list->beginEdit(item, ColumnName));
    list->layout();
    FXVIconListEditFiled* editor = list->getRenameEditor();
    const FXVRect label = item->getTextRect(ColumnName);
    FXVPoint corner{label.x, label.y};
    item->toWindow(corner);
    EXPECT_EQ(editor->getX(), corner.x - editor->getLeftMargin()) << c.mode;
    EXPECT_EQ(list->getCurrentStyle().font, editor->getFont());
    EXPECT_EQ((editor->getEditorStyle() & TextWordWrap) != 0, c.wraps) << c.mode;
    if (c.wraps) {
      EXPECT_LE(editor->getWidth(), editor->getDefaultWidth()) << "no wider than its text";
      EXPECT_GE(editor->getY(), corner.y - editor->getTopMargin());
      EXPECT_LE(editor->getY(), corner.y + label.h / 2) << "on the label";
    } else {
      EXPECT_EQ(editor->getY(), corner.y - editor->getTopMargin());
      EXPECT_GE(editor->getWidth(), editor->getDefaultWidth());
    }
    list->endEdit(false);
    list->layout();
    EXPECT_FALSE(editor->isShown());
    list->setTarget(&target);
    delete IconTest::top;
    list = nullptr;
  }
}

TEST_F(KeyTest, UpAndDownPastTheEndsScrollTheViewAndKeepTheFocus) {
  use(makeList(200, 1, FXVIconList::ListDefaultColumns, {kDetails}, 200, 150));
  press(kEnd);
  FXVTerminal* last = list->getFocusElement();
  list->setPosition(0, 0);
  EXPECT_EQ(press(kDown), 1);
  EXPECT_EQ(list->getFocusElement(), last);
  EXPECT_EQ(list->getYPosition(), list->viewportHeight() - list->contentHeight());
  press(kHome);
  list->setPosition(0, -100);
  EXPECT_EQ(press(kUp), 1);
  EXPECT_EQ(list->getFocusElement(), element(0, 0));
  EXPECT_EQ(list->getYPosition(), 0);
}

}  // namespace VELMORA_TEST_FILE
