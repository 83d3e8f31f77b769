#include "wizards/tests/restore/restore_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "disk/da_journal.h"
#include "disk/tests/disk_fixture.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/builder_sink.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_computer.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/stddisk.h"
#include "disk/volume_binding.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/imaging_test_support.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace restoretest {
namespace {

// The disk backup level of a whole disk with its table.
constexpr intptr_t kWholeDiskLevel = 2;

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

std::string SourceTable() {
  return "start=" + Sectors(kFatStart) + ", size=" + Sectors(kFatSectors) + ", type=c\nstart=" +
         Sectors(kExtStart) + ", size=" + Sectors(kExtSectors) + ", type=83\n";
}

// The computer's disks as the device scan leaves them, with volume handlers on their partitions.
void ReadyLocalComputer(dtest::ImageComputer& computer) {
  computer.Refresh();
  // The state an undo goes back to, as the device scan leaves it.
  for (stddisk* disk = computer.computer()->first_disk; disk; disk = disk->next_disk)
    if (disk->has_table) make_saved_copy(*disk);
  da_refresh();
  // Volume handlers on the local partitions' saved trees: the wizard's locks are real ones.
  bind_local_volumes(*computer.computer());
  da_refresh();
}

void MakeSourceImage(vtest::TempDir& dir, std::string& image) {
  image = dtest::MakeImage(dir, "source.img", kSourceSectors, SourceTable());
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
  WriteDiskArchive(SourceImage(), SourceTable(), kSourceSectors, folder, name);
}

void WriteDiskArchive(const std::string& image, const std::string& table, uint32_t sectors,
                      const std::string& folder, const std::u16string& name) {
  std::filesystem::create_directories(folder);
  posix_dir directory(folder);
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(backupmedia::CreateMultiFileArchiveWriter(
                                         directory, name.c_str(), nullptr,
                                         backupmedia::kNoVolumeLimit),
                                     builder),
            nullptr);
  // The engine's backup of the whole disk: the archive keeps its table and each partition
  // through its file-system processor.
  RegisterFSProcessors();
  dtest::ImageComputer computer(dtest::ImageComputer::kLocal);
  vtest::FileDisk* disk = computer.AddDisk(table, 0x5eed0100, 0x80, sectors);
  ASSERT_NE(disk, nullptr);
  std::filesystem::copy_file(image, computer.image(0),
                             std::filesystem::copy_options::overwrite_existing);
  computer.Refresh();
  da_refresh();
  da_command(da_cmd::kSelectComputer, da_query(da_qry::kCurrentComputer));
  da_command(da_cmd::kSelectNthDisk, 1);
  da_command(da_cmd::kSetDiskBackupLevel, kWholeDiskLevel);
  da_command(da_cmd::kSelectPartition, 0);
  for (int step = 0; step < 16; ++step) {
    da_command(da_cmd::kNextPartitionOnDisk, 0);
    if (da_query(da_qry::kCurrentPartition) == 0) break;
    if (da_query(da_qry::kIsPartition) != 0) da_command(da_cmd::kSetBackupLevel, 0);
  }
  da_command(da_cmd::kImageOptions, reinterpret_cast<intptr_t>(new uint32_t[3]{1, 0x10000, 0}));
  ASSERT_EQ(da_command(da_cmd::kRunBackup,
                       reinterpret_cast<intptr_t>(new resizer::BuilderSink(std::move(builder), false, false))),
            1)
      << "engine error " << da_query(da_qry::kLastError);
  ASSERT_EQ(da_query(da_qry::kLastError), 0);
}

void MakeTargetComputer(std::optional<dtest::ImageComputer>& computer) {
  RegisterFSProcessors();
  computer.emplace(dtest::ImageComputer::kLocal);
  ASSERT_NE(computer->AddDisk(SourceTable(), 0x5eed0001, 0x80, kSameDiskSectors), nullptr);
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
  ReadyLocalComputer(*computer);
}

void MakeRoundTripComputer(std::optional<dtest::ImageComputer>& computer) {
  RegisterFSProcessors();
  computer.emplace(dtest::ImageComputer::kLocal);
  vtest::FileDisk* blank = computer->AddDisk("label: dos\n", 0x5eed0011, 0x80, kBlankDiskSectors);
  ASSERT_NE(blank, nullptr);
  // 255 heads: not the source's geometry, so the disk is laid out rather than copied as it is.
  set_geometry(*blank, 63, kBlankDiskHighestHead);
  const std::string room = "start=2048, size=" + Sectors(kRoomPartitionSectors) + ", type=83\n";
  ASSERT_NE(computer->AddDisk(room, 0x5eed0012, 0x81, kRoomDiskSectors), nullptr);
  ReadyLocalComputer(*computer);
}

}  // namespace restoretest
