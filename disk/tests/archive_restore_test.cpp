// Archives of the real builder and appender, made by the engine's own backup of an sfdisk-made
// disk with a mkfs.fat partition and a raw one, opened as a computer through the reader's
// adapter: the computer they make, copies from their partitions restored onto an image disk and
// read back with the real tools, and their verification.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "disk/archive_computer.h"
#include "disk/backup.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/da_query.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/loader_record.h"
#include "disk/plain_disk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "imaging/backup/backup_image_appender.h"
#include "imaging/backup/builder_sink.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/tests/fat_volume.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/host_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FatVolume;

// On the cylinders of the image disks' geometry (63 sectors, 16 heads), so that a copy placed at
// the source's start and size lands on the same sectors.
constexpr uint32_t kCylinder = 63 * 16;
constexpr uint32_t kFatStart = 2 * kCylinder;
constexpr uint32_t kFatSectors = 17 * kCylinder;  // the 8 MiB volume and a little more
constexpr uint32_t kRawStart = kFatStart + kFatSectors;
constexpr uint32_t kRawSectors = 2 * kCylinder;
constexpr uint32_t kDiskSectors = kRawStart + kRawSectors + kCylinder;

std::unique_ptr<BackupImageReader> OpenReader(const std::string& path) {
  std::unique_ptr<BackupImageReader> reader;
  const resizer::ErrorText error =
      OpenBackupImageReader(std::make_unique<vtest::HostFile>(path, true), reader);
  EXPECT_EQ(vtest::Text(error), vtest::Text(nullptr));
  return reader;
}

void CopyVolumeInto(const std::string& image, const FatVolume& volume) {
  std::ifstream in(volume.image(), std::ios::binary);
  std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(std::streamoff(kFatStart) * 512);
  out << in.rdbuf();
}

struct reported_error {
  int operation;
  int code;
};
std::vector<reported_error> reported;
int RecordError(int, int, int operation, int code, intptr_t, uint8_t) {
  reported.push_back({operation, code});
  return 0;
}
int CancelOnProgress(uint32_t, uint32_t) {
  da_command(107, 1);
  return 0;
}

class ArchiveRestoreTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mcopy") || !vtest::HaveTool("fsck.fat"))
      GTEST_SKIP() << "dosfstools and mtools are needed";
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    volume_ = std::make_unique<FatVolume>(8, 12);
    const std::string script = "label: dos\nstart=" + std::to_string(kFatStart) +
                               ", size=" + std::to_string(kFatSectors) +
                               ", type=1\nstart=" + std::to_string(kRawStart) +
                               ", size=" + std::to_string(kRawSectors) + ", type=da\n";
    source_ = Disk(script, kDiskSectors, [&](const std::string& image) {
      CopyVolumeInto(image, *volume_);
      dtest::FillRegion(image, kRawStart, kRawSectors, 11);
    });
    ASSERT_TRUE(source_);
    for (holder* node : Partitions(source_)) get_or_create_fs_record(node, nullptr, 1);
    saved_error_hook_ = get_hook_error();
    reported.clear();
    set_hook_error(RecordError);
  }
  void TearDown() override {
    set_hook_error(saved_error_hook_);
    set_hook_progress(nullptr);
    ApplyTest::TearDown();
  }

  // The engine's backup of the disk (its tables) and both partitions (but left_out), into a new
  // archive or appended as a second backup set.
  void BackUp(bool append, holder* left_out = nullptr) {
    std::unique_ptr<BackupImageBuilder> builder;
    if (!append) vtest::WriteFileBytes(archive_, "");
    const resizer::ErrorText opened =
        append ? OpenBackupImageAppender(std::make_unique<vtest::HostFile>(archive_), builder)
               : CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(archive_), builder);
    ASSERT_EQ(vtest::Text(opened), vtest::Text(nullptr));
    da_command(42, source_->handle);
    da_command(101, 1);
    for (holder* node : Partitions(source_)) {
      da_command(51, node->get_handle());
      da_command(104, node == left_out ? kExcludedLevel : 1);
    }
    da_command(
        100, reinterpret_cast<intptr_t>(new resizer::BuilderSink(std::move(builder), false, true)));
    ASSERT_EQ(da_query(116), 0);
  }

  archive_computer* OpenArchive() {
    std::unique_ptr<BackupImageReader> reader = OpenReader(archive_);
    if (!reader) return nullptr;
    da_command(56, reinterpret_cast<intptr_t>(new resizer::ReaderArchive(std::move(reader))));
    EXPECT_EQ(da_query(116), 0);
    return as_archive_computer(da_computer_by_handle(int32_t(da_query(36))));
  }

  // The screens' copy of an archive partition to the same place on the target disk, committed.
  void CopyToTarget(holder* source, stddisk* target) {
    da_command(142, 0);
    CopyToSamePlace(source, target);
    da_command(142, 1);
    ASSERT_EQ(da_query(116), 0);
    // The screens list the step before the commit runs it.
    da_rebuild_views(1);
    ASSERT_TRUE(da_engine.items_first);
    EXPECT_EQ(da_engine.items_first->code, 10);
    EXPECT_EQ(da_engine.items_first->value, 1);  // from an archive
    da_commit_journal();
  }

  // The FAT partition of the i-th image passes fsck.fat -n and holds the source volume's files.
  void ExpectTheSourceVolume(int image) {
    const std::string fat = Region(image, kFatStart, volume_->Sectors());
    const vtest::CheckerResult check = vtest::RunChecker({"fsck.fat", "-n", fat});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    FatVolume::Extract(volume_->image(), dir_ / "original");
    FatVolume::Extract(fat, dir_ / "restored");
    const vtest::CheckerResult same =
        vtest::RunChecker({"diff", "-r", dir_ / "original", dir_ / "restored"});
    EXPECT_EQ(same.exit_code, 0) << same.out << same.err;
  }

  std::unique_ptr<FatVolume> volume_;
  std::string archive_ = dir_ / "archive.img";
  stddisk* source_ = nullptr;
  ErrorHook saved_error_hook_ = nullptr;
};

// Two backup sets: a disk per set in set order, the filter on the second set's item; the copies
// of the second set's partitions are the source's partitions again.
TEST_F(ArchiveRestoreTest, CopiesFromTheNewestSetRestoreBothPartitions) {
  BackUp(false);
  BackUp(true);
  archive_computer* computer = OpenArchive();
  ASSERT_TRUE(computer);
  archive_reader& reader = *computer->reader;
  std::vector<uint32_t> sets;
  for (uint32_t i = 0; i < reader.GetItemCount(); ++i)
    if (reader.GetItemKind(i) == kArchiveBackupSet) sets.push_back(i);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(computer->last_backup_set, int32_t(sets[1]));
  EXPECT_EQ(da_query(34), int32_t(sets[1]));
  ASSERT_EQ(computer->disk_count(), 2);
  stddisk* newest = computer->last_disk;
  EXPECT_EQ(disk_backup_set(computer->first_disk), sets[0]);
  EXPECT_EQ(disk_backup_set(newest), sets[1]);
  EXPECT_TRUE(disk_has_item(newest));
  EXPECT_EQ(newest->get_index(), source_->get_index());
  std::vector<holder*> items = Partitions(newest);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->start, kFatStart);
  EXPECT_EQ(items[1]->start, kRawStart);
  EXPECT_EQ(items[0]->get_type(), 1);
  // The plain view sees the imaged tables.
  plain_disk* view = archive_plain_view(newest);
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->get_partition_root());
  EXPECT_EQ(view->get_partition_root()->entries[1].relative_start, kRawStart);

  stddisk* target = Disk("label: dos\n", kDiskSectors);
  ASSERT_TRUE(target);
  for (holder* item : items) {
    SCOPED_TRACE(item->start);
    CopyToTarget(item, target);
    EXPECT_EQ(da_query(116), 0);
    EXPECT_TRUE(reported.empty());
  }
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(1));
  ASSERT_EQ(partitions.size(), 2u);
  EXPECT_EQ(partitions[0], (dtest::listed{kFatStart, kFatSectors, 1}));
  EXPECT_EQ(partitions[1], (dtest::listed{kRawStart, kRawSectors, 0xda}));

  ExpectTheSourceVolume(1);
  const vtest::CheckerResult raw = vtest::RunChecker(
      {"cmp", Region(0, kRawStart, kRawSectors), Region(1, kRawStart, kRawSectors)});
  EXPECT_EQ(raw.exit_code, 0) << raw.out;
}

// A copy of an archive partition that the recovery loader's record pointed into: the BIOS boot
// disk gets a record naming where the copy put it, unless it already carries one (whatever BIOS
// disk that one names).
TEST_F(ArchiveRestoreTest, ACopyGivesTheBootDiskALoaderRecordWhenItHasNone) {
  constexpr uint32_t kLoaderSector = kRawStart + 10;
  stddisk* holding = Disk("label: dos\n", kDiskSectors);
  stddisk* empty = Disk("label: dos\n", kDiskSectors);
  ASSERT_TRUE(holding && empty);
  for (stddisk* disk : {source_, holding, empty}) disk->bios_number_known = 1;
  source_->bios_number = 0x81;
  holding->bios_number = 0x80;
  empty->bios_number = 0x82;
  // The boot disk's record points into the source's raw partition, which the backup keeps.
  loader_record_result installed;
  installed.disk = holding;
  installed.sector = kLoaderSector;
  installed.bios_drive = 0x81;
  write_loader_record(installed, true);
  BackUp(false);
  archive_computer* computer = OpenArchive();
  ASSERT_TRUE(computer);
  holder* raw = Partitions(computer->first_disk)[1];
  struct Case {
    stddisk* target;
    uint8_t bios_drive;  // of the boot disk's record afterwards
  };
  const Case cases[] = {{holding, 0x81}, {empty, 0x80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target == holding ? "boot disk with a record" : "boot disk without one");
    holding->bios_number = c.target == holding ? 0x80 : 0x83;
    empty->bios_number = c.target == empty ? 0x80 : 0x82;
    CopyToTarget(raw, c.target);
    EXPECT_EQ(da_query(116), 0);
    ASSERT_TRUE(c.target->has_mbr_record());
    const mbr_record* record = c.target->get_mbr_record();
    EXPECT_EQ(record->value, kLoaderSector);
    EXPECT_EQ(record->flags[0], c.bios_drive);
  }
}

// The disk item restored by the archive onto an empty image disk gives it the source's table,
// as the clone from an archive disk relies on.
TEST_F(ArchiveRestoreTest, ADiskItemRestoresTheImagedTable) {
  BackUp(false);
  archive_computer* computer = OpenArchive();
  ASSERT_TRUE(computer);
  stddisk* imaged = computer->first_disk;
  ASSERT_TRUE(disk_has_item(imaged));
  EXPECT_EQ(imaged->last_sector, source_->last_sector);
  EXPECT_EQ(imaged->sector_size, 512u);
  stddisk* target = Disk("", kDiskSectors);
  ASSERT_TRUE(target);
  EXPECT_EQ(
      vtest::Text(computer->reader->RestoreDisk(disk_item_index(imaged), target, nullptr, nullptr)),
      vtest::Text(nullptr));
  EXPECT_EQ(dtest::SfdiskPartitions(Image(1)), dtest::SfdiskPartitions(Image(0)));
}

// Command 3 at commit: a good archive passes; a flipped byte is one report and error 8; a cancel
// while it reads is silent and stops the commit before the next step.
TEST_F(ArchiveRestoreTest, VerifyPassesFailsOnceAndStopsOnCancel) {
  BackUp(false);
  const uint64_t data = OpenReader(archive_)->GetDataSize();
  const std::string good = archive_;
  std::string damaged = dir_ / "damaged.img";
  std::filesystem::copy_file(good, damaged);
  {
    std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(std::streamoff(data / 2));
    char byte = 0;
    file.read(&byte, 1);
    file.seekp(std::streamoff(data / 2));
    byte = char(byte ^ 0x5A);
    file.write(&byte, 1);
  }
  struct Case {
    const char* what;
    std::string archive;
    bool cancel;
    int error;
    size_t reports;
  };
  const Case cases[] = {
      {"good", good, false, kDaNoError, 0},
      {"flipped byte", damaged, false, kDaExecutionFailed, 1},
      {"cancelled", good, true, kDaNoError, 0},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reported.clear();
    archive_ = c.archive;
    archive_computer* computer = OpenArchive();
    ASSERT_TRUE(computer);
    set_hook_progress(c.cancel ? CancelOnProgress : nullptr);
    da_command(142, 0);
    da_command(36, computer->handle);
    da_command(3, 0);
    // A step after the check: the label of the source's FAT partition.
    da_command(36, source_->computer->handle);
    da_command(42, source_->handle);
    da_command(51, Partitions(source_)[0]->get_handle());
    auto* label = new char16_t[6]{u'S', u'T', u'E', u'P', char16_t(u'0' + step), 0};
    da_command(52, reinterpret_cast<intptr_t>(label));
    da_command(142, 1);
    ASSERT_EQ(da_query(116), 0);
    da_commit_journal();
    EXPECT_EQ(da_query(116), c.error);
    ASSERT_EQ(reported.size(), c.reports);
    if (c.reports) {
      EXPECT_EQ(reported[0].operation, 3);
      EXPECT_NE(reported[0].code, 34);
    }
    const vtest::CheckerResult volume =
        vtest::RunChecker({"mdir", "-i", Image(0) + "@@" + std::to_string(kFatStart * 512), "::"});
    const std::string written = "STEP" + std::to_string(step++);
    EXPECT_EQ(volume.out.find(written) != std::string::npos, c.error == 0 && !c.cancel)
        << volume.out;
    da_command(36, computer->handle);
    da_command(25, 0);
  }
}

// A clone of an archive disk whose raw partition was not imaged onto a disk that has a partition
// in its place: the tables and the gaps come from the disk item, the FAT partition from its item,
// and the destination's partition stays with its bytes and its handle.
TEST_F(ArchiveRestoreTest, ACloneOfADiskItemKeepsThePartitionThatWasNotImaged) {
  BackUp(false, Partitions(source_)[1]);
  archive_computer* computer = OpenArchive();
  ASSERT_TRUE(computer);
  stddisk* imaged = computer->first_disk;
  ASSERT_TRUE(imaged && disk_has_item(imaged));
  ASSERT_EQ(Partitions(imaged).size(), 1u);
  const std::string script = "label: dos\nstart=" + std::to_string(kRawStart) +
                             ", size=" + std::to_string(kRawSectors) + ", type=83\n";
  stddisk* target = Disk(script, kDiskSectors, [](const std::string& image) {
    dtest::FillRegion(image, kRawStart, kRawSectors, 23);
  });
  ASSERT_TRUE(target);
  const int32_t kept_handle = Partitions(target)[0]->get_handle();
  const std::string kept_bytes = dir_ / "kept.img";
  std::filesystem::copy_file(Region(1, kRawStart, kRawSectors), kept_bytes);
  da_command(142, 0);
  da_command(42, target->handle);
  da_command(38, imaged->handle);
  da_command(142, 1);
  ASSERT_EQ(da_query(116), 0);
  da_commit_journal();
  EXPECT_EQ(da_query(116), 0);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(dtest::SfdiskPartitions(Image(1)), dtest::SfdiskPartitions(Image(0)));
  ExpectTheSourceVolume(1);
  const vtest::CheckerResult kept =
      vtest::RunChecker({"cmp", kept_bytes, Region(1, kRawStart, kRawSectors)});
  EXPECT_EQ(kept.exit_code, 0) << kept.out;
  holder* raw = Partitions(target).back();
  EXPECT_EQ(raw->start, kRawStart);
  EXPECT_EQ(raw->get_handle(), kept_handle);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
