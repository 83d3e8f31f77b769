// The disk browser over the scripted engine: its kind sets, colours, icons and texts, the item of
// the engine's selection, and the iterator that walks the engine's disk and partition cursors.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/io/registry.h"

namespace VELMORA_TEST_FILE {
namespace {

// Records the messages it is sent: (type, data).
class Recorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    received.push_back({fxseltype(selector), data});
    return 1;
  }
  std::vector<std::pair<uint32_t, void*>> received;
};

// An item of a given kind and nothing else.
class KindItem : public FXVBrowserItem {
 public:
  explicit KindItem(int32_t kind) : kind(kind) {}
  int32_t getKind() const override { return kind; }
  int32_t relation(const FXVBrowserItem* other) const override {
    return other->getKind() == kind ? Same : Unrelated;
  }
  bool equals(const FXVBrowserItem* other) const override { return relation(other) == Same; }
  FXVBrowserItem* clone() const override { return new KindItem(kind); }
  int32_t kind;
};

std::set<int32_t> kindsFrom(int32_t first, int32_t last) {
  std::set<int32_t> kinds;
  for (int32_t kind = first; kind <= last; ++kind) kinds.insert(kind);
  return kinds;
}

using BrowserTest = datest::DaTest;

TEST_F(BrowserTest, KindSets) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  EXPECT_EQ(browser.getDisabledKinds(), std::set<int32_t>{5});
  EXPECT_EQ(browser.getHiddenKinds(), std::set<int32_t>{5});
  KindItem disk(2);
  browser.setItemState(FXVBrowser::SetDisabled, &disk, true, false);
  browser.resetKindFilter(false, false);
  EXPECT_EQ(browser.getDisabledKinds(), kindsFrom(1, 12));
  EXPECT_TRUE(browser.isItemStateEmpty(FXVBrowser::SetDisabled));

  struct Step {
    int32_t kind;
    bool remove;
    std::set<int32_t> expected;
  };
  const Step steps[] = {
      {7, true, kindsFrom(1, 6)},
      {10, false, {1, 2, 3, 4, 5, 6, 10}},
      {2, true, {1, 3, 4, 5, 6, 10}},
      {7, false, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Step& step : steps) {
    browser.setKindInFilter(step.kind, step.remove, false);
    EXPECT_EQ(browser.getDisabledKinds(), step.expected) << step.kind;
  }
  // The second set is separate; remove 1 takes a kind out.
  browser.resetSecondKindSet(false, false);
  browser.setKindInSecondSet(7, true, false);
  EXPECT_EQ(browser.getHiddenKinds(), kindsFrom(1, 6));
  EXPECT_EQ(browser.getDisabledKinds(), steps[3].expected);
}

TEST_F(BrowserTest, EnabledAndHiddenByKindOrState) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  KindItem primary(10), volumeDisk(5);
  EXPECT_TRUE(browser.isItemEnabled(&primary));
  EXPECT_FALSE(browser.isItemEnabled(&volumeDisk));
  browser.setItemState(FXVBrowser::SetDisabled, &primary, true, false);
  EXPECT_FALSE(browser.isItemEnabled(&primary)) << "a disabled item whatever its kind";

  browser.setKindInSecondSet(10, false, false);
  EXPECT_TRUE(browser.isKindHidden(&primary));
  browser.setItemState(FXVBrowser::SetHidden, &primary, true, false);
  EXPECT_FALSE(browser.isKindHidden(&primary)) << "state set 3 shows it anyway";
}

TEST_F(BrowserTest, AKindSetChangeIsToldToListenersWhenAsked) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  Recorder listener;
  browser.handle(&listener, fxsel(16, 0), nullptr);
  browser.setKindInFilter(10, true, false);
  EXPECT_TRUE(listener.received.empty());
  browser.setKindInFilter(10, true, true);
  ASSERT_EQ(listener.received.size(), 1u);
  EXPECT_EQ(listener.received[0].first, 38u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(listener.received[0].second), 16u);
  browser.handle(&listener, fxsel(17, 0), nullptr);
}

TEST_F(BrowserTest, ColoursByKindReadAgainWhenANewSetOfBrowsersStarts) {
  const std::pair<int32_t, uint32_t> defaults[] = {{12, 0xff3366cc}, {10, 0xff00ccff},
                                                   {11, 0xffcc6666}, {9, 0xff33cc66},
                                                   {8, 0xff666666},  {2, 0xff666666}};
  {
    FXVDaBrowser browser(&da(), nullptr, 0);
    for (auto [kind, colour] : defaults) {
      KindItem item(kind);
      EXPECT_EQ(browser.getItemColor(&item), colour) << kind;
    }
    da().getRegistry()->writeColorEntry(FXUnicodeString::fromUtf16(u"SETTINGS"),
                                        FXUnicodeString::fromUtf16(u"COLOR_PRIMARY"), 0xff112233);
    FXVDaBrowser second(&da(), nullptr, 0);
    KindItem primary(10);
    EXPECT_EQ(second.getItemColor(&primary), 0xff00ccffu) << "read once per set of browsers";
  }
  EXPECT_EQ(FXVDaBrowser::getLiveBrowserCount(), 0);
  FXVDaBrowser again(&da(), nullptr, 0);
  KindItem primary(10);
  EXPECT_EQ(again.getItemColor(&primary), 0xff112233u);
  // A colour set by the legend reaches every browser.
  Recorder listener;
  again.handle(&listener, fxsel(16, 0), nullptr);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorLogical, 0xff445566);
  KindItem logical(11);
  EXPECT_EQ(again.getItemColor(&logical), 0xff445566u);
  EXPECT_NE(again.getPendingMask() & FXVBrowser::ChangeGlobal, 0u);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorLogical, 0xffcc6666);
  again.handle(&listener, fxsel(17, 0), nullptr);
}

// A holder of the kind with the flags and type byte, as the engine would have built it.
std::unique_ptr<FXVDaHolder> holder(int32_t kind, uint32_t flags, uint8_t type,
                                    int32_t problem = 0) {
  auto item = std::make_unique<FXVDaHolder>(nullptr);
  item->kind = kind;
  item->flags = flags;
  item->typeByte = type;
  item->problemCode = problem;
  return item;
}

TEST_F(BrowserTest, IconGroupsAndTheProblemOverlay) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  struct Case {
    int32_t kind;
    uint32_t flags;
    uint8_t type;
    int32_t group;
  };
  const Case cases[] = {
      {10, 0, 0x07, 3},     {10, 0x20, 0x07, 4}, {10, 0xA0, 0x07, 5}, {11, 0, 0x83, 6},
      {12, 0x80, 0x07, 7},  {8, 0, 0, 6},        {9, 0, 0, 8},        {9, 0, 0xBC, 8},
      {10, 0x80, 0xBC, 10}, {11, 0, 0xBC, 10},
  };
  for (const Case& c : cases) {
    auto item = holder(c.kind, c.flags, c.type);
    for (int32_t variant = 0; variant < 3; ++variant) {
      FXIcon* icon = browser.getItemIcon(item.get(), variant);
      EXPECT_EQ(icon, FXVDaBrowser::peekSharedIcon(3 * c.group + variant))
          << c.kind << " " << c.flags << " " << int(c.type);
    }
  }
  const std::pair<int32_t, int32_t> byKind[] = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 9}};
  for (auto [kind, group] : byKind) {
    KindItem item(kind);
    FXIcon* icon = browser.getItemIcon(&item, 1);
    EXPECT_EQ(icon, FXVDaBrowser::peekSharedIcon(3 * group + 1)) << kind;
  }
  EXPECT_NE(browser.getSharedIcon(0, 0x210), nullptr);
  EXPECT_EQ(browser.getSharedIcon(36, 0x210), nullptr);

  auto troubled = holder(10, 0, 0x07, 4);
  auto unallocated = holder(9, 0, 0, 4);
  EXPECT_EQ(browser.getItemOverlayCount(troubled.get()), 1);
  FXIcon* overlay = browser.getItemOverlayIcon(troubled.get(), 0, 2);
  EXPECT_EQ(overlay, FXVDaBrowser::peekSharedIcon(35));
  EXPECT_FALSE(browser.hasItemOverlay(unallocated.get())) << "below kind 10";
  EXPECT_FALSE(browser.hasItemOverlay(holder(10, 0, 0x07).get()));
}

TEST_F(BrowserTest, IconsAreReleasedWithTheLastBrowser) {
  auto first = std::make_unique<FXVDaBrowser>(&da(), nullptr, 0);
  auto second = std::make_unique<FXVDaBrowser>(&da(), nullptr, 0);
  FXIcon* icon = first->getSharedIcon(4, 0x210);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(second->getSharedIcon(4, 0x210), icon) << "shared";
  first.reset();
  EXPECT_EQ(FXVDaBrowser::peekSharedIcon(4), icon);
  second.reset();
  EXPECT_EQ(FXVDaBrowser::peekSharedIcon(4), nullptr);
  FXVDaBrowser third(&da(), nullptr, 0);
  EXPECT_NE(third.getSharedIcon(4, 0x210), nullptr) << "made again";
}

TEST_F(BrowserTest, TextsOfTheSafeholdAndOfDisksNamedByDevice) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  for (int32_t kind : {8, 9, 10, 11, 12}) {
    auto item = holder(kind, 0, 0xBC);
    EXPECT_EQ(datest::text(browser.getItemText(item.get())), datest::catalogueText(139)) << kind;
  }
  KindItem foreign(10);
  EXPECT_TRUE(browser.getItemText(&foreign).empty());
  engine.queries[da_qry::kCurrentDisk] = 0x42;
  engine.queries[da_qry::kDiskIndex] = 3;
  FXVDaDisk disk(nullptr);
  disk.nameText = FXUnicodeString::fromUtf16(u"/dev/sdc");
  disk.diskNumber = 3;
  EXPECT_EQ(datest::text(browser.getItemText(&disk)), u"Disk 3");
  engine.queries[da_qry::kComputerWord] = 3;
  EXPECT_EQ(datest::text(browser.getItemText(&disk)), u"/dev/sdc");
}

// A computer with disks 0x10, 0x20 and 0x30 of which the filter passes 0x10 and 0x30, and on
// disk 0x10 the regions 0x101, the extended 0x102 holding the logical 0x103, and 0x104.
class IteratorTest : public datest::DaTest {
 protected:
  void SetUp() override {
    DaTest::SetUp();
    engine.queries[da_qry::kCurrentComputer] = 0xC0;
    engine.command_effects[da_cmd::kSelectDisk] = [this](intptr_t disk) {
      engine.queries[da_qry::kCurrentDisk] = disk;
    };
    engine.command_effects[da_cmd::kNextDisk] = [this](intptr_t) {
      const std::vector<intptr_t> passing = {0x10, 0x30};
      auto next =
          std::upper_bound(passing.begin(), passing.end(), engine.queries[da_qry::kCurrentDisk]);
      engine.queries[da_qry::kCurrentDisk] = next == passing.end() ? 0 : *next;
    };
    auto select = [this](intptr_t partition) { current = partition; };
    engine.command_effects[da_cmd::kSelectPartition] = select;
    engine.command_effects[da_cmd::kSelectPartitionByHandle] = select;
    engine.command_effects[da_cmd::kNextPartitionOnDisk] = [this](intptr_t) {
      const std::vector<intptr_t> regions = {0x101, 0x102, 0x103, 0x104};
      auto next = std::upper_bound(regions.begin(), regions.end(), current);
      current = next == regions.end() ? 0 : *next;
    };
    engine.query_functions[da_qry::kCurrentPartition] = [this] { return current; };
    engine.query_functions[da_qry::kPartitionHandle] = [this] { return current; };
    engine.query_functions[da_qry::kIsTable] = [this] { return intptr_t(current == 0x102); };
    engine.queries[da_qry::kIsPartition] = 1;
    engine.queries[da_qry::kIsPrimary] = 1;
  }

  std::vector<intptr_t> walk(FXVDaBrowser& browser, const FXVBrowserItem* parent) {
    std::vector<intptr_t> cursors;
    std::unique_ptr<FXVBrowserIterator> iterator(browser.createIterator(parent, 0));
    auto* own = dynamic_cast<FXVDaBrowserIterator*>(iterator.get());
    if (own == nullptr) return cursors;
    for (bool valid = own->first(); valid && own->hasOwnChild();
         own->next(), valid = own->isValid()) {
      EXPECT_NE(own->current(), nullptr);
      cursors.push_back(own->getCursor());
    }
    return cursors;
  }

  intptr_t current = 0;
};

TEST_F(IteratorTest, UnderTheComputerOnlyDisksThatPassTheFilter) {
  Recorder target;
  FXVDaBrowser browser(&da(), &target, 9);
  ASSERT_NE(browser.getRootItem(), nullptr);
  EXPECT_EQ(walk(browser, nullptr), (std::vector<intptr_t>{0x10, 0x30}));
  const size_t told = std::count_if(target.received.begin(), target.received.end(),
                                    [](const auto& m) { return m.first == 39; });
  EXPECT_EQ(told, 2u) << "one notice 39 per child";
}

TEST_F(IteratorTest, UnderADiskNoExtendedPartition) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  engine.queries[da_qry::kCurrentDisk] = 0x10;
  FXVDaDisk disk(dynamic_cast<const FXVDaBrowserItem*>(browser.getRootItem()));
  EXPECT_EQ(walk(browser, &disk), (std::vector<intptr_t>{0x101, 0x103, 0x104}));
  auto leaf = holder(10, 0, 7);
  EXPECT_TRUE(walk(browser, leaf.get()).empty()) << "a partition has no children";
}

// An iterator asked to start on its first child steps the engine's cursor once: one bracket, one
// notice for that child, the same children as a walk started by hand.
TEST_F(IteratorTest, AnIteratorAskedToStartStepsOnce) {
  Recorder target;
  FXVDaBrowser browser(&da(), &target, 9);
  engine.queries[da_qry::kCurrentDisk] = 0x10;
  FXVDaDisk disk(dynamic_cast<const FXVDaBrowserItem*>(browser.getRootItem()));
  engine.ClearCommands();
  std::unique_ptr<FXVBrowserIterator> started(browser.createIterator(&disk, 1));
  const std::vector<std::pair<int, intptr_t>> sent = engine.Commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), std::pair<int, intptr_t>(59, 139)), 1);
  EXPECT_EQ(target.received.size(), 1u);
  std::vector<intptr_t> cursors;
  for (auto* own = dynamic_cast<FXVDaBrowserIterator*>(started.get()); own->hasOwnChild();
       own->next())
    cursors.push_back(own->getCursor());
  EXPECT_EQ(cursors, (std::vector<intptr_t>{0x101, 0x103, 0x104}));
  EXPECT_EQ(target.received.size(), 3u);
}

TEST_F(IteratorTest, TheItemOfTheEngineSelection) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  struct Case {
    intptr_t disk;
    intptr_t partition;
    int32_t kind;
  };
  for (const Case& c :
       {Case{0, 0, 1}, Case{0x10, 0, 2}, Case{0x10, 0x101, 10}, Case{0x10, 0x102, 6}}) {
    std::unique_ptr<FXVBrowserItem> item(browser.makeDaItem(0xC0, c.disk, c.partition));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getKind(), c.kind);
  }
  EXPECT_EQ(browser.makeDaItem(0, 0x10, 0), nullptr);
}

TEST_F(IteratorTest, CurrentItemNoticeAndAttachment) {
  FXVDaBrowser browser(&da(), nullptr, 0);
  browser.setMode(FXVBrowser::ModeExtended);
  auto item = holder(10, 0, 7);
  item->partition = 0x101;
  browser.handle(nullptr, fxsel(38, 0), item.get());
  ASSERT_NE(browser.getCurrentItem(), nullptr);
  EXPECT_EQ(browser.getCurrentItem()->relation(item.get()), FXVBrowserItem::Same);
  EXPECT_FALSE(browser.isItemStateEmpty(FXVBrowser::SetSelected)) << "mode bit 8 selects it";

  engine.ClearCommands();
  browser.attachToApplication();
  browser.detachFromApplication();
  EXPECT_EQ(engine.Commands(), (std::vector<std::pair<int, intptr_t>>{
                                   {da_cmd::kEnableNotices, 1}, {da_cmd::kEnableNotices, 0}}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
