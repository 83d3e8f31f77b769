// The clone layout over the real engine on file-backed disks: a FAT16, swap, safehold and ext2
// source laid out on a blank disk with its sizes kept (its gap reproduced), scaled to a larger
// disk (swap and safehold keep their sizes, the others whole cylinders, the last up to the disk's
// end), and refused on a disk smaller than the sizes that cannot change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "testing/temp_dir.h"
#include "wizards/mover/mover_wizard.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/tests/clonelayout/layout_disk_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using layouttest::Placed;
using Status = FXVCloneLayoutStatus;

using LayoutDisks = layouttest::SourceDiskTest;
namespace source = layouttest::source;
using source::kCylinder;
using source::kExtSize;
using source::kFatSize;
using source::kFatStart;
using source::kSafeholdSize;
using source::kSourceSectors;
using source::kSwapSize;

TEST_F(LayoutDisks, KeptSizesReproduceTheGapsAtTheSamePlaces) {
  start(kSourceSectors);
  ASSERT_EQ(partitionsOf(source), source::sourcePlaces());
  Status status;
  ASSERT_TRUE(computeBehindMark(false, status)) << status.status << " " << status.error;
  // The gap before the swap and the free space at the end are records of their own.
  EXPECT_EQ(wizard().recordCount, 6);
  const std::vector<Placed> placed = partitionsOf(target);
  ASSERT_EQ(placed.size(), source::sourcePlaces().size());
  for (size_t at = 0; at < placed.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(placed[at].start, source::sourcePlaces()[at].start);
    EXPECT_EQ(placed[at].size, source::sourcePlaces()[at].size);
  }
  // The FAT16 may take the type byte of its size; the others keep theirs.
  EXPECT_EQ(placed[1].type, 0x82);
  EXPECT_EQ(placed[2].type, 0xBC);
  EXPECT_EQ(placed[3].type, 0x83);
}

TEST_F(LayoutDisks, ScaledSizesAreWholeCylindersAndKeepSwapAndSafehold) {
  constexpr uint32_t kTargetSectors = 2 * kSourceSectors;
  start(kTargetSectors);
  Status status;
  ASSERT_TRUE(computeBehindMark(true, status)) << status.status << " " << status.error;
  ASSERT_EQ(wizard().recordCount, 4);
  const std::vector<Placed> placed = partitionsOf(target);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].start, kFatStart);
  // Whole cylinders: the partition after the first track ends on a cylinder's end.
  EXPECT_EQ((placed[0].start + placed[0].size) % kCylinder, 0u);
  EXPECT_GT(placed[0].size, kFatSize);
  EXPECT_EQ(placed[1].size, kSwapSize);
  EXPECT_EQ(placed[2].size, kSafeholdSize);
  EXPECT_EQ(placed[3].type, 0x83);
  EXPECT_GT(placed[3].size, kExtSize);
  // The last partition reaches the disk's last cylinder.
  EXPECT_GT(uint64_t(placed[3].start) + placed[3].size, uint64_t(kTargetSectors) - kCylinder);
  for (size_t at = 1; at < placed.size(); ++at)
    EXPECT_GE(placed[at].start, placed[at - 1].start + placed[at - 1].size);
}

TEST_F(LayoutDisks, AResizeByHandIsQueuedAgainFromTheSource) {
  start(kSourceSectors);
  Status status;
  ASSERT_TRUE(computeBehindMark(false, status)) << status.status << " " << status.error;
  // The user gives the last partition the free space after it, behind the resize page's mark.
  const std::vector<Placed> before = partitionsOf(target);
  ASSERT_EQ(before.size(), 4u);
  const uint32_t grown = kExtSize + 16128;
  wizard().setJournalMark(FXVMoverWizard::MarkManualResize);
  da_command(da_cmd::kJournalOff, 0);
  da_command(da_cmd::kSelectDisk, target->handle);
  da_command(da_cmd::kSelectBySector, before[3].start);
  ASSERT_NE(da_query(da_qry::kPartitionHandle), 0);
  da_command(da_cmd::kEndEdit, 1);
  da_command(da_cmd::kRequestedSize, grown);
  ASSERT_NE(da_query(da_qry::kPlaced), 0);
  da_command(da_cmd::kFinishPending, 0);
  da_command(da_cmd::kJournalOff, 1);
  ASSERT_EQ(partitionsOf(target)[3].size, grown);

  layout().reapplyManualLayout(status);
  EXPECT_EQ(status.status, Status::Success);
  const std::vector<Placed> after = partitionsOf(target);
  ASSERT_EQ(after.size(), 4u);
  for (size_t at = 0; at < 3; ++at) EXPECT_EQ(after[at], before[at]) << at;
  EXPECT_EQ(after[3].start, before[3].start);
  EXPECT_EQ(after[3].size, grown);
  // Each record still names its partition on the source.
  std::vector<int32_t> sources;
  for (const auto& record : wizard().records)
    if (record->getKind() != FXVDaBrowserItem::KindUnallocated) sources.push_back(record->sourceRef);
  EXPECT_EQ(sources, handlesOf(source));
}

TEST_F(LayoutDisks, KeptSizesBeyondTheTargetAreRefusedAndTakenOut) {
  // Room for the FAT16, the gap and the swap, not for what follows them.
  start(65536);
  Status status;
  EXPECT_FALSE(computeBehindMark(false, status));
  EXPECT_EQ(status.status, Status::Refused);
  EXPECT_NE(status.error, 0);
  EXPECT_TRUE(partitionsOf(target).empty());
}

TEST_F(LayoutDisks, ATargetSmallerThanTheFixedSizesGetsNothing) {
  start(16384);
  Status status;
  EXPECT_FALSE(computeBehindMark(true, status));
  EXPECT_EQ(status.status, Status::NoFit);
  EXPECT_EQ(status.detail, int32_t(kSwapSize + kSafeholdSize));
  EXPECT_TRUE(partitionsOf(target).empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
