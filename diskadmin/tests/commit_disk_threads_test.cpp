// The commit onto a file-backed disk: the real engine replays a FAT32 partition's creation on the
// commit's worker while the GUI thread dispatches; sfdisk and fsck.fat read the image back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/tests/da_fixture.h"
#include "operations/engine_seam.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 131072;  // 64 MiB
constexpr uint32_t kCylinder = 63 * 16;
constexpr int kFat32 = 9;
constexpr int kFat16 = 8;

class CommitDiskTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    // The disk is read before the application holds the GUI: the engine asks its questions
    // holding the disk, so no thread may take the disk while it holds the GUI.
    disk = Disk("label: dos\n", kDiskSectors);
    ASSERT_NE(disk, nullptr);
    app.appStartsEngine = false;
    app.SetUp();
  }
  void TearDown() override {
    if (!IsSkipped()) app.TearDown();
    ApplyTest::TearDown();
  }

  void queuePrimary(uint32_t start, uint32_t size, int kind) {
    datest::queuePrimary(app.da(), disk->handle, start, size, kind);
  }

  datest::DaAppTest app;
  stddisk* disk = nullptr;
};

TEST_F(CommitDiskTest, AFat32PartitionIsCreated) {
  if (!vtest::HaveTool("fsck.fat")) return vtest::MachineLacks("fsck.fat");
  queuePrimary(0, 0, kFat32);
  EXPECT_EQ(app.da().commit(), 0);
  ASSERT_FALSE(app.da().dialogTexts.empty());
  EXPECT_EQ(app.da().dialogTexts.front(), datest::catalogueText(1696));
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_TRUE(partitions[0].type == 0x0b || partitions[0].type == 0x0c) << int(partitions[0].type);
  const vtest::CheckerResult check =
      vtest::RunChecker({"fsck.fat", "-n", Region(0, partitions[0].start, partitions[0].size)});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

// The user cancels when the second partition is about to be made: the first stays, the table is
// valid and the result says cancelled.
TEST_F(CommitDiskTest, ACancelAfterTheFirstStepKeepsAValidTable) {
  queuePrimary(0, 60 * kCylinder, kFat32);
  queuePrimary(0, 0, kFat16);
  int steps = 0;
  app.da().beforeStep = [&](int32_t code) {
    if (code != 279 && ++steps == 2) app.da().getPendingDialog()->requestCancel();
  };
  EXPECT_EQ(app.da().commit(), DaCommitCancelled);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start, 63u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
