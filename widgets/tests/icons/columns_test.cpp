// The icon list's columns and settings: the standard columns, the settings as the registry file
// holds them, reading them back, and the first sizing of stretching columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::IconTest;

constexpr int32_t kDetails = FXVIconList::ModeDetails;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ColumnsTest : public IconTest {
 protected:
  // NAME, DETAILS and CHECK added as an owner would.
  void makeStandardList(const char16_t* settingsName) {
    makeList(5, 1, 0, {kDetails, FXVIconList::ModeIcons});
    list->setSettingsName(settingsName);
    for (int32_t id : {ColumnName, ColumnDetails, ColumnCheck}) list->addColumnById(id);
    registry().clearAll();
  }
  FXRegistry& registry() { return *application().getRegistry(); }
  // Writes the list's settings into a file of the temporary folder; the file's lines, sorted
  // (the settings file keeps no order among the entries of a section).
  std::vector<std::string> writtenLines() {
    registry().clearAll();
    list->writeSettings();
    const std::string path = folder.path() + "/list.rc";
    registry().writeTextFile(FXUnicodeString::fromCodepage(path.c_str(), "UTF-8"));
    std::istringstream text(ReadText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
      if (!line.empty()) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  std::vector<std::u16string> keys() {
    std::vector<std::u16string> order;
    for (int32_t i = 0; i < list->getHeader()->getNumItems(); ++i) {
      const FXUnicodeString& key = list->getHeader()->getColumnInfo(i)->key;
      order.emplace_back(key.array(), size_t(key.length()));
    }
    return order;
  }
  bool hidden(const char16_t* key) {
    FXVHeader* header = list->getHeader();
    return header->getColumnInfo(header->findColumnByKey(U(key)))->flags & ColumnHidden;
  }

  vtest::TempDir folder;
};

TEST_F(ColumnsTest, TheStandardColumnsCarryTheirKeysAndFlags) {
  makeStandardList(nullptr);
  showList();
  FXVHeader* header = list->getHeader();
  ASSERT_EQ(header->getNumItems(), 3);
  struct Case {
    int32_t id;
    const char16_t* key;
    uint32_t flags;
  };
  for (const Case& c : {Case{ColumnName, u"NAME", 0x10920}, Case{ColumnDetails, u"DETAILS", 0x820},
                        Case{ColumnCheck, u"CHECK", 0x3924 | 0x400}}) {
    const FXVColumnInfo* info = header->getColumnInfo(header->findColumn(c.id));
    EXPECT_EQ(info->key, U(c.key));
    EXPECT_EQ(info->flags, c.flags) << c.id;
  }
  FXVColumnInfo shown;
  shown.id = ColumnCheck;
  shown.flags = ColumnInitiallyShown;
  list->describeColumn(shown);
  EXPECT_EQ(shown.flags, 0x3924u | 0x200u);
  EXPECT_EQ(list->getColumnWidth(ColumnCheck), 0) << "hidden";
  EXPECT_EQ(list->getColumnOffset(ColumnDetails), list->getColumnWidth(ColumnName));
  EXPECT_EQ(list->getColumnOffset(12345), 0);
  EXPECT_EQ(list->getColumnWidth(-1), 0);
}

TEST_F(ColumnsTest, SettingsAreWrittenAsTextAndReadBack) {
  makeStandardList(u"ListView");
  showList();
  list->getHeader()->hideColumn(1, false);
  list->getHeader()->showColumn(2, false);
  list->setSort(ColumnDetails, -1);
  // The settings file keeps keys upper-cased.
  EXPECT_EQ(writtenLines(), (std::vector<std::string>{"COLORD=NAME,DETAILS,CHECK,",
                                                       "COLVIS=NAME,CHECK,",
                                                       "SORTCOLUMNN=DETAILS", "SORTORDER=-1",
                                                       "VIEWSTYLE=DETAILS", "[LISTVIEW]"}));
  // Another list of the same name reads another order and choice.
  delete top;
  makeStandardList(u"ListView");
  registry().writeStringEntry(U(u"ListView"), U(u"ColOrd"), U(u"CHECK,NAME,,DETAILS,"));
  registry().writeStringEntry(U(u"ListView"), U(u"ColVis"), U(u"CHECK,"));
  registry().writeStringEntry(U(u"ListView"), U(u"ViewStyle"), U(u"ICONS"));
  registry().writeStringEntry(U(u"ListView"), U(u"SortColumnN"), U(u"NAME"));
  registry().writeIntEntry(U(u"ListView"), U(u"SortOrder"), -1);
  showList();
  EXPECT_EQ(keys(), (std::vector<std::u16string>{u"CHECK", u"NAME", u"DETAILS"}))
      << "reading stops at the first empty field";
  EXPECT_FALSE(hidden(u"CHECK"));
  EXPECT_TRUE(hidden(u"NAME"));
  EXPECT_TRUE(hidden(u"DETAILS"));
  EXPECT_EQ(list->getViewMode(), FXVIconList::ModeIcons);
  EXPECT_EQ(list->getSortColumn(), ColumnName);
  EXPECT_EQ(list->getSortOrder(), -1);
}

TEST_F(ColumnsTest, UnknownNamesChangeNothingAndAVisibleListNamingNothingHidesAll) {
  makeStandardList(u"ListView");
  registry().writeStringEntry(U(u"ListView"), U(u"ColVis"), U(u"SIZE,"));
  registry().writeStringEntry(U(u"ListView"), U(u"ColOrd"), U(u"SIZE,DATE,"));
  registry().writeStringEntry(U(u"ListView"), U(u"ViewStyle"), U(u"TILES"));
  registry().writeStringEntry(U(u"ListView"), U(u"SortColumnN"), U(u"SIZE"));
  registry().writeIntEntry(U(u"ListView"), U(u"SortOrder"), -1);
  showList();
  EXPECT_EQ(keys(), (std::vector<std::u16string>{u"NAME", u"DETAILS", u"CHECK"}));
  EXPECT_TRUE(hidden(u"NAME") && hidden(u"DETAILS") && hidden(u"CHECK"));
  EXPECT_EQ(list->getViewMode(), kDetails);
  EXPECT_EQ(list->getSortColumn(), 0);
  EXPECT_EQ(list->getSortOrder(), 1);
}

TEST_F(ColumnsTest, WithoutASettingsNameNothingIsReadOrWritten) {
  makeStandardList(nullptr);
  registry().writeStringEntry(U(u"ListView"), U(u"ViewStyle"), U(u"ICONS"));
  showList();
  EXPECT_FALSE(list->readSettings());
  EXPECT_EQ(list->getViewMode(), kDetails);
  registry().clearAll();
  list->writeSettings();
  EXPECT_FALSE(registry().existingSection(U(u"ListView")));
}

TEST_F(ColumnsTest, CheckableItemsBringTheCheckColumnFirstAndShown) {
  makeList(4, 2, FXVIconList::ListDefaultColumns, {kDetails});
  browser->setMode(FXVBrowser::ModeSelect | FXVBrowser::ModeClickChecks);
  showList();
  FXVHeader* header = list->getHeader();
  ASSERT_EQ(header->findColumn(ColumnCheck), 0);
  EXPECT_FALSE(header->getColumnInfo(0)->flags & ColumnHidden);
  EXPECT_EQ(header->getNumItems(), 3);
  list->update(FXVBrowser::ChangeItems);
  EXPECT_EQ(header->getNumItems(), 3) << "made once";
  for (FXVIconGroup* group : list->iconGroups())
    for (FXVTerminal* element : group->getElements()) {
      auto* item = static_cast<FXVIconItem*>(element);
      EXPECT_NE(item->findCell(ColumnCheck), nullptr);
      EXPECT_EQ(item->getCellText(ColumnName), browser->getItemText(item->getItem()));
    }
}

// Two stretching columns of set widths and content widths.
class StretchTest : public ColumnsTest {
 protected:
  void makeColumns(int32_t listWidth, int32_t w1, int32_t c1, int32_t w2, int32_t c2) {
    makeList(5, 1, 0, {kDetails}, listWidth, 150);
    FXVColumnInfo first;
    first.id = ColumnName;
    first.width = w1;
    first.contentWidth = c1;
    first.flags = ColumnStretch;
    first.key = U(u"NAME");
    FXVColumnInfo second = first;
    second.id = 7;
    second.width = w2;
    second.contentWidth = c2;
    second.key = U(u"SIZE");
    list->appendColumn(first);
    list->appendColumn(second);
    showList();
  }
  int32_t width(int32_t index) { return list->getHeader()->columnWidth(index); }
  int32_t available() {
    return list->getWidth() - list->verticalScrollbar()->getDefaultWidth();
  }
};

TEST_F(StretchTest, TheFirstSizingEndsExactlyAtTheViewportLessTheBar) {
  makeColumns(300, 50, 10, 70, 10);
  const int64_t d = available() - 120;
  EXPECT_EQ(width(0), std::min<int64_t>(100, 50 + d * 50 / 120));
  EXPECT_EQ(width(0) + width(1), available());
  EXPECT_EQ(list->getLastStretchWidth(), available());
}

TEST_F(StretchTest, ShrinkingFloorsAtContentWidthAndStopsWhenNoColumnIsLeft) {
  struct Case {
    int32_t w1, c1, w2, c2;
  };
  for (const Case& c : {Case{200, 150, 200, 20}, Case{200, 190, 200, 180},
                        Case{200, -1, 200, -1}}) {
    makeColumns(250, c.w1, c.c1, c.w2, c.c2);
    EXPECT_GE(width(0), std::max(c.c1, 1));
    EXPECT_GE(width(1), std::max(c.c2, 1));
    if (c.c1 + c.c2 < available()) {
      EXPECT_EQ(width(0) + width(1), available());
    }
    delete top;
  }
}

TEST_F(StretchTest, ResizingTheWindowLaterKeepsTheWidths) {
  makeColumns(300, 50, 10, 70, 10);
  const int32_t first = width(0), second = width(1);
  list->position(0, 0, 500, 150);
  list->layout();
  EXPECT_EQ(width(0), first);
  EXPECT_EQ(width(1), second);
}

TEST_F(StretchTest, WithoutAStretchingColumnNothingMoves) {
  makeList(5, 1, 0, {kDetails}, 300, 150);
  FXVColumnInfo fixed;
  fixed.id = ColumnName;
  fixed.width = 60;
  fixed.key = U(u"NAME");
  list->appendColumn(fixed);
  showList();
  EXPECT_EQ(width(0), 60);
  EXPECT_EQ(list->getLastStretchWidth(), 0);
}

}  // namespace VELMORA_TEST_FILE
