#include "disk/device_channel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "disk/tests/system_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(DeviceEventRecord, FieldsSitInNativeOrder) {
  uint8_t bytes[kDeviceEventBytes];
  encode_device_event({4, 8, 16, 0x1000, 5, 0x200, 6, 77}, bytes);
  uint32_t words[8];
  std::memcpy(words, bytes, sizeof words);
  EXPECT_EQ(std::vector<uint32_t>(words, words + 8),
            (std::vector<uint32_t>{4, 8, 16, 0x1000, 5, 0x200, 6, 77}));
  const device_event back = decode_device_event(bytes);
  EXPECT_EQ(back.start_low, 0x1000u);
  EXPECT_EQ(back.start_high, 5u);
  EXPECT_EQ(back.count_low, 0x200u);
  EXPECT_EQ(back.count_high, 6u);
  EXPECT_EQ(back.sender_pid, 77u);
}

// Only what is missing is made; a link to a directory (Debian's /var/lock) and a file in the way
// stay as they are.
TEST(DeviceChannel, SetUpMakesOnlyTheMissingLockDirectories) {
  namespace fs = std::filesystem;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  {
    dtest::SystemFixture system;
    system.MakeDir("/run/lock");
    system.Link("/var/lock", system.HostPath("/run/lock"));
    EXPECT_TRUE(setup_event_channel());
    EXPECT_TRUE(fs::is_symlink(system.HostPath("/var/lock")));
    struct stat made;
    ASSERT_EQ(::stat(system.HostPath("/run/lock/subsys").c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0775u & ~mask);
  }
  dtest::SystemFixture system;
  system.Write("/var/lock/subsys", "not a directory");
  EXPECT_TRUE(setup_event_channel());
  EXPECT_TRUE(fs::is_regular_file(system.HostPath("/var/lock/subsys")));
}

TEST(DeviceChannel, DriverRequestsFailOnTheChannelAndLeaveNoWait) {
  dtest::SystemFixture system;
  setup_event_channel();
  device_information answer;
  EXPECT_FALSE(query_device_info(8, 0, answer));
  const auto start = std::chrono::steady_clock::now();
  wait_for_node();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
