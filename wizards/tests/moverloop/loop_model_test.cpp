// The partition creation loop over the scripted three-disk model: the free region it picks and
// when it gives up, the file-system kinds it lets through and the fallback when the chosen one
// became impossible, the label page only for kinds with a label, the exact commands that queue a
// partition or leave a refused one open, and what Back closes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "disk/da_ids.h"
#include "toolkit/windows/shell.h"
#include "wizards/tests/moverloop/loop_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using looptest::LoopModelTest;
using Sent = std::vector<std::pair<int, intptr_t>>;

// The commands of a kind among those sent.
Sent only(const Sent& sent, std::initializer_list<int> codes) {
  Sent kept;
  for (const auto& command : sent)
    for (int code : codes)
      if (command.first == code) kept.push_back(command);
  return kept;
}

struct RegionCase {
  const char* name;
  intptr_t disk;
  // Answers of queries 224 and 225 for the gaps disk's two regions (the blank disk: its one).
  std::vector<std::pair<intptr_t, intptr_t>> regions;
  intptr_t region;
  int32_t found;
  int32_t create;
};

class RegionChoiceTest : public LoopModelTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionChoiceTest, PicksThePreferredRegionOrGivesUp) {
  const RegionCase& c = GetParam();
  for (datest::ModelDisk& disk : engine.disks) {
    if (disk.handle != c.disk) continue;
    size_t next = 0;
    for (datest::ModelHolder& holder : disk.holders) {
      if (holder.answers.count(227) == 0 || next >= c.regions.size()) continue;
      holder.answers[224] = c.regions[next].first;
      holder.answers[225] = c.regions[next].second;
      ++next;
    }
  }
  ASSERT_TRUE(wizard().beginPartitionLoop(c.disk));
  wizard().createPartition = 1;
  wizard().freeRegion = 0x999;  // left from an earlier pass on another disk
  engine.sent.clear();
  wizard().selectFreeRegion();
  EXPECT_EQ(wizard().freeRegionFound, c.found);
  EXPECT_EQ(wizard().createPartition, c.create);
  if (c.found != 0) {
    EXPECT_EQ(wizard().freeRegion, c.region);
    EXPECT_EQ(engine.selection()[50], c.region);
  }
  // The walk starts from the disk, with the cursor on it and nothing selected.
  ASSERT_GE(engine.sent.size(), 3u);
  EXPECT_EQ(engine.sent[0], std::make_pair(da_cmd::kSelectDisk, c.disk));
  EXPECT_EQ(engine.sent[1], std::make_pair(da_cmd::kListDiskFilter, c.disk));
  EXPECT_EQ(engine.sent[2], std::make_pair(da_cmd::kSelectPartition, intptr_t(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, RegionChoiceTest,
    ::testing::Values(
        RegionCase{"BlankDiskPreferred", datest::kBlankDisk, {{1, 1}}, 0x311, 1, 1},
        RegionCase{"SecondRegionPreferred", datest::kGapsDisk, {{1, 0}, {1, 1}}, 0x324, 1, 1},
        RegionCase{"FirstPreferredStopsTheWalk", datest::kGapsDisk, {{1, 1}, {1, 1}}, 0x322, 1, 1},
        RegionCase{"UsableButNonePreferred", datest::kGapsDisk, {{1, 0}, {1, 0}}, 0x322, 1, 0},
        RegionCase{"RegionsThatTakeNoPartition", datest::kGapsDisk, {{0, 1}, {0, 1}}, 0, 0, 0},
        RegionCase{"DiskWithoutFreeSpace", datest::kMbrDisk, {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
  const char* name;
  int32_t chosen;
  std::vector<intptr_t> allowed;
  int32_t expected;
};

class FsKindTest : public LoopModelTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FsKindTest, KeepsAnAllowedKindElseTheFirstAllowedOfRowsOneToNine) {
  const KindCase& c = GetParam();
  for (intptr_t kind : c.allowed) engine.placedByKind[kind] = 1;
  wizard().fsKind = c.chosen;
  wizard().refreshFsKindAllowed();
  EXPECT_EQ(wizard().fsKind, c.expected);
  // Every row of the table is tried, in the table's order.
  Sent tried = only(engine.sent, {da_cmd::kFsType});
  ASSERT_EQ(tried.size(), size_t(FXVMoverWizard::FsKindRows));
  for (int32_t row = 0; row < FXVMoverWizard::FsKindRows; ++row) {
    EXPECT_EQ(tried[size_t(row)].second, FXVMoverWizard::fsKindAt(row));
    const bool allowed = engine.placedByKind.count(FXVMoverWizard::fsKindAt(row)) != 0;
    EXPECT_EQ(wizard().fsKindAllowed[row] != 0, allowed) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FsKindTest,
    ::testing::Values(KindCase{"AllowedKindStays", 9, {0, 8, 9, 6}, 9},
                      KindCase{"RefusedKindFallsBackToFirstAllowed", 6, {0, 4, 3, 10}, 4},
                      KindCase{"RowZeroIsNoFallback", 10, {0, 2}, 2},
                      KindCase{"FatSixteenIsRowOne", 5, {8, 9}, 8},
                      KindCase{"NothingButNone", 9, {0}, 0},
                      KindCase{"NothingAtAll", 9, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
  const char* name;
  int32_t kind;
  int32_t labelLength;
  int32_t afterSize;
};

class LabelPageTest : public LoopModelTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelPageTest, OnlyKindsWithALabelHaveTheLabelPage) {
  const LabelCase& c = GetParam();
  wizard().fsKind = c.kind;
  ASSERT_TRUE(wizard().forward(looptest::kFsKindStep, looptest::kTypeStep));
  EXPECT_EQ(wizard().labelLength, c.labelLength);
  EXPECT_EQ(wizard().nextPageId(looptest::kSizeStep), c.afterSize);
  EXPECT_EQ(wizard().nextPageId(looptest::kLabelStep), looptest::kLoopStep);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelPageTest,
    ::testing::Values(LabelCase{"Swap", 10, 0, looptest::kLoopStep},
                      LabelCase{"NoFileSystem", 0, 0, looptest::kLoopStep},
                      LabelCase{"Ntfs", 6, 64, looptest::kLabelStep},
                      LabelCase{"Fat32", 9, 11, looptest::kLabelStep},
                      LabelCase{"Ext2", 4, 16, looptest::kLabelStep},
                      LabelCase{"Xfs", 5, 12, looptest::kLabelStep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopModelTest, TheLoopPageLeadsIntoAPassOnlyWithTheBoxTicked) {
  wizard().createPartition = 1;
  EXPECT_EQ(wizard().nextPageId(looptest::kLoopStep), looptest::kFreeRegionStep);
  wizard().createPartition = 0;
  EXPECT_EQ(wizard().nextPageId(looptest::kLoopStep), looptest::kAfterLoopStep);
  for (int32_t step : {looptest::kFreeRegionStep, looptest::kFsKindStep, looptest::kTypeStep})
    EXPECT_EQ(wizard().nextPageId(step), step + 1);
}

// The label is cut at the kind's length: NTFS takes 64 characters.
TEST_F(LoopModelTest, QueueingSendsTheCollectedValuesAndClosesTheEdit) {
  ASSERT_TRUE(wizard().beginPartitionLoop(datest::kBlankDisk));
  engine.queries[da_qry::kIsPrimary] = 1;
  engine.queries[da_qry::kResultStart] = 2048;
  engine.queries[da_qry::kResultSize] = 409600;
  engine.placedByKind[6] = 1;
  engine.command_effects[da_cmd::kFsType] = [this](intptr_t kind) {
    engine.queries[da_qry::kFsType] = kind;
  };
  engine.Command(da_cmd::kFsType, 6);
  wizard().labelLength = 64;
  wizard().labelText = FXUnicodeString::fromUtf16(std::u16string(70, u'L').c_str());
  engine.sent.clear();
  FXVMoverWizard::QueueStatus status{1, 0};
  wizard().queuePartitionEdit(true, status);
  EXPECT_EQ(status.status, FXVMoverWizard::QueueQueued);
  EXPECT_EQ(wizard().startSector, 2048u);
  EXPECT_EQ(wizard().sizeSectors, 409600u);
  const Sent expected = {{da_cmd::kFinishPending, 0},  {da_cmd::kJournalOff, 0},
                         {da_cmd::kSelectDisk, datest::kBlankDisk},
                         {da_cmd::kBeginCreate, 0},    {da_cmd::kFsType, 6},
                         {da_cmd::kWantPrimary, 1},    {da_cmd::kRequestedStart, 2048},
                         {da_cmd::kRequestedSize, 409600}, {da_cmd::kSetLabel, 0},
                         {da_cmd::kJournalOff, 1},     {da_cmd::kFinishPending, 0}};
  Sent sent = engine.sent;
  for (auto& command : sent)
    if (command.first == da_cmd::kSetLabel) command.second = 0;
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(engine.lastLabel, std::u16string(64, u'L'));
}

TEST_F(LoopModelTest, ARefusedPartitionStaysOpenUntilBackClosesIt) {
  ASSERT_TRUE(wizard().beginPartitionLoop(datest::kBlankDisk));
  engine.queries[da_qry::kLastError] = 21;
  wizard().fsKind = 10;
  wizard().labelLength = 0;
  wizard().rememberStep(looptest::kLoopStep);
  engine.sent.clear();
  // Leaving the size page of a swap partition queues it; the engine refuses it.
  ASSERT_TRUE(wizard().forward(looptest::kSizeStep, looptest::kLoopStep));
  EXPECT_EQ(wizard().queueStatus.status, FXVMoverWizard::QueueRefused);
  EXPECT_EQ(wizard().queueStatus.error, 21);
  EXPECT_EQ(wizard().loopCount, 1);
  Sent switches = only(engine.sent, {da_cmd::kJournalOff, da_cmd::kFinishPending});
  EXPECT_EQ(switches.back(), std::make_pair(da_cmd::kJournalOff, intptr_t(0)));
  engine.sent.clear();
  ASSERT_TRUE(wizard().backward(looptest::kLoopStep, looptest::kBeforeLoopStep));
  ASSERT_GE(engine.sent.size(), 2u);
  EXPECT_EQ(engine.sent[0], std::make_pair(da_cmd::kFinishPending, intptr_t(0)));
  EXPECT_EQ(engine.sent[1], std::make_pair(da_cmd::kJournalOff, intptr_t(1)));
  EXPECT_EQ(wizard().loopCount, 0);
  EXPECT_EQ(wizard().freeRegion, 0);
}

TEST_F(LoopModelTest, EnteringTheLoopLocksTheDiskAndARefusedLockStays) {
  engine.command_answers[112] = 0;
  EXPECT_FALSE(wizard().beginPartitionLoop(datest::kBlankDisk));
  Sent selection = only(engine.sent, {da_cmd::kSelectDisk, da_cmd::kListDiskFilter,
                                      da_cmd::kLockDiskPartitions, da_cmd::kStepMark});
  ASSERT_GE(selection.size(), 4u);
  EXPECT_EQ(selection[0], std::make_pair(da_cmd::kStepMark, intptr_t(257)));
  EXPECT_EQ(selection.back(), std::make_pair(da_cmd::kLockDiskPartitions, intptr_t(1)));
}

TEST_F(LoopModelTest, ThePassCountGrowsOnlyWhenAPassEnds) {
  engine.queries[da_qry::kPlaced] = 1;
  wizard().rememberStep(-1);
  // From outside the loop: a fresh start.
  wizard().loopCount = 5;
  ASSERT_TRUE(wizard().forward(looptest::kBeforeLoopStep, looptest::kLoopStep));
  EXPECT_EQ(wizard().loopCount, 0);
  // A pass that ended on the label page.
  wizard().rememberStep(looptest::kLoopStep);
  wizard().labelLength = 11;
  ASSERT_TRUE(wizard().forward(looptest::kLabelStep, looptest::kLoopStep));
  EXPECT_EQ(wizard().loopCount, 1);
  ASSERT_TRUE(wizard().forward(looptest::kLabelStep, looptest::kLoopStep));
  EXPECT_EQ(wizard().loopCount, 2);
}

TEST_F(LoopModelTest, ADiskWithoutFreeSpaceClearsAndDisablesTheLoopBox) {
  ASSERT_TRUE(wizard().beginPartitionLoop(datest::kMbrDisk));
  wizard().createPartition = 1;
  FXShell* holder = makeShell(200, 100);
  FXVWizardCheck box(0, FXUnicodeString::fromUtf16(u"More"), FXUnicodeString(), 0x100028,
                     &wizard().createPartition);
  box.createWidget(holder, nullptr, 0);
  showShell();
  box.writeValue(0);
  wizard().loopEnterPage(looptest::kLoopStep);
  wizard().loopPageUpdate(box.widget, looptest::kLoopStep, &box);
  EXPECT_EQ(wizard().createPartition, 0);
  EXPECT_FALSE(box.widget->isEnabled());
  // The box shows the cleared value: reading it back gives 0.
  wizard().createPartition = 1;
  box.readValue(&wizard().createPartition);
  EXPECT_EQ(wizard().createPartition, 0);
  EXPECT_EQ(wizard().nextPageId(looptest::kLoopStep), looptest::kAfterLoopStep);
}

struct ControlCase {
  const char* name;
  int32_t step;
  int32_t radioValue;
  int32_t typeFixed;
  int32_t primary;
  bool enabled;
};

class RadioControlTest : public LoopModelTest, public ::testing::WithParamInterface<ControlCase> {};

// The file-system page's radios follow the kinds the engine accepts, the type page's the type it
// fixes.
TEST_P(RadioControlTest, RadiosTheEngineRefusesAreDisabled) {
  const ControlCase& c = GetParam();
  for (int32_t row = 0; row < FXVMoverWizard::FsKindRows; ++row)
    wizard().fsKindAllowed[row] = FXVMoverWizard::fsKindAt(row) == 6 ? 0 : 1;
  wizard().typeFixed = uint8_t(c.typeFixed);
  wizard().primary = c.primary;
  FXShell* holder = makeShell(200, 100);
  int32_t value = c.radioValue;
  FXVWizardRadio radio(c.radioValue, FXUnicodeString::fromUtf16(u"Choice"), FXUnicodeString(),
                       0x108000, &value);
  radio.createWidget(holder, nullptr, 0);
  showShell();
  wizard().loopPageUpdate(radio.widget, c.step, &radio);
  EXPECT_EQ(radio.widget->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Radios, RadioControlTest,
    ::testing::Values(ControlCase{"RefusedKind", looptest::kFsKindStep, 6, 0, 0, false},
                      ControlCase{"AcceptedKind", looptest::kFsKindStep, 9, 0, 0, true},
                      ControlCase{"FixedTypeOther", looptest::kTypeStep, 0, 1, 1, false},
                      ControlCase{"FixedTypeItself", looptest::kTypeStep, 1, 1, 1, true},
                      ControlCase{"FreeType", looptest::kTypeStep, 0, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopModelTest, NextOnTheFreeRegionPageFollowsTheChosenRegion) {
  ASSERT_TRUE(wizard().beginPartitionLoop(datest::kGapsDisk));
  ASSERT_NE(wizard().getNextButton(), nullptr);
  for (const auto& [usable, enabled] : {std::pair{0, false}, std::pair{1, true}}) {
    engine.select(datest::kGapsDisk, 0x322);
    engine.disks[2].holders[1].answers[224] = usable;
    wizard().loopPageUpdate(nullptr, looptest::kFreeRegionStep, nullptr);
    EXPECT_EQ(wizard().getNextButton()->isEnabled(), enabled) << usable;
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
