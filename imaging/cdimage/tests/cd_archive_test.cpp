// Whole archives burned by the image builder through the CD archive writer onto the fake
// recorder's disc, and read back by isoinfo, xorriso, the volume and image readers and the
// archive checker.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/cdimage/cdr_archive_writer.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "imaging/cdlist/tests/fake_recorder.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using cdrtest::FakeRecorder;
using vtest::FileDisk;

// A disk image of random sectors in a host file, for the archive checker's --source.
struct SourceDisk {
  SourceDisk(const vtest::TempDir& dir, const std::string& name, uint32_t count, uint32_t seed)
      : path(dir / name), sectors(count) {
    vtest::WriteFileBytes(path, vtest::PatternBytes(size_t(count) * 512, seed));
    disk = FileDisk::OpenImage(path, 512, true);
  }
  std::string path;
  uint32_t sectors;
  std::unique_ptr<FileDisk> disk;
};

// Backs the whole disk up into a CD archive named name.
void BurnArchive(SourceDisk& source, const char16_t* name, vtest::AskLog& log) {
  std::unique_ptr<o_file> output =
      CreateCDArchiveWriter(FakeRecorder::Recorder(), name, vtest::Recording(log));
  ASSERT_NE(output, nullptr);
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(std::move(output), builder), nullptr);
  ASSERT_NE(source.disk, nullptr);
  const BackupImageBuilder::SectorRange whole{0, source.sectors};
  const resizer::ErrorText backedUp =
      builder->BackupHardDisk(vtest::TestDiskParameters(*source.disk), source.disk.get(), &whole, 1,
                              nullptr, nullptr, true);
  ASSERT_EQ(backedUp, nullptr) << vtest::Text(backedUp);
  const resizer::ErrorText closed = builder->Close();
  ASSERT_EQ(closed, nullptr) << vtest::Text(closed);
}

// The files of the session at start, as xorriso extracts them.
std::string ExtractSession(const FakeRecorder& fake, uint32_t start, const vtest::TempDir& into) {
  const std::string target = into / std::to_string(start);
  fake.ExtractSession(start, target);
  return target;
}

// Restores the archive's disk item from the volumes in directory and compares it with source.
void ExpectRestores(const std::string& directory, const char16_t* name, SourceDisk& source) {
  posix_dir volumes(directory);
  int32_t error = -1;
  std::unique_ptr<ri_file> stream = CreateMultiFileArchiveReader(volumes, name, nullptr, error);
  ASSERT_EQ(error, fe_none);
  std::unique_ptr<BackupImageReader> reader;
  const resizer::ErrorText opened = OpenBackupImageReader(std::move(stream), reader);
  ASSERT_EQ(opened, nullptr) << vtest::Text(opened);
  uint32_t diskItem = 0;
  while (diskItem < reader->GetItemCount() && reader->GetItemKind(diskItem) != 2) ++diskItem;
  ASSERT_LT(diskItem, reader->GetItemCount());
  auto target = FileDisk::InMemory(source.sectors);
  const resizer::ErrorText restored = reader->RestoreDisk(diskItem, target.get(), nullptr, nullptr);
  ASSERT_EQ(restored, nullptr) << vtest::Text(restored);
  EXPECT_TRUE(target->Peek(0, source.sectors) == source.disk->Peek(0, source.sectors));
}

// The archive inside a single volume file, for the archive checker.
std::string ArchiveOfVolume(const std::string& path, const vtest::TempDir& into) {
  const vtest::ParsedVolume volume = vtest::ParseVolume(vtest::ReadFileBytes(path), 1);
  EXPECT_TRUE(volume.trailer);
  if (!volume.trailer) return {};
  const std::string archive = into / "archive.bin";
  vtest::WriteFileBytes(archive, volume.body.substr(0, volume.table.at(0)));
  return archive;
}

class CDArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"isoinfo", "xorriso"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    fake_.Answer(R"("capacity": 100000)");
  }
  FakeRecorder fake_;
  vtest::TempDir temp_;
};

TEST_F(CDArchive, FiftyMegabytesReadBackAndASecondArchiveListsBoth) {
  SourceDisk source(temp_, "source.img", 100 << 10, 46);  // 50 MiB that do not compress
  vtest::AskLog log;
  BurnArchive(source, u"first.img", log);
  EXPECT_EQ(log, (vtest::AskLog{{1, 0}}));
  auto sessions = fake_.Sessions();
  ASSERT_EQ(sessions.size(), 2u) << "the archive's session, then the one with its true size";
  const uint32_t last = sessions[1].first;
  const std::string extracted = ExtractSession(fake_, last, temp_);
  const auto size = std::filesystem::file_size(extracted + "/first.img");
  EXPECT_GT(size, 50u << 20);
  const cdtest::Tree listed{{"/first.img", std::to_string(size)}};
  EXPECT_EQ(cdtest::IsoinfoTree(fake_.DiscPath(), {"-J", "-T", std::to_string(last)}), listed);
  ExpectRestores(extracted, u"first.img", source);
  const vtest::CheckerResult checked = vtest::RunArchiveCheck(
      {ArchiveOfVolume(extracted + "/first.img", temp_), "--source", source.path});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;

  SourceDisk small(temp_, "small.img", 2048, 47);
  log.clear();
  BurnArchive(small, u"second.img", log);
  EXPECT_EQ(log, (vtest::AskLog{{1, 0}}));
  sessions = fake_.Sessions();
  ASSERT_EQ(sessions.size(), 4u);
  EXPECT_EQ(sessions[2].first, sessions[1].first + sessions[1].second + 6900);
  const std::string both = ExtractSession(fake_, sessions[3].first, temp_);
  const cdtest::Tree tree = cdtest::XorrisoTree(fake_.DiscPath(), sessions[3].first);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree.at("/first.img"), std::to_string(size));
  EXPECT_EQ(tree.at("/second.img"),
            std::to_string(std::filesystem::file_size(both + "/second.img")));
  ExpectRestores(both, u"second.img", small);
  ExpectRestores(both, u"first.img", source);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
