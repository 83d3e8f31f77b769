// The clone layout's engine steps over the scripted engine: the records collected from the source
// disk with the bounds of a copy, the sizes kept or scaled in whole cylinders, the copies queued
// behind the marks with their trial brackets and undo order, the retries and their end, the
// re-application after a resize by hand, and the 32-bit sums.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "disk/da_ids.h"
#include "operations/tests/scripted_engine.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/tests/clonelayout/layout_model.h"

namespace VELMORA_TEST_FILE {
namespace {

using layouttest::Entry;
using layouttest::kSource;
using layouttest::kTarget;
using layouttest::LayoutTest;
using movertest::Sent;
using Status = FXVCloneLayoutStatus;

constexpr int kUndo = DaProcessor::testing::kUndoToMark;
// 16 heads of 63 sectors.
constexpr uint32_t kUnit = 1008;

Entry partition(intptr_t handle, uint32_t start, uint32_t size) {
  Entry entry;
  entry.handle = handle;
  entry.start = start;
  entry.size = size;
  entry.smallest = 2000;
  entry.largest = 400000;
  return entry;
}

Entry freeRegion(intptr_t handle, uint32_t start, uint32_t size) {
  Entry entry = partition(handle, start, size);
  entry.partition = false;
  return entry;
}

class StepsTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    model.disks[kSource] = {99999};
    model.disks[kTarget] = {131071};
    model.entries = {partition(0x301, 63, 16065), freeRegion(0x302, 16128, 24192),
                     partition(0x303, 40320, 20160)};
  }
  // The commands of the marks, the brackets and the undo steps.
  std::vector<Sent> trialSteps() {
    return takeOf({da_cmd::kStepMark, kUndo, da_cmd::kJournalOff});
  }
};

TEST_F(StepsTest, KeptSizesQueueTheCopiesAtTheSourcePlaces) {
  Status status;
  wizard();
  take();
  ASSERT_TRUE(layout().computeLayout(false, status));
  EXPECT_EQ(status.status, Status::Success);
  std::vector<Sent> sent = take();
  const auto from = std::find(sent.begin(), sent.end(), Sent(da_cmd::kJournalOff, 0));
  ASSERT_NE(from, sent.end());
  const std::vector<Sent> expected{
      {da_cmd::kJournalOff, 0},           {da_cmd::kSelectDisk, kSource},
      {da_cmd::kListDiskFilter, kSource}, {da_cmd::kPushValue, da_cmd::kJournalOff},
      {da_cmd::kJournalOff, 0},           {da_cmd::kStepMark, 259},
      {da_cmd::kPopValue, da_cmd::kJournalOff},
      // The first copy: the engine moves start 0 to the first track.
      {da_cmd::kSelectPartitionByHandle, 0x301}, {da_cmd::kBeginCopy, 0},
      {da_cmd::kTargetDisk, kTarget},     {da_cmd::kCopyAttributes, 1},
      {da_cmd::kRequestedStart, 0},       {da_cmd::kRequestedSize, 16065},
      {da_cmd::kSetUserValue, 0x301},
      // The free region leaves its gap: the second copy starts where it did on the source.
      {da_cmd::kSelectPartitionByHandle, 0x303}, {da_cmd::kBeginCopy, 0},
      {da_cmd::kTargetDisk, kTarget},     {da_cmd::kCopyAttributes, 1},
      {da_cmd::kRequestedStart, 40320},   {da_cmd::kRequestedSize, 20160},
      {da_cmd::kSetUserValue, 0x303},     {da_cmd::kFinishPending, 0},
      {da_cmd::kPopValue, 139},           {da_cmd::kFinishPending, 0}};
  EXPECT_EQ(std::vector<Sent>(from, sent.end()), expected);
  // The selection was saved before anything else.
  const std::vector<Sent> saved{{da_cmd::kPushValue, 139},
                                {da_cmd::kPushValue, da_cmd::kSelectDisk},
                                {da_cmd::kPushValue, da_cmd::kListDiskFilter},
                                {da_cmd::kPushValue, da_cmd::kSelectPartition},
                                {da_cmd::kPushValue, da_cmd::kJournalOff}};
  EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 5), saved);
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{259});
  EXPECT_EQ(wizard().recordCount, 3);
  EXPECT_EQ(sizes(), (std::vector<uint32_t>{16065, 24192, 20160}));
}

TEST_F(StepsTest, CollectedRecordsTakeTheBoundsOfACopy) {
  struct Case {
    const char* what;
    Entry entry;
    uint8_t fixed;
    uint32_t size;
  };
  Entry plain = partition(0x301, 63, 16065);
  Entry unknown = plain;
  unknown.copyable = false;
  Entry safehold = plain;
  safehold.type = 0xBC;
  Entry swap = plain;
  swap.fsKind = 10;
  Entry pinned = plain;
  pinned.smallest = pinned.largest = 30000;
  const Case cases[] = {{"copied with its file system", plain, 0, 16065},
                        {"copied sector by sector", unknown, 1, 16065},
                        {"safehold", safehold, 1, 16065},
                        {"swap", swap, 1, 16065},
                        {"equal bounds", pinned, 1, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.entries = {c.entry};
    Status status;
    layout().collectPartitions(wizard().records, wizard().recordCount, kSource, kTarget, false,
                               status);
    EXPECT_EQ(status.status, Status::Success);
    ASSERT_EQ(wizard().recordCount, 1);
    const ResizePartitionInfo& record = *wizard().records[0];
    EXPECT_EQ(record.fixed, c.fixed);
    EXPECT_EQ(record.sizeSectors, c.size);
    EXPECT_EQ(record.sourceSize, 16065u);
    EXPECT_EQ(record.smallestSize(), int32_t(c.entry.smallest));
    EXPECT_EQ(record.largestSize(), int32_t(c.entry.largest));
    EXPECT_EQ(record.sourceRef, 0x301);
  }
}

TEST_F(StepsTest, APartitionTheEngineRefusesEndsTheCollection) {
  Entry refused = partition(0x303, 40320, 20160);
  refused.copyable = false;
  refused.sectorCopy = false;
  model.entries = {partition(0x301, 63, 16065), refused, partition(0x305, 60480, 1000)};
  Status status;
  wizard();
  take();
  layout().collectPartitions(wizard().records, wizard().recordCount, kSource, kTarget, false,
                             status);
  EXPECT_EQ(status.status, Status::Refused);
  EXPECT_EQ(status.error, model.refusedError);
  EXPECT_EQ(status.detail, 1);
  EXPECT_EQ(take().back(), Sent(da_cmd::kFinishPending, 0));
  EXPECT_EQ(model.copiesBegun, 2);
}

TEST_F(StepsTest, AnEmptySourceGivesStatusFive) {
  model.entries = {freeRegion(0x302, 1, 99998)};
  wizard().records.push_back(std::make_unique<ResizePartitionInfo>());
  Status status;
  EXPECT_FALSE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::EmptySource);
  EXPECT_TRUE(wizard().records.empty());
  EXPECT_EQ(wizard().recordCount, 0);
  EXPECT_TRUE(journal.marks.empty());
}

TEST_F(StepsTest, ScaledSizesAreWholeCylindersExceptTheLast) {
  Entry swap = partition(0x304, 60480, 8064);
  swap.fsKind = 10;
  Entry safehold = partition(0x305, 68544, 4032);
  safehold.type = 0xBC;
  model.entries = {partition(0x301, 63, 16065), swap, safehold, partition(0x303, 72576, 20160)};
  model.disks[kTarget] = {262143};
  Status status;
  ASSERT_TRUE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::Success);
  const std::vector<uint32_t> got = sizes();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0] % kUnit, 0u);
  EXPECT_GT(got[0], 16065u * 2);
  // The swap and the safehold keep their sizes.
  EXPECT_EQ(got[1], 8064u);
  EXPECT_EQ(got[2], 4032u);
  // The last partition was asked for with size 0 and got the rest of the disk.
  EXPECT_EQ(model.requestedSizes.back(), 0u);
  EXPECT_EQ(uint64_t(63) + got[0] + got[1] + got[2] + got[3], 262144u);
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{259});
}

TEST_F(StepsTest, ATargetSmallerThanTheFixedSizesGivesStatusTwo) {
  Entry swap = partition(0x304, 63, 70000);
  swap.fsKind = 10;
  Entry safehold = partition(0x305, 70063, 70000);
  safehold.type = 0xBC;
  model.entries = {swap, safehold, partition(0x303, 140063, 2000)};
  model.disks[kSource] = {199999};
  Status status;
  EXPECT_FALSE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_EQ(status.detail, 140000);
  EXPECT_TRUE(journal.marks.empty());
  EXPECT_EQ(model.requestedSizes.size(), 0u);
}

TEST_F(StepsTest, ATargetWithoutCapacityGivesStatusTwo) {
  model.disks[kTarget] = {0};
  Status status;
  EXPECT_FALSE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
}

TEST_F(StepsTest, RefusedTrialsShrinkOnePartitionAfterAnother) {
  // The collection begins two copies, each trial two more: the first two trials' last copies
  // are refused for want of room.
  model.verdict = [this](uint32_t, uint32_t size) -> intptr_t {
    return size > 60000 && model.copiesBegun <= 6 ? 5 : 0;
  };
  Status status;
  wizard();
  take();
  ASSERT_TRUE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::Success);
  // Three trials: the first two taken back, each behind its own mark, the third kept.
  const std::vector<Sent> expected{{da_cmd::kJournalOff, 0},   {da_cmd::kJournalOff, 0},
                                   {da_cmd::kStepMark, 259},   {da_cmd::kJournalOff, 0},
                                   {kUndo, 0},                 {da_cmd::kJournalOff, 0},
                                   {da_cmd::kStepMark, 259},   {da_cmd::kJournalOff, 0},
                                   {kUndo, 0},                 {da_cmd::kJournalOff, 0},
                                   {da_cmd::kStepMark, 259}};
  EXPECT_EQ(trialSteps(), expected);
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{259});
  // The first partition got one cylinder less in the second trial; the second shrink fell on
  // the last, whose size the engine chooses anyway.
  ASSERT_EQ(model.requestedSizes.size(), 6u);
  EXPECT_EQ(model.requestedSizes[0] - model.requestedSizes[2], kUnit);
  EXPECT_EQ(model.requestedSizes[2], model.requestedSizes[4]);
}

TEST_F(StepsTest, TheRetriesEndWhenNothingCanShrink) {
  model.verdict = [](uint32_t, uint32_t size) -> intptr_t { return size > 60000 ? 5 : 0; };
  model.entries[0].smallest = 50000;
  Status status;
  EXPECT_TRUE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_TRUE(journal.marks.empty());
  // Bounded by the cylinders there are to take.
  EXPECT_LE(model.copiesBegun, 2 + 2 * (1 + 58 + 74));
}

TEST_F(StepsTest, AnotherRefusalStopsAfterOneTrial) {
  model.verdict = [](uint32_t, uint32_t size) -> intptr_t { return size == 0 || size > 60000 ? 9 : 0; };
  Status status;
  EXPECT_TRUE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::Refused);
  EXPECT_EQ(status.error, 9);
  EXPECT_EQ(status.detail, 7);
  // The refused trial stays for the caller to take out with mark 258.
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{259});
}

TEST_F(StepsTest, AShortLastPartitionOnTheLargerDiskIsRetried) {
  // The first trial's last partition comes out smaller than on the source.
  model.adjustSize = [this](uint32_t chosen) {
    return chosen > 60000 && model.copiesBegun <= 4 ? uint32_t(15000) : chosen;
  };
  Status status;
  ASSERT_TRUE(layout().computeLayout(true, status));
  EXPECT_EQ(status.status, Status::Success);
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{259});
  ASSERT_EQ(model.requestedSizes.size(), 4u);
  EXPECT_EQ(model.requestedSizes[0] - model.requestedSizes[2], kUnit);
  EXPECT_GE(wizard().records.back()->sizeSectors, 20160u);
}

TEST_F(StepsTest, ManualSizesAreReadBackFromTheTarget) {
  Status status;
  ASSERT_TRUE(layout().computeLayout(false, status));
  journal.marks = {258};
  // The target as the user left it: the first partition grown, the second moved and grown.
  Entry first = partition(0x401, 63, 30177);
  first.disk = kTarget;
  Entry gap = freeRegion(0x402, 30240, 10080);
  gap.disk = kTarget;
  Entry second = partition(0x403, 40320, 50000);
  second.disk = kTarget;
  model.entries.insert(model.entries.end(), {first, gap, second});
  model.requestedSizes.clear();
  model.copiedSources.clear();
  take();
  layout().reapplyManualLayout(status);
  EXPECT_EQ(status.status, Status::Success);
  ASSERT_EQ(wizard().recordCount, 3);
  EXPECT_EQ(wizard().records[0]->sourceRef, 0x301);
  EXPECT_EQ(wizard().records[2]->sourceRef, 0x303);
  EXPECT_EQ(model.requestedSizes, (std::vector<uint32_t>{30177, 50000}));
  // The earlier copies go with mark 258 before the new ones are queued behind it.
  const std::vector<Sent> steps = takeOf({da_cmd::kStepMark, kUndo, da_cmd::kRequestedStart});
  const std::vector<Sent> expected{{kUndo, 0},
                                   {da_cmd::kStepMark, 258},
                                   {da_cmd::kRequestedStart, 0},
                                   {da_cmd::kRequestedStart, 40320}};
  EXPECT_EQ(steps, expected);
  // Copied from the source partitions, not from the target's.
  EXPECT_EQ(model.copiedSources, (std::vector<intptr_t>{0x301, 0x303}));
  EXPECT_EQ(journal.marks, std::vector<intptr_t>{258});
}

TEST_F(StepsTest, SumsPastThirtyTwoBitsDoNotWrap) {
  // Two fixed partitions whose sum needs 33 bits: no fit, however large the target.
  Entry swap = partition(0x304, 63, 0xC0000000u);
  swap.fsKind = 10;
  Entry safehold = partition(0x305, 0xC000003Fu, 0xC0000000u);
  safehold.type = 0xBC;
  model.entries = {swap, safehold, partition(0x303, 40320, 20160)};
  model.disks[kTarget] = {0xFFFFFFFEu};
  Status status;
  EXPECT_FALSE(layout().fitLayout(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_EQ(uint32_t(status.detail), 0xFFFFFFFFu);

  // Kept sizes that run past the last sector number a table can hold.
  model.entries = {partition(0x301, 63, 0xF0000000u), partition(0x303, 0xF000003Fu, 0x20000000u),
                   partition(0x306, 40320, 2000)};
  for (Entry& entry : model.entries) entry.largest = 0xFFFFFFFFu;
  model.verdict = [](uint32_t, uint32_t) -> intptr_t { return 0; };
  ASSERT_TRUE(layout().fitLayout(false, status));
  status = Status{Status::Success};
  layout().queueCopies(status);
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_EQ(model.requestedSizes, (std::vector<uint32_t>{0xF0000000u, 0x20000000u}));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
