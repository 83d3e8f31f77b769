#include "imaging/archive/archive_format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/md5.h"
#include "core/md5_crypt.h"
#include "fsproc/generic/error.h"
#include "fsproc/tests/thrown_message.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/record_markers.h"
#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace resizer {
// Readable failures for the entry tables.
std::ostream& operator<<(std::ostream& out, const PartitionChunkEntry& e) {
  return out << "{" << e.offset << ", " << e.storedSize << "}";
}
std::ostream& operator<<(std::ostream& out, const DiskChunkEntry& e) {
  return out << "{" << e.offset << ", " << e.storedSize << ", " << e.firstSector << "}";
}
}  // namespace resizer

namespace {

using fsproc_test::ThrownMessage;
using resizer::DiskChunkEntry;
using resizer::DiskMapHeader;
using resizer::ErrorCode;
using resizer::PartitionChunkEntry;
using resizer::PartitionMapHeader;
using resizer::RecordReader;
using resizer::RecordWriter;
using Bytes = std::vector<uint8_t>;
namespace id = resizer::archive_id;

constexpr int kStored = 0;
constexpr int kZlib = 5;

Bytes Written(const RecordWriter& writer) {
  Bytes block(writer.UsedSize());
  writer.Write(block.data());
  return block;
}

void AppendLe32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

Bytes Coded(const Bytes& data, int method) {
  std::unique_ptr<resizer::Compressor> coder = resizer::CreateCompressor(method);
  Bytes out(coder->Bound(data.size()) + 1);
  out.resize(coder->Process(data.data(), data.size(), out.data(), out.size()));
  return out;
}

// A map built from raw parts, for inputs the encoders would never produce.
Bytes HandMap(const std::function<void(RecordWriter&)>& header, const Bytes& plainTable,
              int method) {
  RecordWriter records;
  header(records);
  Bytes map{uint8_t(records.UsedSize())};
  const Bytes block = Written(records);
  map.insert(map.end(), block.begin(), block.end());
  const Bytes table = Coded(plainTable, method);
  map.insert(map.end(), table.begin(), table.end());
  return map;
}

// ---- Partition maps ----

struct PartitionMapCase {
  const char* name;
  std::vector<PartitionChunkEntry> entries;
  std::vector<PartitionChunkEntry> decoded;  // trailing absent entries dropped, absent offsets 0
};

const PartitionMapCase kPartitionMapCases[] = {
    {"empty", {}, {}},
    {"all absent", {{0, 0}, {0, 0}}, {}},
    {"one chunk", {{100, 50}}, {{100, 50}}},
    {"absent between", {{0, 10}, {0, 0}, {500, 20}}, {{0, 10}, {0, 0}, {500, 20}}},
    {"trailing absent dropped", {{10, 5}, {0, 0}, {0, 0}}, {{10, 5}}},
    {"chunk before the previous end",
     {{1000, 100}, {200, 50}, {1100, 30}, {0, 7}},
     {{1000, 100}, {200, 50}, {1100, 30}, {0, 7}}},
    {"absent entry loses its offset", {{7, 0}, {50, 3}}, {{0, 0}, {50, 3}}},
    {"beyond 4 GiB", {{5ull << 32, 1000}, {1ull << 20, 9}}, {{5ull << 32, 1000}, {1ull << 20, 9}}},
};

class PartitionMapRoundTrip : public testing::TestWithParam<int> {};

TEST_P(PartitionMapRoundTrip, GivesBackHeaderAndEntries) {
  const int method = GetParam();
  std::unique_ptr<resizer::Compressor> coder = resizer::CreateCompressor(method);
  for (const PartitionMapCase& c : kPartitionMapCases) {
    SCOPED_TRACE(c.name);
    const PartitionMapHeader header{4096, 8, 32, 24, 0x12345, method == kStored};
    const Bytes map = resizer::EncodePartitionChunkMap(header, c.entries, *coder);
    PartitionMapHeader back{};
    std::vector<PartitionChunkEntry> entries{{1, 1}};
    resizer::DecodePartitionChunkMap(map, back, entries);
    EXPECT_EQ(back.sectorSize, 4096u);
    EXPECT_EQ(back.sectorsPerCluster, 8u);
    EXPECT_EQ(back.clustersPerChunk, 32u);
    EXPECT_EQ(back.gridOffset, 24u);
    EXPECT_EQ(back.storedClusters, 0x12345u);
    EXPECT_EQ(back.stored, method == kStored);
    EXPECT_EQ(entries, c.decoded);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, PartitionMapRoundTrip, testing::Values(kStored, 1, kZlib));

// The bytes themselves, worked out by hand, so that an encoder and decoder that agree on a wrong
// layout cannot pass: sizes 5 and 2 at 10 and 3 with an absent chunk between.
TEST(PartitionMapLayout, IsHeaderThenPlanarDeltaTable) {
  std::unique_ptr<resizer::Compressor> coder = resizer::CreateCompressor(kStored);
  const PartitionChunkEntry entries[] = {{10, 5}, {0, 0}, {3, 2}};
  const Bytes map = resizer::EncodePartitionChunkMap({512, 1, 8, 0, 3, true}, entries, *coder);
  Bytes expected = {24,              // header length
                    2,  0, 2, 0, 2,  // sector size 512
                    3,  0, 1, 1,     // 1 sector per cluster
                    4,  0, 1, 8,     // 8 clusters per chunk
                    6,  0, 1, 3,     // 3 chunks (grid offset 0 is left out)
                    7,  0, 1, 3,     // 3 clusters stored
                    99, 0, 0};       // stored chunks
  Bytes table(36, 0);
  table[0] = 20;  // +10 from 0
  table[2] = 25;  // -12 from the end at 15
  table[24] = 5;  // sizes, first byte plane of the size column
  table[26] = 2;
  expected.insert(expected.end(), table.begin(), table.end());
  AppendLe32(expected, uint32_t(adler32(1, table.data(), uInt(table.size()))));
  EXPECT_EQ(map, expected);
}

// ---- Disk maps ----

struct DiskMapCase {
  const char* name;
  std::vector<DiskChunkEntry> entries;
};

const DiskMapCase kDiskMapCases[] = {
    {"empty", {}},
    {"one chunk", {{0, 100, 7}}},
    {"back to back", {{0, 100, 0}, {100, 80, 64}, {180, 90, 128}}},
    {"medium filler between", {{16, 100, 0}, {150, 80, 64}, {4000, 1, 0xFFFFFFFF}}},
};

class DiskMapRoundTrip : public testing::TestWithParam<int> {};

TEST_P(DiskMapRoundTrip, GivesBackHeaderAndEntries) {
  const int method = GetParam();
  std::unique_ptr<resizer::Compressor> coder = resizer::CreateCompressor(method);
  for (const DiskMapCase& c : kDiskMapCases) {
    SCOPED_TRACE(c.name);
    const Bytes map = resizer::EncodeDiskChunkMap({2048, 63, method == kStored}, c.entries, *coder);
    DiskMapHeader back{};
    std::vector<DiskChunkEntry> entries;
    resizer::DecodeDiskChunkMap(map, back, entries);
    EXPECT_EQ(back.sectorSize, 2048u);
    EXPECT_EQ(back.sectorsPerChunk, 63u);
    EXPECT_EQ(back.stored, method == kStored);
    EXPECT_EQ(entries, c.entries);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, DiskMapRoundTrip, testing::Values(kStored, kZlib));

// ---- Damaged maps ----

void PartitionHeader(RecordWriter& w, uint32_t count) {
  w.AddInteger(id::kSectorSize, 512u);
  w.AddInteger(id::kSectorsPerCluster, 1u);
  w.AddInteger(id::kClustersPerChunk, 8u);
  w.AddInteger(id::kChunkCount, count);
}

// Two present rows, offsets coded as +0 and +0, sizes 4 and 4.
Bytes TwoRows() {
  Bytes rows(24, 0);  // byte-planar: the first size byte of both rows at 16 and 17
  rows[16] = 4;
  rows[17] = 4;
  return rows;
}

Bytes ValidPartitionMap() {
  return HandMap([](RecordWriter& w) { PartitionHeader(w, 2); }, TwoRows(), kZlib);
}

struct DamageCase {
  const char* name;
  std::function<Bytes()> map;
  resizer::ErrorText expected;
};

const DamageCase kPartitionDamage[] = {
    {"empty map", [] { return Bytes{}; }, resizer::kImageCorrupted},
    {"header length 0",
     [] {
       Bytes m = ValidPartitionMap();
       m[0] = 0;
       return m;
     },
     resizer::kImageCorrupted},
    {"header length equals map length",
     [] {
       Bytes m = ValidPartitionMap();
       m.resize(m[0]);
       return m;
     },
     resizer::kImageCorrupted},
    {"header records out of order",
     [] {
       Bytes m = ValidPartitionMap();
       std::swap(m[1], m[6]);
       return m;
     },
     resizer::kImageCorrupted},
    {"count one above the table",
     [] { return HandMap([](RecordWriter& w) { PartitionHeader(w, 3); }, TwoRows(), kZlib); },
     resizer::kImageCorrupted},
    {"count one below the table",
     [] {
       return HandMap(
           [](RecordWriter& w) {
             PartitionHeader(w, 1);
             resizer::AddMarker(w, 99);
           },
           TwoRows(), kStored);
     },
     resizer::kImageCorrupted},
    {"count far beyond what the table can hold",
     [] {
       return HandMap([](RecordWriter& w) { PartitionHeader(w, 0xFFFFFFFF); }, TwoRows(), kZlib);
     },
     resizer::kImageCorrupted},
    {"stored table with a bad checksum",
     [] {
       Bytes m = HandMap(
           [](RecordWriter& w) {
             PartitionHeader(w, 2);
             resizer::AddMarker(w, 99);
           },
           TwoRows(), kStored);
       m.back() ^= 1;
       return m;
     },
     resizer::kImageCorrupted},
    {"zlib table cut short",
     [] {
       Bytes m = ValidPartitionMap();
       m.pop_back();
       return m;
     },
     resizer::kImageCorrupted},
    {"zero sector size",
     [] {
       return HandMap(
           [](RecordWriter& w) {
             w.AddInteger(id::kSectorsPerCluster, 1u);
             w.AddInteger(id::kClustersPerChunk, 8u);
             w.AddInteger(id::kChunkCount, 2u);
           },
           TwoRows(), kZlib);
     },
     resizer::kImageCorrupted},
    {"offset running below 0",
     [] {
       Bytes rows = TwoRows();
       rows[1] = 21;  // second row: -10 from the end at 4
       return HandMap([](RecordWriter& w) { PartitionHeader(w, 2); }, rows, kZlib);
     },
     resizer::kImageCorrupted},
    {"unknown header record",
     [] {
       return HandMap(
           [](RecordWriter& w) {
             PartitionHeader(w, 2);
             w.AddInteger(id::kComment, 1u);
           },
           TwoRows(), kZlib);
     },
     resizer::kUnsupportedImageVersion},
    {"header value wider than its field",
     [] {
       return HandMap(
           [](RecordWriter& w) {
             PartitionHeader(w, 2);
             w.AddInteger(id::kGridOffset, uint64_t(1) << 32);
           },
           TwoRows(), kZlib);
     },
     resizer::kUnsupportedImageVersion},
};

TEST(PartitionMapDecode, RefusesDamagedMaps) {
  PartitionMapHeader header{};
  std::vector<PartitionChunkEntry> entries;
  ASSERT_EQ(ThrownMessage(
                [&] { resizer::DecodePartitionChunkMap(ValidPartitionMap(), header, entries); }),
            nullptr);
  EXPECT_EQ(entries, (std::vector<PartitionChunkEntry>{{0, 4}, {4, 4}}));
  for (const DamageCase& c : kPartitionDamage) {
    SCOPED_TRACE(c.name);
    const Bytes map = c.map();
    EXPECT_EQ(ThrownMessage([&] { resizer::DecodePartitionChunkMap(map, header, entries); }),
              c.expected);
  }
}

TEST(DiskMapDecode, RefusesDamagedMaps) {
  const auto header = [](uint32_t count) {
    return [count](RecordWriter& w) {
      w.AddInteger(id::kSectorSize, 512u);
      w.AddInteger(id::kClustersPerChunk, 4u);
      w.AddInteger(id::kChunkCount, count);
    };
  };
  const Bytes rows(32, 0);
  const DamageCase cases[] = {
      {"table of 12-byte rows", [&] { return HandMap(header(2), Bytes(24, 1), kZlib); },
       resizer::kImageCorrupted},
      {"header length past the end",
       [&] {
         Bytes m = HandMap(header(2), rows, kZlib);
         m[0] = 0xFF;
         return m;
       },
       resizer::kImageCorrupted},
      {"partition header record",
       [&] {
         return HandMap(
             [&](RecordWriter& w) {
               header(2)(w);
               w.AddInteger(id::kGridOffset, 1u);
             },
             rows, kZlib);
       },
       resizer::kUnsupportedImageVersion},
      {"no sectors per chunk",
       [&] {
         return HandMap(
             [](RecordWriter& w) {
               w.AddInteger(id::kSectorSize, 512u);
               w.AddInteger(id::kChunkCount, 2u);
             },
             rows, kZlib);
       },
       resizer::kImageCorrupted},
  };
  DiskMapHeader decoded{};
  std::vector<DiskChunkEntry> entries;
  ASSERT_EQ(ThrownMessage([&] {
              resizer::DecodeDiskChunkMap(HandMap(header(2), rows, kZlib), decoded, entries);
            }),
            nullptr);
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes map = c.map();
    EXPECT_EQ(ThrownMessage([&] { resizer::DecodeDiskChunkMap(map, decoded, entries); }),
              c.expected);
  }
}

// ---- Item blocks ----

std::vector<Bytes> Blocks(const Bytes& area) {
  std::vector<Bytes> blocks;
  resizer::ForEachItemBlock(area, [&](std::span<const uint8_t> block) {
    blocks.emplace_back(block.begin(), block.end());
  });
  return blocks;
}

TEST(ItemBlocks, RoundTripInOrder) {
  RecordWriter set, disk, big;
  resizer::EncodeBackupSetRecords(set, 0, nullptr);
  resizer::AddMarker(disk, id::kDiskMarker);
  big.Add(id::kComment, Bytes(300, 'x').data(), 300);
  Bytes area;
  for (const RecordWriter* w : {&set, &disk, &big}) resizer::AppendItemBlock(*w, area);
  // u16 length counting itself, then the records.
  EXPECT_EQ(Bytes(area.begin(), area.begin() + 7), (Bytes{5, 0, 96, 0, 0, 5, 0}));
  const std::vector<Bytes> blocks = Blocks(area);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0], Written(set));
  EXPECT_EQ(blocks[1], Written(disk));
  EXPECT_EQ(blocks[2], Written(big));
  EXPECT_TRUE(Blocks({}).empty());
}

TEST(ItemBlocks, RefusesBadLengths) {
  const struct {
    const char* name;
    Bytes area;
  } cases[] = {
      {"one byte left over", {5, 0, 96, 0, 0, 7}},
      {"length below 2", {1, 0, 96}},
      {"length 0", {0, 0}},
      {"length past the area", {6, 0, 96, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThrownMessage([&] { Blocks(c.area); }), resizer::kImageCorrupted);
  }
  RecordWriter empty;
  Bytes area;
  EXPECT_EQ(ErrorCode(ThrownMessage([&] { resizer::AppendItemBlock(empty, area); })), 1);
  EXPECT_TRUE(area.empty());
}

TEST(ItemBlocks, KindAndBackupSetRecords) {
  const std::string comment = "weekly run";
  RecordWriter set;
  resizer::EncodeBackupSetRecords(set, 1700000000, &comment);
  set.AddInteger(id::kIgnoredSetWord, 9u);
  const Bytes block = Written(set);
  RecordReader reader;
  reader.Parse(block.data(), block.size());
  EXPECT_EQ(resizer::DecideItemKind(reader), resizer::ArchiveItemKind::kBackupSet);
  uint32_t time = 0;
  std::optional<std::string> text;
  resizer::DecodeBackupSetRecords(reader, time, text);
  EXPECT_NO_THROW(reader.CheckAllUsed());
  EXPECT_EQ(time, 1700000000u);
  EXPECT_EQ(text, comment);

  // A time of 0 is still written, or the set would read as a partition.
  RecordWriter zero;
  resizer::EncodeBackupSetRecords(zero, 0, nullptr);
  const Bytes zeroBlock = Written(zero);
  reader.Parse(zeroBlock.data(), zeroBlock.size());
  EXPECT_EQ(resizer::DecideItemKind(reader), resizer::ArchiveItemKind::kBackupSet);
  resizer::DecodeBackupSetRecords(reader, time, text);
  EXPECT_EQ(time, 0u);
  EXPECT_FALSE(text.has_value());

  RecordWriter disk, partition;
  resizer::AddMarker(disk, id::kDiskMarker);
  partition.AddInteger(id::kMapOffset, 1u);
  for (const auto& [writer, kind] : {std::pair{&disk, resizer::ArchiveItemKind::kDisk},
                                     std::pair{&partition, resizer::ArchiveItemKind::kPartition}}) {
    const Bytes b = Written(*writer);
    reader.Parse(b.data(), b.size());
    EXPECT_EQ(resizer::DecideItemKind(reader), kind);
  }
}

TEST(ItemBlocks, WideMarkCommentIsRefusedBothWays) {
  const std::string wide = "\xFF\xFEhi";
  RecordWriter writer;
  EXPECT_EQ(ErrorCode(ThrownMessage([&] { resizer::EncodeBackupSetRecords(writer, 1, &wide); })),
            1);
  RecordWriter set;
  set.AddInteger(id::kCreationTime, 1u);
  set.Add(id::kComment, wide.data(), wide.size());
  const Bytes block = Written(set);
  RecordReader reader;
  reader.Parse(block.data(), block.size());
  uint32_t time = 0;
  std::optional<std::string> text;
  EXPECT_EQ(ThrownMessage([&] { resizer::DecodeBackupSetRecords(reader, time, text); }),
            resizer::kImageCorrupted);
}

// ---- Tail and trailer ----

std::span<const uint8_t, resizer::kTrailerSize> TrailerOf(const Bytes& archive) {
  return std::span<const uint8_t, resizer::kTrailerSize>(
      archive.data() + archive.size() - resizer::kTrailerSize, resizer::kTrailerSize);
}

TEST(Tail, RoundTripsThroughTrailer) {
  resizer::ArchiveTail protectedTail;
  protectedTail.itemsOffset = 0x123456789ull;
  protectedTail.itemsLength = 77;
  protectedTail.comment = "nightly";
  protectedTail.passwordProtected = true;
  for (size_t i = 0; i < protectedTail.passwordCheck.size(); ++i)
    protectedTail.passwordCheck[i] = uint8_t(i + 1);
  protectedTail.passwordCheck.back() = 0;  // trimmed on disk, zero-filled on reading
  resizer::ArchiveTail plain;
  plain.itemsLength = 5;
  for (const resizer::ArchiveTail* tail : {&protectedTail, &plain}) {
    const Bytes out = resizer::EncodeTailAndTrailer(*tail);
    const uint32_t length = resizer::DecodeTrailer(TrailerOf(out));
    ASSERT_EQ(length + resizer::kTrailerSize, out.size());
    EXPECT_EQ(Processor::LoadLe<uint32_t>(out.data() + length + 4), 0x94E18A2Bu);
    const resizer::ArchiveTail back = resizer::DecodeTail(std::span(out.data(), length));
    EXPECT_EQ(back.itemsOffset, tail->itemsOffset);
    EXPECT_EQ(back.itemsLength, tail->itemsLength);
    EXPECT_EQ(back.comment, tail->comment);
    EXPECT_FALSE(back.wideComment);
    EXPECT_EQ(back.passwordProtected, tail->passwordProtected);
    EXPECT_EQ(back.passwordCheck, tail->passwordCheck);
  }
}

TEST(Tail, EncodeRefusesWideMarkComment) {
  resizer::ArchiveTail tail;
  tail.itemsLength = 5;
  tail.comment = "\xFF\xFE";
  EXPECT_EQ(ErrorCode(ThrownMessage([&] { resizer::EncodeTailAndTrailer(tail); })), 1);
}

TEST(Trailer, RefusesZeroLengthAndOtherMagic) {
  const struct {
    const char* name;
    Bytes trailer;
    resizer::ErrorText expected;
  } cases[] = {
      {"valid", {3, 0, 0, 0, 0x2B, 0x8A, 0xE1, 0x94}, nullptr},
      {"length 0", {0, 0, 0, 0, 0x2B, 0x8A, 0xE1, 0x94}, resizer::kImageCorrupted},
      {"magic big-endian", {3, 0, 0, 0, 0x94, 0xE1, 0x8A, 0x2B}, resizer::kImageCorrupted},
      {"no magic", {3, 0, 0, 0, 0, 0, 0, 0}, resizer::kImageCorrupted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThrownMessage([&] { resizer::DecodeTrailer(TrailerOf(c.trailer)); }), c.expected);
  }
}

TEST(Tail, ReadsOlderRecordsAndRefusesOthers) {
  const uint8_t check[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const uint8_t wide[] = {'h', 0, 0xE9, 0, 0x3A, 0x04, 'x'};  // "h", e-acute, Cyrillic, "x" trimmed
  const uint8_t mark[] = {0xFF, 0xFE, 'a'};
  struct Case {
    const char* name;
    std::function<void(RecordWriter&)> records;
    resizer::ErrorText expected;
  };
  const Case cases[] = {
      {"wide comment", [&](RecordWriter& w) { w.Add(id::kWideComment, wide, sizeof wide); },
       nullptr},
      {"legacy check", [&](RecordWriter& w) { w.Add(id::kLegacyPasswordCheck, check, 20); },
       nullptr},
      {"wide beside 8-bit comment",
       [&](RecordWriter& w) {
         w.Add(id::kComment, "a", 1);
         w.Add(id::kWideComment, wide, sizeof wide);
       },
       resizer::kUnsupportedImageVersion},
      {"legacy beside current check",
       [&](RecordWriter& w) {
         w.Add(id::kPasswordCheck, check, 20);
         w.Add(id::kLegacyPasswordCheck, check, 20);
       },
       resizer::kUnsupportedImageVersion},
      {"unknown record", [](RecordWriter& w) { w.AddInteger(5, 1u); },
       resizer::kUnsupportedImageVersion},
      {"check longer than 20 bytes",
       [](RecordWriter& w) {
         const Bytes long_check(21, 7);
         w.Add(id::kPasswordCheck, long_check.data(), 21);
       },
       resizer::kUnsupportedImageVersion},
      {"comment beginning FF FE", [&](RecordWriter& w) { w.Add(id::kComment, mark, sizeof mark); },
       resizer::kImageCorrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordWriter w;
    w.AddInteger(id::kMapLength, 9u);
    c.records(w);
    const Bytes block = Written(w);
    resizer::ArchiveTail tail;
    EXPECT_EQ(ThrownMessage([&] { tail = resizer::DecodeTail(block); }), c.expected);
    if (c.expected || std::string(c.name) != "wide comment") continue;
    EXPECT_FALSE(tail.comment);
    EXPECT_EQ(tail.wideComment, std::u16string(u"h\u00E9\u043Ax"));
  }
  RecordWriter legacy;
  legacy.Add(id::kLegacyPasswordCheck, check, 20);
  const Bytes block = Written(legacy);
  const resizer::ArchiveTail tail = resizer::DecodeTail(block);
  EXPECT_FALSE(tail.passwordProtected);
  EXPECT_EQ(tail.passwordCheck[19], 20);
}

// ---- The independent checker on a hand-made archive ----

constexpr uint32_t kSectorSize = 512;

// An archive assembled piece by piece, with the position of every piece.
struct HandArchive {
  Bytes bytes;
  uint64_t Append(const Bytes& piece) {
    const uint64_t at = bytes.size();
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return at;
  }
};

Bytes SourceDisk() {
  std::mt19937 random(7);
  Bytes disk(64 * kSectorSize);
  for (uint8_t& b : disk) b = uint8_t(random());
  return disk;
}

const uint8_t* SectorOf(const Bytes& disk, uint32_t sector) {
  return disk.data() + size_t(sector) * kSectorSize;
}

Bytes DiskChunk(const Bytes& disk, std::initializer_list<uint32_t> sectors) {
  Bytes records;
  for (uint32_t sector : sectors) {
    AppendLe32(records, sector);
    records.insert(records.end(), SectorOf(disk, sector), SectorOf(disk, sector) + kSectorSize);
  }
  return records;
}

resizer::DiskParameters SourceDiskParameters(uint32_t stored) {
  resizer::DiskParameters disk{};
  disk.lastSector = 63;
  disk.sectorsPerTrack = 63;
  disk.highestHead = 15;
  disk.sectorSize = kSectorSize;
  disk.tableKind = resizer::kDefaultTableKind;
  disk.storedSectors = stored;
  return disk;
}

// A partition at disk sector 20 of 16 sectors, two sectors per cluster, four clusters per chunk
// and a grid offset of 1: chunk 0 holds partition sectors -1 to 6, chunk 2 sectors 15 to 22.
// Chunk 0 stores clusters 0 and 2, chunk 2 cluster 0; chunk 1 is absent. Sectors outside the
// partition are zeros.
struct PartitionChunk {
  uint32_t index;
  uint8_t bitmap;
  std::vector<int> sectors;  // partition-relative, -1 meaning a zero sector
};

Bytes PartitionPayload(const Bytes& disk, const PartitionChunk& chunk) {
  Bytes payload{chunk.bitmap};
  for (int s : chunk.sectors) {
    if (s < 0) {
      payload.insert(payload.end(), kSectorSize, 0);
      continue;
    }
    const uint8_t* sector = SectorOf(disk, 20 + uint32_t(s));
    payload.insert(payload.end(), sector, sector + kSectorSize);
  }
  return payload;
}

// Backup set, a disk item with two chunks, a partition item with its digests, tail and trailer.
// extraRecords adds to the partition item's records.
Bytes MakeArchive(const Bytes& disk, int method,
                  const std::function<void(RecordWriter&)>& extraRecords = {}) {
  const bool stored = method == kStored;
  std::unique_ptr<resizer::Compressor> coder = resizer::CreateCompressor(method);
  HandArchive archive;
  archive.Append(Bytes(16, 0xAA));  // filler that no map references

  const Bytes first = Coded(DiskChunk(disk, {2, 3, 4}), method);
  const Bytes second = Coded(DiskChunk(disk, {10, 11}), method);
  const DiskChunkEntry diskChunks[] = {{archive.Append(first), uint32_t(first.size()), 2},
                                       {archive.Append(second), uint32_t(second.size()), 10}};
  const Bytes diskMap = resizer::EncodeDiskChunkMap({kSectorSize, 3, stored}, diskChunks, *coder);
  const uint64_t diskMapAt = archive.Append(diskMap);

  // The later chunk is written first, so the table codes a step back.
  const PartitionChunk chunks[] = {{2, 0x01, {15, -1}}, {0, 0x05, {-1, 0, 3, 4}}};
  std::vector<PartitionChunkEntry> table(3, PartitionChunkEntry{0, 0});
  Bytes digests(32);
  for (const PartitionChunk& chunk : chunks) {
    const Bytes payload = PartitionPayload(disk, chunk);
    Bytes coded = Coded(Bytes(payload.begin() + 1, payload.end()), method);
    coded.insert(coded.begin(), chunk.bitmap);
    table[chunk.index] = {archive.Append(coded), uint32_t(coded.size())};
    Processor::MD5 md5;
    md5.Update(payload.data(), payload.size());
    md5.Final(digests.data() + (chunk.index ? 16 : 0));
  }
  const Bytes partitionMap =
      resizer::EncodePartitionChunkMap({kSectorSize, 2, 4, 1, 3, stored}, table, *coder);
  const uint64_t partitionMapAt = archive.Append(partitionMap);
  const uint64_t digestsAt = archive.Append(digests);

  Bytes items;
  RecordWriter set;
  resizer::EncodeBackupSetRecords(set, 1700000000, nullptr);
  resizer::AppendItemBlock(set, items);
  RecordWriter diskItem;
  resizer::AddMarker(diskItem, id::kDiskMarker);
  resizer::EncodeDiskParameters(SourceDiskParameters(5), diskItem);
  diskItem.AddInteger(id::kMapOffset, diskMapAt);
  diskItem.AddInteger(id::kMapLength, uint32_t(diskMap.size()));
  resizer::AppendItemBlock(diskItem, items);
  RecordWriter partitionItem;
  resizer::AddMarker(partitionItem, 9);  // file-system type 0: copied sector by sector
  partitionItem.AddInteger(id::kSectorSize, kSectorSize);
  partitionItem.AddInteger(17u, 20u);  // start sector
  partitionItem.AddInteger(18u, 16u);  // sector count
  partitionItem.AddInteger(id::kMapOffset, partitionMapAt);
  partitionItem.AddInteger(id::kMapLength, uint32_t(partitionMap.size()));
  partitionItem.AddInteger(id::kDigestOffset, digestsAt);
  partitionItem.AddInteger(id::kDigestLength, uint32_t(digests.size()));
  if (extraRecords) extraRecords(partitionItem);
  resizer::AppendItemBlock(partitionItem, items);

  resizer::ArchiveTail tail;
  tail.itemsOffset = archive.Append(items);
  tail.itemsLength = uint32_t(items.size());
  tail.comment = "hand made";
  tail.passwordProtected = true;
  tail.passwordCheck = {0x5A, 0x00, 0xA5, 0x01};
  Processor::Md5CryptHash(tail.passwordCheck.data(), "secret", 6);
  archive.Append(resizer::EncodeTailAndTrailer(tail));
  return archive.bytes;
}

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::string> HandMadeArchiveCheck(const std::string& archive, const std::string& source,
                                              const std::string& password = "secret") {
  return {archive,
          "--source",
          source,
          "--sector-size",
          "512",
          "--expect-items",
          "set,disk,partition",
          "--expect-sector-ranges",
          "2-4, 10-11",
          "--password",
          password,
          "--expect-comment",
          "hand made"};
}

vtest::CheckerResult CheckHandMadeArchive(const std::string& archive, const std::string& source,
                                          const std::string& password = "secret") {
  return vtest::RunArchiveCheck(HandMadeArchiveCheck(archive, source, password));
}

class ArchiveChecker : public testing::TestWithParam<int> {};

TEST_P(ArchiveChecker, AcceptsHandMadeArchive) {
  vtest::TempDir dir;
  const Bytes disk = SourceDisk();
  vtest::WriteFileBytes(dir / "disk.img", AsString(disk));
  vtest::WriteFileBytes(dir / "archive", AsString(MakeArchive(disk, GetParam())));
  const vtest::CheckerResult result = CheckHandMadeArchive(dir / "archive", dir / "disk.img");
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("archive ok: 3 items (set,disk,partition), 4 chunks, 5 disk sectors, "
                            "3 partition clusters"),
            std::string::npos)
      << result.out << result.err;
}

// Every damage must be caught, each by the check that guards it.
TEST(ArchiveCheckerDamage, IsCaughtByItsCheck) {
  vtest::TempDir dir;
  const Bytes disk = SourceDisk();
  const size_t diskChunkByte = 16 + 40;  // inside the first disk chunk
  const struct {
    const char* name;
    int method;
    std::function<void(Bytes& archive, Bytes& source)> damage;
    const char* message;
    const char* password = "secret";
    std::function<void(RecordWriter&)> partitionRecords = {};
  } cases[] = {
      {"stored disk chunk byte", kStored, [&](Bytes& a, Bytes&) { a[diskChunkByte] ^= 0x10; },
       "(disk) chunk 0: Adler-32"},
      {"deflated disk chunk byte", kZlib, [&](Bytes& a, Bytes&) { a[diskChunkByte] ^= 0x10; },
       "(disk) chunk 0"},
      {"source sector", kZlib, [](Bytes&, Bytes& s) { s[11 * kSectorSize + 3] ^= 1; },
       "sector 11 differs"},
      {"partition source sector", kStored, [](Bytes&, Bytes& s) { s[23 * kSectorSize] ^= 1; },
       "partition sector 3"},
      {"magic", kStored, [](Bytes& a, Bytes&) { a.back() ^= 1; }, "bad magic"},
      {"tail length", kStored, [](Bytes& a, Bytes&) { a[a.size() - 8] += 1; }, "tail"},
      {"password", kStored, [](Bytes&, Bytes&) {}, "does not match", "Secret"},
      {"unknown item record", kStored, [](Bytes&, Bytes&) {}, "unknown record(s) 200", "secret",
       [](RecordWriter& w) { w.AddInteger(200u, 1u); }},
      {"second type marker", kStored, [](Bytes&, Bytes&) {}, "2 file-system type markers", "secret",
       [](RecordWriter& w) { resizer::AddMarker(w, 11); }},
  };
  // Every damaged copy is written first and checked in one run of the checker.
  std::vector<std::vector<std::string>> checks;
  for (const auto& c : cases) {
    Bytes archive = MakeArchive(disk, c.method, c.partitionRecords), source = disk;
    c.damage(archive, source);
    const std::string stem = dir / std::to_string(checks.size());
    vtest::WriteFileBytes(stem + ".img", AsString(source));
    vtest::WriteFileBytes(stem + ".arc", AsString(archive));
    checks.push_back(HandMadeArchiveCheck(stem + ".arc", stem + ".img", c.password));
  }
  const std::vector<vtest::CheckerResult> results = vtest::RunArchiveChecks(checks);
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const vtest::CheckerResult& result = results[i];
    EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
    EXPECT_NE(result.out.find(std::string("archive_check: ")), std::string::npos)
        << result.out << result.err;
    EXPECT_NE(result.out.find(cases[i].message), std::string::npos) << result.out << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, ArchiveChecker, testing::Values(kStored, kZlib));

}  // namespace
