// Restores of disk and partition items: raw partition copies onto image files checked with cmp,
// disk items sector by sector, the processor path through doubles of the processors' requests,
// and the refusals and failures on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/fat/fat_processor.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/processor_requests.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/host_file.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;
using vtest::FileDisk;
using vtest::Text;

constexpr uint32_t kSectorSize = 512;
constexpr uint8_t kFill = 0xAA;

// Sector n holds bytes derived from n and its offset, so a sector written to the wrong place
// shows.
std::vector<uint8_t> PatternedSectors(uint32_t sectors) {
  std::vector<uint8_t> bytes(size_t(sectors) * kSectorSize);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i / kSectorSize) * 7 + i * 13 + 1);
  return bytes;
}

size_t CountWrites(const FileDisk& disk) {
  return size_t(std::count_if(disk.calls().begin(), disk.calls().end(),
                              [](const FileDisk::Call& call) { return call.op == kSectorWrite; }));
}

std::unique_ptr<BackupImageReader> OpenReader(std::unique_ptr<ri_file> archive) {
  std::unique_ptr<BackupImageReader> reader;
  const ErrorText opened = OpenBackupImageReader(std::move(archive), reader);
  EXPECT_EQ(opened, nullptr) << Text(opened);
  return reader;
}

// ---- Doubles of the processors' requests and the progress callback ----

struct ProcessorCalls {
  int restores = 0;
  int bootUpdates = 0;
  PartitionParameters source{};
  std::vector<uint8_t> sourceBytes;  // the whole source stream, read by the restore double
  uint32_t formatType = 0;
  PartitionParameters bootBlock{};
  uint32_t bootType = 0;
  ErrorText answer = nullptr;
};
ProcessorCalls calls;

ErrorText RestoreDouble(PartitionParameters& target, PartitionParameters& source,
                        FormatParameters& format) {
  ++calls.restores;
  calls.source = source;
  calls.formatType = format.fsType;
  calls.sourceBytes.assign(size_t(source.regionSectors) * source.disk->sector_size, 0);
  uint32_t done = 0;
  if (!source.disk->sector_op(kSectorRead, 0, calls.sourceBytes.data(), source.regionSectors, done))
    calls.sourceBytes.clear();
  target.trackedSectors = {0, 77, 0, 0};  // as a processor that knows only its second word
  return calls.answer;
}

ErrorText BootUpdateDouble(PartitionParameters& block, FormatParameters& format) {
  ++calls.bootUpdates;
  calls.bootBlock = block;
  calls.bootType = format.fsType;
  return calls.answer;
}

ErrorText LoadDouble(PartitionParameters&) { return nullptr; }

// Puts the doubles in force for a test and the previous table back afterwards.
class ProcessorDoubles {
 public:
  ProcessorDoubles() { calls = ProcessorCalls{}; }

 private:
  vtest::ScopedProcessorRequests doubles_{{LoadDouble, RestoreDouble, BootUpdateDouble}};
};

// Progress arrives from the write worker of a raw restore.
struct ProgressLog {
  std::mutex lock;
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  resizer::CancelFlag* cancelAt = nullptr;  // set once done reaches cancelAfter
  uint32_t cancelAfter = 0;
};
ProgressLog progress;

int RecordProgress(uint32_t done, uint32_t total) {
  std::lock_guard<std::mutex> hold(progress.lock);
  progress.calls.emplace_back(done, total);
  if (progress.cancelAt && done >= progress.cancelAfter) progress.cancelAt->store(1);
  return 0;
}

void ResetProgress() {
  std::lock_guard<std::mutex> hold(progress.lock);
  progress.calls.clear();
  progress.cancelAt = nullptr;
}

// ---- Partition items ----

// An archive file that logs the positions it is sent to.
class SeekLoggingFile : public vtest::MemFile {
 public:
  using MemFile::MemFile;
  uint64_t seek(uint64_t position) override {
    seeks.push_back(position);
    return MemFile::seek(position);
  }
  std::vector<uint64_t> seeks;
};

// 1000 file-system sectors on a grid shifted by 3, in chunks of 16 (or the given number of)
// clusters of 4 sectors: the first cluster reaches below the partition and the last one past its
// file system. Chunk 6 holds no stored cluster, and every fifth cluster elsewhere is not stored.
struct RawItem {
  static constexpr uint32_t kFsSectors = 1000;
  static constexpr uint32_t kItemStart = 2048;
  static constexpr uint32_t kClusters = 251;  // covers grid sectors 0 to 1003

  vtest::PartitionLayout layout{kSectorSize, 4, 16, 3, 5, true};
  // One sector more than the file system: the archive stores it, restore must not write it.
  std::vector<uint8_t> source = PatternedSectors(kFsSectors + 1);
  std::vector<bool> stored;
  PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kFsSectors);
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();

  explicit RawItem(int method = 5, uint32_t clustersPerChunk = 16, bool digests = true) {
    layout.method = method;
    layout.clustersPerChunk = clustersPerChunk;
    layout.digests = digests;
    for (uint32_t c = 0; c < kClusters; ++c)
      stored.push_back(c % 5 != 2 && c / clustersPerChunk != 6);
    block.startSector = kItemStart;
    block.regionSectors = kFsSectors + 24;
    block.fsType = resizer::kFsExt2;
    block.trackedSectors = {kItemStart + 10, 0, 0, 0};
    placement.volumeGuid = block.trackedSectors;
  }

  // The chunks go into the archive last chunk first.
  std::vector<uint8_t> Archive() const {
    std::vector<uint32_t> order;
    for (uint32_t chunk = 0; chunk * layout.clustersPerChunk < kClusters; ++chunk)
      if (chunk != 6) order.insert(order.begin(), chunk);
    vtest::PartitionArchiveBuilder builder(std::make_unique<vtest::MemFile>());
    builder.AddPartition(block, placement, layout, source, stored, order);
    const ErrorText closed = builder.Close();
    EXPECT_EQ(closed, nullptr) << Text(closed);
    return dynamic_cast<vtest::MemFile&>(*builder.GetOutputFile()).bytes();
  }

  bool SectorStored(uint32_t sector) const {
    return stored[(sector + layout.gridOffset) / layout.sectorsPerCluster];
  }

  // A disk of `sectors` sectors of kFill with the item restored at start.
  std::vector<uint8_t> ExpectedDisk(uint32_t sectors, uint32_t start) const {
    std::vector<uint8_t> disk(size_t(sectors) * kSectorSize, kFill);
    for (uint32_t s = 0; s < kFsSectors; ++s)
      if (SectorStored(s))
        std::memcpy(&disk[size_t(start + s) * kSectorSize], &source[size_t(s) * kSectorSize],
                    kSectorSize);
    return disk;
  }
};

PartitionParameters TargetBlock(simpledisk& disk, uint32_t start, uint32_t sectors) {
  PartitionParameters target{};
  resizer::InitPartitionParameters(target);
  target.disk = &disk;
  target.sectorSize = disk.sector_size;
  target.startSector = start;
  target.regionSectors = sectors;
  return target;
}

FormatParameters RawFormat() {
  FormatParameters format{};
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsNone;
  format.progressCallback = RecordProgress;
  return format;
}

TEST(RawPartitionRestore, WritesStoredClustersOnlyReadingChunksFrontToBack) {
  if (!vtest::HaveTool("cmp")) GTEST_SKIP() << "cmp (diffutils) is not installed";
  ProcessorDoubles doubles;
  ResetProgress();
  const RawItem item;
  constexpr uint32_t kDiskSectors = 1200, kStart = 50;
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "target.img",
                        std::string(size_t(kDiskSectors) * kSectorSize, char(kFill)));
  const std::vector<uint8_t> expected = item.ExpectedDisk(kDiskSectors, kStart);
  vtest::WriteFileVector(dir / "expected.img", expected);

  auto file = std::make_unique<SeekLoggingFile>(item.Archive());
  SeekLoggingFile& archive = *file;
  auto reader = OpenReader(std::move(file));
  ASSERT_TRUE(reader);
  auto disk = FileDisk::OpenImage(dir / "target.img", kSectorSize);
  ASSERT_TRUE(disk);
  PartitionParameters target = TargetBlock(*disk, kStart, 1100);
  FormatParameters format = RawFormat();
  archive.seeks.clear();
  const ErrorText restored = reader->RestorePartition(1, target, format);
  ASSERT_EQ(restored, nullptr) << Text(restored);
  // The restored block sits on the target, its placement word moved with it.
  EXPECT_EQ(target.disk, disk.get());
  EXPECT_EQ(target.startSector, kStart);
  EXPECT_EQ(target.trackedSectors, (std::array<uint32_t, 4>{kStart + 10, 0, 0, 0}));
  EXPECT_EQ(target.regionSectors, 1100u) << "the target partition keeps its size";
  disk.reset();

  const vtest::CheckerResult cmp =
      vtest::RunChecker({"cmp", dir / "expected.img", dir / "target.img"});
  EXPECT_EQ(cmp.exit_code, 0) << cmp.out << cmp.err;

  // The chunks were written last first; they are read by ascending offset all the same.
  // The map and the digest table behind it lie after every chunk and are read first.
  std::vector<uint64_t> chunkSeeks = archive.seeks;
  for (int metadata = 0; metadata < 2; ++metadata)
    std::erase(chunkSeeks, *std::max_element(chunkSeeks.begin(), chunkSeeks.end()));
  EXPECT_EQ(chunkSeeks.size(), 15u);
  EXPECT_TRUE(std::is_sorted(chunkSeeks.begin(), chunkSeeks.end()));

  EXPECT_EQ(calls.bootUpdates, 1);
  EXPECT_EQ(calls.bootType, uint32_t(resizer::kFsExt2));
  EXPECT_EQ(calls.bootBlock.startSector, kStart);
  EXPECT_EQ(calls.bootBlock.regionSectors, 1100u);

  uint32_t storedClusters = uint32_t(std::count(item.stored.begin(), item.stored.end(), true));
  uint32_t written = 0;
  for (uint32_t s = 0; s < RawItem::kFsSectors; ++s) written += item.SectorStored(s);
  ASSERT_FALSE(progress.calls.empty());
  EXPECT_EQ(progress.calls.front(), std::make_pair(0u, storedClusters * 4));
  EXPECT_EQ(progress.calls.back(), std::make_pair(written, storedClusters * 4));
}

TEST(RawPartitionRestore, BootFixGetsTheItemTypeUnlessItWasImagedSectorBySector) {
  struct Case {
    uint8_t sectorCopy;
    uint32_t expectedType;
  };
  for (const Case& c : {Case{0, resizer::kFsExt2}, Case{1, resizer::kFsNone}}) {
    ProcessorDoubles doubles;
    RawItem item;
    item.placement.sectorCopy = c.sectorCopy;
    auto reader = OpenReader(std::make_unique<vtest::MemFile>(item.Archive()));
    ASSERT_TRUE(reader);
    auto disk = FileDisk::InMemory(1100);
    PartitionParameters target = TargetBlock(*disk, 0, 1100);
    FormatParameters format = RawFormat();
    format.progressCallback = nullptr;
    EXPECT_EQ(reader->RestorePartition(1, target, format), nullptr);
    EXPECT_EQ(calls.bootType, c.expectedType) << "sector copy " << int(c.sectorCopy);
    EXPECT_EQ(format.fsType, uint32_t(resizer::kFsNone)) << "the caller's format block is kept";
  }
}

TEST(RawPartitionRestore, RefusesATargetThatCannotTakeTheItemBeforeWritingAnything) {
  struct Case {
    const char* what;
    uint32_t diskSectors;
    uint32_t sectorSize;
    uint32_t start;
    uint32_t region;
  };
  const Case cases[] = {
      {"region one sector smaller than the file system", 1200, kSectorSize, 10, 999},
      {"other sector size", 1200, 1024, 10, 1000},
      {"region past the end of the disk", 1009, kSectorSize, 10, 1000},
  };
  ProcessorDoubles doubles;
  auto reader = OpenReader(std::make_unique<vtest::MemFile>(RawItem().Archive()));
  ASSERT_TRUE(reader);
  for (const Case& c : cases) {
    auto disk = FileDisk::InMemory(c.diskSectors, c.sectorSize);
    PartitionParameters target = TargetBlock(*disk, c.start, c.region);
    FormatParameters format = RawFormat();
    EXPECT_EQ(reader->RestorePartition(1, target, format), resizer::kResizeImpossible) << c.what;
    EXPECT_EQ(CountWrites(*disk), 0u) << c.what;
    EXPECT_EQ(target.startSector, c.start) << c.what;
  }
  EXPECT_EQ(calls.bootUpdates, 0);
}

TEST(RawPartitionRestore, FailuresStopTheCopyAndLeaveTheTargetBlockAlone) {
  ProcessorDoubles doubles;
  const RawItem stored(0);  // method 0: every chunk carries its Adler-32
  std::vector<uint8_t> damaged = stored.Archive();
  damaged[100] ^= 0x01;  // inside the first chunk written
  struct Case {
    const char* what;
    std::vector<uint8_t> archive;
    uint64_t readFailsAt;    // archive offset; kNever for none
    uint32_t failingSector;  // 0 for none
    bool cancel;
    ErrorText bootAnswer;
    ErrorText expected;
  };
  constexpr uint64_t kNever = vtest::MemFile::kNever;
  const Case cases[] = {
      {"flipped byte in a stored chunk", damaged, kNever, 0, false, nullptr,
       resizer::kImageCorrupted},
      {"archive read fails", stored.Archive(), 100, 0, false, nullptr, resizer::kReadError},
      {"target refuses a write", stored.Archive(), kNever, 600, false, nullptr,
       resizer::kWriteError},
      {"cancelled", RawItem().Archive(), kNever, 0, true, nullptr, resizer::kOperationCanceled},
      {"boot data fix fails", RawItem().Archive(), kNever, 0, false, resizer::kDiskIsFull,
       resizer::kDiskIsFull},
  };
  for (const Case& c : cases) {
    calls = ProcessorCalls{};
    calls.answer = c.bootAnswer;
    auto file = std::make_unique<vtest::MemFile>(c.archive);
    file->faults().read_fails_at = c.readFailsAt;
    auto reader = OpenReader(std::move(file));
    ASSERT_TRUE(reader);
    auto disk = FileDisk::InMemory(1100);
    if (c.failingSector) disk->FailWrites(c.failingSector);
    resizer::CancelFlag cancel{uint8_t(c.cancel)};
    PartitionParameters target = TargetBlock(*disk, 0, 1100);
    target.cancelFlag = &cancel;
    const PartitionParameters before = target;
    FormatParameters format = RawFormat();
    format.progressCallback = nullptr;
    EXPECT_EQ(Text(reader->RestorePartition(1, target, format)), Text(c.expected)) << c.what;
    EXPECT_EQ(calls.bootUpdates, c.bootAnswer ? 1 : 0) << c.what;
    EXPECT_TRUE(target.disk == before.disk && target.startSector == before.startSector &&
                target.regionSectors == before.regionSectors &&
                target.trackedSectors == before.trackedSectors)
        << c.what << ": target block changed";
  }
}

// A restore reports success only once the target holds it for good: the flush comes after the
// last write, and a flush that fails is a write error.
TEST(RawPartitionRestore, FlushesTheTargetAfterTheLastWriteAndFailsWhenTheFlushFails) {
  ProcessorDoubles doubles;
  auto reader = OpenReader(std::make_unique<vtest::MemFile>(RawItem().Archive()));
  ASSERT_TRUE(reader);
  for (bool fails : {false, true}) {
    auto disk = FileDisk::InMemory(1100);
    disk->FailFlushes(fails);
    PartitionParameters target = TargetBlock(*disk, 0, 1100);
    FormatParameters format = RawFormat();
    format.progressCallback = nullptr;
    EXPECT_EQ(reader->RestorePartition(1, target, format), fails ? resizer::kWriteError : nullptr);
    EXPECT_GE(disk->flushes(), 1u);
    EXPECT_GT(disk->sectors_written(), 0u);
    EXPECT_EQ(disk->written_before_last_flush(), disk->sectors_written());
  }
}

// A chunk of 12 clusters has a two-byte bitmap whose last four bits stand for no cluster: set,
// they neither count towards the chunk's payload nor write anything.
// Bits beyond the chunk's clusters count for nothing, but they are part of what the digest covers:
// with digests, a chunk whose bytes differ from those backed up is damage.
TEST(RawPartitionRestore, IgnoresBitmapBitsBeyondTheChunksClustersUnlessTheDigestDiffers) {
  for (const bool digests : {false, true}) {
    SCOPED_TRACE(digests ? "with digests" : "without digests");
    ProcessorDoubles doubles;
    const RawItem item(5, 12, digests);
    std::vector<uint8_t> archive = item.Archive();
    // The first chunk written is the last one, at offset 0: clusters 240 to 250, all but 242 and
    // 247 stored.
    ASSERT_EQ(archive[0], 0x7B);
    ASSERT_EQ(archive[1], 0x07);
    archive[1] |= 0xF0;
    auto reader = OpenReader(std::make_unique<vtest::MemFile>(archive));
    ASSERT_TRUE(reader);
    constexpr uint32_t kDiskSectors = 1100, kStart = 40;
    auto disk = FileDisk::InMemory(kDiskSectors);
    disk->Poke(0, std::vector<uint8_t>(size_t(kDiskSectors) * kSectorSize, kFill));
    PartitionParameters target = TargetBlock(*disk, kStart, 1010);
    FormatParameters format = RawFormat();
    format.progressCallback = nullptr;
    EXPECT_EQ(Text(reader->RestorePartition(1, target, format)),
              digests ? "Image corrupted" : Text(nullptr));
    if (!digests) {
      EXPECT_TRUE(disk->Peek(0, kDiskSectors) == item.ExpectedDisk(kDiskSectors, kStart));
    }
  }
}

// A target disk of 2^32 sectors that keeps only what is written to it; the restore's writers
// may write side by side.
class SparseDisk : public simpledisk {
 public:
  SparseDisk() {
    sector_size = kSectorSize;
    last_sector = 0xFFFFFFFF;
  }
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (op != kSectorWrite || uint64_t(first) + count > uint64_t(last_sector) + 1) return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    std::lock_guard<std::mutex> hold(lock);
    for (uint32_t i = 0; i < count; ++i)
      sectors[first + i].assign(bytes + size_t(i) * kSectorSize,
                                bytes + size_t(i + 1) * kSectorSize);
    done = count;
    return true;
  }
  std::map<uint32_t, std::vector<uint8_t>> sectors;
  std::mutex lock;
};

TEST(RawPartitionRestore, PlacesTheItemAtTheTopOfA32BitDisk) {
  ProcessorDoubles doubles;
  const RawItem item;
  auto reader = OpenReader(std::make_unique<vtest::MemFile>(item.Archive()));
  ASSERT_TRUE(reader);
  constexpr uint32_t kTopStart = 0xFFFFFFFF - RawItem::kFsSectors + 1;  // ends on the last sector

  SparseDisk tooHigh;
  PartitionParameters past = TargetBlock(tooHigh, kTopStart + 1, RawItem::kFsSectors);
  FormatParameters format = RawFormat();
  format.progressCallback = nullptr;
  EXPECT_EQ(reader->RestorePartition(1, past, format), resizer::kResizeImpossible);
  EXPECT_TRUE(tooHigh.sectors.empty());

  SparseDisk disk;
  PartitionParameters target = TargetBlock(disk, kTopStart, RawItem::kFsSectors);
  ASSERT_EQ(Text(reader->RestorePartition(1, target, format)), Text(nullptr));
  EXPECT_EQ(target.trackedSectors[0], kTopStart + 10);
  uint32_t expectedCount = 0;
  for (uint32_t s = 0; s < RawItem::kFsSectors; ++s) {
    if (!item.SectorStored(s)) continue;
    ++expectedCount;
    const auto found = disk.sectors.find(kTopStart + s);
    ASSERT_NE(found, disk.sectors.end()) << "sector " << s;
    ASSERT_TRUE(std::equal(found->second.begin(), found->second.end(),
                           item.source.begin() + ptrdiff_t(s) * kSectorSize))
        << "sector " << s;
  }
  EXPECT_EQ(disk.sectors.size(), expectedCount) << "sectors written outside the item";
}

TEST(ProcessorPartitionRestore, HandsTheItemStreamToTheProcessorsAndPlacesTheWords) {
  struct Case {
    uint32_t itemWord;    // the item's first placement word
    uint32_t sourceWord;  // what the processors see: relative to the item's start
    uint32_t targetWord;  // what the target block ends with
  };
  constexpr uint32_t kStart = RawItem::kItemStart, kTargetStart = 300;
  const Case cases[] = {
      {kStart, 0, kTargetStart},  // the item's own start follows the partition
      {kStart + 10, 10, 0},       // any other word is the processors' business
  };
  for (const Case& c : cases) {
    ProcessorDoubles doubles;
    RawItem item;
    item.block.trackedSectors = {c.itemWord, 0, 0, 0};
    item.placement.volumeGuid = item.block.trackedSectors;
    auto reader = OpenReader(std::make_unique<vtest::MemFile>(item.Archive()));
    ASSERT_TRUE(reader);
    auto disk = FileDisk::InMemory(2000);
    PartitionParameters target = TargetBlock(*disk, kTargetStart, 1500);
    FormatParameters format = RawFormat();
    format.fsType = resizer::kFsExt2;
    ASSERT_EQ(reader->RestorePartition(1, target, format), nullptr);

    ASSERT_EQ(calls.restores, 1);
    EXPECT_EQ(calls.formatType, uint32_t(resizer::kFsExt2));
    EXPECT_EQ(calls.source.startSector, 0u);
    EXPECT_EQ(calls.source.regionSectors, RawItem::kFsSectors);
    EXPECT_EQ(calls.source.trackedSectors[0], c.sourceWord);
    EXPECT_EQ(target.trackedSectors, (std::array<uint32_t, 4>{c.targetWord, 77, 0, 0}));
    EXPECT_EQ(calls.bootUpdates, 0);
    EXPECT_EQ(CountWrites(*disk), 0u) << "the processors write, not the reader";

    // The source stream reads the item: stored clusters as backed up, the rest as zeros.
    std::vector<uint8_t> expected = item.source;
    expected.resize(size_t(RawItem::kFsSectors) * kSectorSize);
    for (uint32_t s = 0; s < RawItem::kFsSectors; ++s)
      if (!item.SectorStored(s)) std::fill_n(&expected[size_t(s) * kSectorSize], kSectorSize, 0);
    EXPECT_TRUE(calls.sourceBytes == expected) << "the source stream does not read the item";
  }
}

TEST(ProcessorPartitionRestore, ReportsTheProcessorsFailure) {
  ProcessorDoubles doubles;
  calls.answer = resizer::kDiskIsFull;
  auto reader = OpenReader(std::make_unique<vtest::MemFile>(RawItem().Archive()));
  ASSERT_TRUE(reader);
  auto disk = FileDisk::InMemory(2000);
  PartitionParameters target = TargetBlock(*disk, 300, 1500);
  FormatParameters format = RawFormat();
  format.fsType = resizer::kFsExt2;
  EXPECT_EQ(reader->RestorePartition(1, target, format), resizer::kDiskIsFull);
}

// ---- Through the FAT processor, reading the item ahead ----

// A FAT16 volume of a few files made by mkfs.fat and mcopy, imaged through the FAT processor,
// restored through it again: whole, it passes fsck.fat and holds the files; cancelled at any
// point of the copy, the restore stops with the cancel while the stream is reading ahead; a
// write that fails anywhere in the file's data, whichever of the writers makes it, fails the
// restore, and the target is not flushed as if it were whole.
TEST(ProcessorPartitionRestore, ThroughTheFatProcessorWholeCancelledOrFailedAtAnyPoint) {
  for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat", "cmp"})
    if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  resizer::RegisterFATProcessors();
  constexpr uint32_t kSectors = (16u << 20) / kSectorSize;
  vtest::TempDir dir;
  const std::string volume = dir / "volume.img", archive = dir / "volume.arc";
  const std::string target = dir / "target.img", file = dir / "DATA.BIN";
  vtest::WriteFileBytes(volume, std::string(size_t(kSectors) * kSectorSize, '\0'));
  std::vector<uint8_t> data = PatternedSectors(8192);
  // The pattern repeats every 256 sectors: each sector's number makes it one of a kind.
  for (uint32_t s = 0; s < 8192; ++s) std::memcpy(&data[size_t(s) * kSectorSize], &s, sizeof s);
  vtest::WriteFileVector(file, data);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"mkfs.fat", "-F", "16", "-s", "4", volume},
        std::vector<std::string>{"mcopy", "-i", volume, file, "::/DATA.BIN"}}) {
    const vtest::CheckerResult made = vtest::RunChecker(command);
    ASSERT_EQ(made.exit_code, 0) << made.err;
  }
  {
    auto source = FileDisk::OpenImage(volume, kSectorSize, true);
    ASSERT_TRUE(source);
    PartitionParameters block =
        vtest::TestPartitionBlock(source.get(), kSectorSize, kSectors, resizer::kFsFat16, 4);
    block.loaded = 0;
    std::unique_ptr<BackupImageBuilder> builder;
    vtest::WriteFileBytes(archive, "");
    ASSERT_EQ(CreateBackupImageBuilder(std::make_unique<vtest::HostFile>(archive, false), builder),
              nullptr);
    ASSERT_EQ(Text(builder->BackupPartitionDirect(block, resizer::UnsetPartitionPlacement(),
                                                  nullptr, false)),
              Text(nullptr));
    ASSERT_EQ(Text(builder->Close()), Text(nullptr));
  }
  auto reader = OpenReader(std::make_unique<vtest::HostFile>(archive, true));
  ASSERT_TRUE(reader);

  uint32_t flushes = 0;
  auto restore = [&](uint32_t cancelAfter, uint32_t badSector = FileDisk::kAlways) {
    ResetProgress();
    vtest::WriteFileBytes(target, std::string(size_t(kSectors) * kSectorSize, '\0'));
    auto disk = FileDisk::OpenImage(target, kSectorSize);
    if (badSector != FileDisk::kAlways) disk->FailWrites(badSector);
    resizer::CancelFlag cancel{0};
    PartitionParameters region = TargetBlock(*disk, 0, kSectors);
    region.cancelFlag = &cancel;
    {
      std::lock_guard<std::mutex> hold(progress.lock);
      progress.cancelAt = cancelAfter ? &cancel : nullptr;
      progress.cancelAfter = cancelAfter;
    }
    FormatParameters format = RawFormat();
    format.fsType = resizer::kFsFat16;
    const ErrorText result = reader->RestorePartition(1, region, format);
    if (!result) {
      EXPECT_EQ(disk->written_before_last_flush(), disk->sectors_written());
    }
    flushes = disk->flushes();
    return result;
  };
  ASSERT_EQ(Text(restore(0)), Text(nullptr));
  const std::vector<uint8_t> whole = vtest::ReadFileVector(target);
  const vtest::CheckerResult sound = vtest::RunChecker({"fsck.fat", "-n", target});
  EXPECT_EQ(sound.exit_code, 0) << sound.out << sound.err;
  const vtest::CheckerResult copied =
      vtest::RunChecker({"mcopy", "-n", "-i", target, "::/DATA.BIN", dir / "restored.bin"});
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  const vtest::CheckerResult same = vtest::RunChecker({"cmp", file, dir / "restored.bin"});
  EXPECT_EQ(same.exit_code, 0) << same.out;

  uint32_t total = 0;
  {
    std::lock_guard<std::mutex> hold(progress.lock);
    ASSERT_FALSE(progress.calls.empty());
    total = progress.calls.back().first;
  }
  for (uint32_t at : {1u, total / 4, total / 2}) {
    SCOPED_TRACE("cancelled at " + std::to_string(at) + " of " + std::to_string(total));
    EXPECT_EQ(restore(std::max(at, 1u)), resizer::kOperationCanceled);
  }

  // The file's data goes out in runs of several pieces, so the writer pool writes it.
  const uint32_t dataSectors = uint32_t(data.size() / kSectorSize);
  for (uint32_t fileSector : {0u, dataSectors / 2 + 3, dataSectors - 1}) {
    const auto at = std::search(whole.begin(), whole.end(), data.begin() + fileSector * kSectorSize,
                                data.begin() + (fileSector + 1) * kSectorSize);
    ASSERT_NE(at, whole.end()) << "file sector " << fileSector << " is not on the target";
    const auto badSector = uint32_t((at - whole.begin()) / kSectorSize);
    SCOPED_TRACE("write of file sector " + std::to_string(fileSector) + " fails");
    EXPECT_EQ(Text(restore(0, badSector)), Text(resizer::kWriteError));
    EXPECT_EQ(flushes, 0u);
  }
}

// ---- Disk items ----

constexpr uint32_t kDiskSectors = 1200;
const BackupImageBuilder::SectorRange kRanges[] = {{0, 5}, {100, 300}, {1000, 50}};
constexpr uint32_t kStoredSectors = 355;

bool InRanges(uint32_t sector) {
  for (const auto& range : kRanges)
    if (sector >= range.start && sector < range.start + range.count) return true;
  return false;
}

class DiskRestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgress();
    source_ = FileDisk::InMemory(kDiskSectors);
    source_->Poke(0, PatternedSectors(kDiskSectors));
    resizer::DiskParameters parameters{};
    parameters.diskNumber = 1;
    parameters.lastSector = kDiskSectors - 1;
    parameters.sectorsPerTrack = 63;
    parameters.highestHead = 15;
    parameters.sectorSize = kSectorSize;
    parameters.tableKind = 2;

    std::unique_ptr<BackupImageBuilder> builder;
    ASSERT_EQ(CreateBackupImageBuilder(std::make_unique<vtest::MemFile>(), builder), nullptr);
    BackupImageBuilder::Parameters options;
    builder->GetOptions(options);
    options.chunkSize = 64 * kSectorSize;  // several chunks, one running across a range's end
    builder->SetOptions(options);
    ASSERT_EQ(
        builder->BackupHardDisk(parameters, source_.get(), kRanges, 3, nullptr, nullptr, false),
        nullptr);
    ASSERT_EQ(builder->Close(), nullptr);
    auto& archive = dynamic_cast<vtest::MemFile&>(*builder->GetOutputFile());
    reader_ = OpenReader(std::make_unique<vtest::MemFile>(archive.bytes()));
    ASSERT_TRUE(reader_);
    ASSERT_EQ(reader_->GetItemKind(1), 2u);
  }

  std::unique_ptr<FileDisk> source_;
  std::unique_ptr<BackupImageReader> reader_;
};

TEST_F(DiskRestoreTest, WritesEveryStoredSectorBackToItsNumberOneAtATime) {
  auto target = FileDisk::InMemory(kDiskSectors);
  ASSERT_EQ(reader_->RestoreDisk(1, target.get(), nullptr, RecordProgress), nullptr);
  for (uint32_t s = 0; s < kDiskSectors; ++s) {
    const std::vector<uint8_t> want =
        InRanges(s) ? source_->Peek(s) : std::vector<uint8_t>(kSectorSize, 0);
    ASSERT_EQ(target->Peek(s), want) << "sector " << s;
  }
  EXPECT_EQ(CountWrites(*target), kStoredSectors);
  for (const FileDisk::Call& call : target->calls()) EXPECT_EQ(call.count, 1u);
  ASSERT_EQ(progress.calls.size(), kStoredSectors + 1);
  EXPECT_EQ(progress.calls.front(), std::make_pair(0u, kStoredSectors));
  EXPECT_EQ(progress.calls.back(), std::make_pair(kStoredSectors, kStoredSectors));
}

TEST_F(DiskRestoreTest, RefusesATargetThatCannotTakeTheSectorsBeforeWritingAnything) {
  struct Case {
    const char* what;
    uint32_t sectors;
    uint32_t sectorSize;
  };
  const Case cases[] = {
      {"one sector short of the highest stored sector", 1049, kSectorSize},
      {"other sector size", kDiskSectors, 1024},
  };
  for (const Case& c : cases) {
    auto target = FileDisk::InMemory(c.sectors, c.sectorSize);
    EXPECT_EQ(reader_->RestoreDisk(1, target.get(), nullptr, nullptr), resizer::kResizeImpossible)
        << c.what;
    EXPECT_EQ(CountWrites(*target), 0u) << c.what;
  }
  auto exact = FileDisk::InMemory(1050);
  EXPECT_EQ(reader_->RestoreDisk(1, exact.get(), nullptr, nullptr), nullptr);
}

TEST_F(DiskRestoreTest, FlushesTheTargetAfterTheLastWriteAndFailsWhenTheFlushFails) {
  for (bool fails : {false, true}) {
    auto target = FileDisk::InMemory(kDiskSectors);
    target->FailFlushes(fails);
    EXPECT_EQ(reader_->RestoreDisk(1, target.get(), nullptr, nullptr),
              fails ? resizer::kWriteError : nullptr);
    EXPECT_EQ(target->flushes(), 1u);
    EXPECT_EQ(target->written_before_last_flush(), kStoredSectors);
  }
}

TEST_F(DiskRestoreTest, CancelStopsAfterTheSectorJustWritten) {
  auto target = FileDisk::InMemory(kDiskSectors);
  resizer::CancelFlag cancel{0};
  progress.cancelAt = &cancel;
  progress.cancelAfter = 3;
  EXPECT_EQ(reader_->RestoreDisk(1, target.get(), &cancel, RecordProgress),
            resizer::kOperationCanceled);
  EXPECT_EQ(CountWrites(*target), 3u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
