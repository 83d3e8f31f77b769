#include "core/device_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "testing/host_file.h"
#include "testing/loop_device.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// A block device of this machine that no test made: the first disk the kernel lists.
std::string MachineDisk() {
  std::ifstream partitions("/proc/partitions");
  std::string line;
  while (std::getline(partitions, line)) {
    unsigned major = 0, minor = 0;
    unsigned long long blocks = 0;
    char name[64];
    if (std::sscanf(line.c_str(), "%u %u %llu %63s", &major, &minor, &blocks, name) != 4) continue;
    std::string path = std::string("/dev/") + name;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode)) return path;
  }
  return {};
}

void ExpectRefused(const std::string& path, int flags) {
  errno = 0;
  int fd = Processor::GuardedOpen(path.c_str(), flags);
  if (fd >= 0) ::close(fd);
  EXPECT_LT(fd, 0) << path << " opened with flags " << flags;
  EXPECT_EQ(errno, EACCES) << path;
}

TEST(DeviceGuard, RefusesWriteAccessToBlockDevicesNoTestMade) {
  std::string disk = MachineDisk();
  if (disk.empty()) GTEST_SKIP() << "no block device listed";
  for (int flags : {O_WRONLY, O_RDWR, O_RDONLY | O_TRUNC}) ExpectRefused(disk, flags);

  // Another name for the same device is refused as well: the rule follows the device number.
  if (::geteuid() == 0) {
    vtest::TempDir dir;
    struct stat st;
    ASSERT_EQ(::stat(disk.c_str(), &st), 0);
    std::string alias = dir / "alias";
    ASSERT_EQ(::mknod(alias.c_str(), S_IFBLK | 0600, st.st_rdev), 0);
    ExpectRefused(alias, O_RDWR);
    std::string link = dir / "link";
    ASSERT_EQ(::symlink(disk.c_str(), link.c_str()), 0);
    ExpectRefused(link, O_WRONLY);
  }
}

TEST(DeviceGuard, PlainFilesAreNotGuarded) {
  vtest::TempDir dir;
  int fd = Processor::GuardedOpen((dir / "image").c_str(), O_RDWR | O_CREAT, 0600);
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
}

TEST(DeviceGuard, AllowsTheLoopDeviceATestMade) {
  if (!vtest::LoopDevice::Available()) GTEST_SKIP() << "needs root and losetup";
  vtest::TempDir dir;
  std::string image = dir / "disk.img";
  vtest::WriteFileBytes(image, std::string(1 << 20, '\0'));
  dev_t device = 0;
  {
    vtest::LoopDevice loop(image);
    ASSERT_FALSE(loop.path().empty()) << loop.reason();
    device = loop.device();
    EXPECT_TRUE(Processor::BlockDeviceWritable(device));
    // Reading is never guarded; writing follows the allowance.
    Processor::DisallowBlockDevice(device);
    ExpectRefused(loop.path(), O_RDWR);
    int fd = Processor::GuardedOpen(loop.path().c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    Processor::AllowBlockDevice(device);
    vtest::HostFile file(loop.path());
    ASSERT_TRUE(file.is_open());
    uint32_t done = 0;
    file.seek(512);
    file.write("velmora", 7, done);
    EXPECT_EQ(done, 7u);
    file.flush();
    EXPECT_EQ(file.last_error, fe_none);
  }
  EXPECT_EQ(vtest::ReadFileBytes(image).substr(512, 7), "velmora");
  // Once detached, the device is no longer the test's own.
  EXPECT_FALSE(Processor::BlockDeviceWritable(device));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
