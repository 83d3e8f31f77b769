#include <gtest/gtest.h>

#include <vector>

#include "disk/da_computer.h"
#include "disk/tests/system_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::watched;
using dtest::watches;

TEST(ComputerTest, HandlesAreNeverReusedAndTheListIsWalkedWithAPredicate) {
  dtest::ResetDeviceState();
  auto* first = new da_computer;
  auto* second = new da_computer;
  EXPECT_EQ(second->handle, first->handle + 1);
  first->register_computer();
  second->register_computer();
  EXPECT_EQ(first->computer_state_tag, state_tag("MYCS"));
  EXPECT_EQ(da_next_computer(nullptr), first);
  EXPECT_EQ(da_next_computer(first), second);
  EXPECT_EQ(da_next_computer(nullptr, [](da_computer*) { return false; }), nullptr);
  EXPECT_EQ(da_computer_by_handle(second->handle), second);

  const int32_t released = first->handle;
  first->release();
  EXPECT_EQ(da_computer_by_handle(released), nullptr);
  auto* third = new da_computer;
  EXPECT_EQ(third->handle, second->handle + 1);
  delete third;
  release_all_computers();
  EXPECT_EQ(first_computer(), nullptr);
}

TEST(ComputerTest, WatchesAreAddedOnlyForWhatIsNotWatchedYet) {
  da_computer computer;
  global_change_flag = 0;
  computer.add_watch(0);
  computer.add_volume_watch(0);
  EXPECT_TRUE(computer.changes.empty());
  EXPECT_EQ(global_change_flag, 0);

  computer.add_watch(5, 100, 50);
  computer.add_watch(5, 110, 40);  // inside the first
  computer.add_watch(5);           // the whole device, already watched
  computer.add_watch(5, 140, 20);  // reaches beyond
  computer.add_watch(6);
  computer.add_watch(6, 0, 1);
  computer.add_volume_watch(3);
  computer.add_volume_watch(3);
  EXPECT_EQ(watches(computer),
            (std::vector<watched>{{5, 0, 100, 50}, {5, 0, 140, 20}, {6, 0, 0, 1}, {0, 3, 0, 0}}));
  EXPECT_EQ(global_change_flag, 1);
}

TEST(ComputerTest, RequestsAreTakenByTheRescan) {
  da_computer computer;
  computer.request_rescan();
  computer.request_refresh();
  EXPECT_EQ(computer.requests, uint32_t(kRequestRescan | kRequestEnumerate));
  // Neither the devices nor the disk list of a plain computer change.
  EXPECT_EQ(rescan_computer(&computer, 0), 0u);
  EXPECT_EQ(computer.requests, 0u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
