#include "wizards/tests/restore/restore_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "disk/da_journal.h"
#include "disk/tests/disk_fixture.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/imaging_test_support.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace restoretest {
namespace {

void Run(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv.front() << ": " << result.err;
}

std::string Sectors(uint32_t count) { return std::to_string(count); }

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The FAT32 partition's files go in through mtools at the partition's byte offset.
void FillFat(vtest::TempDir& dir, const std::string& image) {
  const std::string target = image + "@@" + std::to_string(uint64_t(kFatStart) * 512);
  WriteText(dir.path() + "/readme.txt", "restored from the archive\n");
  std::string block(300000, 'f');
  WriteText(dir.path() + "/data.bin", block);
  Run({"mmd", "-i", target, "::docs"});
  Run({"mcopy", "-i", target, dir.path() + "/readme.txt", "::docs/readme.txt"});
  Run({"mcopy", "-i", target, dir.path() + "/data.bin", "::data.bin"});
}

// The ext2 file system is made and filled in a file of its own, then copied into its place.
// The ext2 processor reads 128-byte inodes without a resize inode.
void MakeExt(vtest::TempDir& dir, const std::string& image) {
  const std::string ext = dir.path() + "/ext.img";
  Run({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-L", "extsource",
       ext, std::to_string(kExtSectors / 2) + "k"});
  WriteText(dir.path() + "/notes.txt", "ext2 notes\n");
  Run({"debugfs", "-w", "-R", "mkdir notes", ext});
  Run({"debugfs", "-w", "-R", "write " + dir.path() + "/notes.txt notes/notes.txt", ext});
  Run({"dd", "if=" + ext, "of=" + image, "bs=512", "seek=" + Sectors(kExtStart), "conv=notrunc",
       "status=none"});
}

void MakeSourceImage(vtest::TempDir& dir, std::string& image) {
  const std::string table = "start=" + Sectors(kFatStart) + ", size=" + Sectors(kFatSectors) +
                            ", type=c\nstart=" + Sectors(kExtStart) +
                            ", size=" + Sectors(kExtSectors) + ", type=83\n";
  image = dtest::MakeImage(dir, "source.img", kSourceSectors, table);
  DaProcessor::testing::FormatFatVolume(image, kFatStart, kFatSectors, 32, "FATSOURCE");
  FillFat(dir, image);
  MakeExt(dir, image);
}

}  // namespace

bool HaveTools() {
  return dtest::HaveSfdisk() && vtest::HaveTool("mkfs.fat") && vtest::HaveTool("mke2fs") &&
         vtest::HaveTool("mcopy") && vtest::HaveTool("debugfs");
}

const std::string& SourceImage() {
  static vtest::TempDir dir;
  static std::string image;
  if (image.empty()) MakeSourceImage(dir, image);
  return image;
}

void WriteArchiveFile(const std::string& folder, const std::u16string& name) {
  std::filesystem::create_directories(folder);
  posix_dir directory(folder);
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(backupmedia::CreateMultiFileArchiveWriter(
                                         directory, name.c_str(), nullptr,
                                         backupmedia::kNoVolumeLimit),
                                     builder),
            nullptr);
  std::unique_ptr<vtest::FileDisk> disk = vtest::FileDisk::OpenImage(SourceImage(), 512, true);
  ASSERT_NE(disk, nullptr);
  const BackupImageBuilder::SectorRange whole{0, kSourceSectors};
  const resizer::ErrorText written = builder->BackupHardDisk(
      vtest::TestDiskParameters(*disk), disk.get(), &whole, 1, nullptr, nullptr, true);
  ASSERT_EQ(written, nullptr) << vtest::Text(written);
  ASSERT_EQ(builder->Close(), nullptr);
}

void MakeTargetComputer(std::optional<dtest::ImageComputer>& computer) {
  RegisterFSProcessors();
  computer.emplace(dtest::ImageComputer::kLocal);
  const std::string same = "start=" + Sectors(kFatStart) + ", size=" + Sectors(kFatSectors) +
                           ", type=c\nstart=" + Sectors(kExtStart) +
                           ", size=" + Sectors(kExtSectors) + ", type=83\n";
  ASSERT_NE(computer->AddDisk(same, 0x5eed0001, 0x80, kSameDiskSectors), nullptr);
  const std::string small = "start=2048, size=" + Sectors(kSmallPartitionSectors) + ", type=83\n";
  ASSERT_NE(computer->AddDisk(small, 0x5eed0002, 0x81, kSmallDiskSectors), nullptr);
  const std::string safehold = "start=2048, size=" + Sectors(kSafeholdStart - 2048) +
                               ", type=83\nstart=" + Sectors(kSafeholdStart) +
                               ", size=" + Sectors(kSafeholdSectors) + ", type=bc\n";
  ASSERT_NE(computer->AddDisk(safehold, 0x5eed0003, 0x82, kSafeholdDiskSectors), nullptr);
  DaProcessor::testing::FormatFatVolume(computer->image(2), kSafeholdStart, kSafeholdSectors, 32,
                                        "VELMORA SH");
  const std::string letterB = "start=2048, size=262144, type=42\nstart=264192, size=262144, type=83\n";
  ASSERT_NE(computer->AddDisk(letterB, 0x5eed0004, 0x83, kLetterBDiskSectors), nullptr);
  computer->Refresh();
  da_refresh();
}

}  // namespace restoretest
