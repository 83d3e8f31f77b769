// Continuing a CD archive: the appender reads the disc through the CD/DVD drive's letter (the
// fake mount puts the last session's files on the mount point, extracted by xorriso) and burns
// the continuation as a new session with the fake recorder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "disk/tests/system_fixture.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/cdimage/cdr_archive_writer.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "mounting/linux_mount_manager.h"
#include "mounting/tests/fake_drives.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::FileDisk;

constexpr uint32_t kDiskSectors = 4096;  // 2 MiB

std::unique_ptr<FileDisk> RandomDisk(uint32_t seed) {
  auto disk = FileDisk::InMemory(kDiskSectors);
  const std::string bytes = vtest::PatternBytes(size_t(kDiskSectors) * 512, seed);
  disk->Poke(0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return disk;
}

// Backs the whole disk up through builder and closes it.
void BackUp(std::unique_ptr<BackupImageBuilder> builder, FileDisk& disk) {
  const BackupImageBuilder::SectorRange whole{0, kDiskSectors};
  const resizer::ErrorText backedUp = builder->BackupHardDisk(
      vtest::TestDiskParameters(disk), &disk, &whole, 1, nullptr, nullptr, true);
  ASSERT_EQ(backedUp, nullptr) << vtest::Text(backedUp);
  const resizer::ErrorText closed = builder->Close();
  ASSERT_EQ(closed, nullptr) << vtest::Text(closed);
}

class CDAppender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("xorriso")) GTEST_SKIP() << "xorriso is missing";
    system_.MakeDir("/mnt");
    system_.Write("/dev/cdroms/cdrom0", "");
    fake_.Answer(R"("capacity": 100000)");
    // A mount shows the files of the disc's last session.
    drives_.on_mount = [this](const mtest::FakeDrives::MountCall& call) {
      const auto sessions = fake_.Sessions();
      if (sessions.empty()) return;
      fake_.ExtractSession(sessions.back().first, call.target);
    };
    manager_.ScanDevices();
    recorder_ = cdrtest::FakeRecorder::Recorder();
    std::u16string drive = u"C:\\";
    std::copy(drive.begin(), drive.end(), recorder_.drivePath.begin());
  }
  void TearDown() override { manager_.UnmountAll(); }

  dtest::SystemFixture system_;
  cdrtest::FakeRecorder fake_{system_.root()};
  mtest::FakeDrives drives_;
  LinuxMountManager manager_;
  RecorderInfo recorder_;
};

TEST_F(CDAppender, ADrivePathThatDoesNotOpenGives7) {
  for (const char16_t* path : {u"", u"Q:\\"}) {
    RecorderInfo recorder = recorder_;
    recorder.drivePath = {};
    std::copy(path, path + std::char_traits<char16_t>::length(path), recorder.drivePath.begin());
    int32_t error = -1;
    EXPECT_EQ(CreateCDArchiveAppender(recorder, u"arch.img", nullptr, nullptr, error), nullptr);
    EXPECT_EQ(error, fe_cannot_open);
  }
}

TEST_F(CDAppender, ContinuedArchiveAddsASessionAndTheWholeSetReadsBack) {
  auto first = RandomDisk(1);
  {
    std::unique_ptr<BackupImageBuilder> builder;
    ASSERT_EQ(
        CreateBackupImageBuilder(CreateCDArchiveWriter(recorder_, u"arch.img", nullptr), builder),
        nullptr);
    BackUp(std::move(builder), *first);
  }
  ASSERT_EQ(fake_.Sessions().size(), 2u);

  auto second = RandomDisk(2);
  vtest::AskLog log;
  {
    int32_t error = -1;
    auto appender =
        CreateCDArchiveAppender(recorder_, u"arch.img", nullptr, vtest::Recording(log), error);
    ASSERT_EQ(error, fe_none);
    ASSERT_NE(appender, nullptr);
    std::unique_ptr<BackupImageBuilder> builder;
    const resizer::ErrorText opened = OpenBackupImageAppender(std::move(appender), builder);
    ASSERT_EQ(opened, nullptr) << vtest::Text(opened);
    BackUp(std::move(builder), *second);
  }
  EXPECT_EQ(log, (vtest::AskLog{{2, 0}}));
  const auto sessions = fake_.Sessions();
  ASSERT_EQ(sessions.size(), 4u) << "the continuation's session and its closing one";

  // The last session lists both volumes; read them as one archive.
  vtest::TempDir temp;
  const std::string files = temp / "disc";
  ASSERT_EQ(fake_.ExtractSession(sessions.back().first, files), 0);
  EXPECT_TRUE(std::filesystem::exists(files + "/arch.img"));
  EXPECT_TRUE(std::filesystem::exists(files + "/arch2.img"));
  posix_dir directory(files);
  int32_t error = -1;
  auto set = CreateMultiFileArchiveReader(directory, u"arch2.img", nullptr, error);
  ASSERT_EQ(error, fe_none);
  EXPECT_EQ(set->VolumeCount(), 2u);
  const std::string archive = temp / "archive.bin";
  vtest::WriteFileBytes(archive, vtest::ReadToEnd(*set, 1 << 20));
  const vtest::CheckerResult checked = vtest::RunArchiveCheck({archive});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;

  std::unique_ptr<BackupImageReader> reader;
  const resizer::ErrorText opened = OpenBackupImageReader(
      CreateMultiFileArchiveReader(directory, u"arch.img", nullptr, error), reader);
  ASSERT_EQ(opened, nullptr) << vtest::Text(opened);
  uint32_t restoredDisks = 0;
  for (uint32_t item = 0; item < reader->GetItemCount(); ++item) {
    if (reader->GetItemKind(item) != 2) continue;
    FileDisk& source = restoredDisks == 0 ? *first : *second;
    auto target = FileDisk::InMemory(kDiskSectors);
    ASSERT_EQ(reader->RestoreDisk(item, target.get(), nullptr, nullptr), nullptr);
    EXPECT_TRUE(target->Peek(0, kDiskSectors) == source.Peek(0, kDiskSectors)) << item;
    ++restoredDisks;
  }
  EXPECT_EQ(restoredDisks, 2u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
