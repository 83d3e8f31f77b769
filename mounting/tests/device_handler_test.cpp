#include <gtest/gtest.h>
#include <linux/fd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "disk/device_record.h"
#include "disk/tests/system_fixture.h"
#include "files/fs_probe.h"
#include "mounting/floppy_geometry.h"
#include "mounting/generic_handler.h"
#include "mounting/tests/drive_images.h"
#include "mounting/tests/fake_drives.h"
#include "testing/dir_text.h"
#include "testing/toy_fs.h"

namespace {

using mtest::Layout;

constexpr uint32_t kDriveSectors = 16384;

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() { RegisterFileSystemProbe(0, vtest::ToyFileSystem::Probe); }
  ~DriveTest() override { UnregisterFileSystemProbe(vtest::ToyFileSystem::Probe); }

  dtest::SystemFixture system_;
  mtest::FakeDrives drives_;
};

#define SKIP_WITHOUT(image) \
  if (!(image).ok()) GTEST_SKIP() << (image).reason()

TEST_F(DriveTest, RemovableMountsTheWholeDeviceElseTheFirstPrimaryElseTheFirstLogical) {
  struct Case {
    Layout layout;
    bool mounted;
  };
  for (const Case& test : {Case{Layout::kWholeDevice, true}, Case{Layout::kPrimary, true},
                           Case{Layout::kLogical, true}, Case{Layout::kNone, false}}) {
    SCOPED_TRACE(int(test.layout));
    mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
    SKIP_WITHOUT(image);
    const uint32_t first = image.Format(test.layout, u"REMOVABLE");
    LinuxMountManager::RemovableHandler handler("/dev/sdb");
    std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
    ASSERT_EQ(root != nullptr, test.mounted);
    if (!root) continue;
    EXPECT_EQ(mtest::LabelOf(*root), u"REMOVABLE");
    EXPECT_EQ(handler.mounted_driver()->first_sector, first);
    EXPECT_EQ(handler.Kind(), dk_removable_scsi);
  }
  EXPECT_EQ(drives_.door_unlocks, 4);
}

TEST_F(DriveTest, ChangedMediumIsMountedAfreshOnceTheOldOneHasNoUsers) {
  mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
  SKIP_WITHOUT(image);
  image.Format(Layout::kWholeDevice, u"FIRST");
  LinuxMountManager::RemovableHandler handler("/dev/sdb");
  std::unique_ptr<rio_dir> first = handler.OpenDirectory(u"\\");
  ASSERT_TRUE(first);
  EXPECT_EQ(mtest::LabelOf(*first), u"FIRST");

  image.Format(Layout::kWholeDevice, u"SECOND");
  drives_.pending_changes = 1;
  // The first medium's directory is still open: its driver is not replaced.
  EXPECT_FALSE(handler.OpenDirectory(u"\\"));
  first.reset();
  std::unique_ptr<rio_dir> second = handler.OpenDirectory(u"\\");
  ASSERT_TRUE(second);
  EXPECT_EQ(mtest::LabelOf(*second), u"SECOND");
}

TEST_F(DriveTest, TransfersReopenForWritingAndFailOnAChangedMedium) {
  mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
  SKIP_WITHOUT(image);
  image.Format(Layout::kWholeDevice, u"DATA");
  LinuxMountManager::RemovableHandler handler("/dev/sdb");
  std::vector<uint8_t> sectors(4 * 512, 0x5A);
  uint32_t done = 7;
  // Closed: nothing moves.
  EXPECT_FALSE(handler.TransferSectors(kSectorRead, 0, sectors.data(), 1, done));
  EXPECT_EQ(done, 0u);
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  EXPECT_TRUE(handler.TransferSectors(kSectorWrite, 9000, sectors.data(), 4, done));
  EXPECT_EQ(done, 4u);
  std::vector<uint8_t> back(4 * 512);
  EXPECT_TRUE(handler.TransferSectors(kSectorRead, 9000, back.data(), 4, done));
  EXPECT_EQ(back, sectors);
  // Past the end, and an operation that is neither read nor write.
  EXPECT_FALSE(handler.TransferSectors(kSectorRead, kDriveSectors - 1, back.data(), 2, done));
  EXPECT_EQ(done, 1u);
  EXPECT_FALSE(handler.TransferSectors(kSectorRereadTable, 0, back.data(), 1, done));
  drives_.pending_changes = 1;
  EXPECT_FALSE(handler.TransferSectors(kSectorRead, 9000, back.data(), 4, done));
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(handler.TransferSectors(kSectorRead, 9000, back.data(), 4, done));
}

TEST_F(DriveTest, ReadsInTheDevicesLogicalSectors) {
  mtest::DriveImage image(system_, "/dev/sdb", 2048, 4096);
  SKIP_WITHOUT(image);
  image.Format(Layout::kWholeDevice, u"BIG SECTORS");
  LinuxMountManager::RemovableHandler handler("/dev/sdb");
  EXPECT_EQ(handler.sector_size, 512u);
  std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
  ASSERT_TRUE(root);
  EXPECT_EQ(handler.sector_size, 4096u);
  EXPECT_EQ(handler.mounted_driver()->sector_size, 4096u);
  EXPECT_EQ(mtest::LabelOf(*root), u"BIG SECTORS");
}

TEST_F(DriveTest, ReadOnlyDeviceRefusesWrites) {
  mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
  SKIP_WITHOUT(image);
  image.Format(Layout::kWholeDevice, u"DATA");
  vtest::LoopDevice read_only(image.loop().path(), vtest::LoopDevice::Access::kReadOnly);
  if (read_only.path().empty()) GTEST_SKIP() << read_only.reason();
  system_.Node("/dev/sdc", S_IFBLK, read_only.device());
  LinuxMountManager::RemovableHandler handler("/dev/sdc");
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  std::vector<uint8_t> sector(512);
  uint32_t done = 0;
  EXPECT_TRUE(handler.TransferSectors(kSectorRead, 0, sector.data(), 1, done));
  EXPECT_FALSE(handler.TransferSectors(kSectorWrite, 0, sector.data(), 1, done));
  EXPECT_EQ(done, 0u);
}

TEST_F(DriveTest, DismountWritesTheFileSystemToTheDevice) {
  mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
  SKIP_WITHOUT(image);
  image.Format(Layout::kWholeDevice, u"DATA");
  LinuxMountManager::RemovableHandler handler("/dev/sdb");
  EXPECT_EQ(handler.Dismount(), fe_none);  // nothing mounted yet
  std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
  ASSERT_TRUE(root);
  vtest::WriteText(*root, u"notes.txt", "kept");
  EXPECT_EQ(handler.Dismount(), fe_none);
  EXPECT_EQ(image.ReadBack(0, kDriveSectors, u"notes.txt"), "kept");
}

TEST_F(DriveTest, ScannedRemovableIsBrowsedThroughTheComputerDirectory) {
  mtest::DriveImage image(system_, "/dev/sdb", kDriveSectors);
  SKIP_WITHOUT(image);
  image.Format(Layout::kPrimary, u"STICK");
  disk_map()[1].device_path = "/dev/sdb";
  disk_map()[1].flags |= kDeviceRemovable;
  LinuxMountManager manager;
  manager.ScanDevices();
  i_dir* computer = manager.GetRootDirectory();
  std::unique_ptr<i_dir::iterator> letters = computer->iterate();
  ASSERT_TRUE(letters);
  ASSERT_EQ(letters->last_error, fe_none);
  EXPECT_EQ(std::u16string(letters->get_name()), u"A:");
  EXPECT_EQ(letters->get_type(), dk_removable_scsi);
  std::unique_ptr<i_dir> stick = computer->open_dir(u"A:\\");
  ASSERT_TRUE(stick);
  vtest::WriteText(*stick, u"hello.txt", "from the stick");
  EXPECT_EQ(vtest::ReadText(*stick, u"hello.txt"), "from the stick");
  EXPECT_EQ(stick->kind(), dk_removable_scsi);
  letters.reset();
  stick.reset();
  // Unmounting writes the file system back.
  manager.UnmountAll();
  EXPECT_EQ(image.ReadBack(2048, 4096, u"hello.txt"), "from the stick");
}

TEST(FloppyGeometry, FollowsTheBootSectorWithinTheDriveLimits) {
  struct Case {
    mtest::FloppyGeometry boot;
    bool set;
    unsigned tracks;
    unsigned size;
  };
  const Case cases[] = {
      {{18, 2, 2880, 0}, true, 80, 2880}, {{9, 2, 1440, 0}, true, 80, 1440},
      {{36, 2, 0, 5760}, true, 80, 5760}, {{9, 1, 719, 0}, true, 80, 720},
      {{18, 0, 2880, 0}, false, 0, 0},    {{18, 3, 2880, 0}, false, 0, 0},
      {{0, 2, 2880, 0}, false, 0, 0},     {{64, 2, 2880, 0}, false, 0, 0},
      {{63, 1, 1, 0}, true, 1, 63},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.boot.sectors_per_track * 100 + test.boot.heads);
    uint8_t boot[512] = {};
    mtest::WriteFloppyBoot(boot, test.boot);
    floppy_struct parameters{};
    ASSERT_EQ(FloppyParametersFromBoot(boot, parameters), test.set);
    if (!test.set) continue;
    EXPECT_EQ(parameters.sect, test.boot.sectors_per_track);
    EXPECT_EQ(parameters.head, test.boot.heads);
    EXPECT_EQ(parameters.track, test.tracks);
    EXPECT_EQ(parameters.size, test.size);
  }
}

class FloppyTest : public DriveTest {
 protected:
  FloppyTest() { mtest::RegisterFloppyProbe(); }
  ~FloppyTest() override { mtest::UnregisterFloppyProbe(); }
};

TEST_F(FloppyTest, SetsTheDriveGeometryOnceFromTheBootSector) {
  mtest::DriveImage image(system_, "/dev/floppy/0", 2880);
  SKIP_WITHOUT(image);
  image.FormatFloppy({18, 2, 2880, 0}, u"FLOPPY");
  // The drive starts out as a 720 KiB one.
  drives_.floppy.sect = 9;
  drives_.floppy.size = 1440;
  LinuxMountManager::FloppyHandler handler("/dev/floppy/0");
  std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
  ASSERT_TRUE(root);
  EXPECT_EQ(mtest::LabelOf(*root), u"FLOPPY");
  EXPECT_EQ(handler.Kind(), dk_floppy);
  EXPECT_EQ(drives_.geometry_sets, 1);
  EXPECT_EQ(drives_.floppy.sect, 18u);
  EXPECT_EQ(drives_.floppy.track, 80u);
  EXPECT_EQ(drives_.floppy.size, 2880u);
  // The same disk again: the drive already has its geometry.
  root.reset();
  drives_.pending_changes = 1;
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  EXPECT_EQ(drives_.geometry_sets, 1);
}

TEST_F(FloppyTest, LeavesTheGeometryOfABootSectorWithoutHeads) {
  mtest::DriveImage image(system_, "/dev/floppy/0", 2880);
  SKIP_WITHOUT(image);
  image.FormatFloppy({18, 0, 2880, 0}, u"FLOPPY");
  drives_.floppy.sect = 9;
  LinuxMountManager::FloppyHandler handler("/dev/floppy/0");
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  EXPECT_EQ(drives_.geometry_sets, 0);
  EXPECT_EQ(drives_.floppy.sect, 9u);
}

}  // namespace
