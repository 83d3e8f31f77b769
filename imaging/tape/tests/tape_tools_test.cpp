// mt-st's mt and coreutils' dd as independent clients of the drive emulation, through the
// LD_PRELOAD shim: they see what the writer left on tape, send the driver options as the drive
// class does, and read the volumes whose joined data archive_check.py checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tape_drive.h"
#include "imaging/tape/tests/tape_image_support.h"
#include "imaging/tape/tests/tape_test_support.h"
#include "testing/checker.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::CheckerResult;
using vtest::TapeLibrary;
using vtest::TapeScope;

constexpr uint32_t kBlock = 16384;

// Runs a tool with the shim routing the node to the emulation.
CheckerResult Run(const TapeScope& scope, std::vector<std::string> argv) {
  argv.insert(argv.begin(), {"env", std::string("LD_PRELOAD=") + VELMORA_TAPE_SHIM,
                             "VELMORA_TAPE_NODE=" + scope.Node()});
  CheckerResult result = vtest::RunChecker(argv);
  EXPECT_EQ(result.exit_code, 0) << argv[3] << ": " << result.err;
  return result;
}

CheckerResult Mt(const TapeScope& scope, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"mt-st", "-f", scope.Node()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(scope, argv);
}

// dd reads the current file of the tape in the drive, 16 KiB at a time, into a file.
std::string Dd(const TapeScope& scope, const std::string& name) {
  const std::string out = scope.Path(name);
  Run(scope, {"dd", "if=" + scope.Node(), "of=" + out, "ibs=16384", "status=none"});
  return vtest::ReadFileBytes(out);
}

class TapeTools : public testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mt-st") || !vtest::HaveTool("dd"))
      GTEST_SKIP() << "mt-st and dd are installed by scripts/install-deps";
  }
};

TEST_F(TapeTools, MtAndDdSeeTheWritersFileAndMark) {
  TapeScope scope;
  const std::string data = vtest::PatternBytes(100);
  {
    auto writer = CreateTapeArchiveWriter(scope.Record(), nullptr);
    vtest::WriteAll(*writer, data);
    writer->flush();
    ASSERT_EQ(writer->last_error, fe_none);
  }
  const std::string block = tapeemu::ReadTape(scope.Node()).records.at(0).data;
  EXPECT_NE(Mt(scope, {"status"}).out.find("File number=0, block number=0"), std::string::npos)
      << "rewound";
  EXPECT_EQ(Mt(scope, {"tell"}).out, "At block 0.\n");
  EXPECT_TRUE(Dd(scope, "file1") == block) << "one block of 16 KiB, then the mark";
  const std::string status = Mt(scope, {"status"}).out;
  EXPECT_NE(status.find("File number=1, block number=0"), std::string::npos) << status;
  EXPECT_EQ(Mt(scope, {"tell"}).out, "At block 2.\n");
  EXPECT_EQ(Dd(scope, "file2"), "") << "nothing after the mark";
  Mt(scope, {"rewind"});
  Mt(scope, {"fsf", "1"});
  EXPECT_EQ(Mt(scope, {"tell"}).out, "At block 2.\n");
}

TEST_F(TapeTools, MtSendsTheDriverOptionsAsTheDriveDoes) {
  TapeScope scope;
  // mt-st names the fast space to the end of data "fast-eod".
  Mt(scope, {"stoptions", "can-partitions", "scsi2logical", "fast-eod"});
  const std::vector<std::string> fromMt = tapeemu::ReadLog(scope.Node());
  tapeemu::ClearLog(scope.Node());
  { TapeDrive drive(scope.Record(), false); }
  const std::vector<std::string> fromDrive = tapeemu::ReadLog(scope.Node());
  ASSERT_GE(fromDrive.size(), 2u);
  EXPECT_EQ(fromDrive[1], "MTSETDRVBUFFER 0x10000c20 -> 0");
  EXPECT_NE(std::find(fromMt.begin(), fromMt.end(), fromDrive[1]), fromMt.end())
      << "mt's request is the drive's";
}

TEST_F(TapeTools, TheVolumesReadWithDdJoinIntoAnArchiveThatChecks) {
  tapeemu::TapeSettings settings;
  settings.capacity = 900 << 10;
  TapeScope scope;
  TapeLibrary tapes(scope, settings);
  auto source = vtest::TapeSourceDisk();
  AskLog log;
  vtest::BackUpDisk(CreateTapeArchiveWriter(scope.Record(), tapes.Changer(log)), *source);
  const uint32_t count = tapes.Count();
  ASSERT_GE(count, 2u);

  std::vector<std::string> volumes;
  for (uint32_t v = 1; v <= count; ++v) {
    tapes.Insert(v);
    Mt(scope, {"rewind"});
    volumes.push_back(Dd(scope, "volume" + std::to_string(v)));
  }
  const vtest::TapeVolume last = vtest::ParseTapeVolume(volumes.back(), count);
  ASSERT_EQ(last.table.size(), count);
  std::string joined;
  for (uint32_t v = 0; v < count; ++v) {
    EXPECT_EQ(vtest::ParseTapeVolume(volumes[v], 0).header.volumeNumber, v + 1);
    joined += volumes[v].substr(24, last.table[v].size);
  }
  const std::string archive = scope.Path("joined.img");
  const std::string image = scope.Path("source.img");
  vtest::WriteFileBytes(archive, joined);
  const std::vector<uint8_t> sectors = source->Peek(0, vtest::kTapeTestSectors);
  vtest::WriteFileBytes(image, std::string(sectors.begin(), sectors.end()));
  const CheckerResult check = vtest::RunArchiveCheck({archive, "--source", image});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
