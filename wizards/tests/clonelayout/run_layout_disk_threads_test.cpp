// The scaled clone layout run from the GUI thread over the real engine: the computation on the
// application's worker while the GUI thread keeps dispatching, its copies kept behind mark 258.

#include <gtest/gtest.h>

#include <vector>

#include "disk/stddisk.h"
#include "wizards/safehold/journal_probe.h"
#include "wizards/tests/clonelayout/layout_disk_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

namespace source = layouttest::source;
using Status = FXVCloneLayoutStatus;

using RunOnDisks = layouttest::SourceDiskTest;

TEST_F(RunOnDisks, TheWorkerLaysOutTheLargerDisk) {
  start(2 * source::kSourceSectors);
  Status status;
  ASSERT_TRUE(layout().runLayout(true, status)) << status.status << " " << status.error;
  EXPECT_EQ(status.status, Status::Success);
  EXPECT_EQ(wizards::journal().lastMarkValue(), FXVMoverWizard::MarkLayoutTrial);
  const std::vector<layouttest::Placed> placed = partitionsOf(target);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[1].size, source::kSwapSize);
  EXPECT_EQ(placed[2].size, source::kSafeholdSize);
  EXPECT_GT(placed[3].size, source::kExtSize);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
