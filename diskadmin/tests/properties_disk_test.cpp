// The properties pages over the real engine's model of FAT16, FAT32, ext3 and NTFS volumes made by
// their own makers, against what fsck.fat, dumpe2fs and ntfsinfo read of the same sectors; and the
// examination's progress bar.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/stddisk.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_partition_property.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"
#include "diskadmin/da_property_view.h"
#include "diskadmin/tests/properties_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/tree_list.h"

namespace VELMORA_TEST_FILE {
namespace {

using Page = FXVDaParitionProperty;
using datest::ascii;
using datest::sizeText;
using datest::Volume;
using PropertiesDiskTest = datest::PropertiesDiskTest;

// "name: value" lines of a checker's output, the value's first number.
std::map<std::string, uint64_t> numbersByName(const std::string& text, char separator) {
  std::map<std::string, uint64_t> numbers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    std::string name = line.substr(0, at);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    std::smatch number;
    const std::string rest = line.substr(at + 1);
    if (std::regex_search(rest, number, std::regex("[0-9]+")))
      numbers[name] = std::stoull(number.str());
  }
  return numbers;
}

// The first number of the line that matches, read through the pattern's first group.
uint64_t numberOf(const std::string& text, const std::string& pattern) {
  std::smatch found;
  if (!std::regex_search(text, found, std::regex(pattern))) {
    ADD_FAILURE() << "no \"" << pattern << "\" in:\n" << text;
    return 0;
  }
  return std::stoull(found[1].str());
}

// "size (count)" rows: the size text and the count without separators.
struct Counted {
  std::string size;
  uint64_t count;
};
Counted counted(const std::string& text) {
  const size_t open = text.rfind(" (");
  if (open == std::string::npos) return {text, 0};
  std::string digits;
  for (char c : text.substr(open)) {
    if (c == ' ' && !digits.empty()) break;
    if (c >= '0' && c <= '9') digits += c;
  }
  return {text.substr(0, open), digits.empty() ? 0 : std::stoull(digits)};
}

std::string withoutSeparators(std::string text) {
  std::erase(text, ',');
  return text;
}

// A row to find on a page: its type, its captions text and row, and what it shows: a size of
// bytes, a count, or both as "size (count)".
struct Expected {
  int32_t type;
  int captions;
  int32_t row;
  int64_t bytes;  // -1: none
  int64_t count;  // -1: none
};

std::string describe(const Expected& expected) {
  return "page " + std::to_string(expected.type) + " row " + std::to_string(expected.row);
}

// The rows fsck.fat reads: cluster size, data clusters, free clusters, FAT size and count, and
// for FAT16 the root directory.
std::vector<Expected> fatRows(const std::string& volume, bool fat16) {
  const vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-v", "-n", volume});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  const std::string& out = checked.out;
  const uint64_t cluster = numberOf(out, "([0-9]+) bytes per cluster");
  const uint64_t clusters = numberOf(out, "([0-9]+) data clusters");
  const uint64_t used = numberOf(out, "files, ([0-9]+)/[0-9]+ clusters");
  const uint64_t fatSectors = numberOf(out, "bytes per FAT \\(= ([0-9]+) sectors\\)");
  const int64_t fats = int64_t(numberOf(out, "([0-9]+) FATs"));
  std::vector<Expected> rows = {
      {Page::WindowsClustersPage, 1935, 0, int64_t(cluster), -1},
      {Page::WindowsClustersPage, 1935, 1, int64_t(clusters * cluster), int64_t(clusters)},
      {Page::WindowsClustersPage, 1935, 2, int64_t((clusters - used) * cluster),
       int64_t(clusters - used)},
      {Page::LayoutPage, 1943, 1, int64_t(fatSectors * 512), int64_t(fatSectors)},
      {Page::LayoutPage, 1943, 2, -1, fats},
  };
  if (fat16) {
    const uint64_t entries = numberOf(out, "([0-9]+) root directory entries");
    EXPECT_EQ(entries * 32, 16384u) << "mkfs.fat's default root directory";
    rows.push_back({Page::LayoutPage, 1943, 3, int64_t(entries * 32), int64_t(entries)});
  }
  return rows;
}

// The "name: number" lines a checker prints, asked by name.
class NamedNumbers {
 public:
  explicit NamedNumbers(const std::vector<std::string>& argv) {
    const vtest::CheckerResult shown = vtest::RunChecker(argv);
    EXPECT_EQ(shown.exit_code, 0) << argv[0] << ": " << shown.err;
    values = numbersByName(shown.out, ':');
  }
  int64_t operator()(const std::string& name) const {
    EXPECT_TRUE(values.count(name)) << name;
    return values.count(name) ? int64_t(values.at(name)) : 0;
  }

 private:
  std::map<std::string, uint64_t> values;
};

// The rows dumpe2fs reads: block size and counts, i-node size and counts.
std::vector<Expected> extRows(const std::string& volume) {
  const NamedNumbers value({"dumpe2fs", "-h", volume});
  const int64_t block = value("Block size");
  const int64_t inode = value("Inode size");
  return {
      {Page::ClustersPage, 1935, 0, block, -1},
      {Page::ClustersPage, 1935, 1, value("Block count") * block, value("Block count")},
      {Page::ClustersPage, 1935, 2, value("Free blocks") * block, value("Free blocks")},
      {Page::RecordsPage, 1939, 0, inode, -1},
      {Page::RecordsPage, 1939, 1, value("Inode count") * inode, value("Inode count")},
      {Page::RecordsPage, 1939, 2, value("Free inodes") * inode, value("Free inodes")},
  };
}

// The rows ntfsinfo reads: cluster size and count, MFT record size.
std::vector<Expected> ntfsRows(const std::string& volume) {
  const NamedNumbers value({"ntfsinfo", "-m", volume});
  const int64_t cluster = value("Cluster Size");
  const int64_t clusters = value("Volume Size in Clusters");
  return {
      {Page::WindowsClustersPage, 1935, 0, cluster, -1},
      {Page::WindowsClustersPage, 1935, 1, clusters * cluster, clusters},
      {Page::WindowsRecordsPage, 1939, 0, value("MFT Record Size"), -1},
  };
}

TEST_F(PropertiesDiskTest, RowsAgreeWithTheCheckers) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  const std::string image = engine.Image(0);
  struct Case {
    const Volume& volume;
    std::vector<Expected> (*read)(const std::string& volume, const Volume& which);
  } cases[] = {
      {datest::kFat16, [](const std::string& v, const Volume&) { return fatRows(v, true); }},
      {datest::kFat32, [](const std::string& v, const Volume&) { return fatRows(v, false); }},
      {datest::kExt3, [](const std::string& v, const Volume&) { return extRows(v); }},
      {datest::kNtfs, [](const std::string& v, const Volume&) { return ntfsRows(v); }},
  };
  vtest::TempDir cuts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume.name);
    const std::string volume = datest::cutOut(image, c.volume, cuts / (std::string(c.volume.name) + ".img"));
    pick(disk, c.volume.start);
    EXPECT_EQ(da_query(82), c.volume.fsKind);
    for (const Expected& expected : c.read(volume, c.volume)) {
      SCOPED_TRACE(describe(expected));
      const std::string shown = row(expected.type, expected.captions, expected.row);
      if (expected.count < 0) {
        EXPECT_EQ(shown, sizeText(uint64_t(expected.bytes)));
        continue;
      }
      if (expected.bytes < 0) {
        EXPECT_EQ(withoutSeparators(shown), std::to_string(expected.count));
        continue;
      }
      const Counted read = counted(shown);
      EXPECT_EQ(read.count, uint64_t(expected.count)) << shown;
      EXPECT_EQ(read.size, sizeText(uint64_t(expected.bytes)));
    }
  }
}

TEST_F(PropertiesDiskTest, ADiskShowsItsOverviewWithTheDevicePages) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  if (!browser) makeBrowser();
  da_command(42, disk->handle);
  da_command(50, 0);
  std::unique_ptr<FXVBrowserItem> item(browser->findDaItemForEngineSelection());
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->getKind(), FXVDaBrowserItem::KindDisk);
  browser->setCurrentItem(item.get(), false);
  FXVDaPropertyView* shown = openView();
  std::vector<std::string> captions;
  for (FXTreeItem* top = shown->getTree()->getFirstItem(); top != nullptr; top = top->getNext()) {
    captions.push_back(ascii(top->getText()));
    for (FXTreeItem* child = top->getFirst(); child != nullptr; child = child->getNext())
      captions.push_back(ascii(child->getText()));
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{datest::catalogueAscii(1946), datest::catalogueAscii(1928),
                                      datest::catalogueAscii(1926)}));
  EXPECT_EQ(watched->examinations, 0) << "a disk has no file system to examine";
}

// The progress bar without an examination: the view over a browser with no current item.
class PropertyProgressTest : public datest::ViewsTest {
 protected:
  FXVDaPropertyView* openEmptyView() {
    makeBrowser();
    makeShell(400, 300);
    auto* view = new FXVDaPropertyView(shell, browser.get(), 0x30000C00, 0, 0, 400, 300);
    showShell();
    view->updateFromTarget(FXVDaPropertyView::MaskRebuild);
    return view;
  }
};

TEST_F(PropertyProgressTest, TheTimerAloneStopsAt89) {
  FXVDaPropertyView* view = openEmptyView();
  EXPECT_TRUE(view->getItems().empty()) << "no current item, no pages";
  view->setProgress(85);
  for (int tick = 0; tick < 10; ++tick) view->onCheckTimer(nullptr, 0, nullptr);
  EXPECT_EQ(view->getProgress(), FXVDaPropertyView::TimerProgressLimit);
}

TEST_F(PropertyProgressTest, TheEngineHoldsTheBarBack) {
  FXVDaPropertyView* view = openEmptyView();
  struct Case {
    uint32_t shown, done, total, expected;
  } cases[] = {
      {50, 1, 4, 25},    // below the bar: the engine's share
      {20, 3, 4, 20},    // ahead of the bar: the timer's value stays
      {50, 5, 0, 0},     // no total yet: nothing done
      {60, 4000000000u, 4000000000u, 60},  // large counts keep their share
      {60, 1000000000u, 4000000000u, 25},
  };
  for (const Case& c : cases) {
    view->setProgress(c.shown);
    view->onCheckProgress(0, 0, c.done, c.total);
    EXPECT_EQ(view->getProgress(), c.expected) << c.done << "/" << c.total;
  }
}

TEST_F(PropertyProgressTest, TheOperationNeedsAnItem) {
  makeBrowser();
  FXVDaProcessor processor(browser.get(), nullptr, 0);
  auto* properties = new FXVDaProperties(&processor);
  auto* button = new FXButton(makeShell(200, 100), FXUnicodeString(), nullptr, nullptr, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0);
  showShell();
  properties->update(button, nullptr);
  EXPECT_FALSE(button->isEnabled()) << "no current item and none given";
  FXVDaComputer item;
  properties->update(button, &item);
  EXPECT_TRUE(button->isEnabled());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
