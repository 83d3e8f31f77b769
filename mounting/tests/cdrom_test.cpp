#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "disk/tests/system_fixture.h"
#include "mounting/cdrom_handler.h"
#include "mounting/tests/drive_images.h"
#include "mounting/tests/fake_drives.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {

namespace {

using CDROMHandler = LinuxMountManager::CDROMHandler;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The entry names of a directory object, as its iterator gives them.
std::set<std::u16string> Names(i_dir& directory) {
  std::set<std::u16string> names;
  std::unique_ptr<i_dir::iterator> entry = directory.iterate();
  for (; entry && entry->last_error == fe_none; entry->next()) {
    if (const char16_t* name = entry->get_name()) names.insert(name);
  }
  return names;
}

class DiscTest : public ::testing::Test {
 protected:
  DiscTest() {
    system_.MakeDir("/mnt");
    system_.Write("/dev/cdroms/cdrom0", "");
  }
  // The disc's contents as the fake mount shows them: what the test puts on the mount point.
  void PutOnDisc(const std::string& mount_point, const std::string& name) {
    std::filesystem::create_directories(mount_point + "/" + name);
  }

  dtest::SystemFixture system_;
  mtest::FakeDrives drives_;
};

TEST_F(DiscTest, MountsUdfElseIsoReadOnlyWithoutProgramsOrDevices) {
  auto handler = std::make_unique<CDROMHandler>("/dev/cdroms/cdrom0");
  EXPECT_EQ(handler->Kind(), dk_cdrom);
  ASSERT_TRUE(handler->OpenDirectory(u"\\"));
  const std::string point = handler->mount_point();
  EXPECT_EQ(std::filesystem::path(point).parent_path(), system_.HostPath("/mnt"));
  EXPECT_EQ(std::filesystem::path(point).filename().string().substr(0, 3), "cd_");
  ASSERT_EQ(drives_.mounts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(drives_.mounts[i].type, i == 0 ? "udf" : "iso9660");
    EXPECT_EQ(drives_.mounts[i].flags, 0xC0ED800Ful);
    EXPECT_EQ(drives_.mounts[i].data, "utf8");
    EXPECT_EQ(drives_.mounts[i].source, system_.HostPath("/dev/cdroms/cdrom0"));
    EXPECT_EQ(drives_.mounts[i].target, point);
  }
  EXPECT_EQ(drives_.cleared_options, 9);
  EXPECT_EQ(drives_.Table(), std::vector<std::string>{system_.HostPath("/dev/cdroms/cdrom0") + " " +
                                                      point + " iso9660 ro 0 0"});
  // Paths under the letter are served from the mount point.
  PutOnDisc(point, "docs/manuals");
  std::unique_ptr<rio_dir> docs = handler->OpenDirectory(u"\\docs\\");
  ASSERT_TRUE(docs);
  EXPECT_EQ(Names(*docs), std::set<std::u16string>{u"manuals"});
  EXPECT_EQ(drives_.mounts.size(), 2u);

  std::filesystem::remove_all(point + "/docs");  // leaves with the disc
  handler.reset();
  EXPECT_TRUE(drives_.Table().empty());
  EXPECT_FALSE(Exists(point));
}

TEST_F(DiscTest, ExchangedDiscIsMountedAgainOnTheSamePoint) {
  CDROMHandler handler("/dev/cdroms/cdrom0");
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  const std::string point = handler.mount_point();
  drives_.pending_changes = 1;
  drives_.busy = true;
  // The old disc cannot be unmounted while something uses it.
  EXPECT_FALSE(handler.OpenDirectory(u"\\"));
  EXPECT_EQ(handler.mount_state(), 2);
  drives_.busy = false;
  ASSERT_TRUE(handler.OpenDirectory(u"\\"));
  EXPECT_EQ(handler.mount_state(), 1);
  EXPECT_EQ(handler.mount_point(), point);
  EXPECT_EQ(drives_.unmounts, (std::vector<std::string>{point, point}));
  EXPECT_EQ(drives_.mounts.size(), 4u);
  EXPECT_EQ(drives_.Table().size(), 1u);
}

TEST_F(DiscTest, RefusedDiscLeavesTheMountPointForTheNextTry) {
  drives_.refused_types.insert("iso9660");
  {
    CDROMHandler handler("/dev/cdroms/cdrom0");
    EXPECT_FALSE(handler.OpenDirectory(u"\\"));
    EXPECT_EQ(handler.mount_state(), 0);
    EXPECT_TRUE(Exists(handler.mount_point()));
    EXPECT_FALSE(handler.OpenDirectory(u"\\"));
    EXPECT_EQ(drives_.mounts.size(), 4u);
    EXPECT_EQ(drives_.mounts[2].target, handler.mount_point());
  }
  // Destroyed unmounted: its directory goes.
  EXPECT_TRUE(std::filesystem::is_empty(system_.HostPath("/mnt")));
}

TEST_F(DiscTest, MissingDeviceOrMountDirectoryFails) {
  CDROMHandler missing("/dev/cdroms/cdrom1");
  EXPECT_FALSE(missing.OpenDirectory(u"\\"));
  std::filesystem::remove_all(system_.HostPath("/mnt"));
  CDROMHandler no_mnt("/dev/cdroms/cdrom0");
  EXPECT_FALSE(no_mnt.OpenDirectory(u"\\"));
  EXPECT_TRUE(no_mnt.mount_point().empty());
  EXPECT_TRUE(drives_.mounts.empty());
}

bool KernelHas(const std::string& type) {
  std::ifstream file("/proc/filesystems");
  for (std::string line; std::getline(file, line);) {
    if (line.substr(line.find('\t') + 1) == type) return true;
  }
  return false;
}

// The kernel's own mount(2): a kernel without ISO 9660 refuses the disc and the handler stays
// unmounted; one with it serves the disc's Joliet names.
TEST(RealDisc, MountsAnIsoImageWhereTheKernelCan) {
  if (!vtest::HaveRoot()) GTEST_SKIP() << "mounting needs root";
  if (!vtest::HaveTool("genisoimage") || !vtest::HaveTool("isoinfo")) {
    GTEST_SKIP() << "genisoimage or isoinfo is not installed";
  }
  dtest::SystemFixture system;
  system.MakeDir("/mnt");
  vtest::TempDir tree;
  std::filesystem::create_directories(tree / "Backups/Monday");
  std::ofstream(tree / "Read me first.txt") << "disc";
  vtest::TempDir out;
  vtest::CheckerResult made =
      vtest::RunChecker({"genisoimage", "-quiet", "-J", "-o", out / "disc.iso", tree.path()});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  vtest::CheckerResult listed = vtest::RunChecker({"isoinfo", "-J", "-l", "-i", out / "disc.iso"});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  if (!vtest::LoopDevice::Available()) GTEST_SKIP() << "no loop devices";
  vtest::LoopDevice loop(out / "disc.iso", vtest::LoopDevice::Access::kReadOnly);
  if (loop.path().empty()) GTEST_SKIP() << loop.reason();
  system.Node("/dev/cdroms/cdrom0", S_IFBLK, loop.device());

  CDROMHandler handler("/dev/cdroms/cdrom0");
  std::unique_ptr<rio_dir> root = handler.OpenDirectory(u"\\");
  if (!KernelHas("iso9660")) {
    EXPECT_FALSE(root);
    EXPECT_EQ(handler.mount_state(), 0);
    EXPECT_TRUE(Exists(handler.mount_point()));
    return;
  }
  ASSERT_TRUE(root);
  const std::set<std::u16string> names = Names(*root);
  EXPECT_EQ(names, (std::set<std::u16string>{u"Backups", u"Read me first.txt"}));
  for (const char* name : {"Backups", "Read me first.txt"}) {
    EXPECT_NE(listed.out.find(name), std::string::npos) << listed.out;
  }
  std::unique_ptr<rio_dir> backups = handler.OpenDirectory(u"\\Backups\\");
  ASSERT_TRUE(backups);
  EXPECT_EQ(Names(*backups), std::set<std::u16string>{u"Monday"});
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
