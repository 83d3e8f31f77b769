// The add-disk wizard's road to the partition loop over the real engine: a disk with partitions
// asks for confirmation (page 8, page 9 for a disk of layout letter B) and Next waits for the
// answer yes; an empty disk goes straight to the loop page; Back from the loop page to the
// confirmation takes the partitions' deletion out of the journal, as the engine's operation list
// (commands 123 and 124) shows; a loop left with nothing queued ends on the page whose Finish
// commits nothing. On the loop, the label page follows the size page only for file systems that
// have labels.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/browser/browser_item.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/holder.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_browser.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/tests/adddisk/add_disk_fixture.h"

namespace adddisktest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 262144;  // 128 MiB

struct ConfirmCase {
  const char* name;
  std::string table;
  int32_t step;
  int32_t page;
};

class ConfirmationTest : public AddDiskTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmationTest, NextWaitsForYesAndBackFromTheLoopBringsThePartitionsBack) {
  addDisk(kDiskSectors, "");
  // The second disk is the one the wizard preselects.
  stddisk* disk = addDisk(kDiskSectors, GetParam().table);
  ASSERT_NE(disk, nullptr);
  // The engine shows no partitions of a disk of layout letter B.
  const std::vector<dtest::listed> before = dtest::ModelPartitions(*disk);
  if (GetParam().step == FXVAddDiskWizard::StepConfirm) {
    ASSERT_FALSE(before.empty());
  }
  startApplication();
  openWizard();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
  next();
  ASSERT_EQ(step(), GetParam().step);
  EXPECT_EQ(wizard().mapPageId(step()), GetParam().page);
  EXPECT_FALSE(nextEnabled());
  chooseRadio(0);
  EXPECT_FALSE(nextEnabled());
  chooseRadio(1);
  EXPECT_TRUE(nextEnabled());

  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  EXPECT_TRUE(FXVAddDiskWizard::journalHoldsOperation());
  EXPECT_TRUE(dtest::ModelPartitions(*disk).empty());

  back();
  ASSERT_EQ(step(), GetParam().step);
  EXPECT_FALSE(FXVAddDiskWizard::journalHoldsOperation());
  EXPECT_EQ(dtest::ModelPartitions(*disk), before);
  // Yes again queues the deletion again.
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  EXPECT_TRUE(dtest::ModelPartitions(*disk).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ConfirmationTest,
    ::testing::Values(
        ConfirmCase{"Partitioned", "label: dos\nstart=2048, size=65536, type=83\n",
                    FXVAddDiskWizard::StepConfirm, FXVAddDiskWizard::PageConfirm},
        ConfirmCase{"LayoutB", "label: dos\nstart=2048, size=65536, type=42\n",
                    FXVAddDiskWizard::StepConfirmLayoutB, FXVAddDiskWizard::PageConfirmLayoutB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddDiskTest, AnEmptyDiskGoesStraightToTheLoopWithNothingToCommit) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  addDisk(kDiskSectors, "");
  startApplication();
  openWizard();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
  EXPECT_TRUE(nextEnabled());
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  // The loop's mark is no operation.
  EXPECT_FALSE(FXVAddDiskWizard::journalHoldsOperation());
  back();
  EXPECT_EQ(step(), FXVAddDiskWizard::StepDisk);
}

// Leaving the loop with nothing queued leads to the end page; Finish there only closes the wizard.
TEST_F(AddDiskTest, AnEmptyLoopEndsOnThePageThatCommitsNothing) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  addDisk(kDiskSectors, "");
  startApplication();
  openWizard();
  next();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  FXVWizardBaseSubitem* box = findSubitem([this](FXVWizardBaseSubitem& subitem) {
    return subitem.valuePointer == &wizard().createPartition && subitem.widget != nullptr;
  });
  ASSERT_NE(box, nullptr);
  click(box->widget);
  ASSERT_EQ(wizard().createPartition, 0);
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepNothingQueued);
  EXPECT_FALSE(wizard().commitsOnFinish());
  next();
  EXPECT_EQ(step(), FXVAddDiskWizard::AfterLast);
  EXPECT_EQ(da().dialogsMade, 0);
  EXPECT_TRUE(boxes().empty());
  // The blank disk did not even get a partition table.
  std::ifstream blank(image(1), std::ios::binary);
  std::string first(512, '\1');
  blank.read(first.data(), std::streamsize(first.size()));
  EXPECT_EQ(first, std::string(512, '\0'));
}

// Cancel on the loop page leaves nothing behind that a second opening would see: it preselects
// the second disk again and goes from it straight to the loop.
TEST_F(AddDiskTest, ASecondOpeningAfterCancelOnTheLoopStartsAfresh) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  stddisk* blank = addDisk(kDiskSectors, "");
  startApplication();
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    openWizard();
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
    EXPECT_EQ(wizard().targetDisk(), intptr_t(blank->handle));
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
    click(wizard().getCancelButton());
    EXPECT_FALSE(FXVAddDiskWizard::journalHoldsOperation());
    closeWizard();
  }
}

// The program starts its engine without a computer: the first wizard is made before Next on its
// welcome page attaches one. Its disk page still lists every disk of that computer.
TEST_F(AddDiskTest, AWizardMadeBeforeTheComputerIsAttachedListsItsDisks) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  stddisk* blank = addDisk(kDiskSectors, "");
  startApplication();
  da_command(da_cmd::kSelectComputer, 0);
  ASSERT_EQ(da_query(da_qry::kCurrentComputer), 0);
  openWizard();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
  EXPECT_EQ(wizard().targetDisk(), intptr_t(blank->handle));
  std::unique_ptr<FXVBrowserIterator> disks(wizard().getDiskBrowser()->createIterator(nullptr, 1));
  ASSERT_NE(disks, nullptr);
  int listed = 0;
  for (; disks->isValid(); disks->next()) ++listed;
  EXPECT_EQ(listed, 2);
}

// A partition left current in the engine (the main window's choice, or a cancelled wizard's loop)
// does not change which disk the wizard preselects; without a chosen disk Next stays on the page.
TEST_F(AddDiskTest, APartitionCurrentInTheEngineLeavesTheSecondDiskPreselected) {
  stddisk* partitioned = addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  stddisk* blank = addDisk(kDiskSectors, "");
  startApplication();
  const std::vector<holder*> partitions = partitionsOf(partitioned);
  ASSERT_FALSE(partitions.empty());
  da_command(da_cmd::kSelectPartitionByHandle, partitions.front()->get_handle());
  ASSERT_NE(da_query(da_qry::kCurrentPartition), 0);
  openWizard();
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
  EXPECT_EQ(wizard().targetDisk(), intptr_t(blank->handle));
  EXPECT_TRUE(nextEnabled());
  // Without a chosen disk Next stays.
  wizard().getDiskBrowser()->setCurrentItem(nullptr, true);
  ASSERT_EQ(wizard().targetDisk(), 0);
  next();
  EXPECT_EQ(step(), FXVAddDiskWizard::StepDisk);
  wizard().getDiskBrowser()->locateCurrentObject(false);
  next();
  EXPECT_EQ(step(), FXVAddDiskWizard::StepLoop);
}

struct LabelCase {
  int32_t fsKind;
  int32_t stepAfterSize;
};

class LabelPageTest : public AddDiskTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelPageTest, FollowsTheSizePageOnlyForKindsWithLabels) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  addDisk(kDiskSectors, "");
  startApplication();
  openWizard();
  for (int32_t expected : {FXVAddDiskWizard::StepDisk, FXVAddDiskWizard::StepLoop,
                           FXVAddDiskWizard::StepFreeRegion, FXVAddDiskWizard::StepFsKind}) {
    next();
    ASSERT_EQ(step(), expected);
  }
  chooseRadio(GetParam().fsKind);
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepPartitionType);
  next();
  ASSERT_EQ(step(), FXVAddDiskWizard::StepSize);
  next();
  EXPECT_EQ(step(), GetParam().stepAfterSize);
  EXPECT_EQ(wizard().fsKind, GetParam().fsKind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LabelPageTest,
                         ::testing::Values(LabelCase{0, FXVAddDiskWizard::StepLoop},
                                           LabelCase{10, FXVAddDiskWizard::StepLoop},
                                           LabelCase{9, FXVAddDiskWizard::StepLabel},
                                           LabelCase{4, FXVAddDiskWizard::StepLabel}),
                         [](const auto& info) {
                           return "Kind" + std::to_string(info.param.fsKind);
                         });

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace adddisktest
