// The tape list: drives found under the device directories and described by their INQUIRY
// answers, over the drive emulation.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/tape/tape_list.h"
#include "imaging/tape/tests/tape_scope.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::TapeScope;

std::vector<std::string> Devices(const RecorderList& list) {
  std::vector<std::string> devices;
  for (const RecorderInfo& record : list) devices.push_back(record.device.data());
  return devices;
}

TEST(TapeList, ListsTheDrivesOfTheDeviceDirectoryThatExists) {
  struct Case {
    const char* what;
    const char* moveTo;  // where /dev/tapes goes; null: stays
    std::vector<std::string> devices;
  };
  const Case cases[] = {
      {"/dev/tapes", nullptr, {"/dev/tapes/d0/mtn"}},
      {"/devfs/tapes without /dev/tapes", "/devfs", {"/devfs/tapes/d0/mtn"}},
      {"neither", "/elsewhere", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapeScope scope;
    if (c.moveTo) {
      scope.MakeDirectory(c.moveTo);
      ASSERT_EQ(std::rename(scope.Path("dev/tapes").c_str(),
                            (scope.Path(c.moveTo + 1) + "/tapes").c_str()),
                0);
    }
    RecorderList list(1);  // an entry already there stays first
    ListTapeDrives(list);
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), c.devices.begin(), c.devices.end());
    EXPECT_EQ(Devices(list), expected);
    if (c.devices.empty()) continue;
    const RecorderInfo& drive = list.back();
    EXPECT_EQ(drive.kind, 135u);
    EXPECT_STREQ(drive.vendor.data(), "VELMORA");
    EXPECT_STREQ(drive.product.data(), "TAPE EMULATION");
    EXPECT_STREQ(drive.revision.data(), "0001");
    EXPECT_EQ(drive.drivePath[0], u'\0');
    EXPECT_EQ(scope.Device().OpenHandles(), 0u) << "every node is closed again";
  }
}

TEST(TapeList, SkipsDotEntriesLongPathsAndNodesThatDoNotOpenOrAnswer) {
  TapeScope scope;
  scope.MakeDirectory("/dev/tapes/.hidden");
  tapeemu::CreateBlankTape(scope.Path("dev/tapes/.hidden/mtn"));
  scope.MakeDirectory("/dev/tapes/nonode");  // no mtn at all
  scope.MakeDirectory("/dev/tapes/notape");
  vtest::WriteFileBytes(scope.Path("dev/tapes/notape/mtn"), "not a drive");
  scope.MakeDirectory("/dev/tapes/mute");
  tapeemu::TapeSettings mute;
  mute.inquiryFails = true;
  tapeemu::CreateBlankTape(scope.Path("dev/tapes/mute/mtn"), mute);
  // A path that does not fit the record would name another device once cut.
  const std::string longName(45, 'n');
  scope.MakeDirectory("/dev/tapes/" + longName);
  tapeemu::CreateBlankTape(scope.Path("dev/tapes/" + longName + "/mtn"));
  RecorderList list;
  ListTapeDrives(list);
  EXPECT_EQ(Devices(list), std::vector<std::string>{"/dev/tapes/d0/mtn"});
  const std::vector<std::string> log = tapeemu::ReadLog(scope.Path("dev/tapes/mute/mtn"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "SCSI 12 00 00 00 24 00 out 36 -> EIO") << "the INQUIRY was sent";
}

std::array<uint8_t, 36> Inquiry(const std::string& vendor, const std::string& product,
                                const std::string& revision, uint8_t additionalLength = 31) {
  std::array<uint8_t, 36> answer{};
  answer[0] = 1;
  answer[4] = additionalLength;
  std::memcpy(&answer[8], vendor.data(), std::min<size_t>(8, vendor.size()));
  std::memcpy(&answer[16], product.data(), std::min<size_t>(16, product.size()));
  std::memcpy(&answer[32], revision.data(), std::min<size_t>(4, revision.size()));
  return answer;
}

TEST(TapeList, RecordTextsComeFromTheValidPartOfTheInquiry) {
  struct Case {
    const char* what;
    std::array<uint8_t, 36> inquiry;
    const char* vendor;
    const char* product;
    const char* revision;
  };
  const Case cases[] = {
      {"blanks cut", Inquiry("HP      ", "Ultrium 3-SCSI  ", "G24W"), "HP", "Ultrium 3-SCSI",
       "G24W"},
      {"additional length 26: no revision", Inquiry("SONY    ", "SDX-500C        ", "0400", 26),
       "SONY", "SDX-500C", ""},
      {"additional length 30: a cut revision", Inquiry("SONY", "SDX", "0400", 30), "SONY", "SDX",
       "040"},
      {"a product of sixteen blanks", Inquiry("TANDBERG", std::string(16, ' '), "1.0 "), "TANDBERG",
       "", "1.0"},
      {"control bytes inside become blanks", Inquiry("A\tB\x01", "X\nY", "\x7f"), "A B", "X Y",
       "\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecorderList list;
    AddTapeDevice(list, "/dev/tapes/t/mtn", c.inquiry.data());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list.back().device.data(), "/dev/tapes/t/mtn");
    EXPECT_EQ(list.back().kind, kTapeDrive);
    EXPECT_STREQ(list.back().vendor.data(), c.vendor);
    EXPECT_STREQ(list.back().product.data(), c.product);
    EXPECT_STREQ(list.back().revision.data(), c.revision);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
