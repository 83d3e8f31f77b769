#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/tests/thrown_message.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/name_record.h"
#include "imaging/archive/parameter_buffers.h"
#include "imaging/archive/partition_records.h"
#include "imaging/archive/placement_record.h"
#include "imaging/archive/record.h"
#include "imaging/archive/record_markers.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace resizer;
using Bytes = std::vector<uint8_t>;

template <class Action>
std::string ErrorOf(Action action) {
  ErrorText message = fsproc_test::ThrownMessage(action);
  return message ? ErrorDescription(message) : "";
}

Bytes Written(const RecordWriter& writer) {
  Bytes block(writer.UsedSize());
  writer.Write(block.data());
  return block;
}

Bytes Encoded(const std::function<void(RecordWriter&)>& encode) {
  RecordWriter writer;
  encode(writer);
  return Written(writer);
}

// A block under test and a reader over it; the reader points into `block`.
struct ParsedBlock {
  explicit ParsedBlock(Bytes bytes) : block(std::move(bytes)) {
    reader.Parse(block.data(), block.size());
  }
  ParsedBlock(const ParsedBlock&) = delete;

  // The stored value of a record, or nothing. Looked up through a reader of its own, so the
  // decoder's record of what it read stays as it left it.
  std::optional<Bytes> Value(uint32_t id) {
    RecordReader probe;
    probe.Parse(block.data(), block.size());
    const auto value = probe.Find(id);
    if (!value) return std::nullopt;
    return Bytes(value->begin(), value->end());
  }

  Bytes block;
  RecordReader reader;
};

// Decodes every record of a parsed block into a block filled with junk first, so a field the
// decoder forgets shows, and requires that every record was read.
template <class Block, class Decode>
Block DecodeWhole(ParsedBlock& parsed, Decode decode) {
  Block decoded;
  std::memset(&decoded, 0x5A, sizeof decoded);
  decode(decoded, parsed.reader);
  parsed.reader.CheckAllUsed();
  return decoded;
}

std::u16string NameOf(std::span<const char16_t> name) {
  return std::u16string(name.begin(), std::find(name.begin(), name.end(), u'\0'));
}

// ---- Shared conventions ----

TEST(FsTypeMarker, EachCodeHasOneMarkerThatDecodesBack) {
  const uint32_t markerOfType[kFsTypeCount] = {9, 10, 132, 12, 11, 130, 13, 101, 14, 15, 16};
  for (uint32_t type = 0; type < kFsTypeCount; ++type) {
    SCOPED_TRACE(type);
    ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeFsTypeMarker(w, type); }));
    EXPECT_EQ(parsed.reader.RecordCount(), 1u);
    EXPECT_EQ(parsed.Value(markerOfType[type]), Bytes{});
    EXPECT_EQ(DecodeFsTypeMarker(parsed.reader), type);
    parsed.reader.CheckAllUsed();
  }
  RecordWriter writer;
  EXPECT_EQ(ErrorOf([&] { EncodeFsTypeMarker(writer, kFsTypeCount); }),
            "Internal error: unknown FS type");
}

TEST(FsTypeMarker, FirstMarkerInSearchOrderWinsAndNoneIsUnsupported) {
  // 11 (ext2) is searched before 132 (JFS); the other marker stays unread.
  ParsedBlock two(Encoded([](RecordWriter& w) {
    AddMarker(w, 132);
    AddMarker(w, 11);
  }));
  EXPECT_EQ(DecodeFsTypeMarker(two.reader), uint32_t{kFsExt2});
  EXPECT_EQ(ErrorOf([&] { two.reader.CheckAllUsed(); }), "Unsupported image version");

  ParsedBlock none(Encoded([](RecordWriter& w) { w.AddInteger<uint32_t>(2, 512); }));
  EXPECT_EQ(ErrorOf([&] { DecodeFsTypeMarker(none.reader); }), "Unsupported image version");
}

TEST(OptionRecords, MaskBitsBecomeForcedOneByteRecords) {
  const uint32_t mask = 0b10'0000'0101;                     // bits 0, 2, 9: records 23, 25, 131
  const uint32_t values = 0b00'0000'0100 | 0b01'0000'0000;  // bit 8 is outside the mask
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeOptionRecords(w, values, mask); }));
  EXPECT_EQ(parsed.reader.RecordCount(), 3u);
  EXPECT_EQ(parsed.Value(23), Bytes{});
  EXPECT_EQ(parsed.Value(25), Bytes{1});
  EXPECT_EQ(parsed.Value(131), Bytes{});

  uint32_t decodedValues = 0xFFFF, decodedMask = 0xFFFF;
  DecodeOptionRecords(parsed.reader, decodedValues, decodedMask);
  EXPECT_EQ(decodedMask, mask);
  EXPECT_EQ(decodedValues, 0b100u);
  parsed.reader.CheckAllUsed();
}

TEST(CompressionMarker, OnlyStoredChunksAreMarked) {
  struct Case {
    int method;
    bool marked;
    int decoded;
  };
  const Case cases[] = {{0, true, 0}, {1, false, 2}, {5, false, 2}, {11, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    RecordWriter writer;
    EncodeCompressionAlgorithm(writer, c.method);
    EXPECT_EQ(writer.RecordCount(), c.marked ? 1u : 0u);
    writer.AddInteger<uint32_t>(7, 1);  // a block is never empty
    ParsedBlock parsed(Written(writer));
    EXPECT_EQ(DecodeCompressionAlgorithm(parsed.reader), c.decoded);
    EXPECT_EQ(parsed.Value(99).has_value(), c.marked);
  }
  for (int method : {-1, 12}) {
    RecordWriter writer;
    EXPECT_EQ(ErrorOf([&] { EncodeCompressionAlgorithm(writer, method); }),
              "Internal error: unknown compression algorithm in EncodeCompressionAlgorithm");
  }
}

TEST(NameRecord, SplitsLowAndHighPlanesAndRoundTrips) {
  struct Case {
    const char* label;
    std::u16string name;
    Bytes stored;  // empty: not checked
  };
  const Case cases[] = {
      {"Latin", u"Data", {4, 'D', 'a', 't', 'a'}},  // the all-zero high plane is trimmed away
      {"high plane ends in zero", u"\u0100A", {2, 0x00, 'A', 0x01}},
      {"mixed scripts", u"D\u00F6rt \u03A9\u4E2D", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeNameRecord(w, c.name); }));
    if (!c.stored.empty()) {
      EXPECT_EQ(parsed.Value(kNameRecordId), c.stored);
    }
    std::array<char16_t, kNameCapacity> decoded;
    decoded.fill(u'x');
    DecodeNameRecord(parsed.reader, decoded);
    EXPECT_EQ(NameOf(decoded), c.name);
    EXPECT_EQ(decoded.back(), u'\0');
  }

  RecordWriter writer;
  EncodeNameRecord(writer, std::u16string());
  EXPECT_EQ(writer.RecordCount(), 0u);

  const std::u16string longName(300, u'\u0441');
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeNameRecord(w, longName); }));
  std::array<char16_t, kNameCapacity> decoded;
  DecodeNameRecord(parsed.reader, decoded);
  EXPECT_EQ(NameOf(decoded), longName.substr(0, 255));
}

TEST(NameRecord, ValueThatDoesNotFitItsCountIsCorrupted) {
  const Bytes values[] = {
      {},                    // no count byte
      {3, 'a', 'b'},         // fewer low bytes than characters
      {1, 'a', 0x01, 0x02},  // more high bytes than characters
  };
  for (const Bytes& value : values) {
    SCOPED_TRACE(testing::PrintToString(value));
    ParsedBlock parsed(Encoded([&](RecordWriter& w) {
      w.Add(kNameRecordId, value.data(), value.size(), /*force=*/true);
    }));
    std::array<char16_t, kNameCapacity> decoded;
    EXPECT_EQ(ErrorOf([&] { DecodeNameRecord(parsed.reader, decoded); }), "Image corrupted");
  }
}

// ---- PartitionParameters ----

PartitionParameters CommonPartition(uint32_t fsType) {
  PartitionParameters block{};
  block.fsType = fsType;
  block.sectorSize = 512;
  block.startSector = 2048;
  block.regionSectors = 409600;
  block.fsSectors = 409599;
  block.blockSectors = 8;
  block.blockCount = 51199;
  block.freeBlocks = 12345;
  block.metaStart = 32;
  block.options = 0b1000000011;
  block.fatSectors = 0x01020304;
  block.fatCount = 2;
  block.rootDirSectors = 0x80000000;
  block.fsWordA = 5;
  block.recordSize = 256;
  block.recordCount = 70000;
  block.fsWordB = 0xFFFFFFFF;
  const char16_t label[] = u"VOLUME \u00C9";
  std::memcpy(block.label.data(), label, sizeof label);
  for (size_t i = 0; i < block.volumeId.size(); ++i) block.volumeId[i] = uint8_t(0xA0 + i);
  block.loaded = 1;
  block.fileBytes = 0x0000123456789ABCull;
  block.badBlocks = 3;
  block.fsWordC = 4;
  block.fileCount = 1000;
  block.directoryCount = 77;
  block.unixCounts = {1, 2, 3, 4, 5, 6};
  block.fsWordD = 4096;
  block.usedEndSectors = 300000;
  block.flags = 0b1010101;
  return block;
}

// What a block keeps through its records: the engine's own placement is not stored, and the
// caller-buffer form adds the probe byte and the snapshot stamp.
PartitionParameters StoredPart(PartitionParameters block, bool bufferForm) {
  block.disk = nullptr;
  block.cancelFlag = nullptr;
  const uint64_t start = block.startSector, tracked = block.trackedSectors[0];
  const bool inside = tracked >= start && tracked < start + block.regionSectors;
  block.trackedSectors = {inside ? block.trackedSectors[0] : 0, 0, 0, 0};
  if (!bufferForm) {
    block.probe = 0;
    block.snapshotStamp = 0;
  }
  return block;
}

void ExpectSameBlock(const PartitionParameters& a, const PartitionParameters& b) {
  EXPECT_EQ(a.disk, b.disk);
  EXPECT_EQ(a.sectorSize, b.sectorSize);
  EXPECT_EQ(a.startSector, b.startSector);
  EXPECT_EQ(a.regionSectors, b.regionSectors);
  EXPECT_EQ(a.trackedSectors, b.trackedSectors);
  EXPECT_EQ(a.cancelFlag, b.cancelFlag);
  EXPECT_EQ(a.fsType, b.fsType);
  EXPECT_EQ(a.probe, b.probe);
  EXPECT_EQ(a.errorMessage, b.errorMessage);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.fsSectors, b.fsSectors);
  EXPECT_EQ(a.blockSectors, b.blockSectors);
  EXPECT_EQ(a.blockCount, b.blockCount);
  EXPECT_EQ(a.freeBlocks, b.freeBlocks);
  EXPECT_EQ(a.metaStart, b.metaStart);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.fatSectors, b.fatSectors);
  EXPECT_EQ(a.fatCount, b.fatCount);
  EXPECT_EQ(a.rootDirSectors, b.rootDirSectors);
  EXPECT_EQ(a.fsWordA, b.fsWordA);
  EXPECT_EQ(a.recordSize, b.recordSize);
  EXPECT_EQ(a.recordCount, b.recordCount);
  EXPECT_EQ(a.fsWordB, b.fsWordB);
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.volumeId, b.volumeId);
  EXPECT_EQ(a.snapshotStamp, b.snapshotStamp);
  EXPECT_EQ(a.loaded, b.loaded);
  EXPECT_EQ(a.fileBytes, b.fileBytes);
  EXPECT_EQ(a.badBlocks, b.badBlocks);
  EXPECT_EQ(a.fsWordC, b.fsWordC);
  EXPECT_EQ(a.fileCount, b.fileCount);
  EXPECT_EQ(a.directoryCount, b.directoryCount);
  EXPECT_EQ(a.unixCounts, b.unixCounts);
  EXPECT_EQ(a.fsWordD, b.fsWordD);
  EXPECT_EQ(a.usedEndSectors, b.usedEndSectors);
  EXPECT_EQ(a.fsData, b.fsData);
}

PartitionParameters RoundTrip(const PartitionParameters& block) {
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
  return DecodeWhole<PartitionParameters>(parsed, DecodePartitionParameters);
}

TEST(PartitionRecords, EveryFileSystemAreaRoundTrips) {
  struct Case {
    const char* name;
    uint32_t fsType;
    std::array<uint32_t, 16> fsData;
  };
  const Case cases[] = {
      {"FAT32",
       kFsFat32,
       {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF01, 2, 0x100, 0x10000, 0x1000000, 0x7F}},
      {"FAT16", kFsFat16, {1, 2, 3, 4, 5, 6, 7, 8, 0x01}},
      {"NTFS", kFsNtfs, {0, 5, 5, 5, 0xFFFFFFFF, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 1}},
      {"ext3", kFsExt3, {0xCAFEBABE, 77, 1}},
      {"ext2", kFsExt2, {0, 0x80000000, 0}},
      {"ReiserFS", kFsReiserFs, {}},
      {"raw", kFsNone, {}},
      {"swap", kFsLinuxSwap, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartitionParameters block = CommonPartition(c.fsType);
    block.fsData = c.fsData;
    ExpectSameBlock(RoundTrip(block), StoredPart(block, false));
  }
}

TEST(PartitionRecords, FatTableIsStoredBytePlanar) {
  PartitionParameters block = CommonPartition(kFsFat32);
  block.fsData = {0x44332211, 0x44332212, 0x44332213, 0x44332214, 0x44332215,
                  0x44332216, 0x44332217, 0x44332218, 0x5A};
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
  Bytes expected;
  for (uint8_t low = 0x11; low <= 0x18; ++low) expected.push_back(low);
  for (uint8_t plane : {0x22, 0x33, 0x44}) expected.insert(expected.end(), 8, plane);
  EXPECT_EQ(parsed.Value(54), expected);
  EXPECT_EQ(parsed.Value(55), Bytes{0x5A});
}

TEST(PartitionRecords, AbsentRecordsTakeTheirDefaults) {
  PartitionParameters block = CommonPartition(kFsHpfs);
  block.fsSectors = 0;     // absent: the partition's size
  block.blockSectors = 0;  // absent: one sector per block
  block.loaded = 0;        // marker 8
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
  EXPECT_FALSE(parsed.Value(19));
  EXPECT_FALSE(parsed.Value(3));
  EXPECT_EQ(parsed.Value(8), Bytes{});
  PartitionParameters decoded{};
  DecodePartitionParameters(decoded, parsed.reader);
  EXPECT_EQ(decoded.fsSectors, block.regionSectors);
  EXPECT_EQ(decoded.blockSectors, 1u);
  EXPECT_EQ(decoded.loaded, 0);
}

TEST(PartitionRecords, TrackedSectorIsKeptOnlyInsideThePartition) {
  struct Case {
    const char* name;
    uint32_t tracked;
    std::optional<Bytes> stored;
    uint32_t decoded;
  };
  // The partition covers sectors 2048 to 411647.
  const Case cases[] = {
      {"inside", 2048 + 0x1234, Bytes{0x34, 0x12}, 2048 + 0x1234},
      {"first sector", 2048, Bytes{}, 2048},
      {"last sector", 411647, Bytes{0xFF, 0x3F, 0x06}, 411647},
      {"just after", 411648, std::nullopt, 0},
      {"before", 2047, std::nullopt, 0},
      {"none", 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartitionParameters block = CommonPartition(kFsExt2);
    block.trackedSectors = {c.tracked, 7, 8, 9};
    ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
    EXPECT_EQ(parsed.Value(91), c.stored);
    PartitionParameters decoded{};
    DecodePartitionParameters(decoded, parsed.reader);
    EXPECT_EQ(decoded.trackedSectors, (std::array<uint32_t, 4>{c.decoded, 0, 0, 0}));
  }
  // A partition that ends at the last 32-bit sector number still holds its last sector.
  PartitionParameters block = CommonPartition(kFsExt2);
  block.startSector = 0xFFFFFF00;
  block.regionSectors = 0x100;
  block.trackedSectors[0] = 0xFFFFFFFF;
  EXPECT_EQ(RoundTrip(block).trackedSectors[0], 0xFFFFFFFFu);
}

TEST(PartitionRecords, FileSystemErrorIsStoredAsItsCode) {
  PartitionParameters block = CommonPartition(kFsFat16);
  ParsedBlock clean(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
  EXPECT_FALSE(clean.Value(119));
  EXPECT_EQ(RoundTrip(block).errorMessage, nullptr);

  block.errorMessage = kFatCorrupted;
  ParsedBlock damaged(Encoded([&](RecordWriter& w) { EncodePartitionRecords(block, w); }));
  EXPECT_EQ(damaged.Value(119), Bytes{11});
  EXPECT_EQ(RoundTrip(block).errorMessage, kFatCorrupted);  // the same message, by identity
}

TEST(PartitionRecords, RefusesOptionValuesAndUnknownTypes) {
  ParsedBlock withValue(Encoded([](RecordWriter& w) {
    EncodeFsTypeMarker(w, kFsExt2);
    EncodeOptionRecords(w, 0b100, 0b110);
  }));
  PartitionParameters decoded{};
  EXPECT_EQ(ErrorOf([&] { DecodePartitionParameters(decoded, withValue.reader); }),
            "Unsupported image version");

  PartitionParameters block = CommonPartition(kFsTypeCount);
  RecordWriter writer;
  EXPECT_EQ(ErrorOf([&] { EncodePartitionRecords(block, writer); }),
            "Internal error: unknown FS type");
}

TEST(PartitionRecords, IgnoresRecordFiveButNotUnknownRecords) {
  const PartitionParameters block = CommonPartition(kFsJfs);
  for (uint32_t extra : {5u, 200u}) {
    SCOPED_TRACE(extra);
    ParsedBlock parsed(Encoded([&](RecordWriter& w) {
      EncodePartitionRecords(block, w);
      w.AddInteger<uint8_t>(extra, 1);
    }));
    PartitionParameters decoded{};
    DecodePartitionParameters(decoded, parsed.reader);
    ExpectSameBlock(decoded, StoredPart(block, false));
    EXPECT_EQ(ErrorOf([&] { parsed.reader.CheckAllUsed(); }),
              extra == 5 ? "" : "Unsupported image version");
  }
}

// An NTFS block in the old form: record 52 instead of the table 102.
Bytes LegacyNtfs(uint32_t sectorSize, uint32_t blockSectors, uint32_t recordCount,
                 uint32_t logBlocks, std::optional<uint32_t> stored) {
  return Encoded([&](RecordWriter& w) {
    EncodeFsTypeMarker(w, kFsNtfs);
    w.AddInteger(2, sectorSize);
    w.AddInteger(3, blockSectors, /*force=*/true);
    w.AddInteger(32, recordCount);
    w.AddInteger(47, logBlocks);
    w.AddInteger(110, 0xABCDu);  // a later NTFS word, read as usual
    if (stored) w.AddInteger(52, *stored, /*force=*/true);
  });
}

TEST(PartitionRecords, LegacyNtfsTableIsRebuilt) {
  struct Case {
    const char* name;
    uint32_t blockSectors, recordCount, logBlocks, stored;
    std::array<uint32_t, 8> table;
  };
  // 4097 records of 8-sector clusters: the MFT bitmap takes one cluster.
  // 32768 records of 1-sector clusters fill 8 clusters of the MFT bitmap; one more needs 9.
  const Case cases[] = {
      {"8 sectors per cluster", 8, 4097, 100, 1101, {1000, 1000, 1000, 1000, 1000}},
      {"one sector per cluster", 1, 32768, 0, 108, {100, 100, 100, 100, 100, 100, 100, 100}},
      {"bitmap of 9 clusters", 1, 32769, 0, 108, {99, 99, 99, 99, 99, 99, 99, 99}},
      {"no records, 64 sectors per cluster", 64, 0, 10, 11, {1, 1}},
      {"128 sectors per cluster", 128, 1, 0, 2, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedBlock parsed(LegacyNtfs(512, c.blockSectors, c.recordCount, c.logBlocks, c.stored));
    PartitionParameters decoded{};
    DecodePartitionParameters(decoded, parsed.reader);
    parsed.reader.CheckAllUsed();
    EXPECT_EQ(decoded.loaded, 0);
    EXPECT_EQ(std::vector<uint32_t>(decoded.fsData.begin(), decoded.fsData.begin() + 8),
              std::vector<uint32_t>(c.table.begin(), c.table.end()));
    EXPECT_EQ(decoded.fsData[10], 0xABCDu);
  }
}

TEST(PartitionRecords, LegacyNtfsValueNotAboveItsAdditionsIsCorrupted) {
  struct Case {
    const char* name;
    uint32_t sectorSize, blockSectors;
    std::optional<uint32_t> stored;
  };
  const Case cases[] = {
      {"equal to the additions", 512, 8, 101},  // 100 log blocks + 1 bitmap cluster
      {"below the additions", 512, 8, 50},      {"absent", 512, 8, std::nullopt},
      {"no sector size", 0, 8, 5000},  // a division by zero if it were used
      {"no sectors per cluster", 512, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedBlock parsed(LegacyNtfs(c.sectorSize, c.blockSectors, 4097, 100, c.stored));
    PartitionParameters decoded{};
    EXPECT_EQ(ErrorOf([&] { DecodePartitionParameters(decoded, parsed.reader); }),
              "Image corrupted");
  }
}

// ---- Partition placement ----

TEST(PartitionPlacement, RoundTripsEveryField) {
  PartitionPlacement placement{};
  placement.sectorCopy = 1;
  placement.flagA = 0;
  placement.flagB = 1;
  placement.hideMode = kHiddenByEmptyType;
  placement.placementByte = 0x83;
  placement.placementBytes = {0, 1, 127, 3, 4, 5, 6, 7, 'E'};
  placement.placementWords = {0, 0x12345678, 0xFFFF};
  placement.volumeGuid = {1, 0, 0xFFFFFFFF, 4};
  const char16_t name[] = u"Syst\u00E8me \u0416";
  std::memcpy(placement.name.data(), name, sizeof name);

  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionExtra(placement, w); }));
  EXPECT_EQ(parsed.Value(61), Bytes{});  // 0 is a value, stored as an empty forced record
  EXPECT_FALSE(parsed.Value(63));        // 127 is "not set"
  EXPECT_EQ(parsed.Value(69), Bytes{});
  EXPECT_FALSE(parsed.Value(71));
  EXPECT_FALSE(parsed.Value(58));
  EXPECT_EQ(parsed.Value(59), Bytes{});

  const auto decoded = DecodeWhole<PartitionPlacement>(parsed, DecodePartitionExtra);
  EXPECT_EQ(decoded.sectorCopy, 1);
  EXPECT_EQ(decoded.flagA, 0);
  EXPECT_EQ(decoded.flagB, 1);
  EXPECT_EQ(decoded.hideMode, uint32_t{kHiddenByEmptyType});
  EXPECT_EQ(decoded.placementByte, 0x83);
  EXPECT_EQ(decoded.placementBytes, placement.placementBytes);
  EXPECT_EQ(decoded.placementWords, placement.placementWords);
  EXPECT_EQ(decoded.volumeGuid, placement.volumeGuid);
  EXPECT_EQ(decoded.name, placement.name);
}

TEST(PartitionPlacement, UnsetValuesWriteNoRecordsAndDecodeAsUnset) {
  PartitionPlacement placement = UnsetPartitionPlacement();
  RecordWriter writer;
  EncodePartitionExtra(placement, writer);
  EXPECT_EQ(writer.RecordCount(), 0u);

  placement.hideMode = kHiddenByType;
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodePartitionExtra(placement, w); }));
  EXPECT_EQ(parsed.reader.RecordCount(), 1u);
  PartitionPlacement decoded{};
  DecodePartitionExtra(decoded, parsed.reader);
  EXPECT_EQ(decoded.placementBytes, placement.placementBytes);
  EXPECT_EQ(decoded.placementWords, placement.placementWords);
  EXPECT_EQ(decoded.hideMode, uint32_t{kHiddenByType});

  placement.hideMode = 3;
  EXPECT_EQ(ErrorOf([&] { EncodePartitionExtra(placement, writer); }),
            "Internal error: unknown hide mode");
}

// ---- DiskParameters ----

DiskParameters SampleDisk() {
  DiskParameters disk{};
  disk.diskNumber = 2;
  disk.diskFlag = 1;
  disk.lastSector = 16514063;  // 16383 cylinders of 16 heads and 63 sectors, less one sector
  disk.sectorsPerTrack = 63;
  disk.highestHead = 15;
  disk.cylinders = 16382;  // last sector / heads / sectors per track, as the engine counts
  disk.sectorSize = 512;
  disk.diskBytePresent = 1;
  disk.diskByte = 0;  // present, though zero
  disk.interfaceType = 3;
  disk.diskWords = {0, 1, 0x00010000};
  std::strcpy(disk.model.data(), "VELMORA TEST DISK 2000");
  disk.tableKind = kMarkedTableKind;
  const char16_t name[] = u"Disk \u2116 2";
  std::memcpy(disk.name.data(), name, sizeof name);
  disk.storedSectors = 123456;
  return disk;
}

void ExpectSameDisk(const DiskParameters& a, const DiskParameters& b) {
  EXPECT_EQ(a.diskNumber, b.diskNumber);
  EXPECT_EQ(a.diskFlag, b.diskFlag);
  EXPECT_EQ(a.lastSector, b.lastSector);
  EXPECT_EQ(a.sectorsPerTrack, b.sectorsPerTrack);
  EXPECT_EQ(a.highestHead, b.highestHead);
  EXPECT_EQ(a.cylinders, b.cylinders);
  EXPECT_EQ(a.sectorSize, b.sectorSize);
  EXPECT_EQ(a.diskBytePresent, b.diskBytePresent);
  EXPECT_EQ(a.diskByte, b.diskByte);
  EXPECT_EQ(a.interfaceType, b.interfaceType);
  EXPECT_EQ(a.diskWords, b.diskWords);
  EXPECT_EQ(a.model, b.model);
  EXPECT_EQ(a.tableKind, b.tableKind);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.storedSectors, b.storedSectors);
}

DiskParameters RoundTrip(const DiskParameters& disk) {
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeDiskParameters(disk, w); }));
  return DecodeWhole<DiskParameters>(parsed, DecodeDiskParameters);
}

TEST(DiskParametersRecords, RoundTripsAndDerivesTheCylinders) {
  const DiskParameters disk = SampleDisk();
  ParsedBlock parsed(Encoded([&](RecordWriter& w) { EncodeDiskParameters(disk, w); }));
  EXPECT_EQ(parsed.Value(18), (Bytes{0x10, 0xFC, 0xFB}));  // the count, 16514064
  EXPECT_EQ(parsed.Value(76), Bytes{});
  EXPECT_EQ(parsed.Value(79), Bytes{});
  ExpectSameDisk(RoundTrip(disk), disk);

  DiskParameters plain = SampleDisk();
  plain.diskBytePresent = 0;
  plain.diskByte = 0;
  plain.tableKind = 0;  // anything but 3 reads back as 2
  plain.interfaceType = 0;
  plain.lastSector = 0xFFFFFFFF;  // 2^32 sectors: the stored count takes a fifth byte
  const DiskParameters decoded = RoundTrip(plain);
  EXPECT_EQ(decoded.diskBytePresent, 0);
  EXPECT_EQ(decoded.tableKind, kDefaultTableKind);
  EXPECT_EQ(decoded.interfaceType, 0u);
  EXPECT_EQ(decoded.lastSector, 0xFFFFFFFFu);
  EXPECT_EQ(decoded.cylinders, 0xFFFFFFFFu / 16 / 63);
}

TEST(DiskParametersRecords, InterfaceTypesAreMarkersUpToEight) {
  for (uint32_t type = 1; type <= kLastInterfaceType; ++type) {
    DiskParameters disk = SampleDisk();
    disk.interfaceType = type;
    EXPECT_EQ(RoundTrip(disk).interfaceType, type);
  }
  DiskParameters disk = SampleDisk();
  disk.interfaceType = 9;
  RecordWriter writer;
  EXPECT_EQ(ErrorOf([&] { EncodeDiskParameters(disk, writer); }),
            "Internal error: unknown interface type");
}

TEST(DiskParametersRecords, LongTextsAreCutToWhatTheFieldsHold) {
  DiskParameters disk = SampleDisk();
  disk.name.fill(u'\u0434');  // no terminator at all
  disk.model.fill('M');
  const DiskParameters decoded = RoundTrip(disk);
  EXPECT_EQ(NameOf(decoded.name), std::u16string(255, u'\u0434'));
  EXPECT_EQ(std::string(decoded.model.data()), std::string(63, 'M'));

  // A stored model without room for its terminator does not fit the field.
  const std::string model(64, 'M');
  ParsedBlock tooLong(Encoded([&](RecordWriter& w) {
    w.AddInteger<uint32_t>(18, 1000);
    w.AddInteger<uint8_t>(74, 63);
    w.Add(88, model.data(), model.size());
  }));
  DiskParameters refused{};
  EXPECT_EQ(ErrorOf([&] { DecodeDiskParameters(refused, tooLong.reader); }),
            "Unsupported image version");
}

TEST(DiskParametersRecords, ZeroSizeOrTrackLengthIsUnsupported) {
  struct Case {
    const char* name;
    std::function<void(RecordWriter&)> records;
  };
  const Case cases[] = {
      {"no sector count", [](RecordWriter& w) { w.AddInteger<uint8_t>(74, 63); }},
      {"zero sector count",
       [](RecordWriter& w) {
         w.AddInteger<uint32_t>(18, 0, true);
         w.AddInteger<uint8_t>(74, 63);
       }},
      {"no sectors per track", [](RecordWriter& w) { w.AddInteger<uint32_t>(18, 1000); }},
      {"more sectors than 32-bit numbers reach",
       [](RecordWriter& w) {
         w.AddInteger<uint64_t>(18, 0x100000001ull);
         w.AddInteger<uint8_t>(74, 63);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedBlock parsed(Encoded(c.records));
    DiskParameters decoded{};
    EXPECT_EQ(ErrorOf([&] { DecodeDiskParameters(decoded, parsed.reader); }),
              "Unsupported image version");
  }
}

// ---- Caller-buffer forms ----

TEST(PartitionParametersBuffer, RoundTripsWithProbeAndStamp) {
  PartitionParameters block = CommonPartition(kFsNtfs);
  block.fsData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1};
  block.probe = 1;
  block.snapshotStamp = 0x0102030405060708ull;
  block.trackedSectors = {4000, 1, 2, 3};
  block.errorMessage = kMftBitmapCorrupted;

  Bytes buffer(4096, 0xEE);
  size_t length = buffer.size();
  EXPECT_EQ(EncodePartitionParameters(buffer.data(), length, block), 0);
  ASSERT_LT(length, buffer.size());
  PartitionParameters decoded;
  std::memset(&decoded, 0x5A, sizeof decoded);
  EXPECT_EQ(DecodePartitionParametersFromBuffer(buffer.data(), length, decoded), 0);
  ExpectSameBlock(decoded, StoredPart(block, true));

  // The exact size is enough; one byte less is refused and leaves the length alone.
  size_t exact = length;
  EXPECT_EQ(ErrorOf([&] { EncodePartitionParameters(buffer.data(), exact, block); }), "");
  EXPECT_EQ(exact, length);
  size_t shortLength = length - 1;
  EXPECT_EQ(ErrorOf([&] { EncodePartitionParameters(buffer.data(), shortLength, block); }),
            "Internal error: buffer too small for PartitionParameters");
  EXPECT_EQ(shortLength, length - 1);
}

TEST(PartitionParametersBuffer, RefusesDamagedAndUnknownBlocks) {
  PartitionParameters decoded{};
  const Bytes empty;
  EXPECT_EQ(ErrorOf([&] { DecodePartitionParametersFromBuffer(empty.data(), 0, decoded); }),
            "Image corrupted");

  const PartitionParameters block = CommonPartition(kFsXfs);
  const Bytes unknown = Encoded([&](RecordWriter& w) {
    EncodePartitionRecords(block, w);
    w.AddInteger<uint32_t>(300, 1);
  });
  EXPECT_EQ(ErrorOf([&] {
              DecodePartitionParametersFromBuffer(unknown.data(), unknown.size(), decoded);
            }),
            "Unsupported image version");

  // The archive form's second type marker is unread, so the block is refused.
  const Bytes twoTypes = Encoded([&](RecordWriter& w) {
    EncodePartitionRecords(block, w);
    EncodeFsTypeMarker(w, kFsFat32);
  });
  EXPECT_EQ(ErrorOf([&] {
              DecodePartitionParametersFromBuffer(twoTypes.data(), twoTypes.size(), decoded);
            }),
            "Unsupported image version");
}

FormatParameters SampleFormat() {
  FormatParameters block{};
  block.fsType = kFsFat32;
  block.blockSectorsWanted = 64;
  block.metaStartWanted = 0x1234;
  block.fatCountWanted = 2;
  block.rootDirWanted = 512;
  block.formatFlag = 1;
  block.fsWordBWanted = 0x00100000;
  block.fsOptions = 0b0100000001;
  block.fsOptionMask = 0b0110000011;
  block.fsByte = 1;
  block.minimalSize = 0;
  block.newVolumeId = 1;
  block.labelGiven = 1;
  std::memcpy(block.label.data(), "NEW LABEL", 9);
  block.hiddenBase = 63;
  block.noBootFix = 1;
  return block;
}

void ExpectSameFormat(const FormatParameters& a, const FormatParameters& b) {
  EXPECT_EQ(a.fsType, b.fsType);
  EXPECT_EQ(a.blockSectorsWanted, b.blockSectorsWanted);
  EXPECT_EQ(a.metaStartWanted, b.metaStartWanted);
  EXPECT_EQ(a.fatCountWanted, b.fatCountWanted);
  EXPECT_EQ(a.rootDirWanted, b.rootDirWanted);
  EXPECT_EQ(a.formatFlag, b.formatFlag);
  EXPECT_EQ(a.fsWordBWanted, b.fsWordBWanted);
  EXPECT_EQ(a.fsOptions, b.fsOptions);
  EXPECT_EQ(a.fsOptionMask, b.fsOptionMask);
  EXPECT_EQ(a.fsByte, b.fsByte);
  EXPECT_EQ(a.minimalSize, b.minimalSize);
  EXPECT_EQ(a.newVolumeId, b.newVolumeId);
  EXPECT_EQ(a.labelGiven, b.labelGiven);
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.hiddenBase, b.hiddenBase);
  EXPECT_EQ(a.noBootFix, b.noBootFix);
  EXPECT_EQ(a.progressCallback, nullptr);
}

Bytes EncodedFormat(const FormatParameters& block) {
  Bytes buffer(1024);
  size_t length = buffer.size();
  EncodeFormatParameters(buffer.data(), length, block);
  buffer.resize(length);
  return buffer;
}

TEST(FormatParametersBuffer, RoundTripsWithTheMergeFolder) {
  struct Case {
    const char* name;
    const char16_t* mergeFolder;
  };
  const Case cases[] = {
      {"no folder", nullptr},
      {"empty folder", u""},
      {"plain name", u"Merged"},
      {"last unit with a zero high byte", u"\u0416A"},
      {"last unit with a zero low byte", u"A\u0400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormatParameters block = SampleFormat();
    block.mergeFolder = c.mergeFolder;
    block.progressCallback = [](uint32_t, uint32_t) { return 0; };
    const Bytes buffer = EncodedFormat(block);

    FormatParameters decoded;
    std::memset(&decoded, 0x5A, sizeof decoded);
    MergeFolderName folder;
    EXPECT_EQ(DecodeFormatParameters(buffer.data(), buffer.size(), decoded, folder), 0);
    ExpectSameFormat(decoded, block);
    if (!c.mergeFolder) {
      EXPECT_EQ(decoded.mergeFolder, nullptr);
      EXPECT_EQ(folder, nullptr);
      continue;
    }
    ASSERT_NE(decoded.mergeFolder, nullptr);
    EXPECT_EQ(decoded.mergeFolder, folder.get());
    EXPECT_EQ(std::u16string(decoded.mergeFolder), std::u16string(c.mergeFolder));
  }
}

TEST(FormatParametersBuffer, UnsetFieldsStayUnsetAndTheLabelNeedsItsFlag) {
  FormatParameters block{};
  block.fsType = kFsExt3;
  std::memcpy(block.label.data(), "IGNORED", 7);  // not given: not stored
  const Bytes buffer = EncodedFormat(block);
  EXPECT_EQ(buffer, (Bytes{12, 0, 0}));  // the type marker alone

  FormatParameters decoded = SampleFormat();
  MergeFolderName folder;
  DecodeFormatParameters(buffer.data(), buffer.size(), decoded, folder);
  FormatParameters expected{};
  expected.fsType = kFsExt3;
  ExpectSameFormat(decoded, expected);
}

TEST(FormatParametersBuffer, ShortBufferAndUnknownRecordsFail) {
  FormatParameters block = SampleFormat();
  block.mergeFolder = u"Folder";
  const Bytes encoded = EncodedFormat(block);
  Bytes buffer(encoded.size() - 1, 0xEE);
  size_t length = buffer.size();
  EXPECT_EQ(ErrorOf([&] { EncodeFormatParameters(buffer.data(), length, block); }),
            "Internal error: buffer too small for FormatParameters");
  EXPECT_EQ(length, encoded.size() - 1);
  EXPECT_EQ(buffer, Bytes(buffer.size(), 0xEE));

  Bytes unknown = encoded;
  unknown.insert(unknown.end(), {0xFF, 0x00, 0x01, 0x01});  // record 255, never read
  MergeFolderName folder(new char16_t[1]{u'\0'});
  const char16_t* kept = folder.get();
  FormatParameters decoded{};
  EXPECT_EQ(
      ErrorOf([&] { DecodeFormatParameters(unknown.data(), unknown.size(), decoded, folder); }),
      "Unsupported image version");
  EXPECT_EQ(folder.get(), kept);
  EXPECT_EQ(decoded.mergeFolder, nullptr);

  block.fsType = 42;
  length = 1024;
  Bytes large(length);
  EXPECT_EQ(ErrorOf([&] { EncodeFormatParameters(large.data(), length, block); }),
            "Internal error: unknown FS type");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
