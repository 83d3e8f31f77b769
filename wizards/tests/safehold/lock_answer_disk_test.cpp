// The management wizard's lock answer over the real engine's disk model: the program's own file
// systems on the partition's disk are dropped first, and the engine goes on without the lock only
// when the volume is then free and names no other users; otherwise the question goes on.

#include <gtest/gtest.h>

#include <vector>

#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/vol_handler.h"
#include "wizards/safehold/manage_wizard_callback.h"

namespace safeholdtest {
namespace VELMORA_TEST_FILE {
namespace {

// A volume handler whose file system can be dropped and whose lock others may hold.
class HeldVolume : public vol_handler {
 public:
  int32_t drop_file_system() override {
    ++drops;
    return 1;
  }
  bool try_lock() override { return !heldByOthers; }

  int drops = 0;
  bool heldByOthers = false;
};

class LockAnswerTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    disk = Disk("label: dos\nstart=63, size=2000, type=6\nstart=2079, size=2000, type=6\n", 8192);
    ASSERT_NE(disk, nullptr);
    nodes = Partitions(disk);
    ASSERT_EQ(nodes.size(), 2u);
    for (size_t n = 0; n < nodes.size(); ++n) {
      before.push_back(nodes[n]->volume);
      nodes[n]->volume = &volumes[n];
    }
  }
  void TearDown() override {
    for (size_t n = 0; n < before.size(); ++n) nodes[n]->volume = before[n];
    ApplyTest::TearDown();
  }

  int answer(size_t n, intptr_t users = 0) {
    FXVManageWizardCallback callback(nullptr);
    return callback.OnLockFailed(int(nodes[n]->get_handle()), 4, users);
  }

  stddisk* disk = nullptr;
  std::vector<holder*> nodes;
  std::vector<vol_handler*> before;
  HeldVolume volumes[2];
};

TEST_F(LockAnswerTest, GoesOnUnlockedOnlyForVolumesNobodyElseHolds) {
  EXPECT_EQ(answer(1), FXVManageWizardCallback::GoOnUnlocked);
  // Every volume of the disk let go of its file system.
  EXPECT_EQ(volumes[0].drops, 1);
  EXPECT_EQ(volumes[1].drops, 1);

  // Still held after the drop: the commit's own answer (here its default, give up).
  volumes[1].heldByOthers = true;
  EXPECT_EQ(answer(1), 1);
  EXPECT_EQ(volumes[1].drops, 2);

  // Users the handler names are asked about, and nothing is dropped for them.
  static const char users[] = "backup in progress";
  EXPECT_EQ(answer(0, reinterpret_cast<intptr_t>(users)), 1);
  EXPECT_EQ(volumes[0].drops, 2);

  // A partition the engine does not know.
  FXVManageWizardCallback callback(nullptr);
  EXPECT_EQ(callback.OnLockFailed(0x7FFF0000, 4, 0), 1);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace safeholdtest
