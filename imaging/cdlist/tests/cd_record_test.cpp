// The recorder program runner and the drive operations against the fake recorder.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/cdlist/cdr_writer.h"
#include "imaging/cdlist/tests/fake_recorder.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using cdrtest::FakeRecorder;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CDRecord, TranscriptNamesEachRunAndProgramsComeFromOneDirectory) {
  struct Case {
    FakeRecorder::Place place;
    const char* directory;
  };
  for (const Case& test : {Case{FakeRecorder::Place::kUsrBin, "/usr/bin/"},
                           Case{FakeRecorder::Place::kBinToo, "/bin/"}}) {
    SCOPED_TRACE(test.directory);
    FakeRecorder fake(test.place);
    fake.PutSession(0, std::string(4096, 'a'));
    CDRWriter writer(FakeRecorder::Recorder());
    uint32_t last = 9;
    uint32_t next = 9;
    writer.ReadMultiSession(last, next);
    size_t dataStart = 0;
    EXPECT_TRUE(writer.ReadSectors(1, 1, dataStart));
    EXPECT_EQ(writer.output().substr(dataStart), std::string(2048, 'a'));
    EXPECT_EQ(writer.programDirectory(), test.directory);
    const std::string prefix = "$ " + fake.HostPath(test.directory);
    EXPECT_TRUE(writer.output().starts_with(prefix + "cdrecord dev=/dev/sg0 -msinfo\n0,11402\n"))
        << writer.output().substr(0, 200);
    EXPECT_TRUE(Contains(writer.output(), prefix + "readcd dev=/dev/sg0 -s sectors=1-2 f=-\n"));
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(next, 11402u);
  }
}

TEST(CDRecord, ParsersReadTheDrive) {
  struct Case {
    const char* answers;
    uint32_t capacity;
  };
  const Case cases[] = {
      {R"("capacity": 5000)", 5000},
      {R"("atip": "none")", 332848},
      {R"("atip": "leadin150")", 0},
      {R"("capacity": 0)", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.answers);
    FakeRecorder fake;
    fake.Answer(test.answers);
    CDRWriter writer(FakeRecorder::Recorder());
    EXPECT_EQ(writer.ReadCapacity(), test.capacity);
  }

  FakeRecorder fake;
  CDRWriter writer(FakeRecorder::Recorder());
  uint32_t track = 9;
  uint32_t leadOut = 9;
  writer.ReadToc(track, leadOut);
  EXPECT_EQ(track, 0u) << "a blank disc";
  EXPECT_EQ(leadOut, 0u);
  fake.PutSession(0, std::string(10 * 2048, 'x'));
  fake.PutSession(11410, std::string(3 * 2048, 'y'));
  writer.ReadToc(track, leadOut);
  EXPECT_EQ(track, 11410u);
  EXPECT_EQ(leadOut, 11413u);
  uint32_t last = 0;
  uint32_t next = 0;
  writer.ReadMultiSession(last, next);
  EXPECT_EQ(last, 11410u);
  EXPECT_EQ(next, 11413u + 6900);
  writer.Eject();
  EXPECT_EQ(fake.Calls().back(), "cdrecord dev=/dev/sg0 -eject");
}

TEST(CDRecord, AProgramThatCannotRunExitsWith127) {
  FakeRecorder fake;
  CDRecord record;
  ASSERT_TRUE(record.Run({"no-such-program", "-x"}, CDRecord::kText));
  EXPECT_FALSE(record.Finish());
  EXPECT_TRUE(Contains(record.output(), fake.HostPath("/usr/bin/no-such-program") + ": "))
      << record.output();
  EXPECT_FALSE(record.Finish()) << "nothing runs any more";
  EXPECT_FALSE(record.Run({}, CDRecord::kText));
}

TEST(CDRecord, ASecondRunWhileAChildExistsIsRefused) {
  FakeRecorder fake;
  CDRWriter writer(FakeRecorder::Recorder());
  ASSERT_TRUE(writer.Run({"cdrecord", "dev=/dev/sg0", "-atip"}, CDRecord::kText));
  const std::string transcript = writer.output();
  EXPECT_FALSE(writer.Run({"cdrecord", "dev=/dev/sg0", "-toc"}, CDRecord::kText));
  EXPECT_FALSE(writer.StartBurn());
  EXPECT_EQ(writer.output(), transcript);
  EXPECT_TRUE(writer.Finish());
  EXPECT_EQ(fake.Calls(), std::vector<std::string>{"cdrecord dev=/dev/sg0 -atip"});
  EXPECT_TRUE(Contains(writer.output(), "ATIP start of lead out: 20152 (79:59/74)\n"));
}

// The fake's capability answers per device; the listing sees them through the device source.
class RecorderListing : public ::testing::Test {
 protected:
  static void ThreeDrives(RecorderList& list) {
    for (const char* device : {"dev=/dev/sg0", "dev=/dev/sg1", "dev=/dev/sg2"}) {
      RecorderInfo record = FakeRecorder::Recorder(device);
      record.kind = kListedDevice;
      list.push_back(record);
    }
  }
  void SetUp() override { SetRecorderDeviceSource(ThreeDrives); }
  void TearDown() override { SetRecorderDeviceSource(nullptr); }
};

TEST_F(RecorderListing, KeepsTheRecordersAndLeavesEarlierEntriesAlone) {
  FakeRecorder fake;
  fake.Answer(R"("prcap": {
    "dev=/dev/sg0": "Vendor_info    : 'HL-DT-ST'\nIdentification : 'DVDRAM GH24NSD1 '\nRevision       : 'LG00'\n  Does write CD-R media\n  Current write speed:  4234 kB/s\n",
    "dev=/dev/sg2": "Device seems to be: Philips CDD-2000"})");
  RecorderList list;
  RecorderInfo tape = FakeRecorder::Recorder("/dev/nst0");
  tape.kind = kTapeDrive;
  list.push_back(tape);
  RecorderInfo listed = FakeRecorder::Recorder("dev=/dev/sg9");
  listed.kind = kListedDevice;
  list.push_back(listed);
  ListCDRecorders(list);

  std::vector<std::string> devices;
  for (const RecorderInfo& record : list) devices.push_back(record.device.data());
  EXPECT_EQ(devices, (std::vector<std::string>{"/dev/nst0", "dev=/dev/sg9", "dev=/dev/sg0",
                                               "dev=/dev/sg2"}));
  for (const std::string& call : fake.Calls()) EXPECT_FALSE(Contains(call, "sg9"));
  const RecorderInfo& found = *std::next(list.begin(), 2);
  EXPECT_EQ(found.kind, kCdRecorder);
  EXPECT_STREQ(found.vendor.data(), "HL-DT-ST");
  EXPECT_STREQ(found.product.data(), "DVDRAM GH24NSD1");
  EXPECT_STREQ(found.revision.data(), "LG00");
  EXPECT_EQ(found.writeSpeed, 4234u);
  EXPECT_EQ(list.back().kind, kCdRecorder);
  EXPECT_EQ(list.front().kind, kTapeDrive);
}

TEST_F(RecorderListing, DrivesWhoseQueryCannotRunAreDropped) {
  // Every drive would answer as a recorder; the query never gets to say so.
  for (const char* missing : {"/usr/bin/cdrecord", "/dev/null"}) {
    SCOPED_TRACE(missing);
    FakeRecorder fake;
    fake.Answer(R"("prcap": {"dev=/dev/sg0": "Does write CD-R media\n",
      "dev=/dev/sg1": "Does write CD-R media\n", "dev=/dev/sg2": "Does write CD-R media\n"})");
    std::filesystem::remove(fake.HostPath(missing));
    RecorderList list;
    ListCDRecorders(list);
    EXPECT_TRUE(list.empty());
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
