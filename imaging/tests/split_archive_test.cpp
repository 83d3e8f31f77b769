// Image archives split into volumes end to end: the real builder writes a whole-disk item into
// the volume writer, the volume reader and the image reader give it back and restore the disk;
// the appender continues a set without touching its volumes (checked with sha256sum).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/file_space.h"
#include "imaging/fwriter/multi_file_archive_appender.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::AskLog;
using vtest::FileDisk;
using vtest::PatternBytes;
using vtest::Recording;
using vtest::Text;

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kDiskSectors = 8192;  // 4 MiB

// Random megabytes (which do not compress) between a text-like one and an empty one.
std::unique_ptr<FileDisk> SourceDisk() {
  auto disk = FileDisk::InMemory(kDiskSectors);
  const uint32_t sectorsPerMiB = (1u << 20) / kSectorSize;
  const std::string random = PatternBytes(2u << 20, 7);
  disk->Poke(0, std::vector<uint8_t>(random.begin(), random.begin() + (1 << 20)));
  std::string text;
  while (text.size() < (1u << 20))
    text += "sector " + std::to_string(text.size()) + " of the source disk\n";
  text.resize(1 << 20);
  disk->Poke(sectorsPerMiB, std::vector<uint8_t>(text.begin(), text.end()));
  disk->Poke(3 * sectorsPerMiB, std::vector<uint8_t>(random.begin() + (1 << 20), random.end()));
  return disk;
}

// Passes everything to the volume writer and keeps a copy of the bytes it took: the same archive
// as one file.
class CopyingOutput : public o_file {
 public:
  CopyingOutput(std::unique_ptr<o_file> target, std::string& copy)
      : target_(std::move(target)), copy_(copy) {}
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    target_->write(buffer, length, done);
    copy_.append(static_cast<const char*>(buffer), done);
    TakeError();
  }
  void flush() override {
    target_->flush();
    TakeError();
  }
  void control(control_request* request) override {
    target_->control(request);
    TakeError();
  }

 private:
  void TakeError() {
    last_error = target_->last_error;
    target_->last_error = fe_none;
  }
  std::unique_ptr<o_file> target_;
  std::string& copy_;
};

std::string Sha256Sums(const std::vector<std::string>& paths) {
  std::vector<std::string> argv = {"sha256sum"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.out;
}

// ---- Builder -> volume writer -> volume reader -> image reader ----

struct WriterChoice {
  const char* what;
  uint64_t limit;
  uint32_t bufferSize;  // 0: the factory's
};

TEST(SplitArchive, DiskImageSplitIntoVolumesReadsBackAndRestores) {
  const WriterChoice choices[] = {
      {"the factory's writer, volumes made while finishing", 700000, 0},
      {"a 64 KiB buffer, volumes made while writing", 300000, 64 << 10},
  };
  auto source = SourceDisk();
  for (const WriterChoice& choice : choices) {
    SCOPED_TRACE(choice.what);
    vtest::TempDir temp;
    AskLog log;
    std::string single;
    {
      posix_dir directory(temp.path());
      std::unique_ptr<o_file> volumes =
          choice.bufferSize == 0
              ? CreateMultiFileArchiveWriter(directory, u"disk.img", Recording(log), choice.limit)
              : std::make_unique<MultiFileArchiveWriter>(
                    CreateFileSpace(std::make_unique<posix_dir>(temp.path()), choice.limit),
                    u"disk.img", Recording(log), choice.bufferSize);
      ASSERT_NE(volumes, nullptr);
      std::unique_ptr<BackupImageBuilder> builder;
      ASSERT_EQ(CreateBackupImageBuilder(
                    std::make_unique<CopyingOutput>(std::move(volumes), single), builder),
                nullptr);
      const BackupImageBuilder::SectorRange whole{0, kDiskSectors};
      const resizer::ErrorText backedUp = builder->BackupHardDisk(
          vtest::TestDiskParameters(*source), source.get(), &whole, 1, nullptr, nullptr, true);
      ASSERT_EQ(backedUp, nullptr) << Text(backedUp);
      const resizer::ErrorText closed = builder->Close();
      ASSERT_EQ(closed, nullptr) << Text(closed);
    }
    EXPECT_EQ(log, (AskLog{{1, 0}}));

    const auto volumes = vtest::VolumeFiles(temp.path(), "disk", ".img");
    ASSERT_GE(volumes.size(), 3u);
    EXPECT_EQ(volumes.begin()->first, 1u) << "numbered from 1, none under the base name";
    EXPECT_EQ(volumes.rbegin()->first, volumes.size());
    for (const auto& [number, bytes] : volumes) {
      if (number < volumes.size()) {
        EXPECT_EQ(bytes.size(), choice.limit) << "volume " << number;
      }
    }
    EXPECT_TRUE(vtest::JoinDataParts(volumes) == single)
        << "the data parts make the single-file archive";

    posix_dir directory(temp.path());
    int32_t error = -1;
    std::unique_ptr<ri_file> stream =
        CreateMultiFileArchiveReader(directory, u"disk3.img", nullptr, error);
    ASSERT_EQ(error, fe_none);
    std::unique_ptr<BackupImageReader> reader;
    const resizer::ErrorText opened = OpenBackupImageReader(std::move(stream), reader);
    ASSERT_EQ(opened, nullptr) << Text(opened);
    uint32_t diskItem = 0;
    while (diskItem < reader->GetItemCount() && reader->GetItemKind(diskItem) != 2) ++diskItem;
    ASSERT_LT(diskItem, reader->GetItemCount());
    auto target = FileDisk::InMemory(kDiskSectors);
    const resizer::ErrorText restored =
        reader->RestoreDisk(diskItem, target.get(), nullptr, nullptr);
    ASSERT_EQ(restored, nullptr) << Text(restored);
    EXPECT_TRUE(target->Peek(0, kDiskSectors) == source->Peek(0, kDiskSectors))
        << "the restored disk";
  }
}

// ---- Continuing a set ----

class ContinuedSet : public testing::Test {
 protected:
  // 5000 bytes in volumes of at most 2000: img1.x to img3.x.
  void SetUp() override {
    auto writer = CreateMultiFileArchiveWriter(directory_, u"img.x", nullptr, 2000);
    ASSERT_NE(writer, nullptr);
    uint32_t done = 0;
    writer->write(first_.data(), uint32_t(first_.size()), done);
    writer->flush();
    ASSERT_EQ(writer->last_error, fe_none);
    for (int n = 1; n <= 3; ++n) paths_.push_back(temp_ / ("img" + std::to_string(n) + ".x"));
    sums_ = Sha256Sums(paths_);
  }

  std::unique_ptr<MultiFileArchiveAppender> OpenAppender(AskLog& log) {
    int32_t error = -1;
    auto appender =
        CreateMultiFileArchiveAppender(directory_, u"img2.x", nullptr, Recording(log), 2000, error);
    EXPECT_EQ(error, fe_none);
    return appender;
  }

  vtest::TempDir temp_;
  posix_dir directory_{temp_.path()};
  const std::string first_ = PatternBytes(5000, 3);
  std::vector<std::string> paths_;
  std::string sums_;
};

TEST_F(ContinuedSet, NewDataGoesIntoVolume4AndTheOldVolumesStayAsTheyWere) {
  AskLog log;
  const std::string more = PatternBytes(700, 4);
  {
    auto appender = OpenAppender(log);
    ASSERT_NE(appender, nullptr);
    EXPECT_TRUE(vtest::ReadToEnd(*appender) == first_);
    uint32_t done = 0;
    appender->write(more.data(), uint32_t(more.size()), done);
    appender->flush();
    ASSERT_EQ(appender->last_error, fe_none);
  }
  EXPECT_EQ(log, (AskLog{{4, 0}}));
  EXPECT_EQ(Sha256Sums(paths_), sums_);

  const auto volumes = vtest::VolumeFiles(temp_.path(), "img", ".x");
  ASSERT_EQ(volumes.size(), 4u);
  const vtest::ParsedVolume fourth = vtest::ParseVolume(volumes.at(4), 4);
  ASSERT_TRUE(fourth.trailer);
  EXPECT_EQ(fourth.table, (std::vector<uint64_t>{1988, 1988, 1024, 700}));
  EXPECT_EQ(fourth.header.setId, vtest::ParseVolume(volumes.at(1)).header.setId);

  int32_t error = -1;
  auto reader = CreateMultiFileArchiveReader(directory_, u"img.x", nullptr, error);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->VolumeCount(), 4u);
  EXPECT_TRUE(vtest::ReadToEnd(*reader) == first_ + more);
}

// Limit 2000 and a 1000-byte buffer: 3000 new bytes fill volume 4 and open volume 5.
TEST_F(ContinuedSet, AbandonedContinuationRemovesOnlyItsOwnVolumes) {
  AskLog log;
  {
    MultiFileArchiveAppender appender(
        std::make_unique<posix_dir>(temp_.path()),
        CreateFileSpace(std::make_unique<posix_dir>(temp_.path()), 2000), u"img.x", nullptr,
        Recording(log), 1000);
    ASSERT_EQ(appender.last_error, fe_none);
    const std::string more = PatternBytes(3000, 5);
    uint32_t done = 0;
    appender.write(more.data(), uint32_t(more.size()), done);
    ASSERT_EQ(appender.last_error, fe_none);
    EXPECT_TRUE(std::filesystem::exists(temp_ / "img5.x"));
  }
  EXPECT_EQ(vtest::VolumeFiles(temp_.path(), "img", ".x").size(), 3u);
  EXPECT_EQ(Sha256Sums(paths_), sums_);
}

TEST(SplitArchive, BaseLastSetCannotBeContinued) {
  vtest::TempDir temp;
  vtest::WriteFileBytes(temp / "img1.x", vtest::MakeVolume(kBaseLastSetMagic, 9, 1, "first"));
  vtest::WriteFileBytes(temp / "img.x",
                        vtest::MakeVolume(kBaseLastSetMagic, 9, 2, "second", {5, 6}));
  posix_dir directory(temp.path());
  int32_t error = -1;
  AskLog log;
  EXPECT_EQ(CreateMultiFileArchiveAppender(directory, u"img.x", nullptr, Recording(log),
                                           kNoVolumeLimit, error),
            nullptr);
  EXPECT_EQ(error, fe_not_supported);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(vtest::VolumeFiles(temp.path(), "img", ".x").size(), 2u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
