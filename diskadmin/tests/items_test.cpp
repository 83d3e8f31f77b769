// The disk-administration items over a model of the engine's selection: classification, the
// engine state they leave behind, their relations and selection commands, flags and properties.

#include "diskadmin/da_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/tests/items_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueUnits;
using datest::units;
using Sent = DaProcessor::testing::ScriptedEngine::SentCommand;

constexpr intptr_t kComputer = 0x100;
constexpr intptr_t kDiskA = 0x200;     // a partition table
constexpr intptr_t kDiskB = 0x210;     // layout letter 'B'
constexpr intptr_t kDiskT = 0x220;     // layout letter 'T'
constexpr intptr_t kVolumes = 0x230;   // a volume container
constexpr intptr_t kPrimaryD = 0x301;  // objects of the holders on disk A
constexpr intptr_t kExtended = 0x302;
constexpr intptr_t kLogicalC = 0x303;
constexpr intptr_t kFree = 0x304;
constexpr intptr_t kUnusable = 0x305;
constexpr intptr_t kPrimaryF = 0x306;
constexpr intptr_t kRegionB = 0x311;
constexpr intptr_t kVolume = 0x331;

class ItemsTest : public datest::TextsTest {
 protected:
  void SetUp() override {
    TextsTest::SetUp();
    engine_.computer = {{108, 1}};
    engine_.settings[36] = kComputer;
    datest::ModelDisk a;
    a.handle = kDiskA;
    a.answers = {{43, 1},
                 {197, 2097151},
                 {261, 512},
                 {184, 3},
                 {185, 1},
                 {186, 1},
                 {187, 0},
                 {199, intptr_t(u"First disk")},
                 {193, intptr_t("MODEL 1")}};
    a.holders = {
        datest::makeHolder(kPrimaryD, 0x401, 63, 1000,
                           {{231, 1}, {91, 1}, {65, 0x07}, {82, 6}, {54, 'D'}, {206, 3}, {228, 1}}),
        datest::makeHolder(kExtended, 0, 1063, 5000, {{233, 1}, {65, 0x0F}}),
        datest::makeHolder(kLogicalC, 0x403, 1126, 2000,
                           {{231, 1}, {65, 0x83}, {82, 4}, {54, 'C'}}),
        datest::makeHolder(kFree, 0, 7000, 500, {{227, 1}}),
        datest::makeHolder(kUnusable, 0, 7500, 10, {}),
        datest::makeHolder(kPrimaryF, 0x406, 8000, 1000,
                           {{231, 1}, {91, 1}, {65, 0x0C}, {82, 9}, {54, 'F'}}),
    };
    datest::ModelDisk b;
    b.handle = kDiskB;
    b.answers = {{200, 'B'}, {197, 99}, {261, 512}};
    b.holders = {datest::makeHolder(kRegionB, 0, 0, 100, {{227, 1}})};
    datest::ModelDisk t;
    t.handle = kDiskT;
    t.answers = {{200, 'T'}, {197, 99}, {261, 512}};
    datest::ModelDisk volumes;
    volumes.handle = kVolumes;
    volumes.answers = {{14, 1}, {197, 99}, {261, 512}};
    volumes.holders = {datest::makeHolder(kVolume, 0x431, 0, 100, {{231, 1}})};
    engine_.disks = {a, b, t, volumes};
    computer_ = std::make_unique<FXVDaComputer>();
  }

  std::unique_ptr<FXVDaDisk> disk(intptr_t handle) {
    engine_.select(handle, 0);
    return std::make_unique<FXVDaDisk>(computer_.get());
  }
  std::unique_ptr<FXVDaHolder> holderItem(intptr_t diskHandle, intptr_t object) {
    std::unique_ptr<FXVDaDisk> parent = disk(diskHandle);
    engine_.select(diskHandle, object);
    return std::make_unique<FXVDaHolder>(parent.get());
  }
  std::unique_ptr<FXVDaExtended> extended() {
    std::unique_ptr<FXVDaDisk> parent = disk(kDiskA);
    engine_.select(kDiskA, kExtended);
    return std::make_unique<FXVDaExtended>(parent.get());
  }
  datest::ModelHolder& modelHolder(intptr_t object) {
    for (datest::ModelDisk& d : engine_.disks)
      for (datest::ModelHolder& h : d.holders)
        if (h.object == object) return h;
    throw std::logic_error("no such holder");
  }
  // Loads the item from a selection of the caller's that differs from the item's in every
  // setting the item moves.
  void loadFromElsewhere(FXVDaBrowserItem& item) {
    engine_.settings = {{34, 5},  {36, kComputer}, {42, kDiskB}, {50, kRegionB},
                        {126, 0}, {133, kDiskT},   {134, 3},     {137, 2}};
    engine_.ClearCommands();
    item.invalidate();
    item.load();
  }

  datest::ModelEngine engine_;
  std::unique_ptr<FXVDaComputer> computer_;
};

TEST_F(ItemsTest, KindsFromTheEngineObjects) {
  struct Case {
    intptr_t disk, object;
    int32_t kind;
  } cases[] = {
      {kDiskA, 0, 2},          {kDiskT, 0, 3},          {kDiskB, 0, 4},          {kVolumes, 0, 5},
      {kDiskA, kFree, 9},      {kDiskA, kUnusable, 8},  {kDiskB, kRegionB, 8},  // a layout letter
      {kDiskA, kPrimaryD, 10}, {kDiskA, kLogicalC, 11}, {kVolumes, kVolume, 12},
  };
  for (const Case& c : cases) {
    std::unique_ptr<FXVDaBrowserItem> item;
    if (c.object == 0)
      item = disk(c.disk);
    else
      item = holderItem(c.disk, c.object);
    EXPECT_EQ(item->getKind(), c.kind) << std::hex << c.disk << " " << c.object;
    EXPECT_EQ(item->isContainer(), c.kind < 7);
  }
  EXPECT_EQ(computer_->getKind(), 1);
  EXPECT_EQ(extended()->getKind(), 6);
  EXPECT_EQ(holderItem(kDiskA, kPrimaryD)->partition, 0x401);
  EXPECT_EQ(holderItem(kDiskA, kFree)->partition, 0) << "a region has no partition handle";
}

TEST_F(ItemsTest, LoadingLeavesTheCallersSelectionAsItWas) {
  std::vector<std::unique_ptr<FXVDaBrowserItem>> items;
  items.push_back(std::make_unique<FXVDaComputer>(*computer_));
  items.push_back(disk(kDiskA));
  items.push_back(disk(kVolumes));
  items.push_back(extended());
  for (intptr_t object : {kPrimaryD, kLogicalC, kFree, kUnusable})
    items.push_back(holderItem(kDiskA, object));
  for (intptr_t filter : {0, 1}) {
    engine_.computer[6] = filter;
    for (auto& item : items) {
      SCOPED_TRACE(testing::Message() << "kind " << item->getKind() << " filter " << filter);
      loadFromElsewhere(*item);
      const datest::Answers caller = engine_.settings;
      EXPECT_TRUE(item->isLoaded() || item->getKind() == 1 || item->getKind() == 6);
      EXPECT_EQ(engine_.selection(), caller);
      const std::vector<Sent> sent = engine_.Commands();
      if (item->getKind() == 1 || item->getKind() == 6) {
        EXPECT_TRUE(sent.empty()) << "nothing to load";
        continue;
      }
      ASSERT_GE(sent.size(), 3u);
      EXPECT_EQ(sent.front(), Sent(60, 139));
      EXPECT_EQ(sent[1] == Sent(60, 34), filter != 0);
      EXPECT_EQ(std::count(sent.begin(), sent.end(), Sent(60, 34)), filter);
      EXPECT_EQ(sent.back(), Sent(59, 139));
    }
  }
}

TEST_F(ItemsTest, ADiskListsItsLettersInOrderAndNamesItsInterface) {
  std::unique_ptr<FXVDaDisk> item = disk(kDiskA);
  item->load();
  EXPECT_EQ(units(item->lettersText), u"C:, D:, F:");
  EXPECT_EQ(item->sectorCount, 2097152u);
  EXPECT_EQ(item->byteCount(), 1073741824u);
  FXUnicodeString text;
  const std::pair<int32_t, std::u16string> shown[] = {
      {1, u"1 GB"},
      {2, u"1"},
      {3, u"First disk"},
      {4, u"MODEL 1"},
      {5, catalogueUnits(1962)},
      {6, u"(1) " + catalogueUnits(1978) + u" " + catalogueUnits(1973)},
  };
  for (const auto& [id, expected] : shown) {
    EXPECT_TRUE(item->getProperty(id, text)) << id;
    EXPECT_EQ(units(text), expected) << id;
  }
  EXPECT_FALSE(item->getProperty(7, text)) << "a partition table has no layout text";
  EXPECT_FALSE(item->getProperty(0, text));
  EXPECT_EQ(item->flags & FXVDaDisk::FlagShowNumbers, 0u);
  std::unique_ptr<FXVDaDisk> letterB = disk(kDiskB);
  letterB->load();
  EXPECT_TRUE(letterB->getProperty(7, text));
  EXPECT_EQ(units(text), catalogueUnits(653));
  EXPECT_FALSE(letterB->getProperty(6, text)) << "no IDE position without an IDE interface";
}

TEST_F(ItemsTest, ADiskOfFourGigasectorsIsFlaggedInsteadOfShownWrapped) {
  engine_.disks[0].answers[197] = 0xFFFFFFFF;
  engine_.computer[6] = 1;
  std::unique_ptr<FXVDaDisk> item = disk(kDiskA);
  FXUnicodeString text;
  EXPECT_FALSE(item->getProperty(1, text)) << "not loaded";
  item->load();
  EXPECT_NE(item->flags & FXVDaBrowserItem::FlagHugeDisk, 0u);
  EXPECT_NE(item->flags & FXVDaDisk::FlagShowNumbers, 0u);
  EXPECT_FALSE(item->getProperty(1, text));
  std::unique_ptr<FXVDaHolder> partition = holderItem(kDiskA, kPrimaryD);
  partition->load();
  EXPECT_NE(partition->flags & FXVDaBrowserItem::FlagHugeDisk, 0u);
}

TEST_F(ItemsTest, ReloadingKeepsTheLowFlagsAndRecomputesTheRest) {
  std::unique_ptr<FXVDaHolder> item = holderItem(kDiskA, kPrimaryD);
  item->flags = 0x6 | 0x80000 | FXVDaHolder::FlagHidden;
  datest::ModelHolder& model = modelHolder(kPrimaryD);
  model.answers.insert({{2, 1}, {24, 1}, {230, 1}, {66, 1}, {192, 1}, {158, 1}, {73, 1}});
  struct Case {
    intptr_t namingMode;
    uint32_t namingFlags;
  } cases[] = {{3, 0x100000}, {2, 0x200000}, {1, 0x300000}, {0, 0}};
  for (const Case& c : cases) {
    engine_.computer[108] = c.namingMode;
    item->invalidate();
    item->load();
    EXPECT_EQ(item->flags, 0x7u | 0x20 | 0x200 | 0x400 | 0x800 | 0x2000 | 0x8000 | 0x10000 |
                               0x20000 | c.namingFlags)
        << std::hex << item->flags;
  }
  // A holder the engine cannot select has no current partition.
  std::unique_ptr<FXVDaHolder> gone = holderItem(kDiskA, kFree);
  gone->startSector = 99999;
  gone->load();
  EXPECT_NE(gone->flags & FXVDaHolder::FlagNoPartition, 0u);
  FXUnicodeString name;
  EXPECT_FALSE(gone->getProperty(0, name)) << "named by property 6, which a region lacks";
}

TEST_F(ItemsTest, RelationsBetweenKinds) {
  std::unique_ptr<FXVDaDisk> a = disk(kDiskA);
  std::unique_ptr<FXVDaDisk> b = disk(kDiskB);
  std::unique_ptr<FXVDaExtended> ext = extended();
  std::unique_ptr<FXVDaHolder> primary = holderItem(kDiskA, kPrimaryD);
  std::unique_ptr<FXVDaHolder> logical = holderItem(kDiskA, kLogicalC);
  std::unique_ptr<FXVDaHolder> free = holderItem(kDiskA, kFree);
  std::unique_ptr<FXVDaHolder> region = holderItem(kDiskB, kRegionB);
  std::unique_ptr<FXVBrowserItem> primaryCopy(primary->clone());
  std::unique_ptr<FXVBrowserItem> freeCopy(free->clone());
  FXVDaComputer otherComputer;
  struct Case {
    const FXVBrowserItem* item;
    const FXVBrowserItem* other;
    int32_t relation;
  } cases[] = {
      {computer_.get(), &otherComputer, 1},
      {computer_.get(), a.get(), 2},
      {computer_.get(), logical.get(), 2},
      {a.get(), computer_.get(), 0},
      {a.get(), a.get(), 1},
      {a.get(), b.get(), 0},
      {a.get(), ext.get(), 2},
      {a.get(), free.get(), 2},
      {a.get(), region.get(), 0},
      {ext.get(), ext.get(), 1},
      {ext.get(), logical.get(), 2},
      {ext.get(), primary.get(), 0},  // a primary lies beside the extended partition
      {ext.get(), a.get(), 0},
      {primary.get(), primaryCopy.get(), 1},
      {primary.get(), logical.get(), 0},
      {free.get(), freeCopy.get(), 1},
      {free.get(), region.get(), 0},
      {primary.get(), a.get(), 0},
      {primary.get(), nullptr, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].item->relation(cases[i].other), cases[i].relation) << "case " << i;
    if (cases[i].relation == 1) {
      EXPECT_EQ(cases[i].item->identityKey(), cases[i].other->identityKey()) << "case " << i;
    }
  }
  // The same place under another kind, or a copy from another browser, is another holder.
  std::unique_ptr<FXVDaHolder> moved(static_cast<FXVDaHolder*>(free->clone()));
  moved->kind = FXVDaBrowserItem::KindUnusable;
  EXPECT_FALSE(free->isSameHolder(moved.get()));
  moved->kind = free->kind;
  moved->key = 3;
  EXPECT_FALSE(free->isSameHolder(moved.get()));
}

TEST_F(ItemsTest, EachKindSelectsItsObjects) {
  std::unique_ptr<FXVDaBrowserItem> items[] = {std::make_unique<FXVDaComputer>(*computer_),
                                               disk(kDiskA), extended(), holderItem(kDiskA, kFree),
                                               holderItem(kDiskA, kLogicalC)};
  const std::vector<Sent> expected[] = {
      {{36, kComputer}, {42, 0}, {50, 0}},
      {{42, kDiskA}, {50, 0}},
      {{42, kDiskA}, {133, kDiskA}, {50, 0}, {16, 0}, {16, 0}},
      {{42, kDiskA}, {48, 7000}},
      {{51, 0x403}},
  };
  for (size_t i = 0; i < std::size(items); ++i) {
    engine_.select(kDiskB, kRegionB);
    engine_.ClearCommands();
    items[i]->selectInEngine();
    EXPECT_EQ(engine_.Commands(), expected[i]) << "item " << i;
  }
  EXPECT_EQ(engine_.settings[50], kLogicalC);
  items[2]->selectInEngine();
  EXPECT_EQ(engine_.settings[50], kExtended);
}

TEST_F(ItemsTest, ACopyOfAnUnloadedHolderIsUnloaded) {
  std::unique_ptr<FXVDaHolder> item = holderItem(kDiskA, kPrimaryD);
  item->typeByte = 0x42;
  std::unique_ptr<FXVDaHolder> copy(static_cast<FXVDaHolder*>(item->clone()));
  EXPECT_FALSE(copy->isLoaded());
  EXPECT_EQ(copy->typeByte, 0) << "values of an unloaded holder are not copied";
  EXPECT_EQ(copy->startSector, 63u);
  EXPECT_EQ(copy->partition, 0x401);
  ASSERT_NE(copy->getParent(), nullptr);
  EXPECT_EQ(copy->getParent()->getKind(), 2);
  ASSERT_NE(copy->getParent()->getParent(), nullptr);
  EXPECT_EQ(copy->getParent()->getParent()->getKind(), 1);
  item->load();
  copy.reset(static_cast<FXVDaHolder*>(item->clone()));
  EXPECT_TRUE(copy->isLoaded());
  EXPECT_EQ(copy->typeByte, 0x07);
  EXPECT_EQ(copy->letter, u'D');
}

// Siblings and copies hold one copy of their parent in common: it keeps the values the parent had
// when the child was made, and outlives the items it was made for.
TEST_F(ItemsTest, AParentCopyKeepsItsValuesAndOutlivesTheChildItWasMadeFor) {
  std::unique_ptr<FXVDaDisk> parent = disk(kDiskA);
  parent->load();
  std::shared_ptr<const FXVDaBrowserItem> shared = parent->sharedCopy();
  engine_.select(kDiskA, kPrimaryD);
  auto first = std::make_unique<FXVDaHolder>(shared);
  engine_.select(kDiskA, kLogicalC);
  auto second = std::make_unique<FXVDaHolder>(shared);
  shared.reset();
  parent->nameText = FXUnicodeString::fromUtf16(u"renamed");
  parent->invalidate();
  std::unique_ptr<FXVDaHolder> copy(static_cast<FXVDaHolder*>(second->clone()));
  first.reset();
  second.reset();
  const auto* kept = dynamic_cast<const FXVDaDisk*>(copy->getParent());
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isLoaded());
  EXPECT_EQ(units(kept->nameText), u"First disk");
  EXPECT_EQ(units(kept->lettersText), u"C:, D:, F:");
  ASSERT_NE(kept->getParent(), nullptr);
  EXPECT_EQ(kept->getParent()->getKind(), 1);
}

TEST_F(ItemsTest, BeforeAndAfterValues) {
  datest::ModelHolder& model = modelHolder(kPrimaryD);
  model.answers.insert({{250, 2}, {183, 1}, {177, 0x80}, {184, 3}, {185, 0}, {186, 0}, {187, 0}});
  model.before = {{250, 1}};
  model.letters = {{2 * 2 + 1, u'C'}, {2 * 2, u'D'}, {3 * 2 + 1, 0}, {3 * 2, u'E'}};
  std::unique_ptr<FXVDaHolder> item = holderItem(kDiskA, kPrimaryD);
  loadFromElsewhere(*item);
  const std::pair<int32_t, std::u16string> shown[] = {
      {16, u"C -> D"},   {17, u"- -> E"},       {18, u"d(0)p(1) -> d(0)p(2)"},
      {19, u"d(0)p(2)"}, {20, u"hda1 -> hda2"}, {21, u"hda2"},
  };
  FXUnicodeString text;
  for (const auto& [id, expected] : shown) {
    EXPECT_TRUE(item->getProperty(id, text)) << id;
    EXPECT_EQ(units(text), expected) << id;
  }
  // The before values are read on the disk of the pending operation with switch 126 at 1.
  const std::vector<Sent> sent = engine_.Commands();
  const Sent beforeFirstNotation[] = {{137, 2}, {126, 1}, {42, kDiskA}};
  EXPECT_NE(std::search(sent.begin(), sent.end(), std::begin(beforeFirstNotation),
                        std::end(beforeFirstNotation)),
            sent.end());
}

// With nothing queued a holder's texts are the same before and after: one text serves both, and
// changing one of them leaves the other as it was.
TEST_F(ItemsTest, TextsEqualBeforeAndAfterAreSharedYetApart) {
  datest::ModelHolder& model = modelHolder(kPrimaryD);
  model.answers.insert({{250, 2}, {183, 1}, {177, 0x80}, {184, 3}, {185, 0}, {186, 0}, {187, 0}});
  std::unique_ptr<FXVDaHolder> item = holderItem(kDiskA, kPrimaryD);
  loadFromElsewhere(*item);
  EXPECT_EQ(units(item->numberTextBefore), u"d(0)p(2)");
  EXPECT_EQ(units(item->deviceTextBefore), u"hda2");
  EXPECT_EQ(item->numberTextAfter.array(), item->numberTextBefore.array());
  EXPECT_EQ(item->deviceTextAfter.array(), item->deviceTextBefore.array());
  FXUnicodeString text;
  EXPECT_TRUE(item->getProperty(18, text));
  EXPECT_EQ(units(text), u"d(0)p(2)") << "equal texts show once";
  item->numberTextAfter.appendChar(u'x');
  EXPECT_EQ(units(item->numberTextBefore), u"d(0)p(2)");
  EXPECT_EQ(units(item->numberTextAfter), u"d(0)p(2)x");
}

// The class-slot test stands in for a dynamic cast on the paths that meet every item: for every
// item class and a foreign item, it answers as the cast does.
TEST_F(ItemsTest, TheItemClassTestAnswersAsADynamicCast) {
  struct DerivedHolder : FXVDaHolder {
    using FXVDaHolder::FXVDaHolder;
    int32_t extra = 7;
  };
  std::unique_ptr<FXVDaDisk> diskA = disk(kDiskA);
  engine_.select(kDiskA, kPrimaryD);
  const DerivedHolder derived(diskA.get());
  FXVBrowserItem foreign;
  std::unique_ptr<FXVDaHolder> holder = holderItem(kDiskA, kPrimaryD);
  std::unique_ptr<FXVDaExtended> extendedItem = extended();
  const FXVBrowserItem* items[] = {
      computer_.get(), diskA.get(), extendedItem.get(), holder.get(), &derived, &foreign, nullptr};
  for (const FXVBrowserItem* item : items) {
    const std::string name = item ? typeid(*item).name() : "null";
    EXPECT_EQ(daItemOf(item), dynamic_cast<const FXVDaBrowserItem*>(item)) << name;
    EXPECT_EQ(daItemAs<FXVDaComputer>(item), dynamic_cast<const FXVDaComputer*>(item)) << name;
    EXPECT_EQ(daItemAs<FXVDaDisk>(item), dynamic_cast<const FXVDaDisk*>(item)) << name;
    EXPECT_EQ(daItemAs<FXVDaExtended>(item), dynamic_cast<const FXVDaExtended*>(item)) << name;
    EXPECT_EQ(daItemAs<FXVDaHolder>(item), dynamic_cast<const FXVDaHolder*>(item)) << name;
  }
}

// Holders made one after another, as a listing makes them, start unloaded and empty whatever the
// one dropped before them held.
TEST_F(ItemsTest, AHolderMadeAfterOneDroppedStartsAfresh) {
  std::unique_ptr<FXVDaHolder> first = holderItem(kDiskA, kPrimaryD);
  first->load();
  first->labelText = FXUnicodeString::fromUtf16(u"DATA");
  first.reset();
  std::unique_ptr<FXVDaHolder> next = holderItem(kDiskA, kFree);
  EXPECT_FALSE(next->isLoaded());
  EXPECT_EQ(next->kind, FXVDaBrowserItem::KindUnallocated);
  EXPECT_EQ(next->typeByte, 0);
  EXPECT_EQ(next->letter, 0);
  EXPECT_TRUE(next->labelText.empty());
  EXPECT_TRUE(next->numberTextAfter.empty());
}

// Everything a listing shows of a loaded holder, as one text to compare.
std::u16string loadedValues(const FXVDaHolder& item) {
  std::u16string values;
  for (int64_t value :
       {int64_t(item.kind), int64_t(item.flags), int64_t(item.partition), int64_t(item.disk),
        int64_t(item.startSector), int64_t(item.sizeSectors), int64_t(item.number),
        int64_t(item.typeByte), int64_t(item.fsKind), int64_t(item.sizeUnit),
        int64_t(item.freeSectors), int64_t(item.letter), int64_t(item.letterAfterA),
        int64_t(item.letterBeforeB), int64_t(item.pendingValueA), int64_t(item.layoutLetter)}) {
    for (char digit : std::to_string(value)) values += char16_t(digit);
    values += u' ';
  }
  for (const FXUnicodeString* text :
       {&item.numberTextBefore, &item.numberTextAfter, &item.deviceTextBefore,
        &item.deviceTextAfter, &item.labelText, &item.pathText, &item.extraText})
    values += units(*text) + u'|';
  return values;
}

// A partition walk makes each child in the place of the one before it: every child starts
// unloaded and empty whatever a view did to the one before, all hold the one parent copy, and
// each loads as a holder made on its own for the same object.
TEST_F(ItemsTest, AWalksChildrenAnswerAsHoldersMadeOneByOne) {
  for (intptr_t object : {kPrimaryD, kLogicalC, kPrimaryF}) {
    modelHolder(object).answers.insert({{250, object & 0xF}, {183, 1}, {177, 0x80}, {184, 3}});
    modelHolder(object).before = {{250, 9}};
  }
  std::unique_ptr<FXVDaDisk> diskA = disk(kDiskA);
  std::vector<std::unique_ptr<FXVBrowserItem>> walked;
  const FXVDaBrowserItem* parent = nullptr;
  FXVDaBrowserIterator children(nullptr, diskA.get(), nullptr);
  for (bool valid = children.first(); valid && children.hasOwnChild();
       children.next(), valid = children.isValid()) {
    ASSERT_NE(daItemAs<FXVDaHolder>(children.current()), nullptr);
    auto* child = static_cast<FXVDaHolder*>(children.current());
    EXPECT_FALSE(child->isLoaded());
    EXPECT_EQ(loadedValues(*child), loadedValues(FXVDaHolder(*child)));
    EXPECT_TRUE(child->labelText.empty() && child->numberTextAfter.empty());
    EXPECT_EQ(child->typeByte, 0);
    if (parent == nullptr) parent = child->getParent();
    EXPECT_EQ(child->getParent(), parent);
    child->load();
    walked.emplace_back(child->clone());
    child->labelText = FXUnicodeString::fromUtf16(u"DATA");
    child->flags |= 0x8;
  }
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->relation(diskA.get()), FXVBrowserItem::Same);
  const intptr_t objects[] = {kPrimaryD, kLogicalC, kFree, kUnusable, kPrimaryF};
  ASSERT_EQ(walked.size(), std::size(objects));
  for (size_t i = 0; i < walked.size(); ++i) {
    std::unique_ptr<FXVDaHolder> alone = holderItem(kDiskA, objects[i]);
    alone->load();
    EXPECT_EQ(loadedValues(*daItemAs<FXVDaHolder>(walked[i].get())), loadedValues(*alone)) << i;
  }
  EXPECT_EQ(units(daItemAs<FXVDaHolder>(walked[0].get())->numberTextAfter), u"d(0)p(1)");
  EXPECT_EQ(units(daItemAs<FXVDaHolder>(walked[0].get())->numberTextBefore), u"d(0)p(9)");
}

TEST_F(ItemsTest, HolderPropertiesFromItsValues) {
  struct Case {
    const char* name;
    std::function<void(FXVDaHolder&)> set;
    int32_t id;
    bool answered;
    std::u16string text;
  } cases[] = {
      {"type 0x07", [](FXVDaHolder& h) { h.typeByte = 0x07; }, 5, true, u"7h"},
      {"type 0x83", [](FXVDaHolder& h) { h.typeByte = 0x83; }, 5, true, u"83h"},
      {"type 0x0B", [](FXVDaHolder& h) { h.typeByte = 0x0B; }, 5, true, u"0Bh"},
      {"type 0xBC", [](FXVDaHolder& h) { h.typeByte = 0xBC; }, 5, true, u"0BCh"},
      {"3 of 1000 free", [](FXVDaHolder& h) { h.freeSectors = 3; }, 10, true, u"<1"},
      {"997 of 1000 used", [](FXVDaHolder& h) { h.freeSectors = 3; }, 12, true, u"99"},
      {"half free", [](FXVDaHolder& h) { h.freeSectors = 500; }, 10, true, u"50"},
      {"half used", [](FXVDaHolder& h) { h.freeSectors = 500; }, 12, true, u"50"},
      {"no sectors: no share free", [](FXVDaHolder& h) { h.sizeSectors = 0; }, 10, true, u"0"},
      {"no sectors: no share used", [](FXVDaHolder& h) { h.sizeSectors = 0; }, 12, true, u"0"},
      {"more free than size", [](FXVDaHolder& h) { h.freeSectors = 5000; }, 10, true, u"100"},
      {"more free than size: used",
       [](FXVDaHolder& h) {
         h.freeSectors = 5000;
         h.sectorSize = 1024;
       },
       11, true, u"0 KB"},
      {"space unknown", [](FXVDaHolder& h) { h.flags &= ~FXVDaHolder::FlagSpaceKnown; }, 9, false,
       u""},
      {"start", [](FXVDaHolder& h) { h.startSector = 123456; }, 14, true, u"123,456"},
      {"end", [](FXVDaHolder&) {}, 15, true, u"1,062"},
      {"end past 2^32",
       [](FXVDaHolder& h) {
         h.startSector = 0xFFFFFF00;
         h.sizeSectors = 0x200;
       },
       15, true, u"4,294,967,551"},
      {"number", [](FXVDaHolder& h) { h.number = 2; }, 13, true, u"2"},
      {"no number", [](FXVDaHolder& h) { h.number = 0; }, 13, false, u""},
      {"letter", [](FXVDaHolder&) {}, 4, true, u"D"},
      {"no letter", [](FXVDaHolder& h) { h.letter = 0; }, 4, false, u""},
      {"equal letters", [](FXVDaHolder& h) { h.letterBeforeA = h.letterAfterA = u'E'; }, 16, true,
       u"E"},
      {"no letters", [](FXVDaHolder& h) { h.letterBeforeB = h.letterAfterB = 0; }, 17, false,
       u"kept"},
      {"flags",
       [](FXVDaHolder& h) { h.flags |= FXVDaHolder::FlagActive | FXVDaHolder::FlagHidden; }, 7,
       true, catalogueUnits(1742) + u"," + catalogueUnits(1740) + u"," + catalogueUnits(1741)},
      {"name", [](FXVDaHolder&) {}, 0, true, catalogueUnits(956)},
      {"unformatted", [](FXVDaHolder& h) { h.flags |= FXVDaHolder::FlagUnformatted; }, 1, true,
       catalogueUnits(1483)},
      {"file-system name", [](FXVDaHolder&) {}, 6, true, catalogueUnits(956)},
      {"file-system bytes",
       [](FXVDaHolder& h) {
         h.fsBytesHigh = 1;
         h.fsBytesLow = 0;
       },
       23, true, u"4 GB"},
      {"no property 22", [](FXVDaHolder&) {}, 22, false, u""},
  };
  std::unique_ptr<FXVDaHolder> loaded = holderItem(kDiskA, kPrimaryD);
  loaded->load();
  for (const Case& c : cases) {
    std::unique_ptr<FXVDaHolder> item(static_cast<FXVDaHolder*>(loaded->clone()));
    c.set(*item);
    FXUnicodeString text = FXUnicodeString::fromUtf16(u"kept");
    EXPECT_EQ(item->getProperty(c.id, text), c.answered) << c.name;
    if (c.answered || c.text != u"kept") {
      EXPECT_EQ(units(text), c.text) << c.name;
    }
  }
}

TEST_F(ItemsTest, AFreeRegionHasOnlyItsNameAndPlace) {
  std::unique_ptr<FXVDaHolder> item = holderItem(kDiskA, kFree);
  item->load();
  FXUnicodeString text;
  EXPECT_TRUE(item->getProperty(0, text));
  EXPECT_EQ(units(text), catalogueUnits(2436));
  for (int32_t id : {5, 6, 18, 19, 20, 21, 23}) EXPECT_FALSE(item->getProperty(id, text)) << id;
  std::unique_ptr<FXVDaHolder> unusable = holderItem(kDiskA, kUnusable);
  unusable->typeByte = 0;
  unusable->load();
  EXPECT_TRUE(unusable->getProperty(2, text));
  EXPECT_EQ(units(text), u"Unused");
  std::unique_ptr<FXVDaHolder> region = holderItem(kDiskB, kRegionB);
  region->load();
  EXPECT_TRUE(region->getProperty(0, text));
  EXPECT_EQ(units(text), catalogueUnits(1297));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
