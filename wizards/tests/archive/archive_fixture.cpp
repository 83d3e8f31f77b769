#include "wizards/tests/archive/archive_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/tests/archive/location_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/servpart/service_partition.h"
#include "imaging/tape/tape_archive_writer.h"
#include "imaging/tape/tests/tape_scope.h"
#include "imaging/tests/imaging_test_support.h"
#include "operations/backup_place.h"
#include "operations/place_browser.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace wizardarchive {
namespace {

void Run(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv.front() << ": " << result.err;
}

// The ext2 processor reads 128-byte inodes without a resize inode.
void MakeSourceImage(vtest::TempDir& dir, std::string& image) {
  const std::string table = "start=" + std::to_string(kFatStart) +
                            ", size=" + std::to_string(kFatSectors) + ", type=6\nstart=" +
                            std::to_string(kExtStart) + ", size=" + std::to_string(kExtSectors) +
                            ", type=83\n";
  image = dtest::MakeImage(dir, "source.img", kSourceSectors, table);
  DaProcessor::testing::FormatFatVolume(image, kFatStart, kFatSectors, 16, "FATSOURCE");
  Run({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-L", "extsource",
       "-E", "offset=" + std::to_string(uint64_t(kExtStart) * 512), image,
       std::to_string(kExtSectors / 2) + "k"});
}

void BackUpInto(BackupImageBuilder& builder, const char* password) {
  if (password != nullptr) {
    ASSERT_TRUE(builder.SetPassword(password, uint32_t(strlen(password))));
  }
  std::unique_ptr<vtest::FileDisk> disk = vtest::FileDisk::OpenImage(SourceImage(), 512, true);
  ASSERT_NE(disk, nullptr);
  const BackupImageBuilder::SectorRange whole{0, kSourceSectors};
  const resizer::ErrorText written = builder.BackupHardDisk(
      vtest::TestDiskParameters(*disk), disk.get(), &whole, 1, nullptr, nullptr, true);
  ASSERT_EQ(written, nullptr) << vtest::Text(written);
  ASSERT_EQ(builder.Close(), nullptr);
}

}  // namespace

bool HaveSourceTools() {
  return dtest::HaveSfdisk() && vtest::HaveTool("mkfs.fat") && vtest::HaveTool("mke2fs");
}

const std::string& SourceImage() {
  static vtest::TempDir dir;
  static std::string image;
  if (image.empty()) MakeSourceImage(dir, image);
  return image;
}

void BackUpSource(std::unique_ptr<o_file> output, const char* password) {
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(std::move(output), builder), nullptr);
  BackUpInto(*builder, password);
}

void WriteArchiveFile(const std::string& folder, const std::u16string& name,
                      const char* password) {
  std::filesystem::create_directories(folder);
  posix_dir directory(folder);
  BackUpSource(backupmedia::CreateMultiFileArchiveWriter(directory, name.c_str(), nullptr,
                                                         backupmedia::kNoVolumeLimit),
               password);
}

void WriteArchiveTape(vtest::TapeScope& scope, const char* password) {
  BackUpSource(backupmedia::CreateTapeArchiveWriter(scope.Record(), nullptr), password);
}

void Safehold::make(uint32_t signature) { locationtest::MakeSafeholdComputer(computer, signature); }

std::unique_ptr<DaProcessor::BackupPlace> Safehold::place() const {
  DaProcessor::PlaceBrowser places;
  if (!places.EnsureScanned() || places.places().empty()) return nullptr;
  return std::unique_ptr<DaProcessor::BackupPlace>(places.places().front()->Clone());
}

void Safehold::addArchive(const char* password) {
  std::unique_ptr<DaProcessor::BackupPlace> found = place();
  ASSERT_NE(found, nullptr);
  std::unique_ptr<BackupImageBuilder> builder =
      backupmedia::OpenServicePartitionArchive(found->Directory(), false);
  ASSERT_NE(builder, nullptr);
  BackUpInto(*builder, password);
}

std::vector<backupmedia::ServicePartitionArchiveEntry> Safehold::entries() const {
  std::vector<backupmedia::ServicePartitionArchiveEntry> list;
  std::unique_ptr<DaProcessor::BackupPlace> found = place();
  if (found != nullptr) backupmedia::ListServicePartitionArchives(found->Directory(), list);
  return list;
}

std::u16string EntryName(const backupmedia::ServicePartitionArchiveEntry& entry) {
  return std::u16string(entry.name);
}

}  // namespace wizardarchive
