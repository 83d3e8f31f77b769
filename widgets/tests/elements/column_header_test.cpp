// The column header: the column menu driven by right clicks, hidden columns keeping their size
// and their notices, lookups, natural widths and the columns-changed command.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/draw/font.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "widgets/elements/column_header.h"
#include "widgets/tests/richtext/richtext_fixture.h"

namespace VELMORA_TEST_FILE {

constexpr uint32_t kHeaderId = 70;

FXVColumnInfo column(int32_t id, const char16_t* caption, uint32_t flags, int32_t width = 50,
                     const char16_t* key = u"") {
  FXVColumnInfo info;
  info.id = id;
  info.width = width;
  info.caption = richtest::u16(caption);
  info.flags = flags;
  info.key = richtest::u16(key);
  return info;
}

class ColumnHeaderTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    open(wintest::kScreen640x32);
    top = topLevel(0, 0, 400, 100);
    header = new FXVHeader(top, &target, kHeaderId, 0x20400, 0, 0, 400, 24, 2, 2, 2, 2);
  }
  void TearDown() override {
    delete top;
    close();
  }
  void showAll() {
    top->create();
    top->show();
    walk();
  }
  // The right button pressed and released over the header, through the input queue.
  void rightClickHeader() {
    for (int code : {GrEventRightPress, GrEventRightRelease}) {
      GrInputEvent record;
      record.code = code;
      record.x = 30;
      record.y = 10;
      record.window = GrWindowAt(record.x, record.y, false);
      GrPostInputEvent(record);
      while (GrEventPending()) app->runOneEvent();
    }
  }
  std::vector<FXMenuCommand*> menuEntries() const {
    std::vector<FXMenuCommand*> entries;
    if (header->getMenu() == nullptr) return entries;
    for (FXWindow* at = header->getMenu()->getFirst(); at != nullptr; at = at->getNext())
      if (auto* entry = dynamic_cast<FXMenuCommand*>(at)) entries.push_back(entry);
    return entries;
  }
  std::vector<wintest::Received> notices() const {
    std::vector<wintest::Received> all;
    for (uint32_t type : {MsgInserted, MsgDeleted, MsgChanged})
      for (const wintest::Received& record : target.ofType(type)) all.push_back(record);
    return all;
  }

  wintest::RecordingTarget target;
  wintest::TestContainer* top = nullptr;
  FXVHeader* header = nullptr;
};

TEST_F(ColumnHeaderTest, MenuListsColumnsWithTheirStates) {
  header->appendColumn(column(0, u"Name", ColumnAlwaysShown), false);
  header->appendColumn(column(1, u"Secret", ColumnNotInMenu), false);
  header->appendColumn(column(2, u"Size", 0), false);
  header->appendColumn(column(3, u"Date", ColumnHidden), false);
  showAll();
  rightClickHeader();
  const std::vector<FXMenuCommand*> entries = menuEntries();
  ASSERT_EQ(entries.size(), 3u);
  struct Expected {
    uint32_t selector;
    bool enabled, checked;
  };
  const Expected expected[] = {{63, false, true}, {65, true, true}, {66, true, false}};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i]->getSelector(), expected[i].selector);
    EXPECT_EQ(entries[i]->isEnabled(), expected[i].enabled);
    EXPECT_EQ(entries[i]->isChecked(), expected[i].checked);
  }
  // Choosing the size entry hides the column, tells the target and is left unhandled.
  EXPECT_EQ(header->handle(entries[1], fxsel(MsgCommand, 65), nullptr), 0);
  EXPECT_EQ(header->columnWidth(2), 0);
  ASSERT_EQ(target.ofType(MsgDeleted).size(), 1u);
  EXPECT_EQ(target.ofType(MsgDeleted)[0].identifier, kHeaderId);
  EXPECT_EQ(reinterpret_cast<intptr_t>(target.ofType(MsgDeleted)[0].data), 2);
}

TEST_F(ColumnHeaderTest, OnlyUnlistedColumnsShowNoMenu) {
  header->appendColumn(column(0, u"Name", ColumnNotInMenu), false);
  header->appendColumn(column(1, u"Check", ColumnNotInMenu), false);
  showAll();
  rightClickHeader();
  EXPECT_EQ(header->getMenu(), nullptr);
}

TEST_F(ColumnHeaderTest, ShowAndHideOnlyChangeAndTellOnChange) {
  header->appendColumn(column(0, u"Name", 0, 60), false);
  header->appendColumn(column(1, u"Size", 0, 80), false);
  header->appendColumn(column(2, u"Date", 0, 90), false);
  header->showColumn(1, true);
  EXPECT_TRUE(notices().empty());
  header->hideColumn(1, true);
  header->hideColumn(1, true);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(header->columnWidth(1), 0);
  EXPECT_EQ(header->getItemSize(1), 80);
  EXPECT_FALSE(header->isItemShown(1));
  EXPECT_EQ(header->getItemOffset(2), 60);
  header->showColumn(1, true);
  header->showColumn(1, true);
  ASSERT_EQ(target.ofType(MsgInserted).size(), 1u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(target.ofType(MsgInserted)[0].data), 1);
  EXPECT_EQ(header->columnWidth(1), 80);
  EXPECT_EQ(header->getItemOffset(2), 140);
  // Without notify nothing is sent.
  header->hideColumn(0, false);
  EXPECT_EQ(notices().size(), 2u);
}

TEST_F(ColumnHeaderTest, LookupsAndNaturalWidths) {
  header->appendColumn(column(7, u"Name", 0, 50, u"NAME"), false);
  header->appendColumn(column(9, u"", 0, 50, u"SIZE"), false);
  header->appendColumn(column(11, u"Other", 0, 50, u"SIZE"), false);
  EXPECT_EQ(header->findColumnByKey(richtest::u16(u"SIZE")), 1);
  EXPECT_EQ(header->findColumnByKey(richtest::u16(u"NONE")), -1);
  EXPECT_EQ(header->findColumn(11), 2);
  EXPECT_EQ(header->findColumn(8), -1);
  const int32_t frame = 2 + 2 + 2 * header->getBorderWidth();
  EXPECT_EQ(header->naturalWidth(-1), 0);
  EXPECT_EQ(header->naturalWidth(header->getNumItems()), 0);
  EXPECT_EQ(header->naturalWidth(0), frame + header->getFont()->getTextWidth(richtest::u16(u"Name")));
  EXPECT_EQ(header->naturalWidth(1), frame);
}

TEST_F(ColumnHeaderTest, ItemsComeFromTheDescription) {
  FXVColumnInfo info = column(5, u"Type", ColumnSortable, 70, u"TYPE");
  info.data = 1234;
  header->appendItem(richtest::u16(u"ignored"), nullptr, 3, &info);
  header->insertColumn(0, column(4, u"First", 0, -1), true);
  ASSERT_EQ(header->getNumItems(), 2);
  EXPECT_EQ(header->getItemText(1), richtest::u16(u"Type"));
  EXPECT_EQ(header->getItemSize(1), 70);
  EXPECT_EQ(reinterpret_cast<intptr_t>(header->getItemData(1)), 1234);
  EXPECT_EQ(header->getArrowDir(1), HeaderArrowNone);
  EXPECT_EQ(header->getColumnInfo(1)->key, richtest::u16(u"TYPE"));
  // A width of -1 (none) takes no room.
  EXPECT_EQ(header->getItemSize(0), 0);
  EXPECT_EQ(header->getColumnInfo(0)->width, -1);
  EXPECT_EQ(header->getItemOffset(1), 0);
  ASSERT_EQ(target.ofType(MsgInserted).size(), 1u);
}

TEST_F(ColumnHeaderTest, ColumnsChangedCommandTellsTheTarget) {
  header->handle(header, fxsel(MsgCommand, FXVHeader::IdColumnsChanged), nullptr);
  ASSERT_EQ(target.ofType(MsgChanged).size(), 1u);
  EXPECT_EQ(target.ofType(MsgChanged)[0].identifier, kHeaderId);
  EXPECT_EQ(reinterpret_cast<intptr_t>(target.ofType(MsgChanged)[0].data), -1);
}

}  // namespace VELMORA_TEST_FILE
