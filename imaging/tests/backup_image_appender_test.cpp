// The image appender: backup runs added to an existing archive, incremental partition backups
// built on an earlier run's chunk map and digests, the password an appended archive asks for, and
// an unfinished append cut back so that the archive reads as it did. FAT volumes come from
// mkfs.fat and mcopy; archives are also checked by the independent checker.

#include "imaging/backup/backup_image_appender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/fwriter/multi_file_archive_appender.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/fat_volume.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/host_file.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::PartitionChunkEntry;
using vtest::Placement;
using vtest::Text;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSectorSize = 512;
constexpr char kPasswordRequired[] = "Internal error: password required";
constexpr char kCheckMissing[] = "Internal error: archive check is not available";

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

// ---- Sources, blocks and archives ----

std::unique_ptr<vtest::FileDisk> PatternDisk(uint32_t sectors, uint32_t seed) {
  auto disk = vtest::FileDisk::InMemory(sectors, kSectorSize);
  disk->memory()->bytes() = vtest::PatternSectors(sectors, seed);
  return disk;
}

// A partition that fills disk from sector 0, imaged sector by sector unless placement says
// otherwise.
resizer::PartitionParameters Block(simpledisk* disk, uint32_t sectors, uint32_t type,
                                   uint32_t clusterSectors = 8) {
  return vtest::TestPartitionBlock(disk, kSectorSize, sectors, type, clusterSectors);
}

Bytes FileBytes(const std::string& path) { return vtest::ReadFileVector(path); }

std::unique_ptr<BackupImageBuilder> NewArchive(const std::string& path) {
  vtest::WriteFileBytes(path, "");
  std::unique_ptr<BackupImageBuilder> builder;
  const ErrorText error =
      CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(path), builder);
  if (error) throw std::runtime_error("builder not created: " + Text(error));
  return builder;
}

std::unique_ptr<BackupImageBuilder> Append(std::unique_ptr<rio_file> archive) {
  std::unique_ptr<BackupImageBuilder> builder;
  const ErrorText error = OpenBackupImageAppender(std::move(archive), builder);
  if (error) throw std::runtime_error("appender not opened: " + Text(error));
  return builder;
}

std::unique_ptr<BackupImageBuilder> Append(const std::string& path) {
  return Append(std::make_unique<vtest::HostFile>(path));
}

resizer::BackupImageAppender& AsAppender(BackupImageBuilder& builder) {
  return dynamic_cast<resizer::BackupImageAppender&>(builder);
}

// Marks, prepares, images the partition and closes: an incremental run as the backup job makes
// it. Returns whether an earlier backup was marked.
bool BackUpIncrementally(BackupImageBuilder& builder, resizer::PartitionParameters block,
                         const resizer::PartitionPlacement& placement) {
  const bool marked = builder.MarkForIncrement(block, placement);
  EXPECT_EQ(Text(builder.PrepareIncrement()), Text(nullptr));
  EXPECT_EQ(Text(builder.BackupPartitionDirect(block, placement, nullptr, false)), Text(nullptr));
  EXPECT_EQ(Text(builder.Close()), Text(nullptr));
  return marked;
}

std::unique_ptr<BackupImageReader> OpenReader(std::unique_ptr<ri_file> archive,
                                              const char* password = nullptr) {
  std::unique_ptr<BackupImageReader> reader;
  const ErrorText error = OpenBackupImageReader(std::move(archive), reader);
  if (error) throw std::runtime_error("archive not opened: " + Text(error));
  if (password && !reader->CheckPassword(password, uint32_t(std::strlen(password))))
    throw std::runtime_error("password refused");
  return reader;
}

std::unique_ptr<BackupImageReader> OpenReader(const std::string& path,
                                              const char* password = nullptr) {
  return OpenReader(std::make_unique<vtest::HostFile>(path, true), password);
}

// The chunk table of a partition item, decoded from the archive's bytes by the opener alone.
std::vector<PartitionChunkEntry> ChunkTable(const Bytes& archive, uint32_t index,
                                            const char* password = nullptr) {
  resizer::BackupImageOpener opener(std::make_unique<vtest::MemFile>(archive));
  opener.Open();
  if (password) opener.CheckPassword(password, uint32_t(std::strlen(password)));
  return resizer::BackupImageOpener::InputStream(opener, opener.PartitionAt(index)).Chunks();
}

// Present chunks stored at or after offset: the chunks a run that started there wrote.
size_t ChunksFrom(const std::vector<PartitionChunkEntry>& table, uint64_t offset) {
  return size_t(std::count_if(table.begin(), table.end(), [&](const PartitionChunkEntry& entry) {
    return entry.storedSize != 0 && entry.offset >= offset;
  }));
}

size_t PresentChunks(const std::vector<PartitionChunkEntry>& table) { return ChunksFrom(table, 0); }

// The first sector in which the partition item differs from expected, or -1.
int64_t FirstDifference(BackupImageReader& reader, uint32_t index, const Bytes& expected) {
  std::unique_ptr<simpledisk> stream = reader.OpenPartitionStream(index);
  if (!stream) throw std::runtime_error("partition stream not opened");
  const auto sectors = uint32_t(expected.size() / kSectorSize);
  Bytes stored(expected.size());
  uint32_t done = 0;
  if (!stream->sector_op(kSectorRead, 0, stored.data(), sectors, done))
    throw std::runtime_error("partition stream read failed");
  for (uint32_t s = 0; s < sectors; ++s)
    if (std::memcmp(&stored[size_t(s) * kSectorSize], &expected[size_t(s) * kSectorSize],
                    kSectorSize) != 0)
      return s;
  return -1;
}

// The independent checker and, once it is in, the reader's own verification.
void ExpectSoundArchive(const std::string& path, std::vector<std::string> options = {}) {
  options.insert(options.begin(), {path, "--sector-size", "512"});
  const vtest::CheckerResult check = vtest::RunArchiveCheck(options);
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  auto password = std::find(options.begin(), options.end(), "--password");
  auto reader = OpenReader(path, password == options.end() ? nullptr : password[1].c_str());
  const std::string verified = Text(reader->CheckArchive(nullptr, nullptr));
  if (verified != kCheckMissing) {
    EXPECT_EQ(verified, Text(nullptr));
  }
}

// ---- A FAT volume made by mkfs.fat, imaged sector by sector ----

using vtest::FatVolume;

class FatVolumeAppend : public testing::Test {
 protected:
  void SetUp() override {
    if (kUnderThreadSanitizer)
      GTEST_SKIP() << "two 32 MiB backups take most of a minute under ThreadSanitizer";
    if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mcopy"))
      GTEST_SKIP() << "dosfstools and mtools are not installed";
    resizer::RegisterNoFSProcessor();
    volume_ = std::make_unique<FatVolume>();
    archive_ = *volume_ / "archive.img";
  }

  // Images the volume into a new archive, or incrementally into the existing one.
  void BackUp(bool append) {
    auto disk = volume_->Disk();
    const resizer::PartitionParameters block = volume_->Block(disk.get(), resizer::kFsFat16);
    if (append) {
      EXPECT_TRUE(BackUpIncrementally(*Append(archive_), block, Placement(true)));
      return;
    }
    auto builder = NewArchive(archive_);
    resizer::PartitionParameters copy = block;
    ASSERT_EQ(Text(builder->BackupPartitionDirect(copy, Placement(true), nullptr, false)),
              Text(nullptr));
    ASSERT_EQ(Text(builder->Close()), Text(nullptr));
  }

  std::unique_ptr<FatVolume> volume_;
  std::string archive_;
};

TEST_F(FatVolumeAppend, AnUnchangedVolumeAddsAlmostNothingAndBothItemsRestore) {
  BackUp(false);
  const Bytes first = FileBytes(archive_);
  BackUp(true);
  const Bytes both = FileBytes(archive_);

  ASSERT_GT(both.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin())) << "the old bytes stay";
  EXPECT_LT(both.size() - first.size(), first.size() / 100)
      << first.size() << " bytes, then " << both.size() - first.size() << " more";
  const auto table = ChunkTable(both, 3);
  EXPECT_EQ(PresentChunks(table), volume_->Sectors() / 512);
  EXPECT_EQ(ChunksFrom(table, first.size()), 0u) << "chunks written again";

  auto reader = OpenReader(archive_);
  ASSERT_EQ(reader->GetItemCount(), 4u);
  const Bytes image = FileBytes(volume_->image());
  EXPECT_EQ(FirstDifference(*reader, 1, image), -1);
  EXPECT_EQ(FirstDifference(*reader, 3, image), -1);
  // The restore fixes the boot sector for the target disk, the same way for both.
  volume_->Restore(*reader, 1, *volume_ / "first.img");
  volume_->Restore(*reader, 3, *volume_ / "second.img");
  const vtest::CheckerResult same =
      vtest::RunChecker({"cmp", *volume_ / "first.img", *volume_ / "second.img"});
  EXPECT_EQ(same.exit_code, 0) << same.out << same.err;
  ExpectSoundArchive(
      archive_, {"--source", volume_->image(), "--expect-items", "set,partition,set,partition"});
}

TEST_F(FatVolumeAppend, AChangedFileWritesOnlyTheChunksItTouches) {
  BackUp(false);
  const uint64_t firstEnd = FileBytes(archive_).size();
  const Bytes before = FileBytes(volume_->image());
  volume_->Copy("README.TXT", "The small file, changed.\n");
  const Bytes after = FileBytes(volume_->image());
  BackUp(true);

  // 256 KiB chunks on a grid that starts at sector 0.
  constexpr size_t kChunkBytes = 512 * kSectorSize;
  size_t touched = 0;
  for (size_t at = 0; at < before.size(); at += kChunkBytes)
    touched += std::memcmp(&before[at], &after[at], kChunkBytes) != 0 ? 1 : 0;
  ASSERT_GT(touched, 0u);
  EXPECT_LT(touched, 8u);
  EXPECT_EQ(ChunksFrom(ChunkTable(FileBytes(archive_), 3), firstEnd), touched);

  auto reader = OpenReader(archive_);
  EXPECT_EQ(FirstDifference(*reader, 1, before), -1);
  EXPECT_EQ(FirstDifference(*reader, 3, after), -1);
  ExpectSoundArchive(archive_, {"--expect-items", "set,partition,set,partition"});
}

// ---- Opening ----

TEST(Appender, OpeningFailsWithoutTouchingTheFile) {
  struct Case {
    const char* name;
    Bytes bytes;
    int32_t pending;  // the file's error before the open
    const char* message;
  };
  const Bytes archive = [] {
    auto file = std::make_unique<vtest::MemFile>();
    vtest::MemFile& medium = *file;
    vtest::PartitionArchiveBuilder builder(std::move(file));
    builder.AddPartition(vtest::RawPartitionBlock(kSectorSize, 64), Placement(true), {},
                         vtest::PatternSectors(64, 1), std::vector<bool>(8, true));
    if (builder.Close()) throw std::runtime_error("not closed");
    return medium.bytes();
  }();
  const Case cases[] = {
      {"no archive", Bytes(100, 7), fe_none, "Image corrupted"},
      {"an empty file", {}, fe_none, "Read error"},
      {"a pending read error", archive, fe_read, "Read error"},
      {"a pending full medium", archive, fe_disk_full, "Disk is full"},
      {"pending damage", archive, fe_corrupted, "Image corrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir dir;
    const std::string path = dir / "archive.img";
    vtest::WriteFileBytes(path, std::string(c.bytes.begin(), c.bytes.end()));
    auto file = std::make_unique<vtest::HostFile>(path);
    file->last_error = c.pending;
    std::unique_ptr<BackupImageBuilder> builder;
    EXPECT_EQ(Text(OpenBackupImageAppender(std::move(file), builder)), c.message);
    EXPECT_EQ(builder, nullptr);
    EXPECT_EQ(FileBytes(path), c.bytes);
  }
  std::unique_ptr<BackupImageBuilder> builder;
  EXPECT_EQ(Text(OpenBackupImageAppender(nullptr, builder)), "Read error");
}

// ---- Small partitions ----

constexpr uint32_t kSmallSectors = 4096;  // 2 MiB: eight chunks of 256 KiB

// An archive at path holding one sector-by-sector backup of disk.
void SmallArchive(const std::string& path, vtest::FileDisk& disk, const char* password = nullptr,
                  uint32_t clusterSectors = 8) {
  auto builder = NewArchive(path);
  if (password) {
    ASSERT_TRUE(builder->SetPassword(password, uint32_t(std::strlen(password))));
  }
  resizer::PartitionParameters block =
      Block(&disk, kSmallSectors, resizer::kFsNone, clusterSectors);
  ASSERT_EQ(Text(builder->BackupPartitionDirect(block, Placement(true), nullptr, false)),
            Text(nullptr));
  ASSERT_EQ(Text(builder->Close()), Text(nullptr));
}

TEST(Appender, AProtectedArchiveIsAppendedToOnlyWithItsPassword) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  auto disk = PatternDisk(kSmallSectors, 1);
  SmallArchive(path, *disk, "secret");
  const Bytes original = FileBytes(path);
  const resizer::PartitionParameters block = Block(disk.get(), kSmallSectors, resizer::kFsNone);

  {
    auto locked = Append(path);
    EXPECT_FALSE(locked->MarkForIncrement(block, Placement(true))) << "nothing is listed";
    EXPECT_FALSE(locked->SetPassword("wrong", 5));
    EXPECT_FALSE(locked->SetPassword("", 0));
    resizer::PartitionParameters copy = block;
    EXPECT_EQ(Text(locked->BackupPartitionDirect(copy, Placement(true), nullptr, false)),
              kPasswordRequired);
    EXPECT_EQ(Text(locked->Close()), kPasswordRequired);
  }
  EXPECT_TRUE(FileBytes(path) == original) << "the locked append changed the file";

  {
    auto appender = Append(path);
    ASSERT_TRUE(appender->SetPassword("secret", 6));
    EXPECT_TRUE(BackUpIncrementally(*appender, block, Placement(true)));
  }
  const Bytes appended = FileBytes(path);
  auto saltOf = [](const Bytes& archive) {
    const std::span<const uint8_t> bytes(archive);
    const uint32_t length = resizer::DecodeTrailer(bytes.last<resizer::kTrailerSize>());
    const resizer::ArchiveTail tail =
        resizer::DecodeTail(bytes.subspan(bytes.size() - resizer::kTrailerSize - length, length));
    EXPECT_TRUE(tail.passwordProtected);
    return std::vector<uint8_t>(tail.passwordCheck.begin(), tail.passwordCheck.begin() + 4);
  };
  EXPECT_NE(saltOf(appended), saltOf(original));
  EXPECT_EQ(ChunksFrom(ChunkTable(appended, 3, "secret"), original.size()), 0u);

  auto reader = OpenReader(path);
  EXPECT_EQ(reader->GetItemCount(), 0u);
  ASSERT_TRUE(reader->CheckPassword("secret", 6));
  ASSERT_EQ(reader->GetItemCount(), 4u);
  EXPECT_EQ(FirstDifference(*reader, 1, disk->memory()->bytes()), -1);
  EXPECT_EQ(FirstDifference(*reader, 3, disk->memory()->bytes()), -1);
  ExpectSoundArchive(path,
                     {"--password", "secret", "--expect-items", "set,partition,set,partition"});
}

TEST(Appender, AnUnprotectedArchiveTakesOnlyTheEmptyPassword) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  auto disk = PatternDisk(kSmallSectors, 1);
  SmallArchive(path, *disk);
  auto appender = Append(path);
  EXPECT_FALSE(appender->SetPassword("secret", 6));
  EXPECT_TRUE(appender->SetPassword(nullptr, 0));
  EXPECT_TRUE(BackUpIncrementally(*appender, Block(disk.get(), kSmallSectors, resizer::kFsNone),
                                  Placement(true)));
  appender.reset();
  ExpectSoundArchive(path, {"--expect-no-password"});
}

resizer::CancelFlag* cancelAtHalf = nullptr;
int CancelAtHalf(uint32_t done, uint32_t total) {
  if (cancelAtHalf && done * 2 >= total && done > 0) cancelAtHalf->store(1);
  return 0;
}

// However the append ends short of a successful Close, the file is the archive it was.
TEST(Appender, AnUnfinishedAppendLeavesTheArchiveAsItWas) {
  using Fault = std::function<void(vtest::HostFile&)>;
  struct Case {
    const char* name;
    bool cancel;
    Fault atStart;       // given the file at its old end
    const char* backup;  // the partition backup's message
    Fault beforeClose;   // Close is called after it (and fails)
    Fault atEnd;         // given the file just before the appender is destroyed
  };
  auto fullNow = [](vtest::HostFile& file) { file.faults().capacity = file.get_size() + 10; };
  auto failingWrites = [](vtest::HostFile& file) {
    file.faults().write_fails_at = file.get_size() + 300000;  // a chunk or two in
  };
  // As a caller of GetOutputFile may leave it.
  auto pendingError = [](vtest::HostFile& file) { file.last_error = fe_not_supported; };
  const Case cases[] = {
      {"cancelled halfway", true, nullptr, "Operation canceled by user", nullptr, nullptr},
      {"a chunk not written", false, failingWrites, "Write error", nullptr, nullptr},
      {"the medium full at the tail", false, nullptr, nullptr, fullNow, nullptr},
      {"destroyed without Close", false, nullptr, nullptr, nullptr, nullptr},
      {"an error pending on the file", false, nullptr, nullptr, nullptr, pendingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir dir;
    const std::string path = dir / "archive.img";
    auto disk = PatternDisk(kSmallSectors, 1);
    SmallArchive(path, *disk);
    const Bytes original = FileBytes(path);
    // Another content, so that the append has chunks to write.
    auto changed = PatternDisk(kSmallSectors, 2);
    {
      auto file = std::make_unique<vtest::HostFile>(path);
      vtest::HostFile& medium = *file;
      if (c.atStart) c.atStart(medium);
      auto appender = Append(std::move(file));
      resizer::CancelFlag cancel{0};
      cancelAtHalf = c.cancel ? &cancel : nullptr;
      resizer::PartitionParameters block = Block(changed.get(), kSmallSectors, resizer::kFsNone);
      block.cancelFlag = &cancel;
      EXPECT_TRUE(appender->MarkForIncrement(block, Placement(true)));
      EXPECT_EQ(Text(appender->PrepareIncrement()), Text(nullptr));
      EXPECT_EQ(Text(appender->BackupPartitionDirect(block, Placement(true), CancelAtHalf, false)),
                c.backup ? c.backup : Text(nullptr));
      cancelAtHalf = nullptr;
      if (!c.cancel) {
        EXPECT_GT(std::filesystem::file_size(path), original.size()) << "nothing was written";
      }
      if (c.beforeClose) {
        c.beforeClose(medium);
        EXPECT_EQ(Text(appender->Close()), "Disk is full");
      }
      if (c.atEnd) c.atEnd(medium);
    }
    EXPECT_TRUE(FileBytes(path) == original);
    auto reader = OpenReader(path);
    ASSERT_EQ(reader->GetItemCount(), 2u);
    EXPECT_EQ(FirstDifference(*reader, 1, disk->memory()->bytes()), -1);
    // The same bytes as the archive the builder closed: one verification says enough.
    if (c.cancel) ExpectSoundArchive(path, {"--expect-items", "set,partition"});
  }
}

// Three backups of one partition, the second of a changed content: the third, of that same
// content, builds on the second and writes nothing.
TEST(Appender, TheLaterOfTwoEarlierBackupsIsTheBase) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  auto disk = PatternDisk(kSmallSectors, 1);
  SmallArchive(path, *disk);
  std::memset(&disk->memory()->bytes()[100 * kSectorSize], 0x5A, 2000 * kSectorSize);
  const resizer::PartitionParameters block = Block(disk.get(), kSmallSectors, resizer::kFsNone);
  EXPECT_TRUE(BackUpIncrementally(*Append(path), block, Placement(true)));
  const uint64_t secondEnd = FileBytes(path).size();
  EXPECT_TRUE(BackUpIncrementally(*Append(path), block, Placement(true)));

  const Bytes archive = FileBytes(path);
  EXPECT_EQ(ChunksFrom(ChunkTable(archive, 5), secondEnd), 0u);
  EXPECT_EQ(ChunkTable(archive, 5), ChunkTable(archive, 3));
  auto reader = OpenReader(path);
  EXPECT_EQ(FirstDifference(*reader, 5, disk->memory()->bytes()), -1);
}

// A partition whose cluster size changed is no longer the partition of the earlier backup.
TEST(Appender, APartitionWithAnotherClusterSizeIsImagedInFull) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  auto disk = PatternDisk(kSmallSectors, 1);
  SmallArchive(path, *disk, nullptr, 8);
  const uint64_t firstEnd = FileBytes(path).size();
  const resizer::PartitionParameters block = Block(disk.get(), kSmallSectors, resizer::kFsNone, 4);
  EXPECT_FALSE(BackUpIncrementally(*Append(path), block, Placement(true)));
  const auto table = ChunkTable(FileBytes(path), 3);
  EXPECT_EQ(ChunksFrom(table, firstEnd), PresentChunks(table));
  EXPECT_EQ(PresentChunks(table), kSmallSectors / 512);
}

// ---- Archives laid out by hand ----

constexpr uint32_t kCraftedSectors = 2048;

struct CraftedItem {
  uint32_t start = 0;             // the partition's start sector
  bool sectorCopy = true;         // the placement record's flag
  vtest::PartitionLayout layout;  // digests on by default
  uint32_t clusterSectors = 8;    // the block's
  uint32_t type = resizer::kFsNone;
};

CraftedItem Item(uint32_t start, bool sectorCopy = true) {
  CraftedItem item;
  item.start = start;
  item.sectorCopy = sectorCopy;
  return item;
}

vtest::PartitionLayout Layout(uint32_t sectorsPerCluster, uint32_t gridOffset, int method = 5) {
  vtest::PartitionLayout layout;
  layout.sectorsPerCluster = sectorsPerCluster;
  layout.gridOffset = gridOffset;
  layout.method = method;
  return layout;
}

resizer::PartitionParameters CraftedBlock(const CraftedItem& item) {
  resizer::PartitionParameters block =
      Block(nullptr, kCraftedSectors, item.type, item.clusterSectors);
  block.startSector = item.start;
  return block;
}

// An archive of one backup set and the items, each storing the clusters of a pattern with
// chunk 1 left out.
Bytes CraftedArchive(const std::vector<CraftedItem>& items,
                     const std::function<void(resizer::ImageList&)>& touch = nullptr) {
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile& medium = *file;
  vtest::PartitionArchiveBuilder builder(std::move(file));
  const Bytes source = vtest::PatternSectors(kCraftedSectors, 3);
  for (const CraftedItem& item : items) {
    const uint32_t span = item.layout.sectorsPerCluster * item.layout.clustersPerChunk;
    std::vector<bool> stored((kCraftedSectors + item.layout.gridOffset) /
                             item.layout.sectorsPerCluster);
    for (size_t cluster = 0; cluster < stored.size(); ++cluster)
      stored[cluster] = cluster * item.layout.sectorsPerCluster / span != 1;
    builder.AddPartition(CraftedBlock(item), Placement(item.sectorCopy), item.layout, source,
                         stored);
  }
  if (touch) touch(builder);
  if (ErrorText error = builder.Close()) throw std::runtime_error("not closed: " + Text(error));
  return medium.bytes();
}

std::unique_ptr<BackupImageBuilder> AppendTo(const Bytes& archive) {
  return Append(std::make_unique<vtest::MemFile>(archive));
}

// The items of the list that carry an appender's attachment.
std::vector<uint32_t> MarkedItems(resizer::BackupImageAppender& appender) {
  std::vector<uint32_t> marked;
  for (uint32_t i = 0; i < appender.ItemCount(); ++i) {
    const resizer::PartitionItem* item = appender.ItemAt(i)->AsPartition();
    if (item && item->additions) marked.push_back(i);
  }
  return marked;
}

TEST(Appender, MarkForIncrementTakesTheLastMatchWithTheSameSectorCopyFlagElseTheFirst) {
  const CraftedItem copied = Item(0), onBlocks = Item(0, false), other = Item(2048),
                    plain = Item(4096);
  CraftedItem undigested = Item(6144);
  undigested.layout.digests = false;
  // Items 1 to 8: copied, on blocks, copied, other, on blocks, plain, plain, undigested.
  const Bytes archive =
      CraftedArchive({copied, onBlocks, copied, other, onBlocks, plain, plain, undigested});

  struct Case {
    const char* name;
    CraftedItem wanted;
    std::function<void(resizer::PartitionParameters&, resizer::PartitionPlacement&)> change;
    std::vector<uint32_t> marked;
  };
  const Case cases[] = {
      {"sector copy", copied, nullptr, {3}},
      {"on blocks", onBlocks, nullptr, {5}},
      {"no match with the flag: the first", Item(4096, false), nullptr, {6}},
      {"another partition", other, nullptr, {4}},
      {"no digest table", undigested, nullptr, {}},
      {"another volume", copied, [](auto& block, auto&) { block.volumeId[0] = 1; }, {}},
      {"other placement words",
       copied,
       [](auto&, auto& placement) { placement.volumeGuid[2] = 7; },
       {}},
      {"another file-system size", copied, [](auto& block, auto&) { ++block.fsSectors; }, {}},
      {"another geometry byte", copied, [](auto& block, auto&) { block.fatCount = 2; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto builder = AppendTo(archive);
    resizer::PartitionParameters block = CraftedBlock(c.wanted);
    resizer::PartitionPlacement placement = Placement(c.wanted.sectorCopy);
    if (c.change) c.change(block, placement);
    EXPECT_EQ(builder->MarkForIncrement(block, placement), !c.marked.empty());
    EXPECT_EQ(MarkedItems(AsAppender(*builder)), c.marked);
  }
}

// Reads of the archive, by offset.
class ReadLog : public vtest::MemFile {
 public:
  ReadLog(Bytes bytes, std::vector<uint64_t>& log) : MemFile(std::move(bytes)), log_(log) {}
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    log_.push_back(position());
    MemFile::read(buffer, length, done);
  }

 private:
  std::vector<uint64_t>& log_;
};

TEST(Appender, PrepareIncrementReadsTheMarkedMapsFrontToBack) {
  const CraftedItem first = Item(0), second = Item(2048), third = Item(4096);
  // A list whose last item uses the first item's map: list order and archive order differ.
  const resizer::PartitionItem* firstItem = nullptr;
  const Bytes archive = CraftedArchive({first, second}, [&](resizer::ImageList& list) {
    firstItem = list.ItemAt(1)->AsPartition();
    list.AddPartition(CraftedBlock(third), Placement(true), firstItem->mapOffset,
                      firstItem->mapLength, firstItem->digestOffset, firstItem->digestLength);
  });
  std::vector<uint64_t> reads;
  auto builder = Append(std::make_unique<ReadLog>(archive, reads));
  resizer::BackupImageAppender& appender = AsAppender(*builder);
  ASSERT_TRUE(builder->MarkForIncrement(CraftedBlock(second), Placement(true)));
  ASSERT_TRUE(builder->MarkForIncrement(CraftedBlock(third), Placement(true)));
  reads.clear();
  ASSERT_EQ(Text(builder->PrepareIncrement()), Text(nullptr));

  const resizer::PartitionItem& a = *appender.ItemAt(3)->AsPartition();
  const resizer::PartitionItem& b = *appender.ItemAt(2)->AsPartition();
  ASSERT_LT(a.mapOffset, b.mapOffset);
  EXPECT_EQ(reads,
            (std::vector<uint64_t>{a.mapOffset, a.digestOffset, b.mapOffset, b.digestOffset}));
  EXPECT_EQ(MarkedItems(appender), (std::vector<uint32_t>{2, 3}));
}

TEST(Appender, PrepareIncrementFailsOnADamagedDigestTable) {
  struct Case {
    const char* name;
    std::function<void(resizer::PartitionItem&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"a digest too many", [](auto& item) { item.digestLength += 16; }, "Image corrupted"},
      {"a digest too few", [](auto& item) { item.digestLength -= 16; }, "Image corrupted"},
      {"past the end", [](auto& item) { item.digestOffset += 1 << 20; }, "Read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes archive = CraftedArchive({CraftedItem{}}, [&](resizer::ImageList& list) {
      c.damage(*list.ItemAt(1)->AsPartition());
    });
    auto builder = AppendTo(archive);
    ASSERT_TRUE(builder->MarkForIncrement(CraftedBlock({}), Placement(true)));
    EXPECT_EQ(Text(builder->PrepareIncrement()), c.message);
  }
}

TEST(Appender, TakeChunkMapHandsOverOnlyACompatibleMap) {
  // A FAT16 data area at sector 1 + 2 x 3 + 32 = 39.
  auto fat = [](resizer::PartitionParameters& block) {
    block.fsType = resizer::kFsFat16;
    block.metaStart = 1;
    block.fatCount = 2;
    block.fatSectors = 3;
    block.rootDirSectors = 32;
  };
  struct Case {
    const char* name;
    vtest::PartitionLayout layout;  // of the earlier backup, on the block's 8-sector clusters
    bool fatBlock;
    bool sectorCopy;
    int method;  // the appender's
    bool taken;
  };
  const Case cases[] = {
      {"sector copy", Layout(8, 0), false, true, 5, true},
      {"sector copy, any zlib level", Layout(8, 0, 11), false, true, 1, true},
      {"sector copy over a shifted grid", Layout(8, 8), false, true, 5, false},
      {"stored chunks, coded wanted", Layout(8, 0, 0), false, true, 5, false},
      {"coded chunks, stored wanted", Layout(8, 0), false, true, 0, false},
      {"stored chunks both times", Layout(8, 0, 0), false, true, 0, true},
      // Spans of 512 sectors: the data area at 39 starts a chunk with a grid offset of 473.
      {"data area on the grid", Layout(8, 473), true, false, 5, true},
      {"data area off the grid", Layout(8, 472), true, false, 5, false},
      {"clusters twice the old ones", Layout(4, 217), true, false, 5, true},
      {"cluster size changed", Layout(3, 153), true, false, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CraftedItem item = Item(0, c.sectorCopy);
    item.layout = c.layout;
    const Bytes archive = CraftedArchive({item}, [&](resizer::ImageList& list) {
      if (c.fatBlock) fat(list.ItemAt(1)->AsPartition()->parameters);
    });
    auto builder = AppendTo(archive);
    BackupImageBuilder::Parameters options;
    builder->GetOptions(options);
    options.compressionMethod = c.method;
    builder->SetOptions(options);
    resizer::BackupImageAppender& appender = AsAppender(*builder);
    resizer::PartitionParameters block = CraftedBlock(item);
    if (c.fatBlock) fat(block);
    ASSERT_TRUE(builder->MarkForIncrement(block, Placement(c.sectorCopy)));
    ASSERT_EQ(Text(builder->PrepareIncrement()), Text(nullptr));

    uint32_t sectorsPerCluster = 0, clustersPerChunk = 0, capacity = 0, gridOffset = 0;
    std::vector<PartitionChunkEntry> table;
    Bytes digests;
    ASSERT_EQ(appender.TakeChunkMap(block, c.sectorCopy, sectorsPerCluster, clustersPerChunk,
                                    capacity, gridOffset, table, digests),
              c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(MarkedItems(appender), std::vector<uint32_t>{}) << "the map is handed over once";
    EXPECT_FALSE(appender.TakeChunkMap(block, c.sectorCopy, sectorsPerCluster, clustersPerChunk,
                                       capacity, gridOffset, table, digests));

    EXPECT_EQ(sectorsPerCluster, c.layout.sectorsPerCluster);
    EXPECT_EQ(clustersPerChunk, c.layout.clustersPerChunk);
    EXPECT_EQ(gridOffset, c.layout.gridOffset);
    const uint32_t span = sectorsPerCluster * clustersPerChunk;
    const auto old = ChunkTable(archive, 1);
    EXPECT_EQ(capacity, std::max<uint32_t>(uint32_t(old.size()), kCraftedSectors / span + 2));
    ASSERT_EQ(table.size(), capacity);
    ASSERT_EQ(digests.size(), size_t(capacity) * 16);
    // The packed digests spread over the present chunks; chunk 1 and those past the old map
    // have no digest.
    resizer::BackupImageOpener opener(std::make_unique<vtest::MemFile>(archive));
    opener.Open();
    const resizer::PartitionItem& stored = opener.PartitionAt(1);
    const Bytes packed = opener.ReadArea(stored.digestOffset, stored.digestLength);
    size_t next = 0;
    for (uint32_t chunk = 0; chunk < capacity; ++chunk) {
      SCOPED_TRACE(chunk);
      const bool present = chunk < old.size() && old[chunk].storedSize != 0;
      EXPECT_EQ(present, chunk != 1 && chunk < old.size());
      EXPECT_EQ(table[chunk], (present ? old[chunk] : PartitionChunkEntry{0, 0}));
      const Bytes slot(digests.begin() + chunk * 16, digests.begin() + chunk * 16 + 16);
      EXPECT_EQ(slot, present ? Bytes(packed.begin() + next * 16, packed.begin() + next * 16 + 16)
                              : Bytes(16, 0));
      next += present ? 1 : 0;
    }
  }
}

// ---- A volume set continued ----

// A medium with write volumes of its own: the appender reads the old volumes and writes new
// ones, and never asks the medium to seek for a write.
TEST(Appender, AVolumeSetIsContinuedIncrementallyInNewVolumes) {
  vtest::TempDir dir;
  auto disk = PatternDisk(kSmallSectors, 1);
  vtest::AskLog log;
  {
    posix_dir directory(dir.path());
    auto volumes = backupmedia::CreateMultiFileArchiveWriter(directory, u"img.x", nullptr, 600000);
    ASSERT_NE(volumes, nullptr);
    std::unique_ptr<BackupImageBuilder> builder;
    ASSERT_EQ(Text(CreateBackupImageBuilder(std::move(volumes), builder)), Text(nullptr));
    resizer::PartitionParameters block = Block(disk.get(), kSmallSectors, resizer::kFsNone);
    ASSERT_EQ(Text(builder->BackupPartitionDirect(block, Placement(true), nullptr, false)),
              Text(nullptr));
    ASSERT_EQ(Text(builder->Close()), Text(nullptr));
  }
  std::memset(&disk->memory()->bytes()[1000 * kSectorSize], 0x5A, 10 * kSectorSize);
  {
    posix_dir directory(dir.path());
    int32_t error = -1;
    auto volumes = backupmedia::CreateMultiFileArchiveAppender(
        directory, u"img.x", nullptr, vtest::Recording(log), 600000, error);
    ASSERT_EQ(error, fe_none);
    auto appender = Append(std::move(volumes));
    EXPECT_TRUE(BackUpIncrementally(*appender, Block(disk.get(), kSmallSectors, resizer::kFsNone),
                                    Placement(true)));
  }
  posix_dir directory(dir.path());
  int32_t error = -1;
  std::unique_ptr<ri_file> volumes =
      backupmedia::CreateMultiFileArchiveReader(directory, u"img.x", nullptr, error);
  ASSERT_EQ(error, fe_none);
  auto reader = OpenReader(std::move(volumes));
  ASSERT_EQ(reader->GetItemCount(), 4u);
  EXPECT_EQ(FirstDifference(*reader, 3, disk->memory()->bytes()), -1);
  const auto changed = PatternDisk(kSmallSectors, 1);
  EXPECT_EQ(FirstDifference(*reader, 1, changed->memory()->bytes()), -1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
