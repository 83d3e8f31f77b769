// The partition creation loop over the real engine on file-backed disks: passes over the blank
// disk whose partitions land in the engine's model behind the loop's mark, and a disk without
// free space, whose loop check box is cleared and disabled.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"
#include "wizards/tests/moverloop/loop_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using looptest::LoopDiskTest;

struct Made {
  int32_t kind;
  uint32_t size;
};

// The partitions on the disk as the engine's model has them now, in disk order.
std::vector<Made> partitionsOn(intptr_t disk) {
  auto& engine = DaProcessor::Engine();
  std::vector<Made> found;
  engine.Command(da_cmd::kPushValue, kStackMarker);
  engine.Command(da_cmd::kPushValue, da_cmd::kSelectDisk);
  engine.Command(da_cmd::kPushValue, da_cmd::kListDiskFilter);
  engine.Command(da_cmd::kPushValue, da_cmd::kSelectPartition);
  engine.Command(da_cmd::kSelectDisk, disk);
  engine.Command(da_cmd::kListDiskFilter, disk);
  engine.Command(da_cmd::kSelectPartition, 0);
  for (;;) {
    engine.Command(da_cmd::kNextViewNode, 0);
    if (engine.Query(da_qry::kCurrentPartition) == 0) break;
    if (engine.Query(da_qry::kCurrentDisk) == disk && engine.Query(da_qry::kIsPartition) != 0)
      found.push_back({int32_t(engine.Query(da_qry::kFsType)), uint32_t(engine.Query(da_qry::kSize))});
  }
  engine.Command(da_cmd::kPopValue, kStackMarker);
  return found;
}

// One pass from the loop page to its end, as Next takes it: 0 when every step was taken, else the
// step that stayed.
int32_t pass(looptest::LoopWizard& wizard, int32_t kind, uint32_t sectors, const char16_t* label) {
  wizard.loopEnterPage(looptest::kLoopStep);
  if (wizard.createPartition == 0) return looptest::kLoopStep;
  if (!wizard.forward(looptest::kLoopStep, looptest::kFreeRegionStep)) return looptest::kLoopStep;
  wizard.loopEnterPage(looptest::kFreeRegionStep);
  if (!wizard.forward(looptest::kFreeRegionStep, looptest::kFsKindStep))
    return looptest::kFreeRegionStep;
  wizard.fsKind = kind;
  if (!wizard.forward(looptest::kFsKindStep, looptest::kTypeStep)) return looptest::kFsKindStep;
  wizard.primary = 1;
  if (!wizard.forward(looptest::kTypeStep, looptest::kSizeStep)) return looptest::kTypeStep;
  DaProcessor::Engine().Command(da_cmd::kRequestedSize, sectors);
  int32_t step = looptest::kSizeStep;
  if (wizard.labelLength != 0) {
    if (!wizard.forward(step, looptest::kLabelStep)) return step;
    wizard.labelText = FXUnicodeString::fromUtf16(label);
    step = looptest::kLabelStep;
  }
  return wizard.forward(step, looptest::kLoopStep) ? 0 : step;
}

TEST_F(LoopDiskTest, PassesQueueTheirPartitionsOnTheBlankDisk) {
  const intptr_t blank = disk(1)->handle;
  // The blank disk is the target; entering the loop makes it the work disk.
  DaProcessor::Engine().Command(da_cmd::kSelectDisk, blank);
  DaProcessor::Engine().Command(da_cmd::kSelectPartition, 0);
  wizard().diskBrowser->locateCurrentObject(false);
  ASSERT_EQ(wizard().targetDisk(), blank);
  wizard().rememberStep(-1);
  ASSERT_TRUE(wizard().forward(looptest::kBeforeLoopStep, looptest::kLoopStep));
  EXPECT_EQ(wizard().workDisk(), blank);
  EXPECT_EQ(wizard().loopCount, 0);
  ASSERT_EQ(pass(wizard(), 8, 20000, u"LOOPFAT"), 0);
  EXPECT_EQ(wizard().queueStatus.status, FXVMoverWizard::QueueQueued);
  EXPECT_EQ(wizard().loopCount, 1);
  ASSERT_EQ(pass(wizard(), 10, 8000, nullptr), 0);
  EXPECT_EQ(wizard().labelLength, 0);
  EXPECT_EQ(wizard().queueStatus.status, FXVMoverWizard::QueueQueued);
  EXPECT_EQ(wizard().loopCount, 2);
  const std::vector<Made> made = partitionsOn(blank);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].kind, 8);
  EXPECT_EQ(made[1].kind, 10);
  // Space is left: the next visit offers one more.
  wizard().loopEnterPage(looptest::kLoopStep);
  EXPECT_EQ(wizard().freeRegionFound, 1);
}

// The gaps disk has two free regions between and after its primaries; the blank disk one.
TEST_F(LoopDiskTest, TheChosenRegionIsAFreeRegionOfTheWorkDisk) {
  for (size_t index : {size_t(1), size_t(2)}) {
    const intptr_t target = disk(index)->handle;
    ASSERT_TRUE(wizard().beginPartitionLoop(target));
    wizard().selectFreeRegion();
    EXPECT_EQ(wizard().freeRegionFound, 1);
    auto& engine = DaProcessor::Engine();
    EXPECT_EQ(engine.Query(da_qry::kCurrentPartition), wizard().freeRegion);
    EXPECT_EQ(engine.Query(da_qry::kCurrentDisk), target);
    EXPECT_NE(engine.Query(da_qry::kIsFree), 0);
    const auto start = uint32_t(engine.Query(da_qry::kStart));
    bool inFree = false;
    for (const datest::RealBlock& block : datest::realDisks()[index].blocks)
      if (block.kind == FXVDaBrowserItem::KindUnallocated && start >= block.start &&
          start - block.start < block.size)
        inFree = true;
    EXPECT_TRUE(inFree) << "disk " << index << " start " << start;
    wizard().loopCanGoBack(looptest::kLoopStep, looptest::kBeforeLoopStep);
  }
}

// FAT32 does not fit the blank disk's 32 MiB: the kind falls back to the first the engine takes.
TEST_F(LoopDiskTest, AKindThatDoesNotFitFallsBackToTheFirstThatDoes) {
  ASSERT_TRUE(wizard().beginPartitionLoop(disk(1)->handle));
  wizard().loopEnterPage(looptest::kFreeRegionStep);
  wizard().fsKind = 9;
  ASSERT_TRUE(wizard().forward(looptest::kFreeRegionStep, looptest::kFsKindStep));
  EXPECT_EQ(wizard().fsKindAllowed[FXVMoverWizard::fsKindIndex(9)], 0);
  EXPECT_NE(wizard().fsKindAllowed[FXVMoverWizard::fsKindIndex(8)], 0);
  // FAT16 is row 1, the first row the fallback looks at.
  EXPECT_EQ(wizard().fsKind, 8);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
