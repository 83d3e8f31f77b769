#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "disk/tests/system_fixture.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "mounting/recorder_devices.h"

namespace VELMORA_TEST_FILE {

namespace {

TEST(RecorderDevices, GenericDeviceLiesBesideTheLinkedNode) {
  struct Case {
    const char* path;
    const char* target;
    std::optional<std::string> generic;
  };
  const Case cases[] = {
      {"/dev/cdroms/cdrom0", "../scsi/host0/bus0/target0/lun0/cd",
       "/dev/scsi/host0/bus0/target0/lun0/generic"},
      {"/dev/cdroms/cdrom0", "cd", "/dev/cdroms/generic"},
      {"/dev/cdroms/cdrom0", "../../sr0", std::nullopt},
      {"/dev/cdroms/cdrom0", "/dev/sr0", std::nullopt},
      {"/dev/cdroms/cdrom0", "", std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.target);
    EXPECT_EQ(GenericDeviceOfLink(test.path, test.target), test.generic);
  }
}

class RecorderListTest : public ::testing::Test {
 protected:
  // A CD/DVD drive whose entry links to target, beside a generic node at the system path.
  void Drive(const std::string& name, const std::string& target, const std::string& generic) {
    system_.Link("/dev/cdroms/" + name, target);
    if (!generic.empty()) system_.Write(generic, "");
  }
  backupmedia::RecorderList Listed() {
    LinuxMountManager manager;
    manager.ScanDevices();
    backupmedia::RecorderList list;
    ListRecorderDevices(list);
    manager.UnmountAll();
    return list;
  }

  dtest::SystemFixture system_;
};

TEST_F(RecorderListTest, ListsDrivesWhoseGenericDeviceIsThere) {
  Drive("cdrom0", "../scsi/host0/bus0/target0/lun0/cd",
        "/dev/scsi/host0/bus0/target0/lun0/generic");
  backupmedia::RecorderList list = Listed();
  ASSERT_EQ(list.size(), 1u);
  const backupmedia::RecorderInfo& record = list.front();
  EXPECT_EQ(record.kind, 133u);
  EXPECT_STREQ(record.device.data(), "dev=/dev/scsi/host0/bus0/target0/lun0/generic");
  EXPECT_EQ(std::u16string(record.drivePath.data()), u"C:\\");
  EXPECT_EQ(record.noDrivePath, 1);
  EXPECT_EQ(record.vendor[0], 0);
  EXPECT_EQ(record.writeSpeed, 0u);
}

TEST_F(RecorderListTest, SkipsDrivesWithoutAUsableGenericDevice) {
  struct Case {
    const char* name;
    std::string target;
    std::string generic;
  };
  // 52 characters: one more than "dev=" leaves room for.
  const std::string deep = "../scsi/host0/bus0/target0/lun0/deeper/than/fits/cd";
  const Case cases[] = {
      {"absolute link", "/dev/scsi/host0/bus0/target0/lun0/cd",
       "/dev/scsi/host0/bus0/target0/lun0/generic"},
      {"no generic node", "../scsi/host0/bus0/target0/lun0/cd", ""},
      {"too long", deep, "/dev/scsi/host0/bus0/target0/lun0/deeper/than/fits/generic"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    dtest::SystemFixture system;
    system.Link("/dev/cdroms/cdrom0", test.target);
    if (!test.generic.empty()) system.Write(test.generic, "");
    EXPECT_TRUE(Listed().empty());
  }
  // A plain node is no link.
  system_.Write("/dev/cdroms/cdrom0", "");
  system_.Write("/dev/cdroms/generic", "");
  EXPECT_TRUE(Listed().empty());
}

TEST_F(RecorderListTest, RecorderListingAsksTheProgramAboutTheManagersDrives) {
  Drive("cdrom0", "../scsi/host0/bus0/target0/lun0/cd",
        "/dev/scsi/host0/bus0/target0/lun0/generic");
  Drive("cdrom1", "../scsi/host1/bus0/target0/lun0/cd",
        "/dev/scsi/host1/bus0/target0/lun0/generic");
  cdrtest::FakeRecorder fake(system_.root());
  fake.Answer(R"("prcap": {"dev=/dev/scsi/host1/bus0/target0/lun0/generic":
                           "  Does write CD-R media\n"})");
  LinuxMountManager manager;
  manager.ScanDevices();
  backupmedia::RecorderList list;
  backupmedia::ListCDRecorders(list);
  manager.UnmountAll();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().kind, backupmedia::kCdRecorder);
  EXPECT_STREQ(list.front().device.data(), "dev=/dev/scsi/host1/bus0/target0/lun0/generic");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
