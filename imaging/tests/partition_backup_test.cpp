// Partition backup: the copy loop over scripted snapshots, partitions imaged through the builder
// and read back through the archive reader, and a FAT32 volume made by mkfs.fat, whose archive the
// independent checker confirms.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "disk/snapshot_volume.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/processor_factory.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/image_list.h"
#include "imaging/backup/backup_image_builder_imp.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/partition_copy_loop.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"
#include "testing/snapshot_double.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using vtest::Placement;
using vtest::Text;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;  // (first sector, count)

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kNoUnit = snapshot_volume::kNoUnit;

// A disk in memory of noise, so that a sector out of place shows.
std::unique_ptr<vtest::FileDisk> PatternDisk(uint32_t sectors) {
  auto disk = vtest::FileDisk::InMemory(sectors, kSectorSize);
  std::mt19937 random(1);
  std::vector<uint8_t>& bytes = disk->memory()->bytes();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(random() % 7 + (i / kSectorSize));
  return disk;
}

using ScriptedSnapshot = vtest::SnapshotDouble;

// An output that keeps what it is given.
class RecordingOutput : public simpledisk {
 public:
  explicit RecordingOutput(uint32_t sectors) : bytes(size_t(sectors) * kSectorSize) {
    sector_size = kSectorSize;
  }
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    if (op != kSectorWrite) throw std::logic_error("only writes expected");
    writes.emplace_back(first, count);
    std::memcpy(&bytes[size_t(first) * kSectorSize], buffer, size_t(count) * kSectorSize);
    done = count;
    return true;
  }
  Writes writes;
  std::vector<uint8_t> bytes;
};

std::vector<std::pair<uint32_t, uint32_t>> progressCalls;
int RecordProgress(uint32_t done, uint32_t total) {
  progressCalls.emplace_back(done, total);
  return 0;
}

// ---- The copy loop ----

// Regions [0, 16) and [40, 56) in front of a block area at 64 of 20 blocks of 4 sectors, of
// which 10 are used; 4 blocks to a chunk, 2 to a transfer.
struct LoopFixture {
  std::unique_ptr<vtest::FileDisk> disk = PatternDisk(160);
  ScriptedSnapshot snapshot{disk.get(), 160};
  RecordingOutput output{160};
  resizer::detail::PartitionCopyPlan plan;
  resizer::CancelFlag cancel{0};

  LoopFixture() {
    plan.bounds = {0, 16, 40, 56, 64};
    plan.blockMode = true;
    plan.sectorsPerBlock = 4;
    plan.blockCount = 20;
    plan.areaEnd = 64 + 20 * 4;
    plan.blocksPerChunk = 4;
    plan.blocks.Allocate(20);
    for (uint32_t block : {0, 1, 2, 5, 9, 10, 11, 12, 13, 19}) plan.blocks.Set(block);
    snapshot.capacity = 2 * 4 * kSectorSize;
  }

  void Run() {
    progressCalls.clear();
    resizer::detail::PartitionCopyLoop(snapshot, output, std::move(plan), nullptr, &cancel,
                                       RecordProgress)
        .Run();
  }

  // Every written sector holds the disk's bytes.
  void ExpectCopiedBytes() const {
    for (const auto& [first, count] : output.writes)
      for (uint32_t s = first; s < first + count; ++s)
        ASSERT_EQ(std::memcmp(&output.bytes[size_t(s) * kSectorSize],
                              &disk->memory()->bytes()[size_t(s) * kSectorSize], kSectorSize),
                  0)
            << "sector " << s;
  }
};

TEST(PartitionCopyLoop, CopiesRegionsThenUsedBlocksOneChunkGroupAtATime) {
  const Writes regions = {{0, 8}, {8, 8}, {40, 8}, {48, 8}};
  const Writes chunk0 = {{64, 8}, {72, 4}}, chunk1 = {{84, 4}}, chunk2 = {{100, 8}, {108, 4}},
               chunk3 = {{112, 8}}, chunk4 = {{140, 4}};
  struct Case {
    const char* name;
    std::deque<uint32_t> urgent;
    std::vector<Writes> groups;
  };
  const Case cases[] = {
      {"in order", {}, {regions, chunk0, chunk1, chunk2, chunk3, chunk4}},
      {"block 13 urgent", {64 + 13 * 4 + 1}, {regions, chunk3, chunk0, chunk1, chunk2, chunk4}},
      {"block 19 urgent second",
       {kNoUnit, 64 + 19 * 4},
       {regions, chunk0, chunk4, chunk1, chunk2, chunk3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopFixture f;
    f.snapshot.urgent = c.urgent;
    ASSERT_NO_THROW(f.Run());
    Writes expected;
    for (const Writes& group : c.groups)
      expected.insert(expected.end(), group.begin(), group.end());
    EXPECT_EQ(f.output.writes, expected);
    EXPECT_EQ(f.snapshot.checked, (Writes{{16, 24}, {56, 8}}));
    f.ExpectCopiedBytes();
    ASSERT_FALSE(progressCalls.empty());
    EXPECT_EQ(progressCalls.front(), std::make_pair(0u, 72u));
    EXPECT_EQ(progressCalls.back(), std::make_pair(72u, 72u));
  }
}

TEST(PartitionCopyLoop, SectorModeJumpingAheadStillCopiesEverySectorOnce) {
  struct Case {
    const char* name;
    uint32_t sectorsPerBlock, blockCount, areaEnd;
    std::deque<uint32_t> urgent;
    Writes writes;
  };
  const Case cases[] = {
      {"in order", 1, 40, 40, {}, {{0, 8}, {8, 8}, {16, 8}, {24, 8}, {32, 8}}},
      {"urgent in the current chunk", 1, 40, 40, {5}, {{0, 8}, {8, 8}, {16, 8}, {24, 8}, {32, 8}}},
      {"jump ahead, then back", 1, 40, 40, {20, 3}, {{16, 8}, {0, 8}, {8, 8}, {24, 8}, {32, 8}}},
      {"partial last block", 4, 10, 38, {37}, {{32, 6}, {0, 8}, {8, 8}, {16, 8}, {24, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto disk = PatternDisk(40);
    ScriptedSnapshot snapshot(disk.get(), 40);
    snapshot.urgent = c.urgent;
    RecordingOutput output(40);
    resizer::detail::PartitionCopyPlan plan;
    plan.sectorsPerBlock = c.sectorsPerBlock;
    plan.blockCount = c.blockCount;
    plan.areaEnd = c.areaEnd;
    plan.blocksPerChunk = 8 / c.sectorsPerBlock;
    progressCalls.clear();
    resizer::detail::PartitionCopyLoop(snapshot, output, std::move(plan), nullptr, nullptr,
                                       RecordProgress)
        .Run();
    EXPECT_EQ(output.writes, c.writes);
    std::vector<uint8_t> expected = disk->memory()->bytes();
    std::fill(expected.begin() + c.areaEnd * kSectorSize, expected.end(), 0);
    EXPECT_EQ(output.bytes, expected);
    EXPECT_EQ(progressCalls.back(), std::make_pair(c.areaEnd, c.areaEnd));
  }
}

TEST(PartitionCopyLoop, Failures) {
  struct Case {
    const char* name;
    std::function<void(LoopFixture&)> setup;
    const char* message;
  };
  const Case cases[] = {
      {"urgent sector below the block area", [](LoopFixture& f) { f.snapshot.urgent = {63}; },
       "Internal error: start sector is too small"},
      {"urgent sector in an unused block", [](LoopFixture& f) { f.snapshot.urgent = {64 + 3 * 4}; },
       "Internal error: start sector is not in uncopied area"},
      {"urgent sector in a block already copied",
       [](LoopFixture& f) {
         f.snapshot.urgent = {kNoUnit, 64 + 4};
       },
       "Internal error: start sector is not in uncopied area"},
      {"urgent sector past the block area",
       [](LoopFixture& f) { f.snapshot.urgent = {64 + 20 * 4}; },
       "Internal error: start sector is not in uncopied area"},
      {"no block fits the buffer", [](LoopFixture& f) { f.snapshot.capacity = 4 * 512 - 1; },
       "Internal error: shared memory buffer is too small"},
      {"no buffer lent", [](LoopFixture& f) { f.snapshot.lendsBuffer = false; },
       "Not enough memory"},
      {"read error", [](LoopFixture& f) { f.disk->FailReads(70); }, "Read error"},
      {"snapshot lost while reading",
       [](LoopFixture& f) {
         f.disk->FailReads(70);
         f.snapshot.readErrors = false;
       },
       "Unable to create volume snapshot"},
      {"gap beyond the snapshot",
       [](LoopFixture& f) {
         f.snapshot.last_sector = 59;
         f.snapshot.readErrors = false;
       },
       "Unable to create volume snapshot"},
      {"cancel", [](LoopFixture& f) { f.cancel = 1; }, "Operation canceled by user"},
      {"bounds stepping back",
       [](LoopFixture& f) {
         f.plan.bounds = {0, 16, 8, 56, 64};
       },
       "Internal error: invalid region bounds"},
      {"no bounds", [](LoopFixture& f) { f.plan.bounds.clear(); },
       "Internal error: invalid region bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopFixture f;
    c.setup(f);
    try {
      f.Run();
      ADD_FAILURE() << "no failure";
    } catch (const resizer::Error& error) {
      EXPECT_EQ(Text(error.Message()), c.message);
    }
  }
}

// The bounds every processor reports, odd and even in number, drive the loop: whole regions are
// copied, gaps only checked, and the used blocks follow the last bound.
TEST(PartitionCopyLoop, TakesTheRegionBoundsOfEveryProcessor) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<resizer::FSProcessor>()> processor;
    Writes whole, gaps;
  };
  // reserved 4, 6 sectors per FAT, a fixed root of 8 sectors where there is one.
  auto fat = [](bool fat32, uint8_t fats, uint8_t active) {
    return [=]() -> std::unique_ptr<resizer::FSProcessor> {
      std::unique_ptr<resizer::FATProcessor> p;
      if (fat32) {
        p = std::make_unique<resizer::FAT32Processor>();
      } else {
        p = std::make_unique<resizer::FAT16Processor>();
        p->rootSectors = 8;
      }
      p->reservedSectors = 4;
      p->sectorsPerFAT = 6;
      p->fatCount = fats;
      p->activeFAT = active;
      p->dataStart = 4 + fats * 6 + p->rootSectors;
      return p;
    };
  };
  const Case cases[] = {
      {"raw", [] { return std::make_unique<resizer::NoFSProcessor>(); }, {}, {}},
      {"FAT12/16, two FATs", fat(false, 2, 0), {{0, 10}, {16, 8}}, {{10, 6}}},
      {"FAT12/16, one FAT", fat(false, 1, 0), {{0, 18}}, {}},
      {"FAT32, two FATs", fat(true, 2, 0), {{0, 10}}, {{10, 6}}},
      {"FAT32, second FAT active", fat(true, 2, 1), {{0, 4}, {10, 6}}, {{4, 6}}},
      {"FAT32, one FAT", fat(true, 1, 0), {{0, 10}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resizer::NumberArray bounds;
    c.processor()->GetRegionBounds(bounds);
    auto disk = PatternDisk(64);
    ScriptedSnapshot snapshot(disk.get(), 64);
    RecordingOutput output(64);
    resizer::detail::PartitionCopyPlan plan;
    plan.bounds.clear();
    for (uint32_t i = 0; i < bounds.Count(); ++i) plan.bounds.push_back(bounds.Get(i));
    const uint32_t area = plan.bounds.back();
    plan.blockMode = true;
    plan.sectorsPerBlock = 4;
    plan.blockCount = 6;
    plan.areaEnd = area + 24;
    plan.blocksPerChunk = 8;
    plan.blocks.Allocate(6);
    plan.blocks.Set(1);
    plan.blocks.Set(4);
    ASSERT_NO_THROW(resizer::detail::PartitionCopyLoop(snapshot, output, std::move(plan), nullptr,
                                                       nullptr, nullptr)
                        .Run());
    Writes expected = c.whole;
    expected.emplace_back(area + 4, 4);
    expected.emplace_back(area + 16, 4);
    EXPECT_EQ(output.writes, expected);
    EXPECT_EQ(snapshot.checked, c.gaps);
  }
}

// ---- Partitions through the builder ----

struct Builder {
  vtest::MemFile* medium;
  std::unique_ptr<resizer::BackupImageBuilderImp> builder;

  Builder() {
    auto file = std::make_unique<vtest::MemFile>();
    medium = file.get();
    builder = std::make_unique<resizer::BackupImageBuilderImp>(std::move(file));
  }

  // The partition map of item index, decoded.
  std::vector<resizer::PartitionChunkEntry> ChunkMap(uint32_t index,
                                                     resizer::PartitionMapHeader& header) const {
    const resizer::PartitionItem* item = builder->ItemAt(index)->AsPartition();
    std::vector<resizer::PartitionChunkEntry> entries;
    resizer::DecodePartitionChunkMap(
        std::span<const uint8_t>(medium->bytes()).subspan(item->mapOffset, item->mapLength), header,
        entries);
    return entries;
  }
};

resizer::PartitionParameters Block(simpledisk& disk, uint32_t sectors, uint32_t type) {
  return vtest::TestPartitionBlock(&disk, disk.sector_size, sectors, type);
}

std::unique_ptr<BackupImageReader> OpenReader(const std::vector<uint8_t>& archive) {
  std::unique_ptr<BackupImageReader> reader;
  ErrorText error = OpenBackupImageReader(std::make_unique<vtest::MemFile>(archive), reader);
  if (error) throw std::runtime_error("archive not opened: " + Text(error));
  return reader;
}

// The first sector in which the partition item and the source differ, or -1.
int64_t FirstDifference(BackupImageReader& reader, uint32_t index, simpledisk& source,
                        uint32_t sectors) {
  std::unique_ptr<simpledisk> stream = reader.OpenPartitionStream(index);
  if (!stream) throw std::runtime_error("partition stream not opened");
  constexpr uint32_t kPiece = 2048;
  std::vector<uint8_t> stored(size_t(kPiece) * kSectorSize), original(stored.size());
  for (uint32_t first = 0; first < sectors; first += kPiece) {
    const uint32_t count = std::min(kPiece, sectors - first);
    uint32_t done = 0;
    if (!stream->sector_op(kSectorRead, first, stored.data(), count, done))
      throw std::runtime_error("partition stream read failed");
    if (!source.sector_op(kSectorRead, first, original.data(), count, done))
      throw std::runtime_error("source read failed");
    for (uint32_t s = 0; s < count; ++s)
      if (std::memcmp(&stored[size_t(s) * kSectorSize], &original[size_t(s) * kSectorSize],
                      kSectorSize) != 0)
        return first + s;
  }
  return -1;
}

// The source as the archive should give it back: the sectors for which stored() holds, zeros
// elsewhere.
std::unique_ptr<vtest::FileDisk> Expected(vtest::FileDisk& source, uint32_t sectors,
                                          const std::function<bool(uint32_t)>& stored) {
  auto expected = vtest::FileDisk::InMemory(sectors, kSectorSize);
  for (uint32_t s = 0; s < sectors; ++s)
    if (stored(s))
      std::memcpy(&expected->memory()->bytes()[size_t(s) * kSectorSize],
                  &source.memory()->bytes()[size_t(s) * kSectorSize], kSectorSize);
  return expected;
}

// Chunk indexes in the order in which they were written.
std::vector<uint32_t> WriteOrder(const std::vector<resizer::PartitionChunkEntry>& entries) {
  std::vector<uint32_t> order(entries.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return entries[a].offset < entries[b].offset; });
  return order;
}

// Urgent sectors of a live volume make chunk groups arrive out of order; the snapshot's block size
// of 8 does not divide the partition, and the partial last block is copied all the same.
TEST(PartitionBackup, UrgentSectorsGiveOutOfOrderChunksThatStillDecode) {
  vtest::ScopedWorkerLimit oneWorker(
      1);  // chunks are then written in the order the loop gives them
  constexpr uint32_t kSectors = 9 * 512 + 4;
  auto disk = PatternDisk(kSectors);
  ScriptedSnapshot snapshot(disk.get(), kSectors);
  snapshot.unitSectors = 8;
  snapshot.urgent = {5 * 512 + 7, 2 * 512 + 300, 9 * 512 + 3};
  Builder made;
  resizer::PartitionParameters block = Block(*disk, kSectors, resizer::kFsNone);
  ASSERT_EQ(Text(made.builder->BackupPartition(&snapshot, block, Placement(false), nullptr, false)),
            Text(nullptr));
  ASSERT_TRUE(snapshot.started);
  EXPECT_EQ(snapshot.started->base, 0u);
  EXPECT_EQ(snapshot.started->sectorsPerUnit, 8u);
  EXPECT_EQ(snapshot.started->units, kSectors / 8 + 1);
  EXPECT_TRUE(snapshot.started->words.empty());
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));

  resizer::PartitionMapHeader header{};
  const auto entries = made.ChunkMap(1, header);
  EXPECT_EQ(header.gridOffset, 0u);
  EXPECT_EQ(WriteOrder(entries), (std::vector<uint32_t>{5, 2, 9, 0, 1, 3, 4, 6, 7, 8}));
  auto reader = OpenReader(made.medium->bytes());
  resizer::PartitionParameters stored{};
  resizer::PartitionPlacement placement{};
  ASSERT_EQ(Text(reader->GetStoredPartitionParameters(1, stored, placement)), Text(nullptr));
  EXPECT_EQ(placement.sectorCopy, 1);
  EXPECT_EQ(FirstDifference(*reader, 1, *disk, kSectors), -1);
}

TEST(PartitionBackup, Failures) {
  struct Case {
    const char* name;
    std::function<void(vtest::FileDisk&, ScriptedSnapshot&, resizer::PartitionParameters&)> setup;
    const char* message;
  };
  static resizer::CancelFlag cancelled{1};
  const Case cases[] = {
      {"file system not detected",
       [](auto&, auto&, resizer::PartitionParameters& block) { block.probe = 1; },
       "Internal error: file system not detected before backup"},
      {"urgent sector already copied",
       [](auto&, ScriptedSnapshot& snapshot, auto&) {
         snapshot.urgent = {kNoUnit, 10};
       },
       "Internal error: start sector is not in uncopied area"},
      {"urgent sector already copied after a jump",
       [](auto&, ScriptedSnapshot& snapshot, auto&) {
         snapshot.urgent = {1024, 1025};
       },
       "Internal error: start sector is not in uncopied area"},
      {"read error", [](vtest::FileDisk& disk, auto&, auto&) { disk.FailReads(600); },
       "Read error"},
      {"snapshot lost",
       [](vtest::FileDisk& disk, ScriptedSnapshot& snapshot, auto&) {
         disk.FailReads(600);
         snapshot.readErrors = false;
       },
       "Unable to create volume snapshot"},
      {"stamp unreadable",
       [](auto&, ScriptedSnapshot& snapshot, auto&) { snapshot.stampReadable = false; },
       "Unable to create volume snapshot"},
      {"start refused",
       [](auto&, ScriptedSnapshot& snapshot, auto&) { snapshot.startSucceeds = false; },
       "Unable to create volume snapshot"},
      {"cancel",
       [](auto&, auto&, resizer::PartitionParameters& block) { block.cancelFlag = &cancelled; },
       "Operation canceled by user"},
      // The stream would copy 1024-byte sectors out of a buffer of 512-byte ones.
      {"sector size unlike the snapshot's",
       [](auto&, auto&, resizer::PartitionParameters& block) { block.sectorSize = 1024; },
       "Internal error: sector size does not match in BackupPartition"},
      {"no sector size",
       [](auto&, auto&, resizer::PartitionParameters& block) { block.sectorSize = 0; },
       "Internal error: sector size does not match in BackupPartition"},
      // The tail beyond the snapshot must not go missing from the archive unnoticed.
      {"snapshot shorter than the partition",
       [](auto&, ScriptedSnapshot& snapshot, auto&) { snapshot.last_sector = 2000; }, "Read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto disk = PatternDisk(2048);
    ScriptedSnapshot snapshot(disk.get(), 2048);
    resizer::PartitionParameters block = Block(*disk, 2048, resizer::kFsNone);
    c.setup(*disk, snapshot, block);
    Builder made;
    ErrorText error =
        made.builder->BackupPartition(&snapshot, block, Placement(true), nullptr, false);
    EXPECT_EQ(Text(error), c.message);
    if (std::string(c.message) == "Operation canceled by user") {
      EXPECT_EQ(error, resizer::kOperationCanceled);
    }
  }

  Builder made;
  resizer::PartitionParameters block{};
  EXPECT_EQ(Text(made.builder->BackupPartition(nullptr, block, Placement(true), nullptr, false)),
            "Unable to create volume snapshot");
  EXPECT_EQ(Text(made.builder->BackupPartitionDirect(block, Placement(true), nullptr, false)),
            "Unable to create volume snapshot");
}

// A failed backup abandons what it queued; the builder goes on with the next partition.
TEST(PartitionBackup, AfterACancelTheNextPartitionIsImaged) {
  auto disk = PatternDisk(4096);
  resizer::CancelFlag cancel{1};
  Builder made;
  resizer::PartitionParameters block = Block(*disk, 4096, resizer::kFsNone);
  block.cancelFlag = &cancel;
  EXPECT_EQ(made.builder->BackupPartitionDirect(block, Placement(true), nullptr, false),
            resizer::kOperationCanceled);
  block.cancelFlag = nullptr;
  ASSERT_EQ(Text(made.builder->BackupPartitionDirect(block, Placement(true), nullptr, false)),
            Text(nullptr));
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
  auto reader = OpenReader(made.medium->bytes());
  ASSERT_EQ(reader->GetItemCount(), 2u);
  EXPECT_EQ(FirstDifference(*reader, 1, *disk, 4096), -1);
}

// The reader's requests of the processors reach the partition interface: a raw item loads and
// restores through the raw processor.
TEST(PartitionBackup, ARawPartitionRestoresThroughTheProcessors) {
  resizer::RegisterNoFSProcessor();
  auto disk = PatternDisk(3000);
  Builder made;
  resizer::PartitionParameters block = Block(*disk, 3000, resizer::kFsNone);
  ASSERT_EQ(Text(made.builder->BackupPartitionDirect(block, Placement(false), nullptr, false)),
            Text(nullptr));
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));
  auto reader = OpenReader(made.medium->bytes());

  resizer::PartitionParameters loaded{};
  ASSERT_EQ(Text(reader->GetLoadedPartitionParameters(1, loaded)), Text(nullptr));
  EXPECT_EQ(loaded.fsType, resizer::kFsNone);
  EXPECT_EQ(loaded.fsSectors, 3000u);

  auto target = vtest::FileDisk::InMemory(3000, kSectorSize);
  resizer::PartitionParameters region{};
  resizer::InitPartitionParameters(region);
  region.disk = target.get();
  region.sectorSize = kSectorSize;
  region.regionSectors = 3000;
  resizer::FormatParameters format{};
  resizer::InitFormatParameters(format);
  ASSERT_EQ(Text(reader->RestorePartition(1, region, format)), Text(nullptr));
  EXPECT_EQ(target->memory()->bytes(), disk->memory()->bytes());
}

// A chunk size above what a reader holds in memory is capped by the builder, so that every
// archive it writes opens again: readers refuse larger chunk geometries as damage.
TEST(PartitionBackup, AChunkSizeBeyondWhatReadersHoldIsCapped) {
  resizer::RegisterNoFSProcessor();
  constexpr uint64_t kMost = resizer::BackupImageOpener::InputStream::kMaxChunkBytes;
  constexpr uint32_t kSectors = 3000;
  auto disk = PatternDisk(kSectors);
  Builder made;
  made.builder->SetOptions({5, 600u << 20, 1, 1});
  resizer::PartitionParameters block = Block(*disk, kSectors, resizer::kFsNone);
  ASSERT_EQ(Text(made.builder->BackupPartitionDirect(block, Placement(true), nullptr, false)),
            Text(nullptr));
  const BackupImageBuilder::SectorRange everything{0, kSectors};
  ASSERT_EQ(Text(made.builder->BackupHardDisk(vtest::TestDiskParameters(*disk), disk.get(),
                                              &everything, 1, nullptr, nullptr, false)),
            Text(nullptr));
  resizer::PartitionMapHeader header{};
  made.ChunkMap(1, header);
  EXPECT_EQ(uint64_t(header.sectorsPerCluster) * header.clustersPerChunk * kSectorSize, kMost);
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));

  auto reader = OpenReader(made.medium->bytes());
  EXPECT_EQ(FirstDifference(*reader, 1, *disk, kSectors), -1);
  std::unique_ptr<simpledisk> stream = reader->OpenDiskStream(2);
  ASSERT_NE(stream, nullptr);
  std::vector<uint8_t> stored(size_t(kSectors) * kSectorSize);
  uint32_t done = 0;
  ASSERT_TRUE(stream->sector_op(kSectorRead, 0, stored.data(), kSectors, done));
  EXPECT_EQ(stored, disk->memory()->bytes());
}

// A stamp that no longer matches the block's means the volume changed since it was loaded: the
// parameters are loaded again through the snapshot, and the caller's block takes them, keeping
// its own region.
TEST(PartitionBackup, AStampMismatchReloadsTheParameters) {
  resizer::RegisterNoFSProcessor();
  struct Case {
    uint64_t snapshotStamp;
    bool reloaded;
  };
  for (const Case& c : {Case{7, false}, Case{8, true}}) {
    SCOPED_TRACE(c.snapshotStamp);
    auto disk = PatternDisk(1100);
    ScriptedSnapshot snapshot(disk.get(), 1000);
    snapshot.stamp = c.snapshotStamp;
    resizer::PartitionParameters block = Block(*disk, 1000, resizer::kFsNone);
    block.startSector = 100;
    block.snapshotStamp = 7;
    block.trackedSectors = {100, 0, 0, 0};
    block.fileCount = 77;  // what a stale load left
    Builder made;
    ASSERT_EQ(
        Text(made.builder->BackupPartition(&snapshot, block, Placement(false), nullptr, false)),
        Text(nullptr));
    EXPECT_EQ(block.fileCount, c.reloaded ? 0u : 77u);
    EXPECT_EQ(block.disk, disk.get());
    EXPECT_EQ(block.startSector, 100u);
    EXPECT_EQ(block.regionSectors, 1000u);
    EXPECT_EQ(block.trackedSectors[0], 100u);
    EXPECT_EQ(made.builder->ItemAt(1)->AsPartition()->parameters.fileCount, block.fileCount);
  }
}

// A file system of type 7 to the builder: a boot region of 16 sectors, a gap up to 512, then
// blocks of 4 sectors of which every third is used.
class UsedBlocksDouble : public resizer::FSProcessor {
 public:
  static constexpr uint32_t kAreaStart = 512;

  uint32_t GetType() const override { return resizer::kFsHpfs; }
  void ReadSuperblock() override {
    blockSectors = 4;
    blockCount = (regionSectors - kAreaStart) / 4;
  }
  void ReadControlStructures(uint32_t, const resizer::PartitionParameters*) override {}
  void CalculateParameters(const resizer::FormatParameters&, FSProcessor*) override {
    throw resizer::Error(resizer::kFormatImpossible);
  }
  void Resize(FSProcessor&) override { throw resizer::Error(resizer::kResizeImpossible); }
  void Format() override { throw resizer::Error(resizer::kFormatImpossible); }
  void GetBitmap(resizer::Bitmap& used) override {
    used.Allocate(blockCount);
    for (uint32_t block = 0; block < blockCount; block += 3) used.Set(block);
  }
  void GetRegionBounds(resizer::NumberArray& bounds) override {
    bounds.Resize(3, kAreaStart);
    bounds.Set(1, 16);
    bounds.Set(2, kAreaStart);
  }
};

TEST(PartitionBackup, FileSystemModeImagesTheRegionsAndTheUsedBlocks) {
  vtest::ScopedWorkerLimit oneWorker(1);
  struct Registration {
    Registration() {
      resizer::SetFSProcessorCreator(resizer::kFsHpfs, [] {
        return std::unique_ptr<resizer::FSProcessor>(std::make_unique<UsedBlocksDouble>());
      });
    }
    ~Registration() { resizer::SetFSProcessorCreator(resizer::kFsHpfs, nullptr); }
  } registration;
  constexpr uint32_t kArea = UsedBlocksDouble::kAreaStart;
  constexpr uint32_t kSectors = kArea + 4 * 1000 + 2;  // 1000 blocks, 2 sectors to spare
  auto disk = PatternDisk(kSectors);
  ScriptedSnapshot snapshot(disk.get(), kSectors);
  snapshot.urgent = {kArea + 4 * 900 + 1};  // in the last chunk
  resizer::PartitionParameters block = Block(*disk, kSectors, resizer::kFsHpfs);
  block.blockSectors = 4;
  Builder made;
  ASSERT_EQ(Text(made.builder->BackupPartition(&snapshot, block, Placement(false), nullptr, false)),
            Text(nullptr));
  ASSERT_TRUE(snapshot.started);
  EXPECT_EQ(snapshot.started->base, kArea);
  EXPECT_EQ(snapshot.started->sectorsPerUnit, 4u);
  EXPECT_EQ(snapshot.started->units, 1000u);
  EXPECT_EQ(snapshot.started->bits, 1000u);
  ASSERT_EQ(snapshot.started->words.size(), 32u);
  EXPECT_EQ(snapshot.started->words[0], 0x49249249u);  // blocks 0, 3, 6, ... 30
  EXPECT_EQ(snapshot.checked, (Writes{{16, kArea - 16}}));
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));

  resizer::PartitionMapHeader header{};
  const auto entries = made.ChunkMap(1, header);
  EXPECT_EQ(header.sectorsPerCluster, 4u);
  EXPECT_EQ(WriteOrder(entries), (std::vector<uint32_t>{0, 8, 1, 2, 3, 4, 5, 6, 7}));
  auto reader = OpenReader(made.medium->bytes());
  resizer::PartitionParameters stored{};
  resizer::PartitionPlacement placement{};
  ASSERT_EQ(Text(reader->GetStoredPartitionParameters(1, stored, placement)), Text(nullptr));
  EXPECT_EQ(stored.fsType, resizer::kFsHpfs);
  EXPECT_EQ(placement.sectorCopy, 0);
  auto expected = Expected(*disk, kSectors, [&](uint32_t s) {
    return s < 16 || (s >= kArea && s < kArea + 4000 && (s - kArea) / 4 % 3 == 0);
  });
  EXPECT_EQ(FirstDifference(*reader, 1, *expected, kSectors), -1);
}

// ---- A FAT32 volume made by mkfs.fat, imaged sector by sector ----

class Fat32Image {
 public:
  // The smallest FAT32 that mkfs.fat makes with one-sector clusters: more than 65,525 clusters.
  static constexpr uint32_t kSectors = (34u << 20) / kSectorSize;

  Fat32Image() : path_(dir_ / "fat32.img") {
    std::ofstream(path_, std::ios::binary).close();
    if (::truncate(path_.c_str(), off_t(kSectors) * kSectorSize) != 0)
      throw std::runtime_error("truncate");
    Run({"mkfs.fat", "-F", "32", "-s", "1", "-n", "VELMORA", path_});
    std::mt19937 random(3);
    std::string text, noise(300 << 10, '\0');
    while (text.size() < (1 << 20))
      text += "the partition " + std::to_string(random() % 1000) + "\n";
    for (char& byte : noise) byte = char(random());
    const std::pair<const char*, std::string> files[] = {
        {"README.TXT", "A small file.\n"}, {"WORDS.TXT", text}, {"NOISE.BIN", noise}};
    for (const auto& [name, bytes] : files) {
      vtest::WriteFileBytes(dir_ / name, bytes);
      Run({"mcopy", "-i", path_, dir_ / name, std::string("::/") + name});
    }
  }
  const std::string& path() const { return path_; }

 private:
  static void Run(const std::vector<std::string>& argv) {
    vtest::CheckerResult result = vtest::RunChecker(argv);
    if (result.exit_code != 0) throw std::runtime_error(argv[0] + " failed: " + result.err);
  }

  vtest::TempDir dir_;
  std::string path_;
};

vtest::CheckerResult CheckArchive(const std::vector<uint8_t>& archive, const std::string& source) {
  vtest::TempDir dir;
  const std::string path = dir / "archive.img";
  vtest::WriteFileVector(path, archive);
  return vtest::RunArchiveCheck(
      {path, "--source", source, "--sector-size", "512", "--expect-items", "set,partition"});
}

class Fat32SectorBackup : public testing::TestWithParam<unsigned> {};

TEST_P(Fat32SectorBackup, ReadsBackEqualToTheVolume) {
  if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mcopy"))
    GTEST_SKIP() << "dosfstools and mtools are not installed";
  vtest::ScopedWorkerLimit workers(GetParam());
  const Fat32Image image;
  auto disk = vtest::FileDisk::OpenImage(image.path(), kSectorSize, true);
  ASSERT_TRUE(disk);
  Builder made;
  resizer::PartitionParameters block = Block(*disk, Fat32Image::kSectors, resizer::kFsFat32);
  progressCalls.clear();
  ASSERT_EQ(
      Text(made.builder->BackupPartitionDirect(block, Placement(true), RecordProgress, false)),
      Text(nullptr));
  EXPECT_EQ(progressCalls.back(), std::make_pair(Fat32Image::kSectors, Fat32Image::kSectors));
  ASSERT_EQ(Text(made.builder->Close()), Text(nullptr));

  // 256 KiB chunks of 512 sectors: the map ends with the partition's last chunk, short of the
  // stream's capacity of two more.
  resizer::PartitionMapHeader header{};
  const auto entries = made.ChunkMap(1, header);
  EXPECT_EQ(header.sectorsPerCluster * header.clustersPerChunk, 512u);
  EXPECT_EQ(header.gridOffset, 0u);
  EXPECT_EQ(entries.size(), Fat32Image::kSectors / 512);

  auto reader = OpenReader(made.medium->bytes());
  resizer::PartitionParameters stored{};
  resizer::PartitionPlacement placement{};
  ASSERT_EQ(Text(reader->GetStoredPartitionParameters(1, stored, placement)), Text(nullptr));
  EXPECT_EQ(stored.fsType, resizer::kFsFat32);
  EXPECT_EQ(placement.sectorCopy, 1);
  EXPECT_EQ(FirstDifference(*reader, 1, *disk, Fat32Image::kSectors), -1);

  // Once, over the archive of the parallel workers, is enough for the outside checker.
  if (GetParam() > 1) {
    const vtest::CheckerResult check = CheckArchive(made.medium->bytes(), image.path());
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Workers, Fat32SectorBackup, testing::Values(1u, 8u));

}  // namespace

}  // namespace VELMORA_TEST_FILE
