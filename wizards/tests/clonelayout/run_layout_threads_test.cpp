// The clone layout run from the GUI thread: the computation on the application's worker inside
// the busy state, its copies kept behind mark 258, or the mark's group taken out when it fails.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "disk/da_ids.h"
#include "wizards/tests/clonelayout/layout_model.h"

namespace VELMORA_TEST_FILE {
namespace {

using layouttest::Entry;
using layouttest::kSource;
using layouttest::kTarget;
using Status = FXVCloneLayoutStatus;

class RunTest : public layouttest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    model.disks[kSource] = {99999};
    model.disks[kTarget] = {131071};
    Entry first;
    first.handle = 0x301;
    first.start = 63;
    first.size = 16065;
    first.smallest = 2000;
    first.largest = 400000;
    Entry second = first;
    second.handle = 0x303;
    second.start = 40320;
    second.size = 20160;
    model.entries = {first, second};
    const std::thread::id gui = std::this_thread::get_id();
    engine.command_effects[da_cmd::kLoadDiskDetails] = [this, gui](intptr_t) {
      computedOffGui = std::this_thread::get_id() != gui;
    };
  }
  std::atomic<bool> computedOffGui{false};
};

TEST_F(RunTest, ALayoutThatFitsStaysBehindItsMark) {
  const int32_t busyBefore = da().busyLevel();
  Status status;
  EXPECT_TRUE(layout().runLayout(true, status));
  EXPECT_EQ(status.status, Status::Success);
  EXPECT_TRUE(computedOffGui);
  EXPECT_EQ(journal.marks, (std::vector<intptr_t>{258, 259}));
  EXPECT_EQ(da().busyLevel(), busyBefore);
}

TEST_F(RunTest, AFailedLayoutTakesItsCopiesOut) {
  struct Case {
    const char* what;
    intptr_t verdictError;
    uint64_t targetLastSector;
    int32_t status;
  };
  const Case cases[] = {{"refused copy", 9, 131071, Status::Refused},
                        {"no trial left", 5, 131071, Status::NoFit},
                        {"fixed sizes too large", 0, 10000, Status::NoFit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.marks.clear();
    model.disks[kTarget] = {c.targetLastSector};
    model.entries[1].fsKind = c.targetLastSector < 20160 ? 10 : 4;
    const intptr_t error = c.verdictError;
    model.verdict = [error](uint32_t, uint32_t size) -> intptr_t {
      return size == 0 || size > 60000 ? error : 0;
    };
    const int32_t busyBefore = da().busyLevel();
    Status status;
    EXPECT_FALSE(layout().runLayout(true, status));
    EXPECT_EQ(status.status, c.status);
    EXPECT_TRUE(journal.marks.empty());
    EXPECT_EQ(da().busyLevel(), busyBefore);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
