// The backup job over the real engine: a local computer (under a fixture root) whose image disk
// holds two FAT16 partitions to back up and a FAT32 backup place, backed up by identifier into a
// password-protected, commented, compressed archive of 8 MiB volumes in a folder. The job runs on
// a worker while this thread polls the commit; the volumes pass the archive checker and the
// reader's own check, every partition restored passes fsck.fat with the tree of its source, and
// the sources stay as they were. A cancelled run leaves no new archive and an appended archive as
// it was.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "operations/tests/backup_disk_fixture.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::Bocu1Decoded;
using testing::kPassword;
using testing::kSplit;

// Cancels the run from inside the engine's k-th progress report.
class CancellingCommit : public Commit {
 public:
  explicit CancellingCommit(int at) : at_(at) {}
  void OnProgress(uint32_t done, uint32_t total) override {
    Commit::OnProgress(done, total);
    if (++reports == at_) Cancel();
  }
  std::atomic<int> reports{0};

 private:
  int at_;
};

using BackupJobDiskTest = testing::BackupDiskTest;

TEST_F(BackupJobDiskTest, AFileTargetTakesBothPartitionsAndAnIncrement) {
  {
    Backup job;
    Fill(job);
    Commit commit;
    ASSERT_TRUE(Run(job, commit)) << last_log_ << "error " << commit.LastError();
  }
  EXPECT_GE(Volumes().size(), 2u) << "the archive is split";
  // The place partition is kept out of the archive.
  ExpectCheckerPasses("set,partition,partition");
  {
    auto reader = OpenChecked();
    ASSERT_NE(reader, nullptr);
    const char* comment = reader->GetComment();
    EXPECT_EQ(Bocu1Decoded(comment ? comment : ""), "weekly");
    ExpectRestores(*reader, 1, 0);
    ExpectRestores(*reader, 2, 1);
  }
  ExpectSourcesUnchanged();

  const uint64_t first = ArchiveBytes();
  {
    Backup job;
    Fill(job);
    job.SetIncremental(true);
    Commit commit;
    ASSERT_TRUE(Run(job, commit)) << last_log_ << "error " << commit.LastError();
  }
  EXPECT_LT(ArchiveBytes() - first, first / 100);
  ExpectCheckerPasses("set,partition,partition,set,partition,partition");
  auto reader = OpenChecked();
  ASSERT_NE(reader, nullptr);
  ExpectRestores(*reader, 1, 0);
  ExpectRestores(*reader, 2, 1);
  ExpectRestores(*reader, 4, 0);
  ExpectRestores(*reader, 5, 1);
  ExpectSourcesUnchanged();
}

// A whole disk leaves its backup place out unless the job includes the safehold.
TEST_F(BackupJobDiskTest, AWholeDiskKeepsItsPlaceOutUnlessTheSafeholdIsIncluded) {
  for (bool include : {false, true}) {
    const std::string folder = temp_ / (include ? "with-place" : "without-place");
    std::filesystem::create_directories(folder);
    Backup job;
    std::unique_ptr<DaHolder> disk = HolderForDisk(uint32_t(disk_->handle));
    ASSERT_NE(disk, nullptr);
    ASSERT_TRUE(job.AddSource(disk.get()));
    job.SetIncludeSafehold(include);
    job.SetPassword(Processor::String(kPassword));
    job.SetSplitSize(kSplit);
    posix_dir target(folder);
    ASSERT_TRUE(job.SetTargetFile(u"job.vrk", &target));
    Commit commit;
    ASSERT_TRUE(Run(job, commit)) << last_log_ << "error " << commit.LastError();
    ExpectCheckerPasses(
        include ? "set,disk,partition,partition,partition" : "set,disk,partition,partition",
        folder);
  }
}

// Cancelled at the first, a middle and the last progress report of a run: a new archive leaves no
// volume behind, an appended one is byte for byte as it was and still verifies, and the next job
// runs to its end.
TEST_F(BackupJobDiskTest, ACancelledRunLeavesTheArchiveAsItWas) {
  int reports = 0;
  {
    Backup job;
    Fill(job);
    CancellingCommit counting(0);
    ASSERT_TRUE(Run(job, counting)) << last_log_;
    reports = counting.reports;
  }
  ASSERT_GT(reports, 0);
  const auto before = Volumes();
  for (int at : {1, (reports + 1) / 2, reports}) {
    const std::string fresh = temp_ / ("fresh" + std::to_string(at));
    std::filesystem::create_directories(fresh);
    {
      Backup job;
      Fill(job, fresh);
      CancellingCommit commit(at);
      EXPECT_FALSE(Run(job, commit)) << "new archive, cancelled at " << at;
    }
    EXPECT_TRUE(std::filesystem::is_empty(fresh)) << "cancelled at " << at;
    {
      Backup job;
      Fill(job);
      job.SetIncremental(true);
      CancellingCommit commit(at);
      EXPECT_FALSE(Run(job, commit)) << "append, cancelled at " << at;
    }
    EXPECT_TRUE(Volumes() == before) << "append cancelled at " << at;
    EXPECT_NE(OpenChecked(), nullptr);
  }
  Backup job;
  Fill(job);
  job.SetIncremental(true);
  Commit commit;
  EXPECT_TRUE(Run(job, commit)) << last_log_;
  ExpectCheckerPasses("set,partition,partition,set,partition,partition");
  ExpectSourcesUnchanged();
}

// An append that cannot open what lies there gives up (the base job asks nobody), leaves the file
// as it was, and the cancel request it sent does not reach the next job.
TEST_F(BackupJobDiskTest, AGivenUpAppendLeavesTheFileAndTheNextJobRuns) {
  const std::string damaged = out_path_ + "/job1.vrk";
  vtest::WriteFileBytes(damaged, std::string(4096, 'x'));
  {
    Backup job;
    Fill(job);
    job.SetIncremental(true);
    testing::LogCapture log;
    EXPECT_FALSE(job.Prepare(0));
    EXPECT_EQ(job.GetImage(), nullptr);
    EXPECT_TRUE(da_cancel_requested()) << "the append was cancelled, not replaced";
  }
  EXPECT_EQ(vtest::ReadFileBytes(damaged), std::string(4096, 'x'));
  const std::string fresh = temp_ / "fresh";
  std::filesystem::create_directories(fresh);
  Backup job;
  Fill(job, fresh);
  Commit commit;
  EXPECT_TRUE(Run(job, commit)) << last_log_;
  EXPECT_FALSE(Volumes(fresh).empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
