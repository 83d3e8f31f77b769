#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "core/scoped_mutex.h"
#include "disk/change_notices.h"
#include "disk/da_computer.h"
#include "disk/device_channel.h"
#include "disk/device_record.h"
#include "disk/engine_hooks.h"
#include "disk/local_computer.h"
#include "disk/tests/system_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::watched;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::atomic<int> notices{0};
std::atomic<bool> noticed_off_the_test_thread{false};
std::thread::id test_thread;

void CountNotice() {
  if (std::this_thread::get_id() != test_thread) noticed_off_the_test_thread = true;
  ++notices;
}

// Waits up to two seconds for the count of notices.
bool WaitForNotices(int count) {
  const auto end = steady_clock::now() + std::chrono::seconds(2);
  while (notices < count) {
    if (steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
  return true;
}

device_record Device(int32_t major, int32_t minor) {
  device_record record;
  record.major = major;
  record.minor = minor;
  return record;
}

// The local computer with its event thread running, a disk 1 (8:0) and a partition 2 (8:1).
class DeviceEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    test_thread = std::this_thread::get_id();
    set_hook_devices_changed(CountNotice);
    computer_ = local_computer_get(0);
    ASSERT_EQ(computer_->device_state, 4u);
    ASSERT_TRUE(event_thread_running());
    ScopedMutex guard(notice_lock());
    disk_map()[1] = Device(8, 0);
    partition_map()[2] = Device(8, 1);
    enable_notices(true);
  }
  void TearDown() override {
    disable_notices();
    set_hook_devices_changed(nullptr);
  }

  void Forget() {
    ScopedMutex guard(notice_lock());
    computer_->requests = 0;
    computer_->changes.clear();
    notices = 0;
    noticed_off_the_test_thread = false;
  }
  uint32_t Requests() {
    ScopedMutex guard(notice_lock());
    return computer_->requests;
  }
  std::vector<watched> Changes() {
    ScopedMutex guard(notice_lock());
    return dtest::watches(*computer_);
  }

  dtest::SystemFixture system_;
  local_computer* computer_ = nullptr;
};

TEST_F(DeviceEvents, TheNotifyingOperationsComeBackOnTheEventThread) {
  struct notify_case {
    const char* name;
    std::function<void(local_computer&)> notify;
    uint32_t requests;
    std::vector<watched> changes;
  };
  const notify_case cases[] = {
      {"disks", [](local_computer& c) { c.notify_disks_changed(); }, kRequestRescan, {}},
      {"partitions",
       [](local_computer& c) { c.notify_partitions_changed(); },
       kRequestEnumerate,
       {}},
      {"disk", [](local_computer& c) { c.notify_disk_changed(1); }, 0, {{1, 0, 0, 1}}},
      {"region",
       [](local_computer& c) { c.notify_region_changed(1, 100, 50); },
       0,
       {{1, 0, 100, 50}}},
      {"partition", [](local_computer& c) { c.notify_partition_changed(2); }, 0, {{0, 2, 0, 0}}},
  };
  for (const notify_case& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    c.notify(*computer_);
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_TRUE(noticed_off_the_test_thread);
    EXPECT_EQ(Requests(), c.requests);
    EXPECT_EQ(Changes(), c.changes);
  }

  // A device missing from the maps is not sent at all.
  Forget();
  computer_->notify_disk_changed(7);
  computer_->notify_partition_changed(7);
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(notices, 0);
}

TEST_F(DeviceEvents, RereadRecordsAndUnknownDevicesOnlyNotify) {
  const device_event records[] = {{kChannelRereadStarting, 8, 0},
                                  {kChannelRereadDone, 8, 0},
                                  {kChannelDeviceSettled, 99, 99},
                                  {kChannelPartitionChanged, 99, 99},
                                  {42, 8, 0}};
  Forget();
  for (const device_event& record : records) send_command(record);
  ASSERT_TRUE(WaitForNotices(5));
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(DeviceEvents, TheThreadStopsPromptlyAndChangesThenGoStraightIn) {
  const auto start = steady_clock::now();
  computer_->close_devices();
  EXPECT_LT(steady_clock::now() - start, milliseconds(100));
  EXPECT_FALSE(event_thread_running());
  EXPECT_EQ(computer_->device_state, 3u);

  Forget();
  computer_->notify_disk_changed(1);
  EXPECT_EQ(notices, 1) << "delivered at once";
  EXPECT_FALSE(noticed_off_the_test_thread);
  EXPECT_EQ(Changes(), (std::vector<watched>{{1, 0, 0, 1}}));

  // Opening again starts the thread again.
  computer_->open_devices(0);
  EXPECT_EQ(computer_->device_state, 4u);
  EXPECT_TRUE(event_thread_running());
}

class ChangeNoticeGate : public ::testing::Test {
 protected:
  void SetUp() override {
    test_thread = std::this_thread::get_id();
    // A notice an earlier test left pending is not this test's.
    enable_notices(true);
    disable_notices();
    notices = 0;
    set_hook_devices_changed(CountNotice);
  }
  void TearDown() override {
    disable_notices();
    set_hook_devices_changed(nullptr);
  }
};

TEST(ChangeNoticeGateStart, NoticesAreDisabledAtStart) { EXPECT_EQ(notice_depth(), -1); }

TEST_F(ChangeNoticeGate, HeldNoticesAreDeliveredOnce) {
  notify_change();
  notify_change();
  EXPECT_EQ(notices, 0);
  suspend_notices(true);
  EXPECT_EQ(notice_depth(), -1) << "no suspending while disabled";
  enable_notices(true);
  EXPECT_EQ(notices, 1);
  enable_notices(true);
  EXPECT_EQ(notices, 1);

  notify_change();
  EXPECT_EQ(notices, 2) << "at once while enabled";

  suspend_notices(true);
  suspend_notices(true);
  notify_change();
  notify_change();
  suspend_notices(false);
  EXPECT_EQ(notices, 2);
  suspend_notices(false);
  EXPECT_EQ(notices, 3);
  suspend_notices(false);
  EXPECT_EQ(notice_depth(), 0);
  EXPECT_EQ(notices, 3);

  enable_notices(false);
  notify_change();
  suspend_notices(false);
  EXPECT_EQ(notices, 3);
}

// A notice that a thread marks pending while the last resume runs is delivered by the next
// resume, which leaves the depth at 0.
TEST_F(ChangeNoticeGate, AResumeAtDepthZeroDeliversAPendingNotice) {
  enable_notices(true);
  suspend_notices(true);
  notice_lock_control(2);
  std::thread marker([] { notify_change(); });
  std::this_thread::sleep_for(milliseconds(50));
  suspend_notices(false);
  notice_lock_control(3);
  marker.join();
  suspend_notices(false);
  EXPECT_EQ(notice_depth(), 0);
  EXPECT_EQ(notices, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
