// The disk engine's backup into the real image builder through its adapter: a partitioned disk
// with a FAT volume made by mkfs.fat, imaged by command 100, checked by the independent checker
// and restored by the reader to the same files.

#include "imaging/backup/builder_sink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <tuple>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/loader_record.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/tests/fat_volume.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/host_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::BuilderSink;
using vtest::FatVolume;

constexpr uint32_t kPartitionStart = 2048;

// A disk of the volume at sector 2048 of a DOS table, with room behind it.
std::string MakeDisk(const FatVolume& volume) {
  const std::string path = volume / "disk.img";
  const uint32_t sectors = kPartitionStart + volume.Sectors() + 2048;
  vtest::WriteFileBytes(path, std::string(size_t(sectors) * FatVolume::kSectorSize, '\0'));
  const std::string script = "label: dos\nstart=" + std::to_string(kPartitionStart) +
                             ", size=" + std::to_string(volume.Sectors()) + ", type=6\n";
  const vtest::CheckerResult table = vtest::RunChecker({"sfdisk", "-q", path}, script);
  if (table.exit_code != 0) throw std::runtime_error("sfdisk: " + table.err);
  std::ifstream in(volume.image(), std::ios::binary);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(std::streamoff(kPartitionStart) * FatVolume::kSectorSize);
  out << in.rdbuf();
  return path;
}

std::unique_ptr<BackupImageBuilder> NewArchive(const std::string& path) {
  vtest::WriteFileBytes(path, "");
  std::unique_ptr<BackupImageBuilder> builder;
  const resizer::ErrorText error =
      CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(path), builder);
  if (error) throw std::runtime_error("builder not created: " + vtest::Text(error));
  return builder;
}

std::unique_ptr<BackupImageBuilder> AppendTo(const std::string& path) {
  std::unique_ptr<BackupImageBuilder> builder;
  const resizer::ErrorText error =
      OpenBackupImageAppender(std::make_unique<vtest::HostFile>(path), builder);
  if (error) throw std::runtime_error("appender not opened: " + vtest::Text(error));
  return builder;
}

std::unique_ptr<BackupImageReader> OpenReader(const std::string& path) {
  std::unique_ptr<BackupImageReader> reader;
  const resizer::ErrorText error =
      OpenBackupImageReader(std::make_unique<vtest::HostFile>(path, true), reader);
  if (error) throw std::runtime_error("archive not opened: " + vtest::Text(error));
  return reader;
}

uint64_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return uint64_t(in.tellg());
}

class BuilderSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mcopy") || !vtest::HaveTool("sfdisk"))
      GTEST_SKIP() << "dosfstools, mtools and sfdisk are needed";
    RegisterFSProcessors();
    volume_ = std::make_unique<FatVolume>(8, 12);
    da_init(kInitNoLocalComputer);
    computer_ = new da_computer;
    computer_->register_computer();
    auto disk = vtest::FileDisk::OpenImage(MakeDisk(*volume_), FatVolume::kSectorSize);
    ASSERT_TRUE(disk);
    disk->has_table = 1;
    disk_ = disk.release();
    computer_->append_disk(disk_);
    refresh_computer(computer_);
    partition_ = disk_->partitions.first;
    while (partition_ && !partition_->is_partition()) partition_ = partition_->next;
    ASSERT_TRUE(partition_);
    get_or_create_fs_record(partition_, nullptr, 0);
  }
  void TearDown() override {
    if (da_is_initialized()) da_shutdown();
  }

  // Marks the disk and the partition and runs command 100 into the sink.
  void BackUp(uint32_t diskLevel, BackupImageBuilder* builder) {
    da_command(42, disk_->handle);
    da_command(101, diskLevel);
    da_command(51, partition_->get_handle());
    da_command(104, 1);
    da_command(100, reinterpret_cast<intptr_t>(
                        new BuilderSink(std::unique_ptr<BackupImageBuilder>(builder),
                                        /*wantsLockedVolumes=*/false, /*skipTarget=*/true)));
    ASSERT_EQ(da_query(116), 0) << vtest::Text(
        reinterpret_cast<resizer::ErrorText>(da_engine.probe_message));
  }

  // The files of the partition item, restored, are the volume's.
  void ExpectSameFiles(BackupImageReader& reader, uint32_t index, const std::string& name) {
    const std::string restored = *volume_ / (name + ".img");
    volume_->Restore(reader, index, restored);
    FatVolume::Extract(volume_->image(), *volume_ / "original");
    FatVolume::Extract(restored, *volume_ / name);
    const vtest::CheckerResult same =
        vtest::RunChecker({"diff", "-r", *volume_ / "original", *volume_ / name});
    EXPECT_EQ(same.exit_code, 0) << same.out << same.err;
  }

  std::unique_ptr<FatVolume> volume_;
  da_computer* computer_ = nullptr;
  stddisk* disk_ = nullptr;
  holder* partition_ = nullptr;
};

TEST_F(BuilderSinkTest, TheArchivePassesTheCheckerAndRestoresTheSameFiles) {
  const std::string archive = *volume_ / "archive.img";
  // Deflate level 1 chunks of 64 KiB, digests on.
  da_command(103, reinterpret_cast<intptr_t>(new uint32_t[3]{1, 0x10000, 0x101}));
  BackUp(1, NewArchive(archive).release());

  const vtest::CheckerResult check = vtest::RunArchiveCheck(
      {archive, "--sector-size", "512", "--expect-items", "set,disk,partition"});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  auto reader = OpenReader(archive);
  ASSERT_EQ(reader->GetItemCount(), 3u);
  resizer::PartitionParameters stored{};
  resizer::PartitionPlacement placement{};
  ASSERT_EQ(vtest::Text(reader->GetStoredPartitionParameters(2, stored, placement)),
            vtest::Text(nullptr));
  EXPECT_EQ(stored.fsType, resizer::kFsFat16);
  EXPECT_EQ(stored.startSector, kPartitionStart);
  EXPECT_EQ(placement.placementByte, 6);
  EXPECT_EQ(placement.flagA, 1);  // primary
  ExpectSameFiles(*reader, 2, "restored");
}

// The preparation reaches an appender: an unchanged partition backed up again adds little, also
// when the recovery loader's record points into it, which puts the loader's sector into the first
// tracked word while the volume GUID stays the placement's.
TEST_F(BuilderSinkTest, AnAppenderImagesAnUnchangedPartitionIncrementally) {
  disk_->bios_number_known = 1;
  disk_->bios_number = 0x80;
  loader_record_result loader;
  loader.disk = disk_;
  loader.sector = kPartitionStart + 10;
  loader.bios_drive = 0x80;
  write_loader_record(loader, true);
  const std::string archive = *volume_ / "archive.img";
  BackUp(0, NewArchive(archive).release());
  const uint64_t first = FileSize(archive);
  BackUp(0, AppendTo(archive).release());
  const uint64_t both = FileSize(archive);
  EXPECT_GT(both, first);
  EXPECT_LT(both - first, first / 50) << first << " bytes, then " << both - first << " more";

  const vtest::CheckerResult check = vtest::RunArchiveCheck(
      {archive, "--sector-size", "512", "--expect-items", "set,partition,set,partition"});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  auto reader = OpenReader(archive);
  ASSERT_EQ(reader->GetItemCount(), 4u);
  ExpectSameFiles(*reader, 3, "second");
}

// What the engine hands the builder of a partition and of a disk reaches the engine again through
// the reader's adapter, field for field (the computer's word as one of the archive's two table
// kinds).
TEST(ReaderArchiveRecords, TheEnginesRecordsComeBackUnchanged) {
  partition_info info{};
  info[kInfoSectorCopy] = 1;
  info[kInfoPrimary] = 1;
  info[kInfoActive] = 1;
  Processor::StoreLe<uint32_t>(&info[kInfoHideState], 0x102);
  info[kInfoType] = 0x83;
  for (uint32_t set = 0; set < 9; ++set) info[kInfoLetters + set] = uint8_t('C' + set);
  const uint32_t words[] = {5, 6, 0xFFFF, 0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
  for (uint32_t i = 0; i < std::size(words); ++i)
    Processor::StoreLe<uint32_t>(&info[kInfoExtraValues + 4 * i], words[i]);
  for (uint32_t i = 0; i < 4; ++i)
    Processor::StoreLe<uint16_t>(&info[kInfoVolumeName + 2 * i], uint16_t(u"DATA"[i]));
  EXPECT_EQ(resizer::InfoFromPlacement(resizer::PlacementFromInfo(info)), info);

  backup_disk_parameters disk;
  disk.index = 2;
  disk.volume_disk = 1;
  disk.last_sector = 123456;
  disk.sectors_per_track = 63;
  disk.highest_head = 254;
  disk.cylinders = 7;
  disk.sector_size = 4096;
  disk.bios_known = 1;
  disk.bios_number = 0x81;
  std::strcpy(disk.model.data(), "MODEL X");
  disk.computer_word = resizer::kMarkedTableKind;
  std::copy_n(u"disk name", 9, disk.name.begin());
  const archive_disk_record back = resizer::DiskRecordFrom(resizer::DiskParametersFrom(disk));
  auto fields = [](const backup_disk_parameters& d) {
    return std::tie(d.index, d.volume_disk, d.last_sector, d.sectors_per_track, d.highest_head,
                    d.cylinders, d.sector_size, d.bios_known, d.bios_number, d.model,
                    d.computer_word, d.name);
  };
  EXPECT_TRUE(fields(back) == fields(disk));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
