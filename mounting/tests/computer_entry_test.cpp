#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "disk/tests/system_fixture.h"
#include "files/computer_directory.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(ComputerEntry, ReachesTheInstanceTheProgramMade) {
  backupmedia::RecorderList list;
  EXPECT_EQ(GetComputerDirectory(), nullptr);
  EXPECT_EQ(OpenComputerDirectory(), nullptr);
  ListRecorderDevices(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(IsNetworkAvailable());
  {
    LinuxMountManager manager;
    i_dir* root = GetComputerDirectory();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, GetComputerDirectory());
    EXPECT_NE(dynamic_cast<MountManager::Directory*>(root), nullptr);
    std::unique_ptr<i_dir> opened = OpenComputerDirectory();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened.get(), root);
    EXPECT_NE(dynamic_cast<MountManager::Directory*>(opened.get()), nullptr);
  }
  EXPECT_EQ(GetComputerDirectory(), nullptr);
}

TEST(ComputerEntry, AsksTheInstanceForTheNetwork) {
  for (bool ethernet : {false, true}) {
    SCOPED_TRACE(ethernet);
    dtest::SystemFixture system;
    system.Write(
        "/proc/net/dev",
        "Inter-|   Receive\n face |bytes\n    lo: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n" +
            std::string(ethernet ? "  eth0: 10 20 0 0 0 0 0 0 30 40 0 0 0 0 0 0\n" : ""));
    LinuxMountManager manager;
    EXPECT_EQ(IsNetworkAvailable(), ethernet);
    if (ethernet) continue;  // the settings would start the network's programs
    NetInterfaceMap settings{{"eth9", NetInterfaceInfo{}}};
    GetNetworkSettings(settings);
    EXPECT_TRUE(settings.empty());
    ApplyNetworkSettings(settings);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
