// The read-ahead window of the partition stream: what it hands out is what the archive holds,
// chunk by chunk, whether read in order, after a jump back, past damage or a read fault; each
// chunk is decoded once on a pass; the archive is read front to back and only within the
// volumes the medium holds.
#include "imaging/backup/chunk_read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/control_request.h"
#include "fsproc/generic/bitmap.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using Bytes = std::vector<uint8_t>;
using resizer::ChunkReadAhead;
using vtest::Text;

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kSectorsPerCluster = 2;
constexpr uint32_t kClustersPerChunk = 8;
constexpr uint32_t kChunkSectors = kSectorsPerCluster * kClustersPerChunk;
constexpr uint32_t kChunks = 48;
constexpr uint32_t kFsSectors = kChunks * kChunkSectors;
constexpr uint32_t kClusterBytes = kSectorsPerCluster * kSectorSize;

// Chunks 10 and 11 store nothing; elsewhere every fifth cluster is left out.
bool Stored(uint32_t cluster) {
  const uint32_t chunk = cluster / kClustersPerChunk;
  return chunk != 10 && chunk != 11 && cluster % 5 != 3;
}

const Bytes& Source() {
  static const Bytes source = vtest::PatternSectors(kFsSectors, 14);
  return source;
}

Bytes BuildArchive(int method) {
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile* medium = file.get();
  vtest::PartitionArchiveBuilder builder(std::move(file));
  vtest::PartitionLayout layout;
  layout.sectorsPerCluster = kSectorsPerCluster;
  layout.clustersPerChunk = kClustersPerChunk;
  layout.method = method;
  std::vector<bool> stored(kChunks * kClustersPerChunk);
  for (uint32_t c = 0; c < stored.size(); ++c) stored[c] = Stored(c);
  builder.AddPartition(vtest::RawPartitionBlock(kSectorSize, kFsSectors),
                       resizer::UnsetPartitionPlacement(), layout, Source(), stored);
  if (resizer::ErrorText error = builder.Close())
    throw std::runtime_error("close failed: " + Text(error));
  return medium->bytes();
}

// What a chunk decodes to: its bitmap, then its stored clusters one after another.
Bytes ExpectedChunk(uint32_t chunk) {
  Bytes bytes(1, 0);
  for (uint32_t c = 0; c < kClustersPerChunk; ++c) {
    const uint32_t cluster = chunk * kClustersPerChunk + c;
    if (!Stored(cluster)) continue;
    bytes[0] |= uint8_t(1u << c);
    const uint8_t* from = &Source()[size_t(cluster) * kClusterBytes];
    bytes.insert(bytes.end(), from, from + kClusterBytes);
  }
  return bytes;
}

bool Present(uint32_t chunk) { return chunk != 10 && chunk != 11; }

// A medium that notes every read (offset, length, whether off the test's thread) and can answer
// "GVBN" with volumes of a fixed size around its position.
class NotingFile : public vtest::MemFile {
 public:
  struct Read {
    uint64_t offset;
    uint32_t length;
    bool onWorker;
    uint64_t runStart;  // the volumes the medium last said it holds
    uint64_t runEnd;
  };

  NotingFile(Bytes bytes, uint64_t volumeBytes)
      : MemFile(std::move(bytes)), volumeBytes_(volumeBytes) {
    on_control = [this](control_request* request) { return Answer(request); };
  }

  void read(void* buffer, uint32_t length, uint32_t& done) override {
    {
      std::lock_guard hold(lock_);
      reads_.push_back(
          {position(), length, std::this_thread::get_id() != main_, runStart_, runEnd_});
    }
    MemFile::read(buffer, length, done);
  }

  std::vector<Read> Reads() {
    std::lock_guard hold(lock_);
    return reads_;
  }
  void Forget() {
    std::lock_guard hold(lock_);
    reads_.clear();
  }

 private:
  bool Answer(control_request* request) {
    if (request->code != files::kGvbn || volumeBytes_ == 0) return false;
    auto& run = *static_cast<gvbn_request*>(request);
    run.offset = position() / volumeBytes_ * volumeBytes_;
    run.length = volumeBytes_;
    std::lock_guard hold(lock_);
    runStart_ = run.offset;
    runEnd_ = run.offset + run.length;
    return true;
  }

  const uint64_t volumeBytes_;
  const std::thread::id main_ = std::this_thread::get_id();
  std::mutex lock_;
  std::vector<Read> reads_;
  uint64_t runStart_ = 0;
  uint64_t runEnd_ = UINT64_MAX;
};

struct Window {
  explicit Window(const Bytes& archive, uint64_t volumeBytes = 0, bool readAhead = true) {
    auto file = std::make_unique<NotingFile>(archive, volumeBytes);
    medium = file.get();
    if (resizer::ErrorText error = OpenBackupImageReader(std::move(file), reader))
      throw std::runtime_error("not opened: " + Text(error));
    auto& imp = dynamic_cast<resizer::BackupImageReaderImp&>(*reader);
    map = std::make_unique<resizer::BackupImageOpener::InputStream>(imp, imp.PartitionAt(1));
    chunks = std::make_unique<resizer::PartitionChunks>(*map);
    window = std::make_unique<ChunkReadAhead>(imp, *chunks, readAhead);
    medium->Forget();
  }

  // The chunk as the window hands it out; empty when it throws, with the message.
  Bytes Get(uint32_t chunk, std::string* failure = nullptr) {
    try {
      const uint8_t* decoded = window->Get(chunk);
      return Bytes(decoded, decoded + window->HeldLength());
    } catch (const resizer::Error& error) {
      if (failure) *failure = Text(error.Message());
      return {};
    }
  }

  const resizer::PartitionChunkEntry& Entry(uint32_t chunk) const { return map->Chunks()[chunk]; }

  std::unique_ptr<BackupImageReader> reader;
  NotingFile* medium = nullptr;
  std::unique_ptr<resizer::BackupImageOpener::InputStream> map;
  std::unique_ptr<resizer::PartitionChunks> chunks;
  std::unique_ptr<ChunkReadAhead> window;
};

// Reads every chunk in order the way the stream does, expecting the archive's content.
void ReadInOrder(Window& w, uint32_t from = 0) {
  for (uint32_t chunk = from; chunk < kChunks; ++chunk) {
    if (!Present(chunk)) {
      w.window->Passed(chunk);
      continue;
    }
    EXPECT_EQ(w.Get(chunk), ExpectedChunk(chunk)) << "chunk " << chunk;
  }
}

TEST(ChunkReadAhead, HandsOutEachChunkAsStoredDecodingItOnceAndReadingFrontToBack) {
  for (unsigned workers : {1u, 3u}) {
    for (int method : {0, 5}) {
      SCOPED_TRACE("workers " + std::to_string(workers) + ", method " + std::to_string(method));
      vtest::ScopedWorkerLimit limit(workers);
      Window w(BuildArchive(method));
      ASSERT_EQ(w.window->Capacity(), workers * 4);
      ReadInOrder(w);
      EXPECT_EQ(w.window->DecodeCount(), kChunks - 2) << "no chunk decoded twice";
      const std::vector<NotingFile::Read> reads = w.medium->Reads();
      ASSERT_EQ(reads.size(), kChunks - 2);
      bool ahead = false;
      for (size_t i = 0; i < reads.size(); ++i) {
        ahead = ahead || reads[i].onWorker;
        if (i > 0) {
          EXPECT_LT(reads[i - 1].offset, reads[i].offset) << "read " << i;
        }
      }
      EXPECT_TRUE(ahead) << "no chunk was read ahead";

      // A reader that goes back (as the FAT copy does for its root) sees the chunks as
      // stored, then reads on from there.
      for (uint32_t chunk : {0u, 1u, 40u, 2u, 3u, 4u})
        EXPECT_EQ(w.Get(chunk), ExpectedChunk(chunk)) << "chunk " << chunk;
      ReadInOrder(w, 5);
    }
  }
}

TEST(ChunkReadAhead, DamageAndReadFaultsFailTheirChunkOnlyWhenItIsAskedFor) {
  struct Case {
    const char* name;
    bool readFault;
    int method;
    const char* message;
  };
  const Case cases[] = {{"damaged stored chunk", false, 0, "Image corrupted"},
                        {"damaged zlib chunk", false, 5, "Image corrupted"},
                        {"read fault", true, 5, "Read error"}};
  constexpr uint32_t kBad = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::ScopedWorkerLimit limit(2);
    Window w(BuildArchive(c.method));
    const resizer::PartitionChunkEntry& bad = w.Entry(kBad);
    const uint64_t at = bad.offset + bad.storedSize - 2;
    if (c.readFault) {
      w.medium->faults().read_fails_at = at;
    } else {
      w.medium->bytes()[at] ^= 0x40;
    }
    for (uint32_t chunk = 0; chunk < kChunks; ++chunk) {
      if (!Present(chunk)) {
        w.window->Passed(chunk);
        continue;
      }
      std::string failure;
      const Bytes got = w.Get(chunk, &failure);
      if (chunk == kBad) {
        EXPECT_EQ(failure, c.message);
        if (c.readFault) w.medium->faults().read_fails_at = vtest::MemFile::kNever;
      } else {
        EXPECT_EQ(got, ExpectedChunk(chunk)) << "chunk " << chunk << ": " << failure;
      }
    }
  }
}

TEST(ChunkReadAhead, ReadsAheadOnlyWithinTheVolumesTheMediumHolds) {
  vtest::ScopedWorkerLimit limit(3);
  const Bytes archive = BuildArchive(5);
  Window w(archive, 20000);
  ReadInOrder(w);
  bool ahead = false;
  for (const NotingFile::Read& read : w.medium->Reads()) {
    if (!read.onWorker) continue;
    ahead = true;
    EXPECT_GE(read.offset, read.runStart);
    EXPECT_LE(read.offset + read.length, read.runEnd) << "read ahead at " << read.offset;
  }
  EXPECT_TRUE(ahead);
}

// The stream handed to callers outside the engine reads on their thread only: they may read other
// items of the archive between its reads.
TEST(ChunkReadAhead, WithoutReadAheadEveryChunkIsReadOnTheCallersThread) {
  Window w(BuildArchive(5), 0, false);
  EXPECT_EQ(w.window->Capacity(), 0u);
  ReadInOrder(w);
  EXPECT_EQ(w.window->DecodeCount(), kChunks - 2);
  for (const NotingFile::Read& read : w.medium->Reads()) EXPECT_FALSE(read.onWorker);
}

// The item's chunks as they are, but told to decode to chunks of another size and to be as many
// as a volume of any size would have: the window is sized from them alone.
class ResizedChunks final : public ChunkReadAhead::Chunks {
 public:
  ResizedChunks(const ChunkReadAhead::Chunks& real, size_t decoded, uint32_t count)
      : real_(real), decoded_(decoded), count_(count) {}
  uint32_t Count() const override { return count_; }
  ChunkReadAhead::Stored At(uint32_t chunk) const override { return real_.At(chunk); }
  int Coding() const override { return real_.Coding(); }
  size_t LargestStored() const override { return real_.LargestStored(); }
  size_t LargestDecoded() const override { return decoded_; }
  void CheckStoredSize(uint32_t size) const override { real_.CheckStoredSize(size); }
  size_t Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                resizer::Compressor& decompressor) const override {
    return real_.Decode(stored, size, out, decompressor);
  }

 private:
  const ChunkReadAhead::Chunks& real_;
  size_t decoded_;
  uint32_t count_;
};

// Memory: the window's decoded chunks stay within its bytes (one chunk when a single chunk is
// larger), whatever the chunk size and however many chunks the volume has.
TEST(ChunkReadAhead, TheWindowIsBoundedByItsBytesWhateverTheChunkSizeOrVolume) {
  vtest::ScopedWorkerLimit limit(8);
  Window w(BuildArchive(5));
  const struct {
    size_t decoded;
    unsigned capacity;
  } cases[] = {
      {4 << 10, 32},  // small chunks: the workers' share limits the window
      {1 << 20, 32},
      {2 << 20, 16},
      {5 << 20, 6},
      {32 << 20, 1},
      {96 << 20, 1},  // larger than the whole window: one at a time
  };
  for (const auto& c : cases) {
    for (uint32_t count : {kChunks, 1u << 24}) {
      ResizedChunks chunks(*w.chunks, c.decoded, count);
      auto& imp = dynamic_cast<resizer::BackupImageReaderImp&>(*w.reader);
      ChunkReadAhead window(imp, chunks, true);
      EXPECT_EQ(window.Capacity(), c.capacity) << c.decoded << " bytes, " << count << " chunks";
      EXPECT_LE(uint64_t{window.Capacity()} * c.decoded,
                std::max<uint64_t>(ChunkReadAhead::kWindowBytes, c.decoded));
    }
  }
}

TEST(ChunkReadAhead, StopsAtOnceWhenDroppedMidWindow) {
  vtest::ScopedWorkerLimit limit(2);
  const Bytes archive = BuildArchive(5);
  for (uint32_t stopAfter : {1u, 2u, 7u}) {
    Window w(archive);
    for (uint32_t chunk = 0; chunk < stopAfter; ++chunk)
      EXPECT_EQ(w.Get(chunk), ExpectedChunk(chunk));
    w.window.reset();  // as a cancelled restore destroys its stream
    EXPECT_LE(w.medium->Reads().size(), stopAfter + 2 * 4);
  }
}

// A disk item restores through the same window: each chunk read once, front to back, most of
// them ahead on the workers, every stored sector back at its number.
TEST(ChunkReadAhead, ADiskRestoreReadsItsChunksAheadFrontToBack) {
  vtest::ScopedWorkerLimit limit(2);
  constexpr uint32_t kDiskSectors = 2048;
  auto source = vtest::FileDisk::InMemory(kDiskSectors);
  source->Poke(0, vtest::PatternSectors(kDiskSectors, 9));
  std::unique_ptr<BackupImageBuilder> builder;
  ASSERT_EQ(CreateBackupImageBuilder(std::make_unique<vtest::MemFile>(), builder), nullptr);
  BackupImageBuilder::Parameters options;
  builder->GetOptions(options);
  options.chunkSize = 16 * kSectorSize;
  builder->SetOptions(options);
  const BackupImageBuilder::SectorRange ranges[] = {{0, 700}, {900, 1000}};
  ASSERT_EQ(builder->BackupHardDisk(vtest::TestDiskParameters(*source, 1), source.get(), ranges, 2,
                                    nullptr, nullptr, false),
            nullptr);
  ASSERT_EQ(builder->Close(), nullptr);
  auto& archive = dynamic_cast<vtest::MemFile&>(*builder->GetOutputFile());

  auto file = std::make_unique<NotingFile>(archive.bytes(), 0);
  NotingFile* medium = file.get();
  std::unique_ptr<BackupImageReader> reader;
  ASSERT_EQ(OpenBackupImageReader(std::move(file), reader), nullptr);
  medium->Forget();
  auto target = vtest::FileDisk::InMemory(kDiskSectors);
  ASSERT_EQ(Text(reader->RestoreDisk(1, target.get(), nullptr, nullptr)), Text(nullptr));
  for (const auto& range : ranges)
    EXPECT_EQ(target->Peek(range.start, range.count), source->Peek(range.start, range.count));

  // The map and the last chunk first (the restore's check of the target's size), then every
  // chunk in order.
  const std::vector<NotingFile::Read> reads = medium->Reads();
  ASSERT_GT(reads.size(), 4u);
  size_t ahead = 0;
  for (size_t i = 3; i < reads.size(); ++i) {
    EXPECT_LT(reads[i - 1].offset, reads[i].offset) << "read " << i;
    ahead += reads[i].onWorker;
  }
  EXPECT_GT(ahead, 0u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
