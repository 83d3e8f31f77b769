#include "testing/loop_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// The device's read-only flag, or -1 when it cannot be read.
int ReadOnlyFlag(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int flag = -1;
  if (::ioctl(fd, BLKROGET, &flag) != 0) flag = -1;
  ::close(fd);
  return flag;
}

std::string MakeImage(const vtest::TempDir& dir, const std::string& name) {
  std::string image = dir / name;
  vtest::WriteFileBytes(image, std::string(1 << 20, '\0'));
  return image;
}

class LoopDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::LoopDevice::Available()) GTEST_SKIP() << "needs root and losetup";
  }
  vtest::TempDir dir_;
};

TEST_F(LoopDeviceTest, ReadOnlyFlagLeftOnTheDeviceIsCleared) {
  std::string left;
  {
    vtest::LoopDevice first(MakeImage(dir_, "first.img"));
    ASSERT_FALSE(first.path().empty()) << first.reason();
    left = first.path();
    int fd = ::open(left.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int on = 1;
    ASSERT_EQ(::ioctl(fd, BLKROSET, &on), 0);
    ::close(fd);
  }
  // The kernel keeps the flag for the next attach of that number, usually this one.
  vtest::LoopDevice second(MakeImage(dir_, "second.img"));
  ASSERT_FALSE(second.path().empty()) << second.reason();
  EXPECT_EQ(ReadOnlyFlag(second.path()), 0) << second.path() << " after " << left;
  int fd = ::open(second.path().c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, "velmora", 7, 0), 7);
  ::close(fd);
}

TEST_F(LoopDeviceTest, ReadOnlyDeviceRefusesWrites) {
  vtest::LoopDevice loop(MakeImage(dir_, "disk.img"), vtest::LoopDevice::Access::kReadOnly);
  ASSERT_FALSE(loop.path().empty()) << loop.reason();
  EXPECT_EQ(ReadOnlyFlag(loop.path()), 1);
  int fd = ::open(loop.path().c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    EXPECT_LT(::pwrite(fd, "velmora", 7, 0), 0);
    ::close(fd);
  }
}

TEST_F(LoopDeviceTest, ConcurrentAttachesEachGetTheirOwnImage) {
  constexpr int kThreads = 6;
  std::vector<std::string> images, paths(kThreads), reasons(kThreads);
  for (int i = 0; i < kThreads; ++i) images.push_back(MakeImage(dir_, std::to_string(i) + ".img"));
  std::vector<std::unique_ptr<vtest::LoopDevice>> loops(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back(
        [&, i] { loops[size_t(i)] = std::make_unique<vtest::LoopDevice>(images[size_t(i)]); });
  for (auto& thread : threads) thread.join();
  std::set<std::string> distinct;
  for (auto& loop : loops) {
    ASSERT_FALSE(loop->path().empty()) << loop->reason();
    distinct.insert(loop->path());
  }
  EXPECT_EQ(distinct.size(), size_t(kThreads));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
