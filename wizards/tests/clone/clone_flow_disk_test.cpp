// The clone wizard's roads over the real engine on file-backed disks: the automatic clone on a
// computer of two disks skips the disk pages; with three disks the disk pages come preselected and
// the source cannot be the target; the confirmation page fits the target disk; the manual clone's
// wipe of the source, its summary queued once however often the user goes back, and the journal
// groups taken out newest first by Back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appframe/browser/browser_item.h"
#include "core/message_catalogue.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "diskadmin/da_browser.h"
#include "disk/tests/disk_fixture.h"
#include "testing/checker.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/tests/clone/clone_fixture.h"

namespace clonetest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 262144;  // 128 MiB
const std::string kPartitioned = "label: dos\nstart=2048, size=65536, type=83\n";
const std::string kLayoutB = "label: dos\nstart=2048, size=65536, type=42\n";

using Wizard = FXVCloneWizard;

TEST_F(CloneTest, TwoDisksOneEmptyGoStraightToTheOverviewInAutomaticMode) {
  stddisk* full = addDisk(kDiskSectors, kPartitioned);
  stddisk* empty = addDisk(kDiskSectors, "");
  startApplication();
  openClone();
  next();
  ASSERT_EQ(step(), Wizard::StepMode);
  EXPECT_EQ(clone().cloneMode, Wizard::ModeAutomatic);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewAuto);
  EXPECT_EQ(clone().sourceDisk(), handleOf(full));
  EXPECT_EQ(clone().targetDisk(), handleOf(empty));
  // The target took over the source's geometry behind its mark.
  EXPECT_EQ(countActive(da_cmd::kTakeGeometry, handleOf(full)), 1);
  next();
  ASSERT_EQ(step(), Wizard::StepSummaryAuto);
  EXPECT_EQ(countActive(da_cmd::kCopyBootTrack, handleOf(full)), 1);
  // Back to the mode page takes every group out.
  back();
  ASSERT_EQ(step(), Wizard::StepOverviewAuto);
  back();
  ASSERT_EQ(step(), Wizard::StepMode);
  EXPECT_TRUE(activeMarks().empty());
}

TEST_F(CloneTest, ThreeDisksShowThePreselectedDiskPagesAndTheSourceCannotBeTheTarget) {
  stddisk* source = addDisk(kDiskSectors, kPartitioned);
  stddisk* target = addDisk(kDiskSectors, "");
  addDisk(kDiskSectors, "");
  startApplication();
  openClone();
  next();
  next();
  ASSERT_EQ(step(), Wizard::StepSourceAuto);
  EXPECT_EQ(clone().sourceDisk(), handleOf(source));
  EXPECT_TRUE(nextEnabled());
  next();
  ASSERT_EQ(step(), Wizard::StepTargetAuto);
  EXPECT_EQ(clone().targetDisk(), handleOf(target));
  FXVDaBrowser* disks = clone().getDiskBrowser();
  const FXVBrowserItem* sourceItem = clone().getSourceBrowser()->getActiveItem();
  ASSERT_NE(sourceItem, nullptr);
  EXPECT_FALSE(disks->isItemEnabled(sourceItem));
  // Made current all the same, the source leaves Next disabled.
  std::unique_ptr<FXVBrowserItem> same(sourceItem->clone());
  disks->setCurrentItem(same.get(), true);
  refreshControls();
  EXPECT_FALSE(nextEnabled());
  pressNext();
  EXPECT_EQ(step(), Wizard::StepTargetAuto);
}

TEST_F(CloneTest, TheFirstDiskWithPartitionsIsTheSourceAndAnEmptyOneIsRefused) {
  addDisk(kDiskSectors, "");
  stddisk* full = addDisk(kDiskSectors, kPartitioned);
  addDisk(kDiskSectors, "");
  startApplication();
  openClone();
  next();
  next();
  ASSERT_EQ(step(), Wizard::StepSourceAuto);
  EXPECT_EQ(clone().sourceDisk(), handleOf(full));
  refreshControls();
  EXPECT_TRUE(nextEnabled());
  // The user picks the empty first disk: Next is disabled, and the wizard refuses it anyway.
  FXVDaBrowser* sources = clone().getSourceBrowser();
  std::unique_ptr<FXVBrowserIterator> disks(sources->createIterator(nullptr, 1));
  ASSERT_TRUE(disks && disks->isValid());
  std::unique_ptr<FXVBrowserItem> first(disks->current()->clone());
  disks.reset();
  sources->activateItem(first.get(), 0, 0, true);
  ASSERT_TRUE(clone().isDiskEmpty(FXVMoverWizard::diskOf(sources->getActiveItem())));
  refreshControls();
  EXPECT_FALSE(nextEnabled());
  pressNext();
  EXPECT_EQ(step(), Wizard::StepSourceAuto);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().back().text, std::u16string(CatalogText(777)));
}

struct TargetCase {
  const char* name;
  std::string table;
  int32_t step;
  int32_t page;
};

class TargetPageTest : public CloneTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetPageTest, TheTargetDiskDecidesTheConfirmation) {
  addDisk(kDiskSectors, kPartitioned);
  addDisk(kDiskSectors, GetParam().table);
  addDisk(kDiskSectors, "");
  startApplication();
  openClone();
  next();
  next();
  ASSERT_EQ(step(), Wizard::StepSourceAuto);
  next();
  ASSERT_EQ(step(), Wizard::StepTargetAuto);
  next();
  ASSERT_EQ(step(), GetParam().step);
  EXPECT_EQ(clone().mapPageId(step()), GetParam().page);
  if (GetParam().step == Wizard::StepOverviewAuto) return;
  // No is refused with its message; yes clears the target behind its mark.
  answerBox = [](const datest::AskedBox&) { return 1u; };
  chooseRadio(0);
  refreshControls();
  EXPECT_FALSE(nextEnabled());
  pressNext();
  EXPECT_EQ(step(), GetParam().step);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().back().text, std::u16string(CatalogText(1596)));
  chooseRadio(1);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewAuto);
  // The scaled layout's trial that succeeded stays behind its own mark.
  EXPECT_EQ(activeMarks(),
            (std::vector<intptr_t>{Wizard::MarkTargetBound, Wizard::MarkDiskCleared,
                                   Wizard::MarkLayout, Wizard::MarkLayoutTrial}));
  back();
  ASSERT_EQ(step(), GetParam().step);
  EXPECT_EQ(activeMarks(), std::vector<intptr_t>{Wizard::MarkTargetBound});
  back();
  ASSERT_EQ(step(), Wizard::StepTargetAuto);
  EXPECT_TRUE(activeMarks().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Disks, TargetPageTest,
    ::testing::Values(TargetCase{"Empty", "", Wizard::StepOverviewAuto, Wizard::PageOverview},
                      TargetCase{"Partitioned", kPartitioned, Wizard::StepConfirmAuto,
                                 Wizard::PageConfirm},
                      TargetCase{"LayoutB", kLayoutB, Wizard::StepConfirmLayoutBAuto,
                                 Wizard::PageConfirmLayoutB}),
    [](const auto& info) { return std::string(info.param.name); });

// The manual clone onto an empty disk up to the target layout page.
class ManualCloneTest : public CloneTest {
 protected:
  void toSourceUse() {
    source = addDisk(kDiskSectors, kPartitioned);
    target = addDisk(kDiskSectors, "");
    startApplication();
    ASSERT_NO_FATAL_FAILURE(openManualToSourceUse());
  }
  stddisk* source = nullptr;
  stddisk* target = nullptr;
};

TEST_F(ManualCloneTest, AWipedSourceGetsCommand35WithTheMethodPlusOneOnceAtTheSummary) {
  toSourceUse();
  chooseRadio(Wizard::SourceWiped);
  next();
  ASSERT_EQ(step(), Wizard::StepWipeMethod);
  chooseRadio(1);
  next();
  ASSERT_EQ(step(), Wizard::StepTargetLayoutKeep);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewScaledKeep);
  EXPECT_EQ(countActive(da_cmd::kEraseDisk), 0);
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);
  EXPECT_EQ(countActive(da_cmd::kEraseDisk, 2), 1);
  EXPECT_EQ(countActive(da_cmd::kCopyBootTrack, handleOf(source)), 1);
  // Back and forward again: each operation is queued once.
  back();
  ASSERT_EQ(step(), Wizard::StepOverviewScaledKeep);
  EXPECT_EQ(countActive(da_cmd::kEraseDisk), 0);
  EXPECT_EQ(countActive(da_cmd::kCopyBootTrack), 0);
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);
  EXPECT_EQ(countActive(da_cmd::kEraseDisk, 2), 1);
  EXPECT_EQ(countActive(da_cmd::kCopyBootTrack), 1);
  EXPECT_EQ(countActive(da_cmd::kTakeGeometry), 1);
}

TEST_F(ManualCloneTest, BackTakesTheGroupsOutNewestFirst) {
  toSourceUse();
  chooseRadio(Wizard::SourceNewPartitions);
  next();
  ASSERT_EQ(step(), Wizard::StepTargetLayout);
  next();
  ASSERT_EQ(step(), Wizard::StepOverviewScaled);
  next();
  ASSERT_EQ(step(), Wizard::StepLoopB);
  // The source disk is cleared for its new partitions and shown on the loop pages.
  EXPECT_EQ(clone().workDisk(), handleOf(source));
  EXPECT_TRUE(adddisktest::AddDiskTest::partitionsOf(source).empty());
  clone().createPartition = 0;
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);

  struct Expected {
    int32_t step;
    std::vector<intptr_t> marks;
  };
  const std::vector<Expected> table = {
      {Wizard::StepSummary,
       {Wizard::MarkTargetBound, Wizard::MarkLayout, Wizard::MarkLayoutTrial,
        Wizard::MarkLoopEntered, Wizard::MarkDiskCleared, Wizard::MarkSummary}},
      {Wizard::StepLoopB,
       {Wizard::MarkTargetBound, Wizard::MarkLayout, Wizard::MarkLayoutTrial,
        Wizard::MarkLoopEntered, Wizard::MarkDiskCleared}},
      {Wizard::StepOverviewScaled,
       {Wizard::MarkTargetBound, Wizard::MarkLayout, Wizard::MarkLayoutTrial}},
      {Wizard::StepTargetLayout, {Wizard::MarkTargetBound}},
      {Wizard::StepSourceUse, {Wizard::MarkTargetBound}},
      {Wizard::StepTargetManual, {}},
  };
  for (size_t row = 0; row < table.size(); ++row) {
    if (row != 0) back();
    ASSERT_EQ(step(), table[row].step) << "row " << row;
    EXPECT_EQ(activeMarks(), table[row].marks) << "row " << row;
  }
  EXPECT_FALSE(adddisktest::AddDiskTest::partitionsOf(source).empty());
}

// A FAT16 file system on the source's partition, which the engine can copy at another size.
void formatFat16(const std::string& image) {
  const vtest::CheckerResult made = vtest::RunChecker(
      {"mkfs.fat", "--offset=2048", "-F", "16", "-n", "MANUAL", image, "32768"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

TEST_F(CloneTest, ASizeSetByHandIsKeptWhenTheCopiesAreQueuedAgain) {
  if (!adddisktest::haveTools({"mkfs.fat"})) return;
  stddisk* source = addDisk(kDiskSectors, kPartitioned, formatFat16);
  stddisk* target = addDisk(kDiskSectors, "");
  startApplication();
  ASSERT_NO_FATAL_FAILURE(openManualToSourceUse());
  next();
  ASSERT_EQ(step(), Wizard::StepTargetLayoutKeep);
  chooseRadio(Wizard::LayoutByHand);
  next();
  ASSERT_EQ(step(), Wizard::StepManualLayoutKeep);
  EXPECT_EQ(clone().manualPassCount, 0);
  const std::vector<dtest::listed> scaled = dtest::ModelPartitions(*target);
  ASSERT_EQ(scaled.size(), 1u);
  clone().changePartition = 1;
  next();
  ASSERT_EQ(step(), Wizard::StepPartitionChoiceKeep);
  refreshControls();
  EXPECT_TRUE(nextEnabled());
  next();
  ASSERT_EQ(step(), Wizard::StepPartitionSizeKeep);
  EXPECT_EQ(activeMarks().back(), intptr_t(Wizard::MarkManualResize));
  setSizeBytes(int64_t(40) << 20);
  clone().changePartition = 0;
  next();
  ASSERT_EQ(step(), Wizard::StepManualLayoutKeep);
  EXPECT_EQ(clone().manualPassCount, 1);
  // The resize and the earlier copies left the journal; the copy was queued again from the
  // source, behind the layout's mark alone, at the size the user set on the target.
  EXPECT_EQ(activeMarks(),
            (std::vector<intptr_t>{Wizard::MarkTargetBound, Wizard::MarkLayout}));
  EXPECT_EQ(countActive(da_cmd::kBeginCopy), 1);
  EXPECT_EQ(countActive(da_cmd::kSelectPartitionByHandle, clone().records[0]->sourceRef), 1);
  const std::vector<dtest::listed> resized = dtest::ModelPartitions(*target);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_LT(resized[0].size, scaled[0].size);
  EXPECT_TRUE(resized[0].size + 2048u > 81920u && resized[0].size < 81920u + 2048u)
      << resized[0].size;
  // The source disk is left as it was.
  EXPECT_EQ(dtest::ModelPartitions(*source), dtest::SfdiskPartitions(image(0)));
  next();
  ASSERT_EQ(step(), Wizard::StepSummary);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace clonetest
