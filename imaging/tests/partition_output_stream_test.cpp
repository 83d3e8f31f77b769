// The partition output stream driven directly, as the copy loop drives it, into an in-memory
// medium; the archives are read back through the reader's partition stream, decoded with the
// format's own map decoder where a test needs the chunk table, and checked by the independent
// archive checker.

#include "imaging/backup/partition_output_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tests/watchdog.h"
#include "files/control_request.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/tests/thrown_message.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/record.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/checker.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::BackupImageBuilderImp;
using resizer::ErrorText;
using resizer::PartitionChunkEntry;
using resizer::PartitionParameters;
using vtest::PatternSectors;
using vtest::Text;
using Bytes = std::vector<uint8_t>;
using OutputStream = BackupImageBuilderImp::OutputStream;

constexpr uint32_t kSectorSize = 512;

BackupImageBuilder::Parameters Options(uint32_t chunkSectors, int method = 5, bool digests = true) {
  BackupImageBuilder::Parameters options;
  options.compressionMethod = method;
  options.chunkSize = chunkSectors * kSectorSize;
  options.digests = digests ? 1 : 0;
  return options;
}

// A FAT16 block with 4-sector clusters whose data area starts at sector dataStart.
PartitionParameters FatBlock(uint32_t sectors, uint32_t dataStart = 1000) {
  PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, sectors);
  block.fsType = resizer::kFsFat16;
  block.blockSectors = 4;
  block.metaStart = 4;
  block.fatCount = 2;
  block.fatSectors = (dataStart - 4 - 40) / 2;
  block.rootDirSectors = dataStart - 4 - 2 * block.fatSectors;
  return block;
}

// Partition sectors first to first + count - 1, written in one call.
struct SectorRun {
  uint32_t first;
  uint32_t count;
};

// What the partition reads back as: the written sectors, zeros elsewhere.
Bytes Expected(const Bytes& source, const std::vector<SectorRun>& runs) {
  Bytes expected(source.size(), 0);
  for (const SectorRun& run : runs) {
    const size_t from = size_t(run.first) * kSectorSize;
    std::copy_n(source.begin() + long(from), size_t(run.count) * kSectorSize,
                expected.begin() + long(from));
  }
  return expected;
}

// A builder over a memory medium that it owns; the medium's bytes are the archive.
struct Medium {
  vtest::MemFile* file;
  std::unique_ptr<BackupImageBuilderImp> builder;
};

Medium NewMedium(const BackupImageBuilder::Parameters& options,
                 std::function<bool(control_request*)> onControl = {}) {
  auto file = std::make_unique<vtest::MemFile>();
  file->on_control = std::move(onControl);
  Medium medium{file.get(), nullptr};
  medium.builder = std::make_unique<BackupImageBuilderImp>(std::move(file));
  medium.builder->SetOptions(options);
  return medium;
}

void WriteRuns(OutputStream& stream, const Bytes& source, const std::vector<SectorRun>& runs) {
  for (const SectorRun& run : runs) {
    uint32_t done = 0;
    auto* sectors = const_cast<uint8_t*>(&source[size_t(run.first) * kSectorSize]);
    ASSERT_TRUE(stream.sector_op(kSectorWrite, run.first, sectors, run.count, done));
    ASSERT_EQ(done, run.count);
  }
}

// One partition backup through the stream, then Close: the archive's bytes.
Bytes BackUp(BackupImageBuilderImp& builder, vtest::MemFile& file, const PartitionParameters& block,
             bool sectorCopy, const Bytes& source, const std::vector<SectorRun>& runs) {
  builder.AddBackupSet();
  uint64_t mapOffset = 0, digestOffset = 0;
  uint32_t mapLength = 0, digestLength = 0;
  {
    OutputStream stream(builder, block, sectorCopy);
    WriteRuns(stream, source, runs);
    stream.Finish(mapOffset, mapLength, digestOffset, digestLength);
  }
  builder.AddPartition(block, resizer::UnsetPartitionPlacement(), mapOffset, mapLength,
                       digestOffset, digestLength);
  if (ErrorText failure = builder.Close()) throw std::runtime_error("Close: " + Text(failure));
  return file.bytes();
}

// Every sector of the archive's partition item, read through the reader's partition stream.
Bytes ReadBack(const Bytes& archive, uint32_t sectors) {
  std::unique_ptr<BackupImageReader> reader;
  if (ErrorText failure = OpenBackupImageReader(std::make_unique<vtest::MemFile>(archive), reader))
    throw std::runtime_error("open: " + Text(failure));
  std::unique_ptr<simpledisk> stream = reader->OpenPartitionStream(1);
  if (!stream) throw std::runtime_error("no partition stream");
  Bytes read(size_t(sectors) * kSectorSize);
  uint32_t done = 0;
  if (!stream->sector_op(kSectorRead, 0, read.data(), sectors, done))
    throw std::runtime_error("partition stream read failed");
  return read;
}

// The chunk map and digest table of the archive's last partition item, decoded.
struct ItemMap {
  resizer::PartitionMapHeader header{};
  std::vector<PartitionChunkEntry> chunks;
  uint64_t digestOffset = 0;
  uint32_t digestLength = 0;

  uint32_t PresentChunks() const {
    return uint32_t(std::count_if(chunks.begin(), chunks.end(),
                                  [](const PartitionChunkEntry& e) { return e.storedSize != 0; }));
  }
};

ItemMap MapOf(const Bytes& archive) {
  const uint32_t tailLength =
      resizer::DecodeTrailer(std::span<const uint8_t, resizer::kTrailerSize>(
          archive.data() + archive.size() - resizer::kTrailerSize, resizer::kTrailerSize));
  const resizer::ArchiveTail tail = resizer::DecodeTail(
      std::span(archive).subspan(archive.size() - resizer::kTrailerSize - tailLength, tailLength));
  ItemMap map;
  resizer::ForEachItemBlock(
      std::span(archive).subspan(tail.itemsOffset, tail.itemsLength),
      [&](std::span<const uint8_t> block) {
        resizer::RecordReader records;
        records.Parse(block.data(), block.size());
        if (records.Find(resizer::archive_id::kCreationTime)) return;
        uint64_t offset = 0;
        uint32_t length = 0;
        records.GetInteger(resizer::archive_id::kMapOffset, offset);
        records.GetInteger(resizer::archive_id::kMapLength, length);
        records.GetInteger(resizer::archive_id::kDigestOffset, map.digestOffset);
        records.GetInteger(resizer::archive_id::kDigestLength, map.digestLength);
        resizer::DecodePartitionChunkMap(std::span(archive).subspan(offset, length), map.header,
                                         map.chunks);
      });
  return map;
}

// The independent checker on the archive, with the image it must hold (partition start 0).
vtest::CheckerResult Check(const Bytes& archive, const Bytes& image) {
  vtest::TempDir dir;
  const std::string archivePath = dir / "archive.img";
  const std::string imagePath = dir / "partition.img";
  vtest::WriteFileVector(archivePath, archive);
  vtest::WriteFileVector(imagePath, image);
  return vtest::RunArchiveCheck({archivePath, "--source", imagePath, "--sector-size", "512"});
}

// Runs body under the watchdog; whatever it throws fails the test instead of ending the program.
void Watched(const char* what, const std::function<void()>& body) {
  core_test::FinishWithin(what, [&] {
    try {
      body();
    } catch (const resizer::Error& error) {
      ADD_FAILURE() << what << ": " << Text(error.Message());
    } catch (const std::exception& error) {
      ADD_FAILURE() << what << ": " << error.what();
    }
  });
}

// ---- Creation ----

TEST(PartitionOutputStream, GeometryFollowsTheClusterSizeAndTheFatDataArea) {
  struct Case {
    const char* name;
    uint32_t chunkSectors;
    PartitionParameters block;
    bool sectorCopy;
    uint32_t sectorsPerCluster, clustersPerChunk, gridOffset, capacity;
  };
  auto raw = [](uint32_t sectors, uint32_t blockSectors) {
    PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, sectors);
    block.blockSectors = blockSectors;
    return block;
  };
  const Case cases[] = {
      {"FAT data at 1000, 64-sector spans", 64, FatBlock(4000), false, 4, 16, 24, 64},
      {"the same imaged sector by sector", 64, FatBlock(4000), true, 4, 16, 0, 64},
      {"FAT data on a span boundary", 64, FatBlock(4000, 1024), false, 4, 16, 0, 64},
      {"cluster above the chunk is halved", 16, raw(1000, 64), false, 16, 1, 0, 64},
      {"halved to an odd size still above the chunk", 2, raw(100, 12), false, 1, 2, 0, 52},
      {"halved to an odd size that fits", 8, raw(100, 40), false, 5, 1, 0, 22},
      {"cluster size 0 counts as 1", 8, raw(100, 0), false, 1, 8, 0, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Medium medium = NewMedium(Options(c.chunkSectors));
    OutputStream stream(*medium.builder, c.block, c.sectorCopy);
    EXPECT_EQ(stream.SectorsPerCluster(), c.sectorsPerCluster);
    EXPECT_EQ(stream.ClustersPerChunk(), c.clustersPerChunk);
    EXPECT_EQ(stream.GridOffset(), c.gridOffset);
    EXPECT_EQ(stream.ChunkCapacity(), c.capacity);
    const uint32_t span = c.sectorsPerCluster * c.clustersPerChunk;
    EXPECT_EQ(stream.last_sector, span * c.capacity - c.gridOffset - 1);
    EXPECT_EQ(stream.sector_size, kSectorSize);
    EXPECT_EQ(stream.cylinders, (stream.last_sector + 1) / (63 * 16));
  }
}

// ---- Round trips ----

// A FAT volume with 4-sector clusters on a grid shifted by 24: runs that start and end inside
// clusters, share a cluster, skip clusters, cross chunk boundaries and reach the last sector.
const std::vector<SectorRun> kFatRuns = {{0, 3},    {5, 1},    {999, 2},    {1010, 130},
                                         {1200, 1}, {1203, 1}, {2500, 700}, {3990, 10}};

TEST(PartitionOutputStream, ArchiveReadsBackTheWrittenSectorsWithEveryCoderAndWorkerCount) {
  struct Case {
    int method;
    unsigned workers;
    bool digests;
  };
  const Case cases[] = {{5, 1, true}, {5, 3, true}, {0, 3, true}, {1, 2, false}};
  const PartitionParameters block = FatBlock(4000);
  const Bytes source = PatternSectors(4000, 7);
  const Bytes expected = Expected(source, kFatRuns);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << ", " << c.workers << " workers"
                                    << (c.digests ? "" : ", no digests"));
    Bytes archive;
    // Only what runs threads is watched: the checker is a program of its own, whose start-up
    // on a loaded machine says nothing about a hang.
    Watched("round trip", [&] {
      vtest::ScopedWorkerLimit limit(c.workers);
      int paddingRequests = 0;
      Medium medium = NewMedium(Options(64, c.method, c.digests), [&](control_request* request) {
        if (request->code != files::kWpad) return false;
        ++paddingRequests;
        return true;  // answered, adding nothing
      });
      archive = BackUp(*medium.builder, *medium.file, block, false, source, kFatRuns);

      EXPECT_TRUE(ReadBack(archive, 4000) == expected) << "read back differs";
      const ItemMap map = MapOf(archive);
      EXPECT_EQ(map.header.gridOffset, 24u);
      EXPECT_EQ(map.header.stored, c.method == 0);
      EXPECT_EQ(map.digestLength, c.digests ? 16 * map.PresentChunks() : 0u);
      EXPECT_EQ(paddingRequests, int(map.PresentChunks()) + 1)
          << "WPAD at the start and after each chunk";
    });
    if (archive.empty()) continue;
    const vtest::CheckerResult check = Check(archive, expected);
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  }
}

TEST(PartitionOutputStream, ChunkCountEndsAtTheLastUsedChunk) {
  // 40 chunks of 64 sectors; the last written cluster lies in chunk 5.
  const PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, 40 * 64);
  const Bytes source = PatternSectors(40 * 64, 3);
  const std::vector<SectorRun> runs = {{10, 5}, {2 * 64, 64}, {5 * 64 + 63, 1}};
  Medium medium = NewMedium(Options(64));
  const Bytes archive = BackUp(*medium.builder, *medium.file, block, true, source, runs);

  const ItemMap map = MapOf(archive);
  ASSERT_EQ(map.chunks.size(), 6u);
  for (uint32_t chunk : {1u, 3u, 4u}) EXPECT_EQ(map.chunks[chunk].storedSize, 0u) << chunk;
  EXPECT_EQ(map.header.storedClusters, 5u + 64u + 1u);
  EXPECT_TRUE(ReadBack(archive, 40 * 64) == Expected(source, runs));
}

// ---- Misuse ----

TEST(PartitionOutputStream, RefusesReadsOverwritesAndWritesOutsideTheGrid) {
  struct Case {
    const char* name;
    std::vector<SectorRun> runs;
    int32_t lastOp;
    const char* message;
  };
  const char* const kOverwrite = "Internal error: attempt to overwrite sector in OutputStream";
  const char* const kRead = "Internal error: attempt to read from PartitionOutputStream";
  const char* const kOutside = "Internal error: attempt to write outside OutputStream";
  // 256 sectors: a capacity of 6 chunks of 64, so 384 grid sectors.
  const Case cases[] = {
      {"a sector below the fill position", {{10, 1}, {9, 1}}, kSectorWrite, kOverwrite},
      {"back to a chunk already handed on", {{10, 1}, {70, 1}, {20, 1}}, kSectorWrite, kOverwrite},
      {"a read", {{0, 1}}, kSectorRead, kRead},
      {"past the grid", {{380, 5}}, kSectorWrite, kOutside},
      {"an empty write anywhere", {{10, 1}, {0, 0}}, kSectorWrite, "(success)"},
  };
  const Bytes source = PatternSectors(400, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Medium medium = NewMedium(Options(64));
    OutputStream stream(*medium.builder, vtest::RawPartitionBlock(kSectorSize, 256), true);
    std::vector<SectorRun> leading(c.runs.begin(), c.runs.end() - 1);
    WriteRuns(stream, source, leading);
    const SectorRun last = c.runs.back();
    uint32_t done = 0;
    EXPECT_EQ(Text(ThrownMessage([&] {
                stream.sector_op(c.lastOp, last.first,
                                 const_cast<uint8_t*>(&source[size_t(last.first) * kSectorSize]),
                                 last.count, done);
              })),
              c.message);
  }
}

// ---- Failures of the medium ----

TEST(PartitionOutputStream, MediumFailureEndsTheBackupWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(vtest::MemFile::Faults&)> fault;
    const char* message;
  };
  const Case cases[] = {
      {"a write error", [](vtest::MemFile::Faults& f) { f.write_fails_at = 20000; }, "Write error"},
      {"a full medium", [](vtest::MemFile::Faults& f) { f.capacity = 20000; }, "Disk is full"},
  };
  const Bytes source = PatternSectors(4096, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watched("medium failure", [&] {
      vtest::ScopedWorkerLimit limit(4);
      Medium medium = NewMedium(Options(64));
      c.fault(medium.file->faults());
      auto stream = std::make_unique<OutputStream>(
          *medium.builder, vtest::RawPartitionBlock(kSectorSize, 4096), true);
      // The failure reaches the feeder at a later write or at Finish, never not at all.
      const std::string message = Text(ThrownMessage([&] {
        WriteRuns(*stream, source, {{0, 4096}});
        uint64_t mapOffset = 0, digestOffset = 0;
        uint32_t mapLength = 0, digestLength = 0;
        stream->Finish(mapOffset, mapLength, digestOffset, digestLength);
      }));
      EXPECT_EQ(message, c.message);
      stream.reset();
    });
  }
}

TEST(PartitionOutputStream, DestructionAbandonsQueuedChunks) {
  Watched("abandoned stream", [] {
    vtest::ScopedWorkerLimit limit(2);
    Medium medium = NewMedium(Options(64, 9));
    const Bytes source = PatternSectors(8192, 11);
    {
      OutputStream stream(*medium.builder, vtest::RawPartitionBlock(kSectorSize, 8192), true);
      WriteRuns(stream, source, {{0, 8192}});
    }  // the leak checker sees any chunk that is not released
    EXPECT_LT(medium.file->bytes().size(), source.size() / 2) << "finished the queued chunks";
  });
}

// ---- Incremental backups ----

// A builder with an earlier map of the partition, as an appender hands it over.
class IncrementalBuilder : public BackupImageBuilderImp {
 public:
  IncrementalBuilder(std::unique_ptr<o_file> output, const ItemMap& earlier, Bytes packedDigests)
      : BackupImageBuilderImp(std::move(output)),
        earlier_(earlier),
        digests_(std::move(packedDigests)) {}

  bool TakeChunkMap(const PartitionParameters& block, bool, uint32_t& sectorsPerCluster,
                    uint32_t& clustersPerChunk, uint32_t& chunkCapacity, uint32_t& gridOffset,
                    std::vector<PartitionChunkEntry>& chunkTable,
                    std::vector<uint8_t>& digestTable) override {
    sectorsPerCluster = earlier_.header.sectorsPerCluster;
    clustersPerChunk = earlier_.header.clustersPerChunk;
    gridOffset = earlier_.header.gridOffset;
    const uint32_t span = sectorsPerCluster * clustersPerChunk;
    chunkCapacity =
        std::max<uint32_t>(uint32_t(earlier_.chunks.size()), block.regionSectors / span + 2);
    chunkTable = earlier_.chunks;
    chunkTable.resize(chunkCapacity, PartitionChunkEntry{0, 0});
    digestTable.assign(size_t(chunkCapacity) * 16, 0);
    size_t packed = 0;
    for (size_t chunk = 0; chunk < earlier_.chunks.size(); ++chunk) {
      if (earlier_.chunks[chunk].storedSize == 0) continue;
      std::copy_n(&digests_[16 * packed++], 16, &digestTable[16 * chunk]);
    }
    return true;
  }

 private:
  ItemMap earlier_;
  Bytes digests_;
};

TEST(PartitionOutputStream, UnchangedChunksOfAnEarlierMapAreNotWrittenAgain) {
  const PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, 512);
  const Bytes first = PatternSectors(512, 21);
  Medium medium = NewMedium(Options(64));
  const Bytes earlierArchive =
      BackUp(*medium.builder, *medium.file, block, true, first, {{0, 512}});
  const ItemMap earlier = MapOf(earlierArchive);
  ASSERT_EQ(earlier.PresentChunks(), 8u);
  const Bytes packed(earlierArchive.begin() + long(earlier.digestOffset),
                     earlierArchive.begin() + long(earlier.digestOffset + earlier.digestLength));

  // Chunk 3 changes, chunk 6 is no longer used.
  Bytes second = first;
  second[3 * 64 * kSectorSize + 100] ^= 0xFF;
  const std::vector<SectorRun> runs = {{0, 6 * 64}, {7 * 64, 64}};

  // The archive grows in place: the medium reports the earlier bytes as its first filler.
  auto file = std::make_unique<vtest::MemFile>(earlierArchive);
  file->seek(earlierArchive.size());
  bool started = false;
  file->on_control = [&](control_request* request) {
    if (request->code != files::kWpad) return false;
    static_cast<wpad_request*>(request)->count = started ? 0 : uint32_t(earlierArchive.size());
    started = true;
    return true;
  };
  vtest::MemFile* grown = file.get();
  IncrementalBuilder builder(std::move(file), earlier, packed);
  builder.SetOptions(Options(64));
  const Bytes archive = BackUp(builder, *grown, block, true, second, runs);

  const ItemMap map = MapOf(archive);
  ASSERT_EQ(map.chunks.size(), 8u);
  for (uint32_t chunk : {0u, 1u, 2u, 4u, 5u, 7u})
    EXPECT_EQ(map.chunks[chunk], earlier.chunks[chunk]) << "chunk " << chunk << " written again";
  EXPECT_GE(map.chunks[3].offset, earlierArchive.size());
  EXPECT_EQ(map.chunks[6].storedSize, 0u) << "a chunk no longer used stays listed";
  EXPECT_EQ(map.digestLength, 16u * 7);

  Medium fresh = NewMedium(Options(64));
  const Bytes full = BackUp(*fresh.builder, *fresh.file, block, true, second, runs);
  EXPECT_LT(archive.size() - earlierArchive.size(), full.size() / 3)
      << "no smaller than a full backup";
  const Bytes expected = Expected(second, runs);
  EXPECT_TRUE(ReadBack(archive, 512) == expected);
  const vtest::CheckerResult check = Check(archive, expected);
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
