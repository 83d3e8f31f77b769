// Backups into the safehold end to end: the real image builder writes whole-disk items through
// OpenServicePartitionArchive into a local directory, a quota-limited one, or a small ext2 file
// system on a loop device; the archives are read back with the volume and image readers and
// checked with the independent archive checker.

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/servpart/service_partition.h"
#include "imaging/servpart/service_partition_name.h"
#include "imaging/servpart/tests/quota_dir.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/loop_device.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using vtest::FileDisk;

constexpr uint32_t kSectorSize = 512;
// What a stored disk sector takes in an archive: its number and its bytes.
constexpr uint32_t kArchiveBytesPerSector = 4 + kSectorSize;

std::string Narrow(const std::u16string& name) { return std::string(name.begin(), name.end()); }

std::set<std::string> FilesIn(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.path().extension() == ".VRK") names.insert(entry.path().filename());
  return names;
}

// Random bytes, which do not compress: an archive of the disk is a little larger than the disk.
std::unique_ptr<FileDisk> RandomDisk(uint32_t sectors, uint32_t seed) {
  auto disk = FileDisk::InMemory(sectors, kSectorSize);
  const std::string bytes = vtest::PatternBytes(size_t(sectors) * kSectorSize, seed);
  disk->Poke(0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return disk;
}

// One backup of the whole disk, stored without compression; the engine's message, "(success)"
// when there is none.
std::string Backup(i_dir& root, bool append, FileDisk& disk, const char* password = nullptr) {
  std::unique_ptr<BackupImageBuilder> builder = OpenServicePartitionArchive(&root, append);
  if (!builder) return "(no builder)";
  EXPECT_EQ(builder->GetUserFlag(), 1);
  BackupImageBuilder::Parameters options;
  builder->GetOptions(options);
  options.compressionMethod = 0;
  builder->SetOptions(options);
  if (password) {
    EXPECT_TRUE(builder->SetPassword(password, uint32_t(std::strlen(password))));
  }
  const BackupImageBuilder::SectorRange whole{0, disk.last_sector + 1};
  resizer::ErrorText message = builder->BackupHardDisk(vtest::TestDiskParameters(disk), &disk,
                                                       &whole, 1, nullptr, nullptr, true);
  if (!message) message = builder->Close();
  return vtest::Text(message);
}

// The backup sets of an archive as the image reader reports them, under the given name.
std::vector<ServicePartitionArchiveEntry> ReaderSets(i_dir& root, const std::u16string& name) {
  std::vector<ServicePartitionArchiveEntry> sets;
  int32_t error = -1;
  std::unique_ptr<ri_file> stream =
      CreateMultiFileArchiveReader(root, name.c_str(), nullptr, error);
  EXPECT_EQ(error, fe_none) << Narrow(name);
  std::unique_ptr<BackupImageReader> reader;
  if (!stream || OpenBackupImageReader(std::move(stream), reader) != nullptr) return sets;
  EXPECT_TRUE(reader->CheckPassword("", 0));
  for (uint32_t item = 0; item < reader->GetItemCount(); ++item) {
    if (reader->GetItemKind(item) != 1) continue;
    ServicePartitionArchiveEntry entry{};
    std::copy(name.begin(), name.end(), entry.name);
    entry.item = item;
    entry.time = reader->GetBackupSetTime(item);
    sets.push_back(entry);
  }
  return sets;
}

struct Listed {
  std::string name;
  uint32_t item;
  uint32_t time;
  bool operator==(const Listed&) const = default;
};

void PrintTo(const Listed& listed, std::ostream* out) {
  *out << listed.name << " item " << listed.item << " time " << listed.time;
}

std::vector<Listed> Plain(const std::vector<ServicePartitionArchiveEntry>& entries) {
  std::vector<Listed> plain;
  for (const auto& entry : entries) plain.push_back({Narrow(entry.name), entry.item, entry.time});
  return plain;
}

// What the listing must hold: the image reader's sets of each archive named, in that order.
std::vector<Listed> ExpectedListing(i_dir& root, const std::vector<std::string>& names) {
  std::vector<ServicePartitionArchiveEntry> entries;
  for (const std::string& name : names) {
    const auto sets = ReaderSets(root, vtest::U16(name));
    EXPECT_FALSE(sets.empty()) << name;
    entries.insert(entries.end(), sets.begin(), sets.end());
  }
  return Plain(entries);
}

std::vector<Listed> Listing(i_dir& root) {
  std::vector<ServicePartitionArchiveEntry> entries(1);  // replaced, not added to
  ListServicePartitionArchives(&root, entries);
  return Plain(entries);
}

// Runs the archive checker on the archive stream read through the volume reader, against the
// disk every disk item was made of.
void CheckArchive(i_dir& root, const std::string& name, FileDisk& source, const char* items) {
  int32_t error = -1;
  std::unique_ptr<ri_file> stream =
      CreateMultiFileArchiveReader(root, vtest::U16(name).c_str(), nullptr, error);
  ASSERT_NE(stream, nullptr) << name;
  vtest::TempDir scratch;
  vtest::WriteFileBytes(scratch / "archive", vtest::ReadToEnd(*stream, 1 << 20));
  const std::vector<uint8_t> sectors = source.Peek(0, source.last_sector + 1);
  vtest::WriteFileBytes(scratch / "source", std::string(sectors.begin(), sectors.end()));
  const vtest::CheckerResult check =
      vtest::RunArchiveCheck({scratch / "archive", "--source", scratch / "source", "--sector-size",
                              "512", "--expect-items", items});
  EXPECT_EQ(check.exit_code, 0) << name << ": " << check.out << check.err;
}

// ---- An empty root, append and passwords ----

class Safehold : public testing::Test {
 protected:
  vtest::TempDir temp_;
  posix_dir root_{temp_.path()};
};

TEST_F(Safehold, BackupsStartNewArchivesOrContinueTheCurrentOne) {
  auto first = RandomDisk(64, 1);
  auto second = RandomDisk(96, 2);
  ASSERT_EQ(Backup(root_, false, *first), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK"}));
  ASSERT_EQ(Backup(root_, false, *second), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK", "AAB.VRK"}));

  ASSERT_EQ(Backup(root_, true, *second), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK", "AAB.VRK", "AAB2.VRK"}))
      << "the second set went into the current archive";
  EXPECT_EQ(ReaderSets(root_, u"AAB2.VRK").size(), 2u);
  EXPECT_EQ(Listing(root_), ExpectedListing(root_, {"AAA.VRK", "AAB2.VRK"}));

  // Volumes {0, 2, 3}: the archive is opened by its last volume.
  ASSERT_EQ(Backup(root_, true, *second), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()),
            (std::set<std::string>{"AAA.VRK", "AAB.VRK", "AAB2.VRK", "AAB3.VRK"}));
  EXPECT_EQ(Listing(root_), ExpectedListing(root_, {"AAA.VRK", "AAB3.VRK"}));
  CheckArchive(root_, "AAB3.VRK", *second, "set,disk,set,disk,set,disk");
}

// A last volume that does not belong to the set: the archive is opened by its first volume, to
// be listed and to be continued.
TEST_F(Safehold, AnArchiveWhoseLastVolumeFailsOpensByItsFirst) {
  auto disk = RandomDisk(32, 7);
  ASSERT_EQ(Backup(root_, false, *disk), "(success)");
  vtest::WriteFileBytes(temp_ / "AAA2.VRK", vtest::PatternBytes(2000, 8));
  EXPECT_EQ(Listing(root_), ExpectedListing(root_, {"AAA.VRK"}));

  ASSERT_EQ(Backup(root_, true, *disk), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK", "AAA2.VRK"}))
      << "continued, not started anew";
  EXPECT_EQ(ReaderSets(root_, u"AAA2.VRK").size(), 2u);
}

TEST_F(Safehold, AppendToAnEmptyRootStartsTheFirstArchive) {
  auto disk = RandomDisk(32, 3);
  ASSERT_EQ(Backup(root_, true, *disk), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK"}));
}

TEST_F(Safehold, APasswordProtectedArchiveIsNeitherContinuedNorListed) {
  auto disk = RandomDisk(64, 4);
  ASSERT_EQ(Backup(root_, false, *disk, "secret"), "(success)");
  const std::string protectedBytes = vtest::ReadFileBytes(temp_ / "AAA.VRK");
  ASSERT_EQ(Backup(root_, true, *disk), "(success)");
  EXPECT_EQ(FilesIn(temp_.path()), (std::set<std::string>{"AAA.VRK", "AAB.VRK"}));
  EXPECT_TRUE(vtest::ReadFileBytes(temp_ / "AAA.VRK") == protectedBytes);
  EXPECT_EQ(Listing(root_), ExpectedListing(root_, {"AAB.VRK"}));
}

TEST_F(Safehold, ListingRunsOldestFirstRoundTheCircleAndLeavesOutWhatCannotBeOpened) {
  auto disk = RandomDisk(32, 5);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(Backup(root_, false, *disk), "(success)");
  // Indices 17575, 0, 1: ZZZ is the oldest, AAB the most recent.
  std::filesystem::rename(temp_ / "AAA.VRK", temp_ / "ZZZ.VRK");
  std::filesystem::rename(temp_ / "AAB.VRK", temp_ / "AAA.VRK");
  std::filesystem::rename(temp_ / "AAC.VRK", temp_ / "AAB.VRK");
  vtest::WriteFileBytes(temp_ / "AAC.VRK", vtest::PatternBytes(3000, 6));  // no archive
  vtest::WriteFileBytes(temp_ / "AAD2.VRK", vtest::ReadFileBytes(temp_ / "AAB.VRK"));
  EXPECT_EQ(Listing(root_), ExpectedListing(root_, {"ZZZ.VRK", "AAA.VRK", "AAB.VRK"}));
}

TEST_F(Safehold, ARootThatCannotBeListedGivesNoBuilderAndAnEmptyListing) {
  posix_dir missing(temp_ / "missing");
  EXPECT_EQ(OpenServicePartitionArchive(&missing, false), nullptr);
  EXPECT_EQ(OpenServicePartitionArchive(nullptr, true), nullptr);
  EXPECT_TRUE(Listing(missing).empty());
}

// ---- A full partition ----

// A full partition empties itself oldest first, one archive per failed volume, and the backup
// completes; the backup that does not fit once everything older is gone ends with "Disk is
// full" and leaves none of its volumes behind. capacity is what the root's files may take.
void RunOutOfRoom(i_dir& root, const std::string& path, uint64_t capacity) {
  const auto unit = uint32_t(capacity / 5 / (kArchiveBytesPerSector + 14));
  auto disk = RandomDisk(unit, 11);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(Backup(root, false, *disk), "(success)");
  ASSERT_EQ(FilesIn(path), (std::set<std::string>{"AAA.VRK", "AAB.VRK", "AAC.VRK"}));

  auto larger = RandomDisk(unit * 7 / 2, 12);
  ASSERT_EQ(Backup(root, false, *larger), "(success)");
  const std::set<std::string> files = FilesIn(path);
  EXPECT_EQ(files.count("AAA.VRK") + files.count("AAB.VRK"), 0u) << "the two oldest went";
  EXPECT_EQ(files.count("AAC.VRK"), 1u) << "no more than needed went";
  uint32_t lastVolume = 0;
  while (files.count("AAD" + std::to_string(lastVolume + 1) + ".VRK")) ++lastVolume;
  ASSERT_GE(lastVolume, 2u);
  const std::string lastName = "AAD" + std::to_string(lastVolume) + ".VRK";
  EXPECT_EQ(files.size(), lastVolume + 1);
  EXPECT_EQ(Listing(root), ExpectedListing(root, {"AAC.VRK", lastName}));
  CheckArchive(root, lastName, *larger, "set,disk");

  auto tooLarge = RandomDisk(unit * 6, 13);
  EXPECT_EQ(Backup(root, false, *tooLarge), "Disk is full");
  EXPECT_TRUE(FilesIn(path).empty());
}

TEST_F(Safehold, AFullQuotaDeletesTheOldestArchivesUntilTheBackupFits) {
  vtest::QuotaDir root(temp_.path(), 1200 << 10);
  RunOutOfRoom(root, temp_.path(), 1200 << 10);
}

// Appending to a full partition deletes older archives (through the callback of an appender
// that outlives the call that made it, as every backup here does) but never the one being
// continued; when it is the only one left the backup fails and the archive keeps what it had.
TEST_F(Safehold, AFullQuotaNeverDeletesTheArchiveBeingContinued) {
  constexpr uint64_t kCapacity = 600 << 10;
  vtest::QuotaDir root(temp_.path(), kCapacity);
  auto disk = RandomDisk(kCapacity / 3 / kArchiveBytesPerSector, 21);
  ASSERT_EQ(Backup(root, false, *disk), "(success)");
  ASSERT_EQ(Backup(root, false, *disk), "(success)");
  auto larger = RandomDisk(kCapacity / 2 / kArchiveBytesPerSector, 23);
  ASSERT_EQ(Backup(root, true, *larger), "(success)");
  std::set<std::string> files = FilesIn(temp_.path());
  EXPECT_EQ(files.count("AAA.VRK"), 0u);
  EXPECT_EQ(files.count("AAB.VRK"), 1u);
  const std::vector<Listed> listed = Listing(root);
  ASSERT_EQ(listed.size(), 2u);

  std::map<std::string, std::string> before;
  for (const std::string& name : FilesIn(temp_.path()))
    before[name] = vtest::ReadFileBytes(temp_ / name);
  auto tooLarge = RandomDisk(kCapacity / kArchiveBytesPerSector, 22);
  EXPECT_EQ(Backup(root, true, *tooLarge), "Disk is full");
  std::map<std::string, std::string> after;
  for (const std::string& name : FilesIn(temp_.path()))
    after[name] = vtest::ReadFileBytes(temp_ / name);
  EXPECT_TRUE(after == before) << "the continued archive is as it was";
  EXPECT_EQ(Listing(root), listed);
}

// The kernel's own "no space left" on a small ext2 file system.
class Ext2Safehold : public testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::LoopDevice::Available() || !vtest::HaveTool("mke2fs"))
      GTEST_SKIP() << "needs root, loop devices and mke2fs";
    const std::string image = temp_ / "safehold.ext2";
    vtest::WriteFileBytes(image, "");
    std::filesystem::resize_file(image, 6 << 20);
    const vtest::CheckerResult made =
        vtest::RunChecker({"mke2fs", "-q", "-F", "-t", "ext2", "-m", "0", image});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    loop_ = std::make_unique<vtest::LoopDevice>(image);
    if (loop_->path().empty()) GTEST_SKIP() << loop_->reason();
    std::filesystem::create_directory(mountPoint_);
    const vtest::CheckerResult mounted =
        vtest::RunChecker({"mount", "-t", "ext2", loop_->path(), mountPoint_});
    if (mounted.exit_code != 0) GTEST_SKIP() << "cannot mount: " << mounted.err;
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(vtest::RunChecker({"umount", mountPoint_}).exit_code, 0);
    }
  }

  uint64_t Available() const {
    struct statvfs space {};
    EXPECT_EQ(::statvfs(mountPoint_.c_str(), &space), 0);
    return uint64_t(space.f_bavail) * space.f_frsize;
  }

  vtest::TempDir temp_;
  const std::string mountPoint_ = temp_ / "mnt";
  std::unique_ptr<vtest::LoopDevice> loop_;
  bool mounted_ = false;
};

TEST_F(Ext2Safehold, AFullFileSystemDeletesTheOldestArchivesUntilTheBackupFits) {
  posix_dir root(mountPoint_);
  RunOutOfRoom(root, mountPoint_, Available());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
