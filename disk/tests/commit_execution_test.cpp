// The pending operation executed at commit: journaled command scripts replayed by
// da_commit_journal on a worker thread onto sfdisk-made images, checked with sfdisk, fsck.fat,
// mdir and cmp.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

namespace {

using dtest::ApplyTest;

// Command 52's label: a 64-byte UTF-16 buffer that the command takes over.
intptr_t Label(const std::u16string& text) {
  auto* buffer = new char16_t[32]();
  std::copy(text.begin(), text.end(), buffer);
  return reinterpret_cast<intptr_t>(buffer);
}

bool HaveFatTools() { return vtest::HaveTool("fsck.fat") && vtest::HaveTool("mdir"); }

// The screens' create script: a FAT16 primary of the largest size, labelled MARK.
void JournalCreate(stddisk* disk) {
  da_command(142, 0);
  da_command(55, 0);
  da_command(42, disk->handle);
  da_command(12, 0);
  da_command(74, disk->handle);
  da_command(76, 0);
  da_command(93, 0);
  da_command(91, 1);
  da_command(82, 8);
  da_command(52, Label(u"MARK"));
  da_command(15, 0);
  da_command(142, 1);
  EXPECT_EQ(da_engine.last_error, 0);
}

TEST_F(ApplyTest, CreateScriptMakesAFormattedLabelledPrimary) {
  if (!HaveFatTools()) GTEST_SKIP() << "needs fsck.fat and mdir";
  stddisk* disk = Disk("label: dos\n", 65536);
  ASSERT_TRUE(disk);
  JournalCreate(disk);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  const dtest::listed& made = partitions[0];
  EXPECT_TRUE(made.type == 0x06 || made.type == 0x0E) << int(made.type);
  // Both ends on the disk's cylinder grid (63 sectors a track, 16 heads for this size).
  EXPECT_EQ(made.start, 63u);
  EXPECT_EQ((made.start + made.size) % (63 * 16), 0u);
  vtest::CheckerResult check =
      vtest::RunChecker({"fsck.fat", "-n", Region(0, made.start, made.size)});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  vtest::CheckerResult dir =
      vtest::RunChecker({"mdir", "-i", Image(0) + "@@" + std::to_string(made.start * 512), "::"});
  EXPECT_NE(dir.out.find("MARK"), std::string::npos) << dir.out << dir.err;
}

}  // namespace

namespace {

// What hook_error was told, on the commit's worker thread.
struct reported_error {
  int operation;
  int code;
  std::string text;
};
std::vector<reported_error> reported;
int io_answer = 1;

int RecordError(int, int, int operation, int code, intptr_t text, uint8_t flag) {
  reported.push_back({operation, code, reinterpret_cast<const char*>(text)});
  return flag;
}
int AnswerIoError(int, int, int, int) { return io_answer; }
// A Cancel pressed while the processors run.
int CancelOnProgress(uint32_t, uint32_t) {
  da_command(107, 1);
  return 0;
}

class ExecutionFailureTest : public ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    reported.clear();
    io_answer = 1;
    set_hook_error(RecordError);
    set_hook_io_error(AnswerIoError);
  }
  void TearDown() override {
    set_hook_error(nullptr);
    set_hook_io_error(nullptr);
    set_hook_progress(nullptr);
    ApplyTest::TearDown();
  }

  // The create script committed onto a disk whose sector 100, inside the new FAT, fails to write.
  void CommitOntoBadSector() {
    stddisk* disk = Disk("label: dos\n", 65536);
    ASSERT_TRUE(disk);
    JournalCreate(disk);
    static_cast<vtest::FileDisk*>(disk)->FailWrites(100);
    CommitOnWorker();
  }
};

TEST_F(ExecutionFailureTest, WriteFailureIsReportedOnce) {
  CommitOntoBadSector();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].operation, 12);
  EXPECT_EQ(reported[0].code, 4);
}

TEST_F(ExecutionFailureTest, SkippedWriteFailsTheExecution) {
  io_answer = 2;  // skip the sector
  CommitOntoBadSector();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, 4);
  EXPECT_EQ(reported[0].text, "Write error");
}

TEST_F(ExecutionFailureTest, CancelFromBelowIsNotReported) {
  set_hook_progress(CancelOnProgress);
  stddisk* disk = Disk("label: dos\n", 65536);
  ASSERT_TRUE(disk);
  JournalCreate(disk);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
