// The tape drive's requests and failure codes, read back from the drive emulation's log.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/tape/tape_drive.h"
#include "imaging/tape/tests/tape_scope.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using tapeemu::TapeContents;
using tapeemu::TapeRecord;
using vtest::TapeScope;

// The log lines after the drive was opened and set up.
std::vector<std::string> LogAfterOpening(const TapeScope& scope) {
  std::vector<std::string> log = tapeemu::ReadLog(scope.Node());
  const std::vector<std::string> opening = {"open", "MTSETDRVBUFFER 0x10000c20 -> 0",
                                            "MTCOMPRESSION 0 -> 0"};
  EXPECT_GE(log.size(), opening.size());
  if (log.size() < opening.size()) return log;
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), opening);
  return std::vector<std::string>(log.begin() + 3, log.end());
}

TEST(TapeDrive, OpeningSetsTheDriverOptionsAndSwitchesCompressionOff) {
  struct Case {
    const char* what;
    int failingOperation;  // -1 none
    int32_t error;
    int32_t compression;  // as the drive keeps it
  };
  const Case cases[] = {
      {"set up", -1, fe_none, 0},
      {"compression that cannot be switched off is ignored", MTCOMPRESSION, fe_none, -1},
      {"refused options do not open", MTSETDRVBUFFER, fe_cannot_open, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tapeemu::TapeSettings settings;
    if (c.failingOperation >= 0) settings.failingOperations = uint64_t(1) << c.failingOperation;
    TapeScope scope(settings);
    {
      TapeDrive drive(scope.Record(), true);
      EXPECT_EQ(drive.last_error, c.error);
      EXPECT_EQ(scope.Device().OpenHandles(), c.error == fe_none ? 1u : 0u);
    }
    const TapeContents tape = tapeemu::ReadTape(scope.Node());
    EXPECT_EQ(tape.driverOptions, c.error == fe_none ? kTapeDriverOptions : 0u);
    EXPECT_EQ(tape.compression, c.compression);
  }
  TapeScope scope;
  RecorderInfo missing = scope.Record();
  std::strcpy(missing.device.data(), "/dev/tapes/none/mtn");
  TapeDrive drive(missing, false);
  EXPECT_EQ(drive.last_error, fe_cannot_open);
  drive.last_error = fe_none;
  drive.Rewind();
  EXPECT_EQ(drive.last_error, fe_cannot_open) << "a closed drive";
}

TEST(TapeDrive, EachOperationSendsItsRequestAndFailsWithItsCode) {
  struct Case {
    const char* name;
    std::function<void(TapeDrive&)> call;
    int operation;
    std::string request;
    int32_t failure;
  };
  const Case cases[] = {
      {"SetPartition", [](TapeDrive& d) { d.SetPartition(0); }, MTSETPART, "MTSETPART 0", 5},
      {"Rewind", [](TapeDrive& d) { d.Rewind(); }, MTREW, "MTREW 0", 5},
      {"SetBlockSize", [](TapeDrive& d) { d.SetBlockSize(16384); }, MTSETBLK, "MTSETBLK 16384", 5},
      {"SeekBlock", [](TapeDrive& d) { d.SeekBlock(2); }, MTSEEK, "MTSEEK 2", 5},
      {"SkipFileMarks", [](TapeDrive& d) { d.SkipFileMarks(1); }, MTFSF, "MTFSF 1", 2},
      {"SkipFileMarksBack", [](TapeDrive& d) { d.SkipFileMarksBack(1); }, MTBSF, "MTBSF 1", 2},
      {"SpaceToEnd", [](TapeDrive& d) { d.SpaceToEnd(); }, MTEOM, "MTEOM 0", 5},
      {"MakePartition", [](TapeDrive& d) { d.MakePartition(100); }, MTMKPART, "MTMKPART 100", 3},
      {"WriteFileMarks", [](TapeDrive& d) { d.WriteFileMarks(2); }, MTWEOF, "MTWEOF 2", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool fail : {false, true}) {
      tapeemu::TapeSettings settings;
      if (fail) settings.failingOperations = uint64_t(1) << c.operation;
      TapeScope scope(settings);
      // Between two marks: every operation has something to act on.
      tapeemu::WriteTape(
          scope.Node(),
          TapeContents{
              settings, 2, 0, 0, -1, {{false, "a"}, {true, ""}, {false, "b"}, {true, ""}}});
      TapeDrive drive(scope.Record(), true);
      ASSERT_EQ(drive.last_error, fe_none);
      c.call(drive);
      EXPECT_EQ(drive.last_error, fail ? c.failure : fe_none);
      c.call(drive);  // nothing while an error is pending
      const std::vector<std::string> log = LogAfterOpening(scope);
      const std::string expected = c.request + (fail ? " -> EIO" : " -> 0");
      EXPECT_EQ(log.front(), expected);
      EXPECT_EQ(log.size(), fail ? 1u : 2u);
    }
  }
}

TEST(TapeDrive, TellBlockCountsFileMarksAsPositions) {
  tapeemu::TapeSettings settings;
  TapeScope scope;
  tapeemu::WriteTape(scope.Node(),
                     TapeContents{settings, 0, 0, 0, -1, {{false, "a"}, {true, ""}, {false, "b"}}});
  TapeDrive drive(scope.Record(), false);
  drive.SkipFileMarks(1);
  EXPECT_EQ(drive.TellBlock(), 2);
  EXPECT_EQ(LogAfterOpening(scope), (std::vector<std::string>{"MTFSF 1 -> 0", "MTIOCPOS -> 0"}));
  drive.SkipFileMarks(1);
  EXPECT_EQ(drive.last_error, fe_end_of_data) << "no mark before the end of the data";
  drive.last_error = fe_none;
  EXPECT_EQ(drive.TellBlock(), 3);

  settings.positionFails = true;
  TapeScope failing(settings);
  TapeDrive broken(failing.Record(), false);
  EXPECT_EQ(broken.TellBlock(), -1);
  EXPECT_EQ(broken.last_error, fe_seek);
}

TEST(TapeDrive, ReadBlockTellsDataFileMarksTheEndAndFailures) {
  tapeemu::TapeSettings settings;
  settings.readErrors = {3};
  TapeScope scope(settings);
  tapeemu::WriteTape(
      scope.Node(),
      TapeContents{
          settings, 0, 0, 0, -1, {{false, "first"}, {true, ""}, {false, "x"}, {false, "bad"}}});
  auto drive = std::make_unique<TapeDrive>(scope.Record(), false);
  char buffer[64];
  bool mark = true;
  EXPECT_EQ(drive->ReadBlock(buffer, sizeof buffer, mark), 5u);
  EXPECT_FALSE(mark);
  EXPECT_EQ(std::string(buffer, 5), "first");
  EXPECT_EQ(drive->ReadBlock(buffer, sizeof buffer, mark), 0u);
  EXPECT_TRUE(mark) << "a file mark";
  EXPECT_EQ(drive->last_error, fe_none);
  EXPECT_EQ(drive->ReadBlock(buffer, sizeof buffer, mark), 1u);
  EXPECT_EQ(drive->ReadBlock(buffer, sizeof buffer, mark), 0u);
  EXPECT_EQ(drive->last_error, fe_read) << "a scripted read error";
  drive->last_error = fe_none;
  EXPECT_EQ(drive->ReadBlock(buffer, sizeof buffer, mark), 0u);
  EXPECT_FALSE(mark);
  EXPECT_EQ(drive->last_error, fe_end_of_data);
  const std::vector<std::string> log = LogAfterOpening(scope);
  EXPECT_EQ(log, (std::vector<std::string>{"MTIOCGET -> 0", "MTIOCGET -> 0"}));

  drive.reset();
  settings.statusFails = true;
  tapeemu::WriteTape(scope.Node(), TapeContents{settings, 0, 0, 0, -1, {}});
  TapeDrive blind(scope.Record(), false);
  EXPECT_EQ(blind.ReadBlock(buffer, sizeof buffer, mark), 0u);
  EXPECT_EQ(blind.last_error, fe_read) << "no status after 0 bytes";
}

TEST(TapeDrive, WriteBlockIsShortAtTheEndOfTheMedium) {
  tapeemu::TapeSettings settings;
  settings.capacity = 3 * 512;
  TapeScope scope(settings);
  TapeDrive drive(scope.Record(), true);
  drive.SetBlockSize(512);
  const std::string bytes(4 * 512, 'x');
  EXPECT_EQ(drive.WriteBlock(bytes.data(), 2 * 512), 1024u);
  EXPECT_EQ(drive.last_error, fe_none);
  EXPECT_EQ(drive.WriteBlock(bytes.data(), 2 * 512), 512u);
  EXPECT_EQ(drive.last_error, fe_disk_full);
  drive.last_error = fe_none;
  EXPECT_EQ(drive.WriteBlock(bytes.data(), 100), 0u);
  EXPECT_EQ(drive.last_error, fe_write) << "not a whole block: the call fails";
  drive.last_error = fe_none;
  drive.WriteFileMarks(1);
  EXPECT_EQ(drive.last_error, fe_none);
  const TapeContents tape = tapeemu::ReadTape(scope.Node());
  ASSERT_EQ(tape.records.size(), 4u);
  EXPECT_TRUE(tape.records[3].fileMark);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
