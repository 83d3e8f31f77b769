// Archive verification through the reader: good archives from the real builder and the partition
// fixture pass; damaged ones fail with "Image corrupted"; a cancel stops within one chunk; and the
// chunks are read once each, volume by volume from the last, seeking only across gaps.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/control_request.h"
#include "files/local_extent.h"
#include "files/posix_dir.h"
#include "files/posix_file.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/stream_wrapper.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/fwriter/volume_format.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using resizer::PartitionChunkEntry;
using vtest::Text;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSectorSize = 512;
constexpr size_t kDigestBytes = 16;
const std::string kCorrupted = "Image corrupted";

// ---- Media that log what the check does ----

struct Access {
  enum Kind { kSeek, kRead } kind;
  uint64_t position;
  uint32_t length;
};
using AccessLog = std::vector<Access>;

// Logs seeks and reads into a log the test keeps (the reader owns the file).
class LoggingFile : public vtest::MemFile {
 public:
  LoggingFile(Bytes bytes, AccessLog& log) : MemFile(std::move(bytes)), log_(log) {}
  uint64_t seek(uint64_t position) override {
    log_.push_back({Access::kSeek, position, 0});
    return MemFile::seek(position);
  }
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    log_.push_back({Access::kRead, position(), length});
    MemFile::read(buffer, length, done);
  }

 private:
  AccessLog& log_;
};

// The same around any archive stream, here the volume reader.
class LoggingStream : public ri_file {
 public:
  LoggingStream(std::unique_ptr<ri_file> inner, AccessLog& log)
      : inner_(std::move(inner)), log_(log) {}
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    log_.push_back({Access::kRead, position_, length});
    inner_->read(buffer, length, done);
    position_ += done;
    TakeError();
  }
  uint64_t seek(uint64_t position) override {
    log_.push_back({Access::kSeek, position, 0});
    return position_ = Moved(inner_->seek(position));
  }
  uint64_t seek_relative(int64_t offset) override {
    return position_ = Moved(inner_->seek_relative(offset));
  }
  uint64_t seek_from_end(int64_t offset) override {
    return position_ = Moved(inner_->seek_from_end(offset));
  }
  void control(control_request* request) override {
    inner_->control(request);
    TakeError();
  }

 private:
  uint64_t Moved(uint64_t position) {
    TakeError();
    return position;
  }
  void TakeError() {
    if (inner_->last_error != fe_none) last_error = inner_->last_error;
    inner_->last_error = fe_none;
  }
  std::unique_ptr<ri_file> inner_;
  AccessLog& log_;
  uint64_t position_ = 0;
};

// ---- Progress and cancel ----

struct ProgressState {
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  resizer::CancelFlag* cancel = nullptr;  // set at call number cancelAtCall
  size_t cancelAtCall = 0;
  const AccessLog* log = nullptr;
  size_t logAtCancel = 0;
};
ProgressState progress;

int RecordProgress(uint32_t done, uint32_t total) {
  progress.calls.emplace_back(done, total);
  if (progress.cancel && progress.calls.size() == progress.cancelAtCall) {
    progress.cancel->store(1);
    progress.logAtCancel = progress.log->size();
  }
  return 0;
}

// ---- Opening and checking ----

class CheckedArchive {
 public:
  using ControlHook = std::function<bool(control_request*, vtest::MemFile&)>;

  explicit CheckedArchive(const Bytes& bytes, ControlHook hook = {}) {
    auto file = std::make_unique<LoggingFile>(bytes, log);
    if (hook)
      file->on_control = [hook, medium = file.get()](control_request* r) {
        return hook(r, *medium);
      };
    file_ = file.get();
    Open(std::move(file));
  }
  explicit CheckedArchive(std::unique_ptr<ri_file> stream) {
    Open(std::make_unique<LoggingStream>(std::move(stream), log));
  }

  // Runs the check with a fresh log and progress record.
  ErrorText Check(const resizer::CancelFlag* cancel = nullptr) {
    log.clear();
    progress = ProgressState{};
    progress.log = &log;
    return reader->CheckArchive(cancel, RecordProgress);
  }

  resizer::BackupImageReaderImp& imp() {
    return dynamic_cast<resizer::BackupImageReaderImp&>(*reader);
  }
  // The medium of an archive opened from bytes, owned by the reader.
  vtest::MemFile& medium() { return *file_; }

  AccessLog log;
  std::unique_ptr<BackupImageReader> reader;

 private:
  void Open(std::unique_ptr<ri_file> file) {
    const ErrorText opened = OpenBackupImageReader(std::move(file), reader);
    if (opened) throw std::runtime_error("archive not opened: " + Text(opened));
  }

  vtest::MemFile* file_ = nullptr;
};

// ---- Archives from the real builder ----

std::unique_ptr<BackupImageBuilder> NewBuilder(vtest::MemFile*& medium, int method,
                                               uint32_t chunkBytes) {
  auto file = std::make_unique<vtest::MemFile>();
  medium = file.get();
  std::unique_ptr<BackupImageBuilder> builder;
  if (CreateBackupImageBuilder(std::move(file), builder)) throw std::runtime_error("no builder");
  builder->SetOptions({method, chunkBytes, 1, 1});
  return builder;
}

Bytes Finished(BackupImageBuilder& builder, vtest::MemFile& medium) {
  if (ErrorText error = builder.Close()) throw std::runtime_error("close failed: " + Text(error));
  return medium.bytes();
}

// One disk of 256 sectors imaged in four ranges, in chunks of 8 sectors.
Bytes DiskArchive(int method, const std::string& password = {}) {
  vtest::MemFile* medium = nullptr;
  auto builder = NewBuilder(medium, method, 8 * kSectorSize);
  if (!password.empty() && !builder->SetPassword(password.data(), uint32_t(password.size())))
    throw std::runtime_error("password refused");
  auto source = vtest::FileDisk::InMemory(256, kSectorSize);
  source->Poke(0, vtest::PatternSectors(256, 3));
  const BackupImageBuilder::SectorRange ranges[] = {{0, 5}, {40, 30}, {200, 1}, {250, 6}};
  if (ErrorText error = builder->BackupHardDisk(vtest::TestDiskParameters(*source), source.get(),
                                                ranges, std::size(ranges), nullptr, nullptr, false))
    throw std::runtime_error("disk backup failed: " + Text(error));
  return Finished(*builder, *medium);
}

// A raw partition of 512 sectors through the partition pipeline, with digests: clusters of 8
// sectors, chunks of 2 clusters.
Bytes PipelineArchive(int method) {
  resizer::RegisterNoFSProcessor();
  vtest::MemFile* medium = nullptr;
  auto builder = NewBuilder(medium, method, 16 * kSectorSize);
  constexpr uint32_t kSectors = 512;
  auto source = vtest::FileDisk::InMemory(kSectors, kSectorSize);
  source->Poke(0, vtest::PatternSectors(kSectors, 4));
  resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kSectors);
  block.disk = source.get();
  block.blockSectors = 8;
  block.blockCount = kSectors / 8;
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = 1;
  if (ErrorText error = builder->BackupPartitionDirect(block, placement, nullptr, false))
    throw std::runtime_error("partition backup failed: " + Text(error));
  return Finished(*builder, *medium);
}

// ---- Archives from the partition fixture ----

// 16 chunks of 8 one-sector clusters; chunk 4 is absent and chunk 7 half stored.
const vtest::PartitionLayout kLayout{kSectorSize, 1, 8, 0, 5, true};
constexpr uint32_t kClusters = 128;

std::vector<bool> StoredClusters() {
  std::vector<bool> stored(kClusters, true);
  for (uint32_t c = 32; c < 40; ++c) stored[c] = false;
  for (uint32_t c = 56; c < 60; ++c) stored[c] = false;
  return stored;
}

// A chunk map as an item lists it, with its digest table.
struct ItemMap {
  resizer::PartitionMapHeader header;
  std::vector<PartitionChunkEntry> entries;
  Bytes digests;
};

// The fixture, plus items whose maps the test writes itself: further backup runs that share
// chunks with earlier ones, or damaged maps.
class ArchiveWriter : public vtest::PartitionArchiveBuilder {
 public:
  using PartitionArchiveBuilder::PartitionArchiveBuilder;

  // Raw bytes at the archive's end; returns where they went.
  uint64_t Append(const Bytes& bytes) {
    const uint64_t at = stream().Position();
    stream().Write(bytes.data(), bytes.size());
    return at;
  }

  // A partition item over the map given; a map length of 0 when emptyMap.
  void AddMapItem(const ItemMap& map, bool emptyMap = false) {
    auto coder = resizer::CreateCompressor(map.header.stored ? 0 : 5);
    const Bytes encoded = resizer::EncodePartitionChunkMap(map.header, map.entries, *coder);
    const uint64_t mapOffset = Append(encoded);
    const uint64_t digestOffset = map.digests.empty() ? 0 : Append(map.digests);
    ImageList::AddPartition(vtest::RawPartitionBlock(kSectorSize, kClusters),
                            resizer::UnsetPartitionPlacement(), mapOffset,
                            emptyMap ? 0 : uint32_t(encoded.size()), digestOffset,
                            uint32_t(map.digests.size()));
  }
};

struct FixtureArchive {
  vtest::MemFile* medium = nullptr;
  std::unique_ptr<ArchiveWriter> writer;

  // Item 1: one partition imaged with the layout.
  explicit FixtureArchive(const vtest::PartitionLayout& layout = kLayout,
                          std::unique_ptr<o_file> output = nullptr, uint32_t clusters = kClusters) {
    if (!output) {
      auto file = std::make_unique<vtest::MemFile>();
      medium = file.get();
      output = std::move(file);
    }
    writer = std::make_unique<ArchiveWriter>(std::move(output));
    std::vector<bool> stored = StoredClusters();
    stored.resize(clusters, true);
    writer->AddPartition(vtest::RawPartitionBlock(kSectorSize, clusters),
                         resizer::UnsetPartitionPlacement(), layout,
                         vtest::PatternSectors(clusters, 5), stored);
  }

  ItemMap MapOf(uint32_t index) const {
    const resizer::PartitionItem& item = *writer->ItemAt(index)->AsPartition();
    const Bytes& bytes = medium->bytes();
    ItemMap map;
    resizer::DecodePartitionChunkMap(std::span(bytes).subspan(item.mapOffset, item.mapLength),
                                     map.header, map.entries);
    map.digests.assign(bytes.begin() + item.digestOffset,
                       bytes.begin() + item.digestOffset + item.digestLength);
    return map;
  }

  Bytes ChunkBytes(const PartitionChunkEntry& entry) const {
    return Bytes(medium->bytes().begin() + entry.offset,
                 medium->bytes().begin() + entry.offset + entry.storedSize);
  }

  // A second run over an unchanged partition: its map lists the first run's chunks, except that
  // the chunks named are written again (a gap of junk between them when asked).
  ItemMap SecondRun(const std::vector<uint32_t>& rewritten = {}, bool gaps = false) {
    ItemMap map = MapOf(1);
    for (uint32_t chunk : rewritten) {
      if (gaps) writer->Append(Bytes(7, 0xEE));
      map.entries[chunk].offset = writer->Append(ChunkBytes(map.entries[chunk]));
    }
    return map;
  }

  Bytes Close() {
    if (ErrorText error = writer->Close()) throw std::runtime_error("close failed: " + Text(error));
    return medium ? medium->bytes() : Bytes();
  }
};

// The chunks of every map of an archive, by offset, with their sizes.
std::map<uint64_t, uint32_t> AllChunks(CheckedArchive& archive) {
  std::map<uint64_t, uint32_t> chunks;
  resizer::BackupImageReaderImp& imp = archive.imp();
  for (uint32_t index = 0; index < imp.GetItemCount(); ++index) {
    if (imp.GetItemKind(index) != 3) continue;
    const resizer::PartitionItem& item = imp.PartitionAt(index);
    resizer::BackupImageOpener::InputStream map(imp, item);
    for (const PartitionChunkEntry& entry : map.Chunks())
      if (entry.storedSize) chunks[entry.offset] = entry.storedSize;
  }
  return chunks;
}

// The reads of whole chunks, in order.
std::vector<Access> ChunkReads(const AccessLog& log, const std::map<uint64_t, uint32_t>& chunks) {
  std::vector<Access> reads;
  for (const Access& access : log) {
    const auto chunk = chunks.find(access.position);
    if (access.kind == Access::kRead && chunk != chunks.end() && chunk->second == access.length)
      reads.push_back(access);
  }
  return reads;
}

// Every chunk read exactly once, and a seek before a chunk read exactly when the read before did
// not end where it begins.
void ExpectEachChunkOnceWithoutNeedlessSeeks(const AccessLog& log,
                                             const std::map<uint64_t, uint32_t>& chunks) {
  std::map<uint64_t, int> readCount;
  uint64_t lastReadEnd = ~uint64_t(0);
  bool sought = false;
  for (const Access& access : log) {
    if (access.kind == Access::kSeek) {
      sought = true;
      continue;
    }
    const auto chunk = chunks.find(access.position);
    if (chunk != chunks.end() && chunk->second == access.length) {
      ++readCount[access.position];
      EXPECT_EQ(sought, access.position != lastReadEnd) << "chunk at " << access.position;
    }
    lastReadEnd = access.position + access.length;
    sought = false;
  }
  for (const auto& [offset, size] : chunks)
    EXPECT_EQ(readCount[offset], 1) << "chunk at " << offset;
}

// ---- Good archives ----

TEST(ArchiveCheck, GoodArchivesPassWithProgressOverTheArchiveBytes) {
  struct Case {
    const char* name;
    std::function<Bytes()> make;
  };
  const Case cases[] = {
      {"disk items, stored chunks", [] { return DiskArchive(0); }},
      {"disk items, zlib chunks", [] { return DiskArchive(5); }},
      {"a partition through the pipeline, stored chunks", [] { return PipelineArchive(0); }},
      {"a partition through the pipeline, fast encoder", [] { return PipelineArchive(1); }},
      {"a partition through the pipeline, zlib chunks", [] { return PipelineArchive(5); }},
      {"fixture partition without digests",
       [] {
         vtest::PartitionLayout layout = kLayout;
         layout.digests = false;
         return FixtureArchive(layout).Close();
       }},
      {"two runs of an unchanged partition sharing every chunk",
       [] {
         FixtureArchive archive;
         archive.writer->AddMapItem(archive.SecondRun());
         return archive.Close();
       }},
      {"a second run that shares chunks with and without a digest table",
       [] {
         FixtureArchive archive;
         ItemMap second = archive.SecondRun({2});
         second.digests.clear();
         archive.writer->AddMapItem(second);
         return archive.Close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.make();
    CheckedArchive archive(bytes);
    ASSERT_EQ(Text(archive.Check()), Text(nullptr));
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_EQ(progress.calls.front(), std::make_pair(0u, uint32_t(bytes.size())));
    for (size_t i = 1; i < progress.calls.size(); ++i) {
      EXPECT_GE(progress.calls[i].first, progress.calls[i - 1].first);
      EXPECT_LT(progress.calls[i].first, progress.calls[i].second);
    }
  }
}

// ---- Damage ----

// A byte of the archive changed.
void Flip(Bytes& bytes, uint64_t offset, uint8_t mask = 0x5A) { bytes.at(offset) ^= mask; }

// Items 2 and 3 are later runs over the unchanged partition of item 1, listing every chunk of
// it; item 2's map is altered. Of entries alike the verifier keeps the later run's, so a fault
// in item 2 shows only through the comparison of the two.
Bytes WithLaterRuns(const std::function<void(ItemMap&)>& alter, bool lastHasDigests = true) {
  FixtureArchive archive;
  ItemMap altered = archive.SecondRun();
  alter(altered);
  ItemMap last = archive.SecondRun();
  if (!lastHasDigests) last.digests.clear();
  archive.writer->AddMapItem(altered);
  archive.writer->AddMapItem(last);
  return archive.Close();
}

TEST(ArchiveCheck, DamageIsImageCorrupted) {
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    bool noChunkRead = false;  // found from the item list, before any map or chunk is read
  };
  auto fixtureWithMethod = [](int method) {
    vtest::PartitionLayout layout = kLayout;
    layout.method = method;
    return FixtureArchive(layout);
  };
  const Case cases[] = {
      {"the last byte of a stored chunk (Adler-32)",
       [&] {
         FixtureArchive archive = fixtureWithMethod(0);
         const PartitionChunkEntry chunk = archive.MapOf(1).entries[3];
         Bytes bytes = archive.Close();
         Flip(bytes, chunk.offset + chunk.storedSize - 1, 0x01);
         return bytes;
       }},
      {"a byte inside a zlib chunk",
       [&] {
         FixtureArchive archive = fixtureWithMethod(5);
         const PartitionChunkEntry chunk = archive.MapOf(1).entries[5];
         Bytes bytes = archive.Close();
         Flip(bytes, chunk.offset + chunk.storedSize / 2);
         return bytes;
       }},
      {"a cluster bit cleared in a chunk's bitmap",
       [&] {
         FixtureArchive archive = fixtureWithMethod(5);
         const PartitionChunkEntry chunk = archive.MapOf(1).entries[0];
         Bytes bytes = archive.Close();
         Flip(bytes, chunk.offset, 0x02);
         return bytes;
       }},
      {"a byte inside a disk chunk",
       [] {
         Bytes bytes = DiskArchive(5);
         CheckedArchive archive(bytes);
         resizer::DiskItem& disk = archive.imp().DiskAt(1);
         resizer::DiskMapHeader header{};
         std::vector<resizer::DiskChunkEntry> entries;
         resizer::DecodeDiskChunkMap(std::span(bytes).subspan(disk.mapOffset, disk.mapLength),
                                     header, entries);
         Flip(bytes, entries.at(1).offset + entries.at(1).storedSize / 2);
         return bytes;
       }},
      {"a partition map of length 0",
       [] {
         FixtureArchive archive;
         archive.writer->AddMapItem(archive.SecondRun(), /*emptyMap=*/true);
         return archive.Close();
       },
       true},
      {"two maps listing one chunk with different sizes",
       [] { return WithLaterRuns([](ItemMap& map) { map.entries[6].storedSize -= 1; }); }},
      {"two maps cutting one chunk into clusters of different sizes",
       [] { return WithLaterRuns([](ItemMap& map) { map.header.sectorsPerCluster = 2; }); }},
      {"two maps giving one chunk different digests",
       [] { return WithLaterRuns([](ItemMap& map) { map.digests[0] ^= 1; }); }},
      {"a wrong digest in a map whose chunk a map without digests shares",
       [] {
         return WithLaterRuns([](ItemMap& map) { map.digests[3 * kDigestBytes] ^= 1; }, false);
       }},
      {"a wrong digest",
       [] {
         FixtureArchive archive;
         const uint64_t digests = archive.writer->ItemAt(1)->AsPartition()->digestOffset;
         Bytes bytes = archive.Close();
         Flip(bytes, digests + 2 * kDigestBytes + 7);
         return bytes;
       }},
      {"a digest table one digest short",
       [] {
         FixtureArchive archive;
         ItemMap second = archive.SecondRun({1});
         second.digests.resize(second.digests.size() - kDigestBytes);
         archive.writer->AddMapItem(second);
         return archive.Close();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedArchive archive(c.make());
    EXPECT_EQ(Text(archive.Check()), kCorrupted);
    if (c.noChunkRead) {
      EXPECT_TRUE(archive.log.empty()) << archive.log.size() << " accesses";
    }
  }
}

TEST(ArchiveCheck, MediumFailuresAreReadErrors) {
  FixtureArchive fixture;
  const PartitionChunkEntry chunk = fixture.MapOf(1).entries[9];
  const Bytes bytes = fixture.Close();
  struct Case {
    const char* name;
    std::function<void(vtest::MemFile&)> fault;
  };
  const Case cases[] = {
      {"a chunk that cannot be read",
       [&](vtest::MemFile& file) { file.faults().read_fails_at = chunk.offset + 5; }},
      {"a medium whose volume query fails",
       [](vtest::MemFile& file) {
         file.on_control = [&file](control_request* request) {
           if (request->code != files::kGvbn) return false;
           file.last_error = fe_read;
           return true;
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedArchive archive(bytes);
    c.fault(archive.medium());
    EXPECT_EQ(Text(archive.Check()), "Read error");
  }
}

// A locked archive lists nothing; passing it would vouch for chunks never read.
TEST(ArchiveCheck, AProtectedArchiveIsCheckedOnlyOnceUnlocked) {
  const std::string password = "secret";
  CheckedArchive archive(DiskArchive(5, password));
  EXPECT_EQ(Text(archive.Check()), "Invalid format");
  EXPECT_TRUE(archive.log.empty()) << archive.log.size() << " accesses";
  ASSERT_TRUE(archive.reader->CheckPassword(password.data(), uint32_t(password.size())));
  EXPECT_EQ(Text(archive.Check()), Text(nullptr));
  EXPECT_FALSE(archive.log.empty());
}

// ---- Cancel ----

TEST(ArchiveCheck, CancelStopsWithinOneChunk) {
  const Bytes bytes = PipelineArchive(5);
  for (size_t cancelAtCall : {size_t(1), size_t(2), size_t(10)}) {
    SCOPED_TRACE(cancelAtCall);
    CheckedArchive archive(bytes);
    const std::map<uint64_t, uint32_t> chunks = AllChunks(archive);
    resizer::CancelFlag cancel{0};
    archive.log.clear();
    progress = ProgressState{};
    progress.log = &archive.log;
    progress.cancel = &cancel;
    progress.cancelAtCall = cancelAtCall;
    const ErrorText result = archive.reader->CheckArchive(&cancel, RecordProgress);
    EXPECT_EQ(result, resizer::kOperationCanceled) << Text(result);
    const AccessLog after(archive.log.begin() + ptrdiff_t(progress.logAtCancel), archive.log.end());
    // Progress is reported just before a chunk is read: that one read goes ahead.
    EXPECT_LE(ChunkReads(after, chunks).size(), 1u);
  }
  resizer::CancelFlag already{1};
  CheckedArchive archive(bytes);
  EXPECT_EQ(archive.Check(&already), resizer::kOperationCanceled);
  EXPECT_TRUE(archive.log.empty());
}

// ---- Reading order ----

// Reads split into passes wherever the offset goes back.
std::vector<std::vector<uint64_t>> Passes(const std::vector<Access>& reads) {
  std::vector<std::vector<uint64_t>> passes;
  for (const Access& read : reads) {
    if (passes.empty() || read.position < passes.back().back()) passes.emplace_back();
    passes.back().push_back(read.position);
  }
  return passes;
}

TEST(ArchiveCheck, AMediumWithoutVolumesIsReadInOnePassPerMap) {
  struct Case {
    const char* name;
    bool gaps;
  };
  for (const Case& c :
       {Case{"rewritten chunks one after another", false}, Case{"junk between them", true}}) {
    SCOPED_TRACE(c.name);
    FixtureArchive fixture;
    const uint64_t firstMap = fixture.writer->ItemAt(1)->AsPartition()->mapOffset;
    fixture.writer->AddMapItem(fixture.SecondRun({1, 5, 9}, c.gaps));
    CheckedArchive archive(fixture.Close());
    const std::map<uint64_t, uint32_t> chunks = AllChunks(archive);
    ASSERT_EQ(chunks.size(), 18u) << "15 chunks of the first run, 3 rewritten by the second";
    ASSERT_EQ(Text(archive.Check()), Text(nullptr));
    ExpectEachChunkOnceWithoutNeedlessSeeks(archive.log, chunks);

    // The second map first: its own chunks; then the first map with every chunk below it.
    const auto passes = Passes(ChunkReads(archive.log, chunks));
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].size(), 3u);
    EXPECT_GT(passes[0].front(), firstMap);
    EXPECT_EQ(passes[1].size(), 15u);
    EXPECT_LT(passes[1].back(), firstMap);
  }
}

// A medium of 5000-byte volumes answering "GVBN" for the volume at the position: chunks are read
// volume by volume from the last, a chunk that crosses into the next volume with the one it
// starts in.
TEST(ArchiveCheck, VolumesAreReadFromTheLast) {
  constexpr uint64_t kVolume = 5000;
  FixtureArchive fixture;
  fixture.writer->AddMapItem(fixture.SecondRun({1, 5, 9, 12}));
  const Bytes bytes = fixture.Close();
  int queries = 0;
  CheckedArchive archive(bytes, [&](control_request* request, vtest::MemFile& file) {
    if (request->code != files::kGvbn) return false;
    auto& volumes = *static_cast<gvbn_request*>(request);
    volumes.offset = file.position() / kVolume * kVolume;
    volumes.length = kVolume;
    ++queries;
    return true;
  });
  const std::map<uint64_t, uint32_t> chunks = AllChunks(archive);
  ASSERT_EQ(Text(archive.Check()), Text(nullptr));
  ExpectEachChunkOnceWithoutNeedlessSeeks(archive.log, chunks);
  EXPECT_GT(queries, 3);

  const auto passes = Passes(ChunkReads(archive.log, chunks));
  ASSERT_GT(passes.size(), 3u);
  uint64_t previousVolume = ~uint64_t(0);
  for (const auto& pass : passes) {
    const uint64_t volume = pass.front() / kVolume;
    EXPECT_LE(volume, previousVolume) << "passes go from the last volume to the first";
    for (uint64_t offset : pass) EXPECT_EQ(offset / kVolume, volume) << "a pass reads one volume";
    previousVolume = volume;
  }
}

// The real volume writer and reader: the volumes that hold the chunks are taken from the last to
// the first, each chunk once.
TEST(ArchiveCheck, ASplitArchiveIsCheckedThroughTheVolumeReader) {
  vtest::TempDir temp;
  {
    posix_dir directory(temp.path());
    std::unique_ptr<o_file> volumes =
        backupmedia::CreateMultiFileArchiveWriter(directory, u"split.img", nullptr, 16000);
    ASSERT_NE(volumes, nullptr);
    FixtureArchive fixture(kLayout, std::move(volumes), 256);
    fixture.Close();
  }
  uint32_t last = 1;
  while (std::filesystem::exists(temp / ("split" + std::to_string(last + 1) + ".img"))) ++last;
  ASSERT_GE(last, 4u) << "the archive spans several volumes";

  posix_dir directory(temp.path());
  int32_t error = -1;
  const std::string digits = std::to_string(last);
  const std::u16string name = u"split" + std::u16string(digits.begin(), digits.end()) + u".img";
  std::unique_ptr<backupmedia::MultiFileArchiveReader> stream =
      backupmedia::CreateMultiFileArchiveReader(directory, name.c_str(), nullptr, error);
  ASSERT_EQ(error, fe_none);
  CheckedArchive archive(std::move(stream));
  const std::map<uint64_t, uint32_t> chunks = AllChunks(archive);
  ASSERT_EQ(Text(archive.Check()), Text(nullptr));
  ExpectEachChunkOnceWithoutNeedlessSeeks(archive.log, chunks);

  const auto passes = Passes(ChunkReads(archive.log, chunks));
  ASSERT_GT(passes.size(), 2u) << "one pass per volume or group of open volumes";
  for (size_t i = 1; i < passes.size(); ++i)
    EXPECT_LT(passes[i].back(), passes[i - 1].front())
        << "each pass lies before the one read before it";
}

}  // namespace

namespace {

// From a local file the workers read the chunks themselves at their offsets; sound archives pass
// and damage inside a chunk is still found.
TEST(ArchiveCheck, ALocalFileIsReadAtOffsetsByTheWorkers) {
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    std::string expected;
  };
  auto damaged = [](int method, size_t index, bool lastByte) {
    vtest::PartitionLayout layout = kLayout;
    layout.method = method;
    FixtureArchive archive(layout);
    const PartitionChunkEntry chunk = archive.MapOf(1).entries[index];
    Bytes bytes = archive.Close();
    Flip(bytes, chunk.offset + (lastByte ? chunk.storedSize - 1 : chunk.storedSize / 2), 0x01);
    return bytes;
  };
  const Case cases[] = {
      {"a partition through the pipeline, zlib chunks", [] { return PipelineArchive(5); },
       Text(nullptr)},
      {"disk items, stored chunks", [] { return DiskArchive(0); }, Text(nullptr)},
      {"two runs sharing every chunk",
       [] {
         FixtureArchive archive;
         archive.writer->AddMapItem(archive.SecondRun());
         return archive.Close();
       },
       Text(nullptr)},
      {"the last byte of a stored chunk", [&] { return damaged(0, 3, true); }, kCorrupted},
      {"a byte inside a zlib chunk", [&] { return damaged(5, 5, false); }, kCorrupted},
  };
  vtest::TempDir temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.make();
    vtest::WriteFileVector(temp / "archive.img", bytes);
    int32_t error = 0;
    std::unique_ptr<posix_file> file =
        OpenLocalFile((temp / "archive.img").c_str(), O_RDONLY, 0, error);
    ASSERT_NE(file, nullptr) << error;
    std::unique_ptr<BackupImageReader> reader;
    ASSERT_EQ(Text(OpenBackupImageReader(std::move(file), reader)), Text(nullptr));
    EXPECT_EQ(Text(reader->CheckArchive(nullptr, nullptr)), c.expected);
  }
}

}  // namespace

namespace {

// The volume reader, logging which chunks were handed to the workers to read at their offsets
// (besides what the calling thread reads through the stream).
class ExtentLoggingStream : public LoggingStream, public LocalExtentSource {
 public:
  static std::unique_ptr<ri_file> Make(std::unique_ptr<backupmedia::MultiFileArchiveReader> set,
                                       AccessLog& log, std::vector<uint64_t>& handed) {
    backupmedia::MultiFileArchiveReader* raw = set.get();
    return std::unique_ptr<ri_file>(new ExtentLoggingStream(raw, std::move(set), log, handed));
  }
  LocalExtent FindLocalExtent(uint64_t position, uint32_t length) override {
    LocalExtent extent = set_->FindLocalExtent(position, length);
    if (extent.file) handed_.push_back(position);
    return extent;
  }

 private:
  ExtentLoggingStream(backupmedia::MultiFileArchiveReader* raw,
                      std::unique_ptr<backupmedia::MultiFileArchiveReader> set, AccessLog& log,
                      std::vector<uint64_t>& handed)
      : LoggingStream(std::move(set), log), set_(raw), handed_(handed) {}
  backupmedia::MultiFileArchiveReader* set_;
  std::vector<uint64_t>& handed_;
};

// A split archive of the fixture partition in a folder: its volumes' names, where each volume's
// data begins in the stream (and the stream's end), and its chunks.
struct SplitArchive {
  std::filesystem::path folder;
  std::vector<std::string> volumes;
  std::vector<uint64_t> starts;
  std::map<uint64_t, uint32_t> chunks;

  explicit SplitArchive(std::filesystem::path where) : folder(std::move(where)) {
    {
      posix_dir directory(folder);
      FixtureArchive fixture(kLayout,
                             backupmedia::CreateMultiFileArchiveWriter(directory, u"split.img",
                                                                       nullptr, 16000),
                             256);
      fixture.Close();
    }
    for (uint32_t n = 1; std::filesystem::exists(folder / Volume(n)); ++n)
      volumes.push_back(Volume(n));
    std::unique_ptr<backupmedia::MultiFileArchiveReader> set = Open();
    for (uint32_t index = 0; index <= set->VolumeCount(); ++index)
      starts.push_back(set->VolumeStart(index));
    CheckedArchive archive(std::move(set));
    chunks = AllChunks(archive);
  }

  static std::string Volume(uint32_t number) { return "split" + std::to_string(number) + ".img"; }

  // Opened by the last volume's name, so that every other volume opens only when it is needed.
  std::unique_ptr<backupmedia::MultiFileArchiveReader> Open() const {
    posix_dir directory(folder);
    const std::u16string name(volumes.back().begin(), volumes.back().end());
    int32_t error = -1;
    auto set = backupmedia::CreateMultiFileArchiveReader(directory, name.c_str(), nullptr, error);
    if (!set) throw std::runtime_error("set not opened: " + std::to_string(error));
    return set;
  }

  uint32_t VolumeOf(uint64_t position) const {
    return uint32_t(std::upper_bound(starts.begin() + 1, starts.end(), position) -
                    (starts.begin() + 1));
  }

  // Flips a byte in the middle of the first chunk that lies wholly in volume index.
  void FlipChunkIn(uint32_t index) const {
    for (const auto& [offset, size] : chunks) {
      if (offset < starts[index] || offset + size > starts[index + 1]) continue;
      const uint64_t at = backupmedia::kVolumeHeaderSize + offset - starts[index] + size / 2;
      const std::string path = folder / volumes[index];
      std::string bytes = vtest::ReadFileBytes(path);
      bytes.at(at) ^= 0x20;
      vtest::WriteFileBytes(path, bytes);
      return;
    }
    throw std::runtime_error("no chunk lies wholly in the volume");
  }
};

// The workers read the chunks of a set of local volumes at their offsets, handed to them volume
// by volume from the last, front to back within one; a damaged chunk or a volume that is gone
// ends the check with its message while other chunks are still being read.
TEST(ArchiveCheck, ASplitArchiveOfLocalVolumesIsReadByTheWorkersInVolumeOrder) {
  struct Case {
    const char* name;
    std::function<void(const SplitArchive&)> damage;
    std::string expected;
  };
  const Case cases[] = {
      {"a sound set", [](const SplitArchive&) {}, Text(nullptr)},
      {"a byte flipped in a chunk of a middle volume",
       [](const SplitArchive& set) { set.FlipChunkIn(1); }, kCorrupted},
      {"a middle volume gone",
       [](const SplitArchive& set) { std::filesystem::remove(set.folder / set.volumes[1]); },
       "Read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir temp;
    const SplitArchive set(temp.path());
    ASSERT_GE(set.volumes.size(), 4u) << "the archive spans several volumes";
    c.damage(set);

    AccessLog log;
    std::vector<uint64_t> handed;
    std::unique_ptr<BackupImageReader> reader;
    ASSERT_EQ(Text(OpenBackupImageReader(
                  ExtentLoggingStream::Make(set.Open(), log, handed), reader)),
              Text(nullptr));
    ASSERT_EQ(Text(reader->CheckArchive(nullptr, nullptr)), c.expected);
    if (c.expected != Text(nullptr)) continue;

    // Every chunk once, either handed over or read here; only a chunk that crosses into the
    // next volume has to be read here.
    const std::vector<Access> read = ChunkReads(log, set.chunks);
    std::map<uint64_t, int> count;
    for (uint64_t position : handed) ++count[position];
    for (const Access& access : read) ++count[access.position];
    for (const auto& [offset, size] : set.chunks) EXPECT_EQ(count[offset], 1) << offset;
    EXPECT_LE(read.size(), set.volumes.size() - 1);
    for (const Access& access : read)
      EXPECT_NE(set.VolumeOf(access.position), set.VolumeOf(access.position + access.length - 1));
    for (size_t i = 1; i < handed.size(); ++i) {
      const uint32_t before = set.VolumeOf(handed[i - 1]), now = set.VolumeOf(handed[i]);
      EXPECT_LE(now, before) << "volumes from the last to the first";
      if (now == before) {
        EXPECT_GT(handed[i], handed[i - 1]) << "front to back in a volume";
      }
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
