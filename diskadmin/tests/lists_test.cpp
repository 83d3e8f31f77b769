// The partition and disk lists over a model of the engine: their columns by default and by the
// "ColVis" setting, the rows and their cells, the groups under disks, the sort rules, the status
// line's help and the location of the disk list; one list in DETAILS mode against a golden picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/pinned_locale.h"
#include "diskadmin/da_disk_list.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/lists_fixture.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/core/message_types.h"
#include "toolkit/io/registry.h"
#include "toolkit/windows/shell.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueText;
using datest::text;
using Columns = std::vector<std::u16string>;
using PartitionList = FXVDaPartitionList;

class DaListsTest : public datest::ListsTest {
 protected:
  PartitionList* partitionList(uint32_t options, int32_t width = 480, int32_t height = 200) {
    browser = makeBrowser();
    shell = makeShell(0, 0, width, height);
    auto* list = new PartitionList(shell, browser, options);
    list->pushViewMode(FXVIconList::ModeDetails);
    return list;
  }
  FXVDaDiskList* diskList() {
    browser = makeBrowser();
    shell = makeShell(0, 0, 480, 200);
    auto* list = new FXVDaDiskList(shell, browser, 0);
    list->pushViewMode(FXVIconList::ModeDetails);
    return list;
  }
  // The rows' cells of the column, in view order.
  static std::vector<std::u16string> column(FXVIconList* list, int32_t id) {
    std::vector<std::u16string> cells;
    for (FXVIconItem* row : rows(list)) cells.push_back(cell(row, id));
    return cells;
  }
  void sortBy(FXVIconList* list, int32_t id) {
    list->setSort(id, 1);
    list->sort();
  }

  FXVDaBrowser* browser = nullptr;
  FXShell* shell = nullptr;
  // Sizes and numbers as the golden picture shows them.
  core_test::PinnedLocale locale{"en_US"};
};

TEST_F(DaListsTest, PartitionColumnsByDefaultAndWithDeviceNames) {
  PartitionList* list = partitionList(0);
  show(shell, list);
  EXPECT_EQ(shownColumns(list), (Columns{u"NAME", u"FLAGS", u"CAPACITY", u"FREE", u"TYPE"}));
  EXPECT_EQ(list->getHeader()->getNumItems(), 19) << "every column is there, hidden or not";
  const FXVColumnInfo* freePercent = list->getHeader()->getColumnInfo(7);
  EXPECT_EQ(text(freePercent->key), u"FREEPERCENT");
  EXPECT_EQ(freePercent->flags, 0x2522u);
  EXPECT_EQ(text(freePercent->caption), catalogueText(1746));

  engine.computer[108] = 3;
  PartitionList* named = partitionList(0);
  show(shell, named);
  EXPECT_EQ(shownColumns(named),
            (Columns{u"NAME", u"PATH", u"FLAGS", u"CAPACITY", u"FREE", u"TYPE"}));
}

TEST_F(DaListsTest, TheColVisSettingShowsExactlyItsColumns) {
  da().getRegistry()->writeStringEntry(FXUnicodeString::fromUtf16(u"DaPartitions"),
                                       FXUnicodeString::fromUtf16(u"ColVis"),
                                       FXUnicodeString::fromUtf16(u"NAME,LETTER,USED,BEGIN,"));
  PartitionList* list = partitionList(0);
  list->setSettingsName(u"DaPartitions");
  show(shell, list);
  EXPECT_EQ(shownColumns(list), (Columns{u"NAME", u"LETTER", u"USED", u"BEGIN"}));
}

TEST_F(DaListsTest, RowsAreThePartitionsAndFreeRegionsOfEveryDisk) {
  PartitionList* list = partitionList(0);
  show(shell, list);
  sortBy(list, PartitionList::ColumnBegin);
  // D and E both begin at sector 63: the sort is stable, disk A was listed first.
  // No disk and no extended partition; both disks' holders in one group without grouping.
  EXPECT_EQ(list->iconGroups().size(), 1u);
  EXPECT_EQ(column(list, PartitionList::ColumnLetter),
            (std::vector<std::u16string>{u"D", u"E", u"C", u"", u""}));
  EXPECT_EQ(column(list, PartitionList::ColumnTypeNumber),
            (std::vector<std::u16string>{u"7h", u"0Bh", u"83h", u"", u"0Ch"}));
  EXPECT_EQ(column(list, PartitionList::ColumnEnd)[1], u"162");
  EXPECT_EQ(column(list, PartitionList::ColumnFreePercent)[0], u"80");
  EXPECT_EQ(column(list, PartitionList::ColumnNumber)[2], u"5");

  browser->setKindInSecondSet(FXVDaBrowserItem::KindUnallocated, false, false);
  list->update(FXVBrowser::ChangeItems);
  EXPECT_EQ(rows(list).size(), 4u) << "a hidden kind leaves the list";
}

// The engine's values changed (0x400): the focused row reads its item again, the rows stay.
TEST_F(DaListsTest, AValueChangeRefillsTheFocusedRow) {
  PartitionList* list = partitionList(0);
  show(shell, list);
  sortBy(list, PartitionList::ColumnBegin);
  const std::vector<FXVIconItem*> before = rows(list);
  list->setFocusItem(before[0]->getItem());
  engine.disks[0].holders[0].answers[206] = 200;
  engine.disks[1].holders[0].answers[206] = 10;
  list->update(FXVBrowser::ChangeCurrentData);
  EXPECT_EQ(rows(list), before);
  const std::vector<std::u16string> free = column(list, PartitionList::ColumnFreePercent);
  EXPECT_EQ(free[0], u"20");
  EXPECT_EQ(free[1], u"50") << "a row without the focus keeps its cells";
}

TEST_F(DaListsTest, GroupsUnderDisksOnlyWithTheGroupingOption) {
  PartitionList* list = partitionList(FXVDaListView::GroupByDisk);
  show(shell, list);
  const std::vector<FXVIconGroup*> groups = list->iconGroups();
  ASSERT_EQ(groups.size(), 2u);
  std::vector<std::pair<int32_t, std::u16string>> seen;
  for (FXVIconGroup* group : groups) {
    const auto* disk = daItemAs<FXVDaDisk>(group->getDescriptor());
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(group->getId(), int32_t(disk->disk));
    EXPECT_EQ(group->getTitle(), browser->getItemText(disk));
    seen.emplace_back(disk->getKind(), text(group->getDescription()));
    EXPECT_EQ(group->getElements().size(), disk->disk == kDiskA ? 4u : 1u);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, std::u16string>>{
                      {FXVDaBrowserItem::KindDisk, catalogueText(727)},
                      {FXVDaBrowserItem::KindLetterDisk, catalogueText(2478)}}));
}

TEST_F(DaListsTest, SortRules) {
  PartitionList* list = partitionList(0);
  show(shell, list);
  struct Case {
    int32_t column;
    std::vector<std::u16string> letters;  // LETTER cells in sorted order; "-" the free region
  };
  // Holders: E (100 sectors, 50 free), D (1000, 800 free, active), C (4000, 400 free, logical),
  // the free region (500), and a primary without a letter (1000, 100 free).
  const Case cases[] = {
      {PartitionList::ColumnLetter, {u"C", u"D", u"E", u"", u""}},
      {ColumnName, {u"C", u"D", u"E", u"", u""}},
      // By free sectors, not by the percent's text: 50 of 100 before 400 of 4000.
      {PartitionList::ColumnFreePercent, {u"", u"E", u"", u"C", u"D"}},
      {PartitionList::ColumnFree, {u"", u"E", u"", u"C", u"D"}},
      // The free region has nothing free: all of it counts as used.
      {PartitionList::ColumnUsed, {u"E", u"D", u"", u"", u"C"}},
      {PartitionList::ColumnCapacity, {u"E", u"", u"D", u"", u"C"}},
      // Not active before active; within each, others before primaries (ties keep the order
      // of the sort before).
      {PartitionList::ColumnFlags, {u"", u"C", u"E", u"", u"D"}},
      {PartitionList::ColumnNumberLinux, {u"", u"C", u"", u"D", u"E"}},
  };
  for (const Case& c : cases) {
    sortBy(list, c.column);
    EXPECT_EQ(column(list, PartitionList::ColumnLetter), c.letters) << c.column;
  }
  list->setSort(PartitionList::ColumnLetter, -1);
  list->sort();
  EXPECT_EQ(column(list, PartitionList::ColumnLetter)[2], u"E") << "the list's direction applies";
}

TEST_F(DaListsTest, WithDeviceNamesTheNameColumnSortsByTheDeviceNumber) {
  engine.computer[108] = 3;
  PartitionList* list = partitionList(0);
  show(shell, list);
  sortBy(list, ColumnName);
  EXPECT_EQ(column(list, PartitionList::ColumnLetter),
            (std::vector<std::u16string>{u"", u"C", u"", u"D", u"E"}));
}

TEST_F(DaListsTest, CheckMarksByTheListsOwnOption) {
  for (uint32_t options : {0u, uint32_t(PartitionList::ListChecks)}) {
    PartitionList* list = partitionList(options);
    show(shell, list);
    EXPECT_EQ(list->getHeader()->findColumn(ColumnCheck) >= 0, options != 0) << options;
  }
}

// Answers the status line's query as the status line would record it.
class HelpRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (selector == fxsel(MsgCommand, FXWindow::IdSetStringValue))
      answers.push_back(text(*static_cast<FXUnicodeString*>(data)));
    return 1;
  }
  std::vector<std::u16string> answers;
};

TEST_F(DaListsTest, CategoryModeHelpIsTheHoveredRowsDescription) {
  PartitionList* list = partitionList(0);
  list->pushViewMode(FXVIconList::ModeCategory);
  show(shell, list);
  list->setViewMode(FXVIconList::ModeCategory, false);
  FXVIconItem* hovered = rows(list).at(1);
  list->setHotElement(hovered);
  HelpRecorder status;
  list->handle(&status, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr);
  ASSERT_EQ(status.answers.size(), 1u);
  EXPECT_EQ(status.answers[0], text(browser->getItemDescription(hovered->getItem())));
  EXPECT_FALSE(status.answers[0].empty());
}

TEST_F(DaListsTest, DiskRowsWithTheirInterfaceJoinedAndLiteralModel) {
  FXVDaDiskList* list = diskList();
  show(shell, list);
  EXPECT_EQ(shownColumns(list), (Columns{u"NAME", u"CAPACITY", u"MODEL", u"IFACE"}));
  EXPECT_EQ(text(list->getHeader()->getColumnInfo(0)->caption), catalogueText(650));
  const std::vector<FXVIconItem*> disks = rows(list);
  ASSERT_EQ(disks.size(), 2u);
  const auto* diskA = daItemAs<FXVDaDisk>(disks[0]->getItem());
  ASSERT_NE(diskA, nullptr);
  FXUnicodeString name, position;
  ASSERT_TRUE(diskA->getProperty(5, name));
  ASSERT_TRUE(diskA->getProperty(6, position));
  ASSERT_EQ(text(position).substr(0, 1), u"(");
  EXPECT_EQ(cell(disks[0], FXVDaDiskList::ColumnInterface), text(name) + text(position));
  EXPECT_EQ(cell(disks[0], FXVDaDiskList::ColumnModel), u"MODEL <b>1</b> & Co")
      << "text from the disk stays literal";
  EXPECT_EQ(cell(disks[1], FXVDaDiskList::ColumnNumber), u"1");
  EXPECT_FALSE(cell(disks[1], FXVDaDiskList::ColumnInterface).empty());
  EXPECT_EQ(cell(disks[1], FXVDaDiskList::ColumnInterface).find(u'('), std::u16string::npos)
      << "no position for another interface";
  EXPECT_FALSE(cell(disks[0], FXVDaDiskList::ColumnCapacity).empty());
}

TEST_F(DaListsTest, TheDiskListShowsTheComputerOfAnyFolder) {
  FXVDaDiskList* list = diskList();
  show(shell, list);
  // A partition of disk B as the folder: the list still shows both disks.
  engine.select(kDiskB, 0x311);
  std::unique_ptr<FXVBrowserItem> partition(browser->makeDaItem(kComputer, kDiskB, 0x411));
  ASSERT_NE(partition, nullptr);
  EXPECT_FALSE(list->setShownFolder(partition.get())) << "its computer is shown already";
  browser->setLocation(partition.get(), false);
  list->update(FXVBrowser::ChangeItems);
  const std::vector<FXVIconItem*> disks = rows(list);
  ASSERT_EQ(disks.size(), 2u);
  for (FXVIconItem* row : disks) EXPECT_NE(daItemAs<FXVDaDisk>(row->getItem()), nullptr);
}

TEST_F(DaListsTest, DetailsPicture) {
  PartitionList* list = partitionList(FXVDaListView::GroupByDisk, 480, 190);
  show(shell, list);
  sortBy(list, PartitionList::ColumnBegin);
  settle();
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  const int32_t width = list->getWidth(), height = list->getHeight();
  grtest::OwnedImage crop(grtest::HeadlessFormat(grtest::kHeadless32), width, height);
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels + size_t(row) * shown->image.width * pixel,
                size_t(width) * pixel, crop.image.pixels + size_t(row) * size_t(width) * pixel);
  EXPECT_TRUE(
      grtest::MatchesGolden(crop.image, "da_partition_list_details", "diskadmin/tests/golden"));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
