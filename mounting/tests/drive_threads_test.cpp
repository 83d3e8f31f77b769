#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "disk/tests/system_fixture.h"
#include "files/fs_probe.h"
#include "mounting/generic_handler.h"
#include "mounting/tests/drive_images.h"
#include "testing/dir_text.h"
#include "testing/file_disk.h"
#include "testing/toy_fs.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int kRounds = 200;

// A file system working on a drive while the drive is dismounted over and over: the driver's I/O
// runs under the driver's locks, which Dismount takes after the handler's own lock.
TEST(DriveThreads, DismountWhileTheFileSystemWorks) {
  dtest::SystemFixture system;
  mtest::DriveImage image(system, "/dev/sdb", 16384);
  if (!image.ok()) GTEST_SKIP() << image.reason();
  image.Format(mtest::Layout::kWholeDevice, u"BUSY");
  RegisterFileSystemProbe(0, vtest::ToyFileSystem::Probe);
  {
    LinuxMountManager::RemovableHandler handler("/dev/sdb");
    std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
    ASSERT_TRUE(root);
    std::atomic<bool> done{false};
    std::thread dismounting([&] {
      while (!done.load()) EXPECT_EQ(handler.Dismount(), fe_none);
    });
    for (int round = 0; round < kRounds; ++round) {
      const std::u16string name = u"file" + std::u16string(1, char16_t(u'0' + round % 10));
      vtest::WriteText(*root, name.c_str(), "round " + std::to_string(round));
      EXPECT_EQ(vtest::ReadText(*root, name.c_str()), "round " + std::to_string(round));
    }
    done = true;
    dismounting.join();
    root.reset();
    EXPECT_EQ(handler.Dismount(), fe_none);
  }
  UnregisterFileSystemProbe(vtest::ToyFileSystem::Probe);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
