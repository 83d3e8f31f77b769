// The image reader over archives kept in memory: disk items made by the real builder, partition
// items made by the partition fixture, and hand-damaged copies of both.

#include "imaging/backup/backup_image_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "files/control_request.h"
#include "fsproc/fsnone/no_fs_processor.h"
#include "fsproc/generic/processor_factory.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/archive/record.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/disk_chunk_reader.h"
#include "imaging/backup/partition_input_stream.h"
#include "imaging/backup/processor_requests.h"
#include "imaging/tests/imaging_test_support.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "testing/file_disk.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::ErrorText;
using vtest::PatternSectors;
using vtest::Text;
using Range = BackupImageBuilder::SectorRange;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSectorSize = 512;

Bytes SectorsOf(const Bytes& image, uint32_t first, uint32_t count) {
  const auto* from = image.data() + size_t(first) * kSectorSize;
  return Bytes(from, from + size_t(count) * kSectorSize);
}

// A medium that counts the reads asking for bytes beyond its end, in a counter that outlives it
// (a reader that fails to open destroys its medium at once).
class WatchedFile : public vtest::MemFile {
 public:
  WatchedFile(Bytes bytes, std::shared_ptr<int> overreads)
      : MemFile(std::move(bytes)), overreads_(std::move(overreads)) {}
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    if (position() > bytes().size() || length > bytes().size() - position()) ++*overreads_;
    MemFile::read(buffer, length, done);
  }

 private:
  std::shared_ptr<int> overreads_;
};

// Answers a control request for the medium; false leaves it to the medium (error 14).
using ControlHook = std::function<bool(control_request*, vtest::MemFile&)>;

struct Opened {
  std::unique_ptr<BackupImageReader> reader;
  WatchedFile* file = nullptr;  // owned by the reader
  ErrorText error = nullptr;
  std::shared_ptr<int> overreads = std::make_shared<int>(0);

  resizer::BackupImageReaderImp& imp() {
    return dynamic_cast<resizer::BackupImageReaderImp&>(*reader);
  }
};

Opened Open(const Bytes& archive, ControlHook hook = {}) {
  Opened opened;
  auto file = std::make_unique<WatchedFile>(archive, opened.overreads);
  if (hook)
    file->on_control = [hook, medium = file.get()](control_request* r) { return hook(r, *medium); };
  opened.file = file.get();
  opened.error = OpenBackupImageReader(std::move(file), opened.reader);
  if (opened.error) opened.file = nullptr;
  return opened;
}

Opened OpenOrThrow(const Bytes& archive, ControlHook hook = {}) {
  Opened opened = Open(archive, std::move(hook));
  if (opened.error) throw std::runtime_error("archive not opened: " + Text(opened.error));
  return opened;
}

// ---- Disk archives from the real builder ----

struct DiskArchiveOptions {
  int method = 5;
  std::string password;
  std::string comment;
};

// Sector images of the two disks and the ranges each one is imaged with; chunks of 8 sectors,
// so that several ranges share a chunk and a range spans several.
const Bytes& DiskImage(int disk) {
  static const Bytes images[] = {PatternSectors(2048, 1), PatternSectors(2048, 2)};
  return images[disk];
}
const std::vector<Range> kDiskRanges[] = {{{0, 5}, {100, 20}, {300, 1}, {1000, 37}},
                                          {{2040, 8}, {7, 3}}};
constexpr uint32_t kDiskStored[] = {63, 11};

Bytes BuildDiskArchive(const DiskArchiveOptions& options) {
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile* medium = file.get();
  std::unique_ptr<BackupImageBuilder> builder;
  if (CreateBackupImageBuilder(std::move(file), builder)) throw std::runtime_error("no builder");
  builder->SetOptions({options.method, 8 * kSectorSize, 1, 1});
  if (!options.password.empty())
    builder->SetPassword(options.password.data(), uint32_t(options.password.size()));
  if (!options.comment.empty() && builder->SetComment(options.comment.c_str()))
    throw std::runtime_error("comment refused");
  for (int disk = 0; disk < 2; ++disk) {
    auto source = vtest::FileDisk::InMemory(2048, kSectorSize);
    source->Poke(0, DiskImage(disk));
    const std::vector<Range>& ranges = kDiskRanges[disk];
    if (ErrorText error = builder->BackupHardDisk(
            vtest::TestDiskParameters(*source, uint32_t(disk + 1)), source.get(), ranges.data(),
            uint32_t(ranges.size()), nullptr, nullptr, false))
      throw std::runtime_error("backup failed: " + Text(error));
  }
  if (ErrorText error = builder->Close()) throw std::runtime_error("close failed: " + Text(error));
  return medium->bytes();
}

std::vector<uint32_t> KindsOf(BackupImageReader& reader) {
  std::vector<uint32_t> kinds;
  for (uint32_t i = 0; i <= reader.GetItemCount(); ++i) kinds.push_back(reader.GetItemKind(i));
  return kinds;
}

const std::vector<uint32_t> kDiskArchiveKinds = {1, 2, 2, 0};

// Reads count sectors from first; empty when the read fails.
Bytes ReadStream(simpledisk& stream, uint32_t first, uint32_t count) {
  Bytes bytes(size_t(count) * stream.sector_size);
  uint32_t done = 0;
  if (!stream.sector_op(kSectorRead, first, bytes.data(), count, done)) return {};
  EXPECT_EQ(done, count);
  return bytes;
}

TEST(ReaderDiskArchive, ReopensWithItsItemsAndReadsTheStoredSectors) {
  const DiskArchiveOptions cases[] = {
      {0, "", ""},
      {1, "", "Weekly run"},
      {5, "secret", "Disk 1 and 2"},
  };
  for (const DiskArchiveOptions& c : cases) {
    SCOPED_TRACE("method " + std::to_string(c.method));
    const auto before = uint32_t(std::time(nullptr));
    const Bytes archive = BuildDiskArchive(c);
    const auto after = uint32_t(std::time(nullptr));
    Opened opened = OpenOrThrow(archive);
    BackupImageReader& reader = *opened.reader;
    if (!c.password.empty()) {
      ASSERT_TRUE(reader.CheckPassword(c.password.data(), uint32_t(c.password.size())));
    }

    EXPECT_EQ(KindsOf(reader), kDiskArchiveKinds);
    EXPECT_GE(reader.GetBackupSetTime(0), before);
    EXPECT_LE(reader.GetBackupSetTime(0), after);
    EXPECT_EQ(reader.GetBackupSetTime(1), 0u);
    if (c.comment.empty()) {
      EXPECT_EQ(reader.GetComment(), nullptr);
      EXPECT_EQ(reader.GetBackupSetComment(0), nullptr);
    } else {
      EXPECT_STREQ(reader.GetComment(), c.comment.c_str());
      EXPECT_STREQ(reader.GetBackupSetComment(0), c.comment.c_str());
    }
    EXPECT_EQ(reader.GetBackupSetComment(1), nullptr);
    EXPECT_LT(reader.GetDataSize(), archive.size());

    for (int disk = 0; disk < 2; ++disk) {
      SCOPED_TRACE("disk " + std::to_string(disk + 1));
      resizer::DiskParameters parameters{};
      ASSERT_EQ(Text(reader.GetDiskParameters(uint32_t(disk + 1), parameters)), Text(nullptr));
      EXPECT_EQ(parameters.diskNumber, uint32_t(disk + 1));
      EXPECT_EQ(parameters.lastSector, 2047u);
      EXPECT_EQ(parameters.storedSectors, kDiskStored[disk]);
      EXPECT_STREQ(parameters.model.data(), "VTEST DISK");

      std::unique_ptr<simpledisk> stream = reader.OpenDiskStream(uint32_t(disk + 1));
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->sector_size, kSectorSize);
      EXPECT_EQ(stream->last_sector, 2047u);
      for (const Range& range : kDiskRanges[disk]) {
        SCOPED_TRACE("range at " + std::to_string(range.start));
        EXPECT_EQ(ReadStream(*stream, range.start, range.count),
                  SectorsOf(DiskImage(disk), range.start, range.count));
        // The last sector alone, from whatever chunk the stream held before.
        const uint32_t last = range.start + range.count - 1;
        EXPECT_EQ(ReadStream(*stream, last, 1), SectorsOf(DiskImage(disk), last, 1));
      }
    }
    std::unique_ptr<simpledisk> stream = reader.OpenDiskStream(1);
    ASSERT_NE(stream, nullptr);
    Bytes buffer(4 * kSectorSize);
    uint32_t done = 0;
    // Sectors 5 and 99 were not stored; 117..120 runs out of the range 100..119.
    for (const auto& [first, count] : {std::pair{5u, 1u}, {99u, 2u}, {117u, 4u}, {2047u, 1u}}) {
      SCOPED_TRACE("not stored: " + std::to_string(first));
      EXPECT_FALSE(stream->sector_op(kSectorRead, first, buffer.data(), count, done));
    }
    EXPECT_FALSE(stream->sector_op(kSectorWrite, 0, buffer.data(), 1, done));
  }
}

TEST(ReaderDiskArchive, AccessorsRefuseItemsOfAnotherKind) {
  Opened opened = OpenOrThrow(BuildDiskArchive({}));
  BackupImageReader& reader = *opened.reader;
  resizer::DiskParameters disk{};
  resizer::PartitionParameters block{};
  resizer::PartitionPlacement placement{};
  for (uint32_t index : {0u, 3u, 1000u}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(reader.GetDiskParameters(index, disk), resizer::kInvalidFormat);
    EXPECT_EQ(reader.OpenDiskStream(index), nullptr);
  }
  for (uint32_t index : {0u, 1u, 3u}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(reader.GetStoredPartitionParameters(index, block, placement),
              resizer::kInvalidFormat);
    EXPECT_EQ(reader.GetLoadedPartitionParameters(index, block), resizer::kInvalidFormat);
    EXPECT_EQ(reader.OpenPartitionStream(index), nullptr);
  }
  EXPECT_EQ(reader.GetBackupSetComment(1), nullptr);
  EXPECT_EQ(reader.GetBackupSetTime(7), 0u);
}

TEST(ReaderDiskArchive, ADamagedChunkFailsTheReadNotTheStream) {
  for (int method : {0, 5}) {
    SCOPED_TRACE(method);
    Bytes archive = BuildDiskArchive({method, "", ""});
    archive[100] ^= 0x40;  // inside the first chunk, which the medium begins with
    Opened opened = OpenOrThrow(archive);
    std::unique_ptr<simpledisk> stream = opened.reader->OpenDiskStream(1);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(ReadStream(*stream, 0, 1).empty());
    EXPECT_EQ(ReadStream(*stream, 1000, 37), SectorsOf(DiskImage(0), 1000, 37));
  }
}

// ---- Password ----

TEST(ReaderPassword, OnlyTheRightPasswordListsTheItems) {
  Opened locked = OpenOrThrow(BuildDiskArchive({5, "secret", "hidden"}));
  BackupImageReader& reader = *locked.reader;
  EXPECT_EQ(reader.GetItemCount(), 0u);
  EXPECT_EQ(reader.GetItemKind(0), 0u);
  EXPECT_STREQ(reader.GetComment(), "hidden");
  struct Attempt {
    const char* text;
    bool accepted;
  };
  for (const Attempt& attempt :
       {Attempt{"wrong", false}, Attempt{"", false}, Attempt{"Secret", false},
        Attempt{"secret", true}, Attempt{"secret", true}}) {
    SCOPED_TRACE(attempt.text);
    EXPECT_EQ(reader.CheckPassword(attempt.text, uint32_t(std::strlen(attempt.text))),
              attempt.accepted);
    EXPECT_EQ(reader.GetItemCount(), attempt.accepted ? 3u : 0u);
  }
  EXPECT_EQ(KindsOf(reader), kDiskArchiveKinds);

  Opened open = OpenOrThrow(BuildDiskArchive({}));
  EXPECT_EQ(open.reader->GetItemCount(), 3u);
  EXPECT_FALSE(open.reader->CheckPassword("x", 1));
  EXPECT_TRUE(open.reader->CheckPassword("", 0));
  EXPECT_EQ(open.reader->GetItemCount(), 3u);
}

// ---- Archives rebuilt from their parts ----

// An archive taken apart: the bytes before the item blocks, the record block of every item and
// the tail.
struct ArchiveParts {
  Bytes data;
  std::vector<Bytes> items;
  resizer::ArchiveTail tail;
};

ArchiveParts Split(const Bytes& archive) {
  const size_t trailerAt = archive.size() - resizer::kTrailerSize;
  const uint32_t length = resizer::DecodeTrailer(
      std::span<const uint8_t, resizer::kTrailerSize>(&archive[trailerAt], resizer::kTrailerSize));
  const resizer::ArchiveTail tail =
      resizer::DecodeTail(std::span(archive).subspan(trailerAt - length, length));
  ArchiveParts parts;
  parts.tail = tail;
  parts.data.assign(archive.begin(), archive.begin() + ptrdiff_t(tail.itemsOffset));
  resizer::ForEachItemBlock(std::span(archive).subspan(tail.itemsOffset, tail.itemsLength),
                            [&](std::span<const uint8_t> block) {
                              parts.items.emplace_back(block.begin(), block.end());
                            });
  return parts;
}

Bytes ItemArea(const std::vector<Bytes>& items) {
  Bytes area;
  for (const Bytes& block : items) {
    const auto length = uint16_t(block.size() + 2);
    area.push_back(uint8_t(length));
    area.push_back(uint8_t(length >> 8));
    area.insert(area.end(), block.begin(), block.end());
  }
  return area;
}

Bytes RecordsOf(const resizer::RecordWriter& writer) {
  Bytes bytes(writer.UsedSize());
  writer.Write(bytes.data());
  return bytes;
}

using AddRecords = std::function<void(resizer::RecordWriter&)>;

// body, then a tail of the given records and the trailer.
Bytes WithTail(Bytes body, const AddRecords& addTail) {
  resizer::RecordWriter tail;
  addTail(tail);
  const Bytes records = RecordsOf(tail);
  body.insert(body.end(), records.begin(), records.end());
  for (uint32_t word : {uint32_t(records.size()), resizer::kArchiveMagic})
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(word >> (8 * i)));
  return body;
}

// The data, the item area and a tail pointing at it, with whatever else addTail adds.
Bytes Join(const Bytes& data, const Bytes& area, const AddRecords& addTail = {}) {
  Bytes body = data;
  body.insert(body.end(), area.begin(), area.end());
  return WithTail(body, [&](resizer::RecordWriter& tail) {
    tail.AddInteger(resizer::archive_id::kMapOffset, uint64_t(data.size()));
    tail.AddInteger(resizer::archive_id::kMapLength, uint32_t(area.size()));
    if (addTail) addTail(tail);
  });
}

Bytes BackupSetBlock(uint32_t time, const AddRecords& add = {}) {
  resizer::RecordWriter records;
  resizer::EncodeBackupSetRecords(records, time, nullptr);
  if (add) add(records);
  return RecordsOf(records);
}

TEST(ReaderArchive, ItemsWithoutABackupSetGetOneDatedByTheMedium) {
  ArchiveParts parts = Split(BuildDiskArchive({}));
  parts.items.erase(parts.items.begin());
  const Bytes archive = Join(parts.data, ItemArea(parts.items));
  struct Case {
    const char* name;
    int32_t answer;  // to "GFTM"
    ErrorText open;
    uint32_t time;
  };
  const Case cases[] = {
      {"medium tells", fe_none, nullptr, 1234},
      {"not supported", fe_not_supported, nullptr, 0},
      {"medium fails", fe_read, resizer::kReadError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int requests = 0;
    Opened opened = Open(archive, [&](control_request* request, vtest::MemFile& medium) {
      if (request->code != files::kGftm) return false;
      ++requests;
      static_cast<gftm_request*>(request)->time = 1234999;
      medium.last_error = c.answer;
      return true;
    });
    EXPECT_EQ(requests, 1);
    ASSERT_EQ(Text(opened.error), Text(c.open));
    if (c.open) continue;
    EXPECT_EQ(KindsOf(*opened.reader), kDiskArchiveKinds);
    EXPECT_EQ(opened.reader->GetBackupSetTime(0), c.time);
    EXPECT_EQ(opened.file->last_error, fe_none);
  }
}

TEST(ReaderArchive, TheTailCommentIsTheLastBackupSetsComment) {
  ArchiveParts parts = Split(BuildDiskArchive({}));
  // Two runs, each with a comment in its own item; the tail names the last run's.
  parts.items[0] = BackupSetBlock(100, [](resizer::RecordWriter& records) {
    records.Add(resizer::archive_id::kComment, "first run", 9);
  });
  parts.items.insert(parts.items.begin() + 2,
                     BackupSetBlock(200, [](resizer::RecordWriter& records) {
                       records.Add(resizer::archive_id::kComment, "stale", 5);
                     }));
  const Bytes area = ItemArea(parts.items);
  struct Case {
    const char* name;
    AddRecords tail;
    std::string comment;  // empty: none
  };
  const Case cases[] = {
      {"8-bit",
       [](resizer::RecordWriter& r) { r.Add(resizer::archive_id::kComment, "second run", 10); },
       "second run"},
      // "Hé" in UTF-16LE; the writer trims the zero high byte of the last unit.
      {"UTF-16",
       [](resizer::RecordWriter& r) { r.Add(resizer::archive_id::kWideComment, "H\0\xE9\0", 4); },
       std::string("\xFF\xFEH\0\xE9\0\0\0", 8)},
      {"none", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened = OpenOrThrow(Join(parts.data, area, c.tail));
    BackupImageReader& reader = *opened.reader;
    ASSERT_EQ(KindsOf(reader), (std::vector<uint32_t>{1, 2, 1, 2, 0}));
    EXPECT_STREQ(reader.GetBackupSetComment(0), "first run");
    EXPECT_EQ(reader.GetBackupSetTime(2), 200u);
    if (c.comment.empty()) {
      EXPECT_EQ(reader.GetComment(), nullptr);
      EXPECT_EQ(reader.GetBackupSetComment(2), nullptr);
      continue;
    }
    // Compared with the terminator, which ends the wide form after its zero character.
    const size_t length = c.comment.size() + 1;
    ASSERT_NE(reader.GetComment(), nullptr);
    ASSERT_NE(reader.GetBackupSetComment(2), nullptr);
    EXPECT_EQ(std::string(reader.GetComment(), length), std::string(c.comment.c_str(), length));
    EXPECT_EQ(std::string(reader.GetBackupSetComment(2), length),
              std::string(c.comment.c_str(), length));
  }
}

TEST(ReaderArchive, DamageIsRefusedWithTheFormatsMessagesAndNoReadPastTheEnd) {
  const Bytes valid = BuildDiskArchive({});
  const ArchiveParts parts = Split(valid);
  const Bytes area = ItemArea(parts.items);
  Bytes body = parts.data;
  body.insert(body.end(), area.begin(), area.end());
  const auto itemsAt = uint64_t(parts.data.size());
  const auto itemsLength = uint32_t(area.size());

  auto patchedEnd = [&](size_t fromEnd, const Bytes& bytes) {
    Bytes archive = valid;
    std::copy(bytes.begin(), bytes.end(), archive.end() - ptrdiff_t(fromEnd));
    return archive;
  };
  auto le32 = [](uint32_t value) {
    return Bytes{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  };
  auto cut = [&](size_t bytes) { return Bytes(valid.begin(), valid.end() - ptrdiff_t(bytes)); };
  auto withArea = [&](Bytes changed) { return Join(parts.data, changed); };
  auto withFirstItem = [&](Bytes block) {
    std::vector<Bytes> items = parts.items;
    items[0] = std::move(block);
    return Join(parts.data, ItemArea(items));
  };
  auto tailOf = [&](uint64_t offset, uint32_t length) {
    return WithTail(body, [=](resizer::RecordWriter& r) {
      r.AddInteger(resizer::archive_id::kMapOffset, offset);
      r.AddInteger(resizer::archive_id::kMapLength, length);
    });
  };
  Bytes overrun = area;
  overrun[0] = uint8_t(area.size() + 1);
  overrun[1] = uint8_t((area.size() + 1) >> 8);
  Bytes extraByte = area;
  extraByte.push_back(0);
  Bytes shortBlock = area;
  shortBlock.insert(shortBlock.end(), {1, 0});

  struct Case {
    const char* name;
    Bytes archive;
    ErrorText error;
  };
  const Case cases[] = {
      {"empty file", {}, resizer::kReadError},
      {"shorter than a trailer", Bytes(valid.end() - 5, valid.end()), resizer::kReadError},
      {"tail length 0", patchedEnd(8, le32(0)), resizer::kImageCorrupted},
      {"bad magic", patchedEnd(4, le32(0x94E18A2A)), resizer::kImageCorrupted},
      {"tail longer than the file", patchedEnd(8, le32(uint32_t(valid.size() - 7))),
       resizer::kImageCorrupted},
      {"cut by one byte", cut(1), resizer::kImageCorrupted},
      {"cut by the trailer", cut(8), resizer::kImageCorrupted},
      {"cut in half", cut(valid.size() / 2), resizer::kImageCorrupted},
      {"items reach into the tail", tailOf(itemsAt, itemsLength + 1), resizer::kImageCorrupted},
      {"items beyond the file", tailOf(uint64_t(1) << 40, itemsLength), resizer::kImageCorrupted},
      {"item block overruns the area", withArea(overrun), resizer::kImageCorrupted},
      {"one byte after the last block", withArea(extraByte), resizer::kImageCorrupted},
      {"block length below 2", withArea(shortBlock), resizer::kImageCorrupted},
      {"unknown item record",
       withFirstItem(BackupSetBlock(5, [](resizer::RecordWriter& r) { r.AddInteger(200, 1u); })),
       resizer::kUnsupportedImageVersion},
      {"unknown tail record",
       Join(parts.data, area, [](resizer::RecordWriter& r) { r.AddInteger(200, 1u); }),
       resizer::kUnsupportedImageVersion},
      {"tail value too wide",
       Join(parts.data, area,
            [](resizer::RecordWriter& r) {
              r.Add(resizer::archive_id::kPasswordCheck, Bytes(21, 1).data(), 21);
            }),
       resizer::kUnsupportedImageVersion},
      {"tail comment FF FE",
       Join(parts.data, area,
            [](resizer::RecordWriter& r) { r.Add(resizer::archive_id::kComment, "\xFF\xFEx", 3); }),
       resizer::kImageCorrupted},
      {"backup set comment FF FE",
       withFirstItem(BackupSetBlock(
           5,
           [](resizer::RecordWriter& r) { r.Add(resizer::archive_id::kComment, "\xFF\xFE", 2); })),
       resizer::kImageCorrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened = Open(c.archive);
    EXPECT_EQ(Text(opened.error), Text(c.error));
    EXPECT_EQ(opened.reader, nullptr);
    EXPECT_EQ(*opened.overreads, 0);
  }
  // The parts put back together make the archive again.
  EXPECT_EQ(Join(parts.data, area), valid);
  EXPECT_EQ(Text(Open(valid).error), Text(nullptr));
}

TEST(ReaderArchive, DismountAsksTheMediumUnlessAnErrorIsPending) {
  for (const int32_t pending : {fe_none, fe_read}) {
    SCOPED_TRACE(pending);
    int requests = 0;
    Opened opened =
        OpenOrThrow(BuildDiskArchive({}), [&](control_request* request, vtest::MemFile&) {
          requests += request->code == files::kDmnt;
          return false;  // not supported: cleared all the same
        });
    opened.file->last_error = pending;
    opened.reader->Dismount();
    EXPECT_EQ(requests, pending == fe_none ? 1 : 0);
    EXPECT_EQ(opened.file->last_error, fe_none);
  }
}

// ---- Partition archives from the fixture ----

constexpr uint32_t kFsSectors = 150;
constexpr uint32_t kPartitionStart = 4096;
constexpr uint32_t kGridOffset = 5;
constexpr uint32_t kSectorsPerCluster = 2;

const Bytes& PartitionSource() {
  static const Bytes source = PatternSectors(kFsSectors, 3);
  return source;
}

// Grid clusters of 2 sectors, 8 to a chunk (a span of 16 sectors), the grid shifted by 5 sectors.
// Every third cluster is missing, chunk 3 holds none (absent from the table) and chunks from 7 on
// hold none (not listed), so grid sectors from 112 on lie past the last chunk.
const std::vector<bool>& StoredClusters() {
  static const std::vector<bool> stored = [] {
    std::vector<bool> bits(78);
    for (uint32_t c = 0; c < 56; ++c) bits[c] = c % 3 != 1 && c / 8 != 3;
    return bits;
  }();
  return stored;
}

vtest::PartitionLayout Layout(int method) {
  vtest::PartitionLayout layout;
  layout.sectorsPerCluster = kSectorsPerCluster;
  layout.clustersPerChunk = 8;
  layout.gridOffset = kGridOffset;
  layout.method = method;
  return layout;
}

// What the stream must give: the source where the cluster was stored, zeros elsewhere.
Bytes ExpectedPartition(uint32_t first, uint32_t count) {
  Bytes bytes(size_t(count) * kSectorSize, 0);
  for (uint32_t s = first; s < first + count; ++s) {
    const uint32_t cluster = (s + kGridOffset) / kSectorsPerCluster;
    if (cluster < StoredClusters().size() && StoredClusters()[cluster])
      std::memcpy(&bytes[size_t(s - first) * kSectorSize],
                  &PartitionSource()[size_t(s) * kSectorSize], kSectorSize);
  }
  return bytes;
}

using BlockTweak = std::function<void(resizer::PartitionParameters&)>;

Bytes BuildPartitionArchive(int method, const std::vector<uint32_t>& chunkOrder = {},
                            const BlockTweak& tweak = {}) {
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile* medium = file.get();
  vtest::PartitionArchiveBuilder builder(std::move(file));
  resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kFsSectors);
  block.startSector = kPartitionStart;
  block.trackedSectors[0] = kPartitionStart + 3;
  if (tweak) tweak(block);
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.volumeGuid = {kPartitionStart + 3, 0, 0, 0};
  builder.AddPartition(block, placement, Layout(method), PartitionSource(), StoredClusters(),
                       chunkOrder);
  if (ErrorText error = builder.Close()) throw std::runtime_error("close failed: " + Text(error));
  return medium->bytes();
}

TEST(ReaderPartitionStream, ReadsStoredClustersAndZerosElsewhere) {
  struct Case {
    int method;
    std::vector<uint32_t> chunkOrder;  // as written to the archive
  };
  const Case cases[] = {{0, {}}, {1, {6, 5, 4, 2, 1, 0}}, {5, {2, 0, 6, 1, 5, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("method " + std::to_string(c.method));
    Opened opened = OpenOrThrow(BuildPartitionArchive(c.method, c.chunkOrder));
    BackupImageReader& reader = *opened.reader;
    ASSERT_EQ(KindsOf(reader), (std::vector<uint32_t>{1, 3, 0}));
    resizer::PartitionParameters block{};
    resizer::PartitionPlacement placement{};
    ASSERT_EQ(Text(reader.GetStoredPartitionParameters(1, block, placement)), Text(nullptr));
    EXPECT_EQ(block.fsSectors, kFsSectors);
    EXPECT_EQ(block.startSector, kPartitionStart);
    EXPECT_EQ(block.trackedSectors[0], kPartitionStart + 3);
    EXPECT_EQ(placement.volumeGuid[0], kPartitionStart + 3);

    std::unique_ptr<simpledisk> stream = reader.OpenPartitionStream(1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->sector_size, kSectorSize);
    EXPECT_EQ(stream->last_sector, kFsSectors - 1);
    EXPECT_EQ(ReadStream(*stream, 0, kFsSectors), ExpectedPartition(0, kFsSectors));
    // Pieces that start and end inside clusters and chunks.
    for (uint32_t first = 0; first < kFsSectors; first += 7) {
      const uint32_t count = std::min(7u, kFsSectors - first);
      EXPECT_EQ(ReadStream(*stream, first, count), ExpectedPartition(first, count)) << first;
    }
    // Grid sector 112 on lies past the last chunk.
    EXPECT_EQ(ReadStream(*stream, 107, kFsSectors - 107),
              Bytes((kFsSectors - 107) * kSectorSize, 0));
  }
}

TEST(ReaderPartitionStream, EngineStreamThrowsWhereTheCallersStreamAnswersFalse) {
  Opened opened = OpenOrThrow(BuildPartitionArchive(5));
  resizer::BackupImageReaderImp& imp = opened.imp();
  resizer::BackupImageReaderImp::InputStream engine(imp, imp.PartitionAt(1));
  std::unique_ptr<simpledisk> safe = opened.reader->OpenPartitionStream(1);
  ASSERT_NE(safe, nullptr);
  struct Case {
    int32_t op;
    uint32_t first;
    uint32_t count;
    std::string message;
    uint32_t delivered;
  };
  const Case cases[] = {
      {kSectorRead, 147, 4, "Internal error: end sector is outside input stream", 3},
      {kSectorRead, 150, 1, "Internal error: start sector is outside input stream", 0},
      {kSectorRead, 150, 0, "(success)", 0},
      {kSectorWrite, 0, 1, "Internal error: attempt to write to InputStream", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " at " + std::to_string(c.first));
    for (simpledisk* stream : {static_cast<simpledisk*>(&engine), safe.get()}) {
      Bytes buffer(size_t(c.count) * kSectorSize, 0xEE);
      uint32_t done = 99;
      std::string message = "(success)";
      bool complete = false;
      try {
        complete = stream->sector_op(c.op, c.first, buffer.data(), c.count, done);
      } catch (const resizer::Error& error) {
        message = Text(error.Message());
      }
      if (stream == safe.get()) {
        EXPECT_EQ(message, "(success)") << "the caller's stream never throws";
        EXPECT_EQ(complete, c.message == "(success)");
      } else {
        EXPECT_EQ(message, c.message);
      }
      EXPECT_EQ(done, c.delivered);
      buffer.resize(size_t(c.delivered) * kSectorSize);
      EXPECT_EQ(buffer, ExpectedPartition(c.first, c.delivered));
    }
  }
}

TEST(ReaderPartitionStream, ADamagedChunkIsImageCorrupted) {
  for (int method : {0, 5}) {
    SCOPED_TRACE(method);
    Bytes archive = BuildPartitionArchive(method);
    archive[20] ^= 0x10;  // the payload of chunk 0, which the archive begins with
    Opened opened = OpenOrThrow(archive);
    resizer::BackupImageReaderImp& imp = opened.imp();
    resizer::BackupImageReaderImp::InputStream engine(imp, imp.PartitionAt(1));
    Bytes buffer(kSectorSize);
    uint32_t done = 0;
    try {
      engine.sector_op(kSectorRead, 0, buffer.data(), 1, done);
      ADD_FAILURE() << "a damaged chunk was read";
    } catch (const resizer::Error& error) {
      EXPECT_EQ(Text(error.Message()), "Image corrupted");
    }
    // The other chunks stay readable.
    EXPECT_TRUE(engine.sector_op(kSectorRead, 40, buffer.data(), 1, done));
    EXPECT_EQ(buffer, ExpectedPartition(40, 1));
  }
}

TEST(ReaderPartitionStream, CallersStreamAnnouncesEveryPresentChunkInChunkOrder) {
  // Written back to front, so chunk order is not archive order.
  const Bytes archive = BuildPartitionArchive(5, {6, 5, 4, 2, 1, 0});
  struct Request {
    uint64_t offset;
    uint64_t length;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> present;
  {
    Opened opened = OpenOrThrow(archive);
    const resizer::PartitionItem& item = opened.imp().PartitionAt(1);
    resizer::PartitionMapHeader header{};
    std::vector<resizer::PartitionChunkEntry> entries;
    resizer::DecodePartitionChunkMap(std::span(archive).subspan(item.mapOffset, item.mapLength),
                                     header, entries);
    for (const auto& entry : entries)
      if (entry.storedSize) present.push_back({entry.offset, entry.storedSize});
  }
  ASSERT_EQ(present.size(), 6u);
  ASSERT_GT(present[0].offset, present[1].offset);

  struct Case {
    const char* name;
    size_t answeredAt;  // the request that gets the answer
    int32_t answer;
    bool opens;
  };
  const Case cases[] = {
      {"all taken", 99, fe_none, true},
      {"not supported from the third", 2, fe_not_supported, true},
      {"medium fails", 1, fe_read, false},
      {"medium finds damage", 0, fe_corrupted, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Request> sent;
    Opened opened = OpenOrThrow(archive, [&](control_request* request, vtest::MemFile& medium) {
      if (request->code != files::kPrld) return false;
      const auto* preload = static_cast<prld_request*>(request);
      if (sent.size() == c.answeredAt) medium.last_error = c.answer;
      sent.push_back({preload->offset, preload->length});
      return true;
    });
    std::unique_ptr<simpledisk> stream = opened.reader->OpenPartitionStream(1);
    EXPECT_EQ(stream != nullptr, c.opens);
    const size_t expectedCount = std::min(present.size(), c.answeredAt + 1);
    EXPECT_EQ(sent,
              std::vector<Request>(present.begin(), present.begin() + ptrdiff_t(expectedCount)));
    EXPECT_EQ(opened.file->last_error, fe_none);
    if (stream) {
      EXPECT_EQ(ReadStream(*stream, 0, kFsSectors), ExpectedPartition(0, kFsSectors));
    }
  }
}

// A record block with the values of some records replaced (an empty value drops the record).
Bytes ReplaceRecords(const Bytes& block, const std::map<uint32_t, Bytes>& replacements) {
  resizer::RecordWriter records;
  for (size_t at = 0; at < block.size();) {
    const uint32_t id = block[at] | uint32_t(block[at + 1]) << 8;
    size_t length = block[at + 2];
    at += 3;
    if (length & 0x80) length = (length & 0x7F) << 8 | block[at++];
    if (!replacements.contains(id)) records.Add(id, &block[at], length, /*force=*/true);
    at += length;
  }
  for (const auto& [id, value] : replacements)
    if (!value.empty()) records.Add(id, value.data(), value.size());
  return RecordsOf(records);
}

Bytes Le(uint64_t value, size_t bytes) {
  Bytes out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(value >> (8 * i));
  return out;
}

// archive with `chunks` added after its data and item `index` pointing at the map that makeMap
// gives for the offset at which those chunks begin.
Bytes WithItemMap(const Bytes& archive, size_t index, const Bytes& chunks,
                  const std::function<Bytes(uint64_t chunksAt)>& makeMap) {
  ArchiveParts parts = Split(archive);
  const Bytes map = makeMap(parts.data.size());
  parts.data.insert(parts.data.end(), chunks.begin(), chunks.end());
  const uint64_t offset = parts.data.size();
  parts.data.insert(parts.data.end(), map.begin(), map.end());
  parts.items[index] =
      ReplaceRecords(parts.items[index], {{resizer::archive_id::kMapOffset, Le(offset, 8)},
                                          {resizer::archive_id::kMapLength, Le(map.size(), 4)}});
  return Join(parts.data, ItemArea(parts.items));
}

// A sector size no disk has is damage, found while the items are read rather than when a
// restore opens its target with it.
TEST(ReaderArchive, APartitionItemOfASectorSizeNoDiskHasIsImageCorrupted) {
  for (const uint32_t size : {513u, 256u, 131072u}) {
    SCOPED_TRACE(size);
    ArchiveParts parts = Split(BuildPartitionArchive(0));
    parts.items[1] =
        ReplaceRecords(parts.items[1], {{resizer::archive_id::kSectorSize, Le(size, 4)}});
    EXPECT_EQ(Text(Open(Join(parts.data, ItemArea(parts.items))).error), "Image corrupted");
  }
}

// The partition archive with its item pointing at `map`, placed after the chunks.
Bytes WithPartitionMap(const Bytes& map) {
  return WithItemMap(BuildPartitionArchive(0), 1, {}, [&](uint64_t) { return map; });
}

// data coded by method 0: the bytes and their Adler-32.
Bytes StoredCoding(const Bytes& data) {
  resizer::UncompressedCompressor coder;
  Bytes coded(coder.Bound(data.size()));
  coded.resize(coder.Process(data.data(), data.size(), coded.data(), coded.size()));
  return coded;
}

Bytes StoredMap(uint32_t sectorsPerCluster, uint32_t clustersPerChunk,
                std::vector<resizer::PartitionChunkEntry> entries, uint32_t gridOffset = 0,
                uint32_t sectorSize = kSectorSize) {
  resizer::UncompressedCompressor coder;
  return resizer::EncodePartitionChunkMap(
      {sectorSize, sectorsPerCluster, clustersPerChunk, gridOffset, 1, true}, entries, coder);
}

// Chunk `last` present after absent ones.
std::vector<resizer::PartitionChunkEntry> ChunkAt(uint32_t last) {
  std::vector<resizer::PartitionChunkEntry> entries(last + 1, {0, 0});
  entries.back() = {0, 100};
  return entries;
}

TEST(ReaderPartitionStream, HostileMapsAreRefusedWithoutReadingPastTheEnd) {
  struct Case {
    const char* name;
    Bytes map;
    std::string opening;  // message of building the stream
    std::string reading;  // of reading sector 0
  };
  const Case cases[] = {
      {"no map", {}, "Image corrupted", ""},
      {"chunk of 2^36 sectors", StoredMap(1u << 20, 1u << 16, {{0, 100}}), "Image corrupted", ""},
      {"chunk of 4 GiB", StoredMap(1u << 12, 1u << 11, {{0, 100}}), "Image corrupted", ""},
      // The item holds 150 sectors: 10 chunks of 16, or 9 of 18.
      {"map of another sector size", StoredMap(2, 8, {{0, 100}}, 0, 1024), "Image corrupted", ""},
      {"grid offset of a whole chunk", StoredMap(2, 8, {{0, 100}}, 16), "Image corrupted", ""},
      {"chunks beyond the item behind a grid offset", StoredMap(2, 8, ChunkAt(10), 10),
       "Image corrupted", ""},
      {"clusters per chunk grown", StoredMap(2, 9, ChunkAt(9)), "Image corrupted", ""},
      {"chunk past the end", StoredMap(2, 8, {{uint64_t(1) << 30, 100}}), "(success)",
       "Read error"},
      {"chunk shorter than its bitmap", StoredMap(2, 64, {{0, 4}}), "(success)",
       "Internal error: invalid compressed chunk size in partition stream"},
      {"chunk larger than it can code", StoredMap(2, 8, {{0, 1u << 20}}), "(success)",
       "Internal error: invalid compressed chunk size in partition stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened = OpenOrThrow(WithPartitionMap(c.map));
    resizer::BackupImageReaderImp& imp = opened.imp();
    std::string message = "(success)";
    try {
      resizer::BackupImageReaderImp::InputStream engine(imp, imp.PartitionAt(1));
      Bytes buffer(kSectorSize);
      uint32_t done = 0;
      try {
        engine.sector_op(kSectorRead, 0, buffer.data(), 1, done);
        message = "read";
      } catch (const resizer::Error& error) {
        EXPECT_EQ(Text(error.Message()), c.reading);
      }
    } catch (const resizer::Error& error) {
      message = Text(error.Message());
    }
    EXPECT_EQ(message, c.opening);
    std::unique_ptr<simpledisk> stream = opened.reader->OpenPartitionStream(1);
    EXPECT_EQ(stream != nullptr, c.opening == "(success)");
    if (stream) {
      EXPECT_TRUE(ReadStream(*stream, 0, 1).empty());
    }
    EXPECT_EQ(*opened.overreads, 0);
  }
}

// One hand-made chunk of 4 clusters of 2 sectors, whose bitmap byte has 4 bits more than the
// chunk has clusters.
TEST(ReaderPartitionStream, AChunkDecodesToExactlyTheClustersItsBitmapNames) {
  const Bytes twoClusters = PatternSectors(4, 9);
  struct Case {
    const char* name;
    uint8_t bitmap;
    std::string message;
  };
  const Case cases[] = {
      {"clusters 1 and 2; bits past the chunk count for nothing", 0xF6, "(success)"},
      {"a cluster more than the payload holds", 0x07, "Image corrupted"},
      {"a cluster less than the payload holds", 0x02, "Image corrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes chunk{c.bitmap};
    const Bytes payload = StoredCoding(twoClusters);
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    Opened opened = OpenOrThrow(WithItemMap(BuildPartitionArchive(0), 1, chunk, [&](uint64_t at) {
      return StoredMap(2, 4, {{at, uint32_t(chunk.size())}});
    }));
    resizer::BackupImageReaderImp& imp = opened.imp();
    resizer::BackupImageReaderImp::InputStream engine(imp, imp.PartitionAt(1));
    Bytes sectors(10 * kSectorSize, 0xEE);
    uint32_t done = 0;
    std::string message = "(success)";
    try {
      engine.sector_op(kSectorRead, 0, sectors.data(), 10, done);
    } catch (const resizer::Error& error) {
      message = Text(error.Message());
    }
    EXPECT_EQ(message, c.message);
    if (message != "(success)") continue;
    // Cluster 0 and 3 are not stored, and sectors 8 and 9 lie in a chunk past the table.
    Bytes expected(sectors.size(), 0);
    std::copy(twoClusters.begin(), twoClusters.end(), expected.begin() + 2 * kSectorSize);
    EXPECT_EQ(sectors, expected);
  }
}

// Records {sector number, sector} of sectors first .. first + count - 1.
Bytes DiskRecords(uint32_t first, uint32_t count) {
  const Bytes sectors = PatternSectors(first + count, 4);
  Bytes records;
  for (uint32_t s = first; s < first + count; ++s) {
    const Bytes number = Le(s, 4);
    const Bytes sector = SectorsOf(sectors, s, 1);
    records.insert(records.end(), number.begin(), number.end());
    records.insert(records.end(), sector.begin(), sector.end());
  }
  return records;
}

TEST(ReaderDiskStream, AChunkOfTheWrongSizeFailsTheRead) {
  constexpr uint32_t kSectorsPerChunk = 4;
  const resizer::UncompressedDecompressor decoder;
  const auto largest = uint32_t(decoder.Bound(kSectorsPerChunk * (kSectorSize + 4)));
  Bytes cutRecord = DiskRecords(0, 2);
  cutRecord.pop_back();
  struct Case {
    const char* name;
    Bytes chunk;
    std::string message;
  };
  const Case cases[] = {
      {"whole records", StoredCoding(DiskRecords(0, 3)), "(success)"},
      {"stored size 0", {}, "Internal error: invalid compressed chunk size in disk stream"},
      {"larger than a chunk codes to", Bytes(largest + 1, 0),
       "Internal error: invalid compressed chunk size in disk stream"},
      {"a record cut short", StoredCoding(cutRecord),
       "Internal error: invalid uncompressed chunk size in disk stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes archive = WithItemMap(BuildDiskArchive({0, "", ""}), 1, c.chunk, [&](uint64_t at) {
      resizer::UncompressedCompressor coder;
      const resizer::DiskChunkEntry entry{c.chunk.empty() ? 0 : at, uint32_t(c.chunk.size()), 0};
      return resizer::EncodeDiskChunkMap({kSectorSize, kSectorsPerChunk, true}, {&entry, 1}, coder);
    });
    Opened opened = OpenOrThrow(archive);
    resizer::BackupImageReaderImp& imp = opened.imp();
    resizer::detail::DiskChunkReader chunks(imp, imp.DiskAt(1));
    std::string message = "(success)";
    try {
      chunks.Load(0);
    } catch (const resizer::Error& error) {
      message = Text(error.Message());
    }
    EXPECT_EQ(message, c.message);
    std::unique_ptr<simpledisk> stream = opened.reader->OpenDiskStream(1);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadStream(*stream, 1, 2),
              c.message == "(success)" ? SectorsOf(PatternSectors(3, 4), 1, 2) : Bytes{});
  }
}

// ---- Loaded partition parameters, through a double of the processors' load ----

struct LoadDouble {
  static inline int calls = 0;
  static inline ErrorText result = nullptr;
  static inline resizer::PartitionParameters seen{};
  static inline Bytes firstSector;

  // Reads the first sector through the stream it is given, and fills one statistic.
  static ErrorText Load(resizer::PartitionParameters& block) {
    ++calls;
    seen = block;
    firstSector.assign(kSectorSize, 0);
    uint32_t done = 0;
    block.disk->sector_op(kSectorRead, 0, firstSector.data(), 1, done);
    block.fileCount = 42;
    block.loaded = result ? 0 : 1;
    // As a processor may: its answer in the block too, a cancel included.
    block.errorMessage = result;
    return result;
  }
};

class ScopedLoadDouble {
 public:
  explicit ScopedLoadDouble(ErrorText result) : doubles_(WithLoadDouble()) {
    LoadDouble::calls = 0;
    LoadDouble::result = result;
  }

 private:
  static resizer::ProcessorRequests WithLoadDouble() {
    resizer::ProcessorRequests requests = resizer::CurrentProcessorRequests();
    requests.loadImagePartitionParameters = LoadDouble::Load;
    return requests;
  }

  vtest::ScopedProcessorRequests doubles_;
};

TEST(ReaderLoadedParameters, LoadsOnceKeepsTheCancelFlagAndStoresTheLoadsError) {
  struct Case {
    const char* name;
    BlockTweak stored;
    ErrorText load;      // what the load answers
    ErrorText returned;  // by both calls
    ErrorText errorField;
    int calls;  // after two calls
  };
  const auto unloaded = [](resizer::PartitionParameters& block) { block.loaded = 0; };
  const Case cases[] = {
      {"loads", unloaded, nullptr, nullptr, nullptr, 1},
      {"load fails", unloaded, resizer::kFatCorrupted, resizer::kFatCorrupted,
       resizer::kFatCorrupted, 1},
      {"load cancelled", unloaded, resizer::kOperationCanceled, resizer::kOperationCanceled,
       nullptr, 2},
      {"error found when imaged",
       [](resizer::PartitionParameters& block) {
         block.loaded = 0;
         block.errorMessage = resizer::kInvalidFormat;
       },
       nullptr, resizer::kInvalidFormat, resizer::kInvalidFormat, 0},
      {"loaded when imaged", {}, nullptr, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened = OpenOrThrow(BuildPartitionArchive(5, {}, c.stored));
    ScopedLoadDouble load(c.load);
    resizer::CancelFlag first{0};
    resizer::CancelFlag second{0};
    resizer::PartitionParameters block{};
    block.cancelFlag = &first;
    EXPECT_EQ(Text(opened.reader->GetLoadedPartitionParameters(1, block)), Text(c.returned));
    EXPECT_EQ(block.cancelFlag, &first);
    EXPECT_EQ(Text(block.errorMessage), Text(c.errorField));
    EXPECT_EQ(block.startSector, kPartitionStart);
    EXPECT_EQ(block.regionSectors, kFsSectors);
    EXPECT_EQ(block.trackedSectors[0], kPartitionStart + 3);
    EXPECT_EQ(block.disk, nullptr);
    if (c.calls > 0) {
      // The load saw the file system alone, from sector 0, with the caller's cancel flag.
      EXPECT_EQ(LoadDouble::seen.startSector, 0u);
      EXPECT_EQ(LoadDouble::seen.regionSectors, kFsSectors);
      EXPECT_EQ(LoadDouble::seen.cancelFlag, &first);
      EXPECT_EQ(LoadDouble::firstSector, ExpectedPartition(0, 1));
      EXPECT_EQ(block.fileCount, 42u);
    }

    block.cancelFlag = &second;
    EXPECT_EQ(Text(opened.reader->GetLoadedPartitionParameters(1, block)), Text(c.returned));
    EXPECT_EQ(block.cancelFlag, &second);
    EXPECT_EQ(LoadDouble::calls, c.calls);

    resizer::PartitionParameters stored{};
    resizer::PartitionPlacement placement{};
    ASSERT_EQ(Text(opened.reader->GetStoredPartitionParameters(1, stored, placement)),
              Text(nullptr));
    EXPECT_EQ(stored.fileCount, c.calls > 0 ? 42u : 0u);
    EXPECT_EQ(stored.cancelFlag, nullptr);
  }
}

TEST(ReaderLoadedParameters, WithoutAProcessorOfItsTypeTheLoadFailsAndNothingIsKept) {
  // Other tests of this program register it and rely on it afterwards.
  resizer::SetFSProcessorCreator(resizer::kFsNone, nullptr);
  struct Reregister {
    ~Reregister() { resizer::RegisterNoFSProcessor(); }
  } reregister;
  Opened opened = OpenOrThrow(
      BuildPartitionArchive(5, {}, [](resizer::PartitionParameters& block) { block.loaded = 0; }));
  resizer::PartitionParameters block{};
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(Text(opened.reader->GetLoadedPartitionParameters(1, block)), "Invalid format");
    EXPECT_EQ(block.errorMessage, nullptr);
  }
}

TEST(ReaderPassword, TheRightPasswordOverDamagedItemsOpensNothing) {
  ArchiveParts parts = Split(BuildDiskArchive({5, "secret", ""}));
  parts.items[2] = BackupSetBlock(5, [](resizer::RecordWriter& r) { r.AddInteger(200, 1u); });
  Opened opened =
      OpenOrThrow(Join(parts.data, ItemArea(parts.items), [&](resizer::RecordWriter& r) {
        r.Add(resizer::archive_id::kPasswordCheck, parts.tail.passwordCheck.data(),
              parts.tail.passwordCheck.size(), /*force=*/true);
      }));
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(opened.reader->CheckPassword("secret", 6));
    EXPECT_EQ(opened.reader->GetItemCount(), 0u) << "no item of a half-read area is kept";
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
