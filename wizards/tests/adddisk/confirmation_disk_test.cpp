// The add-disk wizard's road to the partition loop over the real engine: a disk with partitions
// asks for confirmation (page 8, page 9 for a disk of layout letter B) and Next waits for the
// answer yes; an empty disk goes straight to the loop page; Back from the loop page to the
// confirmation takes the partitions' deletion out of the journal, as the engine's operation list
// (commands 123 and 124) shows. On the loop, the label page follows the size page only for file
// systems that have labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/tests/disk_fixture.h"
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
                         [](const auto& info) { return "Kind" + std::to_string(info.param.fsKind); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace adddisktest
