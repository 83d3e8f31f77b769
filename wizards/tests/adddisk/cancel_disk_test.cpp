// Cancel (the button or the Escape key) anywhere in the partition loop over the real engine leaves the engine as
// it was before the wizard: a create edit still open on the loop's later pages goes too, and so
// does every pass queued before. A second opening finds the blank disk blank again: no
// partition in the engine's model and a free region the loop offers.

#include <gtest/gtest.h>

#include <string>

#include "appframe/wizard/wizard_button.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/holder.h"
#include "disk/pending_operation.h"
#include "disk/tests/disk_fixture.h"
#include "wizards/adddisk/add_disk_wizard.h"
#include "wizards/tests/adddisk/add_disk_fixture.h"

namespace adddisktest {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 262144;  // 128 MiB
constexpr uint32_t kEscapeKey = 0xFF1B;
constexpr int32_t kFat32 = 9;
constexpr int64_t kPassBytes = int64_t(32) << 20;

struct CancelCase {
  const char* name;
  // Passes queued before the one cancelled.
  int passes;
  int32_t cancelStep;
  // The Escape key (the window's close) instead of the Cancel button.
  bool escape;
};

class CancelTest : public AddDiskTest, public ::testing::WithParamInterface<CancelCase> {
 protected:
  // On through the loop to the step (a pass ends on the loop page), with a FAT32 partition of the
  // pass's size.
  void walkTo(int32_t target) {
    while (step() != target) {
      const int32_t before = step();
      if (before == FXVAddDiskWizard::StepFsKind) chooseRadio(kFat32);
      if (before == FXVAddDiskWizard::StepSize) setSizeBytes(kPassBytes);
      if (before == FXVAddDiskWizard::StepLabel) typeLabel(u"PASS");
      next();
      ASSERT_NE(step(), before) << "stuck on step " << before;
      if (step() == FXVAddDiskWizard::StepLoop && target != FXVAddDiskWizard::StepLoop) return;
    }
  }

  // Opens the wizard and goes to the loop page of the blank disk.
  void openAtLoop(stddisk* blank) {
    openWizard();
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepDisk);
    ASSERT_EQ(wizard().targetDisk(), intptr_t(blank->handle));
    next();
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  }
};

TEST_P(CancelTest, LeavesTheBlankDiskBlankForTheNextOpening) {
  addDisk(kDiskSectors, "label: dos\nstart=2048, size=65536, type=83\n");
  stddisk* blank = addDisk(kDiskSectors, "");
  startApplication();
  // As the program runs its engine: the wizards switch recording on only for what they queue.
  da_command(da_cmd::kJournalOff, 1);
  ASSERT_NO_FATAL_FAILURE(openAtLoop(blank));
  for (int pass = 0; pass < GetParam().passes; ++pass) {
    ASSERT_NO_FATAL_FAILURE(walkTo(FXVAddDiskWizard::StepLabel));
    ASSERT_NO_FATAL_FAILURE(walkTo(FXVAddDiskWizard::StepLoop));
    ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  }
  if (GetParam().passes != 0) {
    ASSERT_TRUE(FXVAddDiskWizard::journalHoldsOperation());
    ASSERT_FALSE(dtest::ModelPartitions(*blank).empty());
  }
  ASSERT_NO_FATAL_FAILURE(walkTo(GetParam().cancelStep));
  ASSERT_EQ(step(), GetParam().cancelStep);

  if (GetParam().escape)
    key(kEscapeKey);
  else
    click(wizard().getCancelButton());
  EXPECT_FALSE(has_pending_operation());
  EXPECT_FALSE(FXVAddDiskWizard::journalHoldsOperation());
  EXPECT_TRUE(dtest::ModelPartitions(*blank).empty());
  closeWizard();
  EXPECT_TRUE(partitionsOf(blank).empty());

  ASSERT_NO_FATAL_FAILURE(openAtLoop(blank));
  EXPECT_EQ(wizard().freeRegionFound, 1);
  EXPECT_EQ(wizard().createPartition, 1);
  EXPECT_TRUE(dtest::ModelPartitions(*blank).empty());
  EXPECT_TRUE(partitionsOf(blank).empty());
  // A full pass still works on the blank disk.
  next();
  ASSERT_NO_FATAL_FAILURE(walkTo(FXVAddDiskWizard::StepLoop));
  ASSERT_EQ(step(), FXVAddDiskWizard::StepLoop);
  EXPECT_FALSE(dtest::ModelPartitions(*blank).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CancelTest,
    ::testing::Values(
        CancelCase{"FreeRegionPage", 0, FXVAddDiskWizard::StepFreeRegion, false},
        CancelCase{"FsKindPage", 0, FXVAddDiskWizard::StepFsKind, false},
        CancelCase{"PartitionTypePage", 0, FXVAddDiskWizard::StepPartitionType, false},
        CancelCase{"PartitionTypePageByEscape", 0, FXVAddDiskWizard::StepPartitionType, true},
        CancelCase{"SizePage", 0, FXVAddDiskWizard::StepSize, false},
        CancelCase{"SizePageByEscape", 0, FXVAddDiskWizard::StepSize, true},
        CancelCase{"LabelPage", 0, FXVAddDiskWizard::StepLabel, false},
        CancelCase{"LabelPageByEscape", 0, FXVAddDiskWizard::StepLabel, true},
        CancelCase{"LoopPageAfterAPass", 1, FXVAddDiskWizard::StepLoop, false},
        CancelCase{"LoopPageAfterAPassByEscape", 1, FXVAddDiskWizard::StepLoop, true},
        CancelCase{"FreeRegionPageAfterAPass", 1, FXVAddDiskWizard::StepFreeRegion, false},
        CancelCase{"FreeRegionPageAfterAPassByEscape", 1, FXVAddDiskWizard::StepFreeRegion, true},
        CancelCase{"PartitionTypePageAfterTwoPasses", 2, FXVAddDiskWizard::StepPartitionType,
                   false},
        CancelCase{"PartitionTypePageAfterTwoPassesByEscape", 2,
                   FXVAddDiskWizard::StepPartitionType, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace adddisktest
