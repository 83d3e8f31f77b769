#include "diskadmin/tests/lists_fixture.h"

#include "toolkit/windows/shell.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

namespace datest {
void ListsTest::SetUp() {
  engine.computer = {{108, 1}};
  engine.settings[36] = kComputer;
  ModelDisk a;
  a.handle = kDiskA;
  a.answers = {{43, 0},
               {197, 2097151},
               {261, 512},
               {184, 3},
               {185, 1},
               {186, 1},
               {187, 0},
               {199, intptr_t(u"First disk")},
               {193, intptr_t("MODEL <b>1</b> & Co")}};
  // Primary D: (active, 80 % free), logical C: (10 % free of a large one), a free region, and a
  // primary without a letter.
  a.holders = {
      modelHolder(0x301, 0x401, 63, 1000,
                 {{231, 1},
                  {91, 1},
                  {2, 1},
                  {65, 0x07},
                  {82, 6},
                  {54, 'D'},
                  {206, 800},
                  {228, 1},
                  {41, 1},
                  {250, 3}}),
      modelHolder(0x302, 0, 1063, 5000, {{233, 1}, {65, 0x0F}}),
      modelHolder(
          0x303, 0x403, 1126, 4000,
          {{231, 1}, {65, 0x83}, {82, 4}, {54, 'C'}, {206, 400}, {228, 1}, {41, 5}, {250, 1}}),
      modelHolder(0x304, 0, 7000, 500, {{227, 1}}),
      modelHolder(0x306, 0x406, 8000, 1000,
                 {{231, 1}, {91, 1}, {65, 0x0C}, {82, 9}, {206, 100}, {228, 1}, {41, 2}, {250, 2}}),
  };
  ModelDisk b;
  b.handle = kDiskB;
  b.answers = {{43, 1}, {200, 'T'}, {197, 99999}, {261, 512}, {184, 1}};
  b.holders = {modelHolder(
      0x311, 0x411, 63, 100,
      {{231, 1}, {91, 1}, {65, 0x0B}, {82, 8}, {54, 'E'}, {206, 50}, {228, 1}, {41, 1}, {250, 4}})};
  engine.disks = {a, b};
  DaAppTest::SetUp();
}

void ListsTest::TearDown() {
  for (FXShell* shell : shells) delete shell;
  shells.clear();
  browsers.clear();
  DaAppTest::TearDown();
}

FXVDaBrowser* ListsTest::makeBrowser() {
  browsers.push_back(std::make_unique<FXVDaBrowser>(&da(), nullptr, 0));
  return browsers.back().get();
}

FXShell* ListsTest::makeShell(int32_t x, int32_t y, int32_t width, int32_t height) {
  auto* shell = new FXShell(&da(), 0, x, y, width, height);
  shells.push_back(shell);
  return shell;
}

void ListsTest::show(FXShell* shell, FXVIconList* list) {
  shell->create();
  shell->show();
  if (list != nullptr) {
    list->position(0, 0, shell->getWidth(), shell->getHeight());
    list->show();
    list->update(FXVBrowser::ChangeItems);
  }
  shell->layout();
  settle();
}

void ListsTest::settle() {
  while (da().handleChores()) {
  }
  da().forceRefresh();
  da().runWhileEventsFor(nullptr);
}

std::vector<std::u16string> ListsTest::shownColumns(FXVIconList* list) {
  std::vector<std::u16string> keys;
  FXVHeader* header = list->getHeader();
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    const FXVColumnInfo* info = header->getColumnInfo(i);
    if (!(info->flags & ColumnHidden)) keys.push_back(text(info->key));
  }
  return keys;
}

std::vector<FXVIconItem*> ListsTest::rows(FXVIconList* list) {
  std::vector<FXVIconItem*> found;
  for (FXVIconGroup* group : list->iconGroups())
    for (FXVTerminal* element : group->getElements())
      if (FXVIconItem* row = fxviconitemof(element)) found.push_back(row);
  return found;
}

std::u16string ListsTest::cell(FXVIconItem* row, int32_t column) {
  return text(row->getCellText(column));
}

}  // namespace datest
