#include "imaging/archive/partition_records.h"

#include <array>

#include "fsproc/generic/error.h"
#include "imaging/archive/record_markers.h"
#include "imaging/archive/transpose_bytes.h"

namespace resizer {

namespace {

enum RecordId : uint32_t {
  kIgnoredByte = 5,
  kNotLoaded = 8,
  kSectorSize = 2,
  kBlockSectors = 3,
  kStartSector = 17,
  kRegionSectors = 18,
  kFsSectors = 19,
  kBlockCount = 20,
  kFreeBlocks = 21,
  kMetaStart = 22,
  kFatSectors = 27,
  kFatCount = 28,
  kRootDirSectors = 29,
  kFsWordA = 30,
  kRecordSize = 31,
  kRecordCount = 32,
  kFsWordB = 33,
  kLabel = 34,
  kVolumeId = 35,
  kFileBytes = 36,
  kFirstStatistic = 37,  // to 48
  kExtWord0 = 49,
  kExtFlag = 50,
  kExtWord1 = 51,
  kNtfsLegacyTable = 52,
  kNtfsFlag = 53,
  kFatTable = 54,
  kFatByte = 55,
  kTrackedSector = 91,
  kNtfsWord14 = 100,
  kNtfsTable = 102,
  kFirstNtfsWord = 108,  // to 113: words 8 to 13
  kFsError = 119,
};

constexpr std::array<uint32_t, 7> kFlagIds = {115, 116, 117, 95, 118, 103, 104};

// Words of the file-system area.
constexpr size_t kTableWords = 8;  // the NTFS and FAT tables: words 0 to 7
constexpr size_t kExtFlagWord = 2;
constexpr size_t kNtfsWordCount = 6;
constexpr size_t kNtfsWord14Index = 14;
constexpr size_t kNtfsFlagWord = 15;
constexpr size_t kFatByteWord = 8;
// The old NTFS form's one word fills each table word i while sectors per cluster x 2^i stays
// within this many sectors.
constexpr uint64_t kLegacyTableSectors = 128;

using WordField = uint32_t PartitionParameters::*;
struct WordRecord {
  uint32_t id;
  WordField field;
};
constexpr std::array<WordRecord, 3> kRegionWords = {{
    {kSectorSize, &PartitionParameters::sectorSize},
    {kStartSector, &PartitionParameters::startSector},
    {kRegionSectors, &PartitionParameters::regionSectors},
}};
constexpr std::array<WordRecord, 9> kGeometryWords = {{
    {kBlockCount, &PartitionParameters::blockCount},
    {kFreeBlocks, &PartitionParameters::freeBlocks},
    {kMetaStart, &PartitionParameters::metaStart},
    {kFatSectors, &PartitionParameters::fatSectors},
    {kRootDirSectors, &PartitionParameters::rootDirSectors},
    {kFsWordA, &PartitionParameters::fsWordA},
    {kRecordSize, &PartitionParameters::recordSize},
    {kRecordCount, &PartitionParameters::recordCount},
    {kFsWordB, &PartitionParameters::fsWordB},
}};

// The fields of records 37 to 48, in id order, of a const or mutable block.
template <class Block>
auto Statistics(Block& block) {
  auto& counts = block.unixCounts;
  return std::array{&block.badBlocks, &block.fsWordC, &block.fileCount, &block.directoryCount,
                    &counts[0],       &counts[1],     &counts[2],       &counts[3],
                    &counts[4],       &counts[5],     &block.fsWordD,   &block.usedEndSectors};
}

// Bytes that sit in a word of the file-system area use its first (lowest) byte.
uint8_t AreaByte(const PartitionParameters& block, size_t word) {
  return static_cast<uint8_t>(block.fsData[word] & 0xFF);
}

using TableBytes = std::array<uint8_t, kTableWords * 4>;

TableBytes StoreTable(const PartitionParameters& block) {
  TableBytes bytes;
  for (size_t i = 0; i < kTableWords; ++i) Processor::StoreLe(&bytes[4 * i], block.fsData[i]);
  return bytes;
}

void LoadTable(PartitionParameters& block, const TableBytes& bytes) {
  for (size_t i = 0; i < kTableWords; ++i)
    block.fsData[i] = Processor::LoadLe<uint32_t>(&bytes[4 * i]);
}

bool IsExt(uint32_t fsType) { return fsType == kFsExt3 || fsType == kFsExt2; }
bool IsFat(uint32_t fsType) { return fsType == kFsFat16 || fsType == kFsFat32; }

void EncodeTrackedSector(const PartitionParameters& block, RecordWriter& writer) {
  const uint64_t start = block.startSector;
  const uint64_t tracked = block.trackedSectors[0];
  if (tracked < start || tracked >= start + block.regionSectors) return;
  writer.AddInteger(kTrackedSector, static_cast<uint32_t>(tracked - start), /*force=*/true);
}

void EncodeFileSystemRecords(const PartitionParameters& block, RecordWriter& writer) {
  if (IsExt(block.fsType)) {
    writer.AddInteger(kExtWord0, block.fsData[0]);
    writer.AddInteger(kExtWord1, block.fsData[1]);
    AddFlagMarker(writer, kExtFlag, AreaByte(block, kExtFlagWord));
  } else if (block.fsType == kFsNtfs) {
    const TableBytes table = StoreTable(block);
    writer.Add(kNtfsTable, table.data(), table.size(), /*force=*/true);
    for (size_t i = 0; i < kNtfsWordCount; ++i)
      writer.AddInteger(kFirstNtfsWord + i, block.fsData[kTableWords + i]);
    writer.AddInteger(kNtfsWord14, block.fsData[kNtfsWord14Index]);
    AddFlagMarker(writer, kNtfsFlag, AreaByte(block, kNtfsFlagWord));
  } else if (IsFat(block.fsType)) {
    TableBytes table = StoreTable(block);
    TransposeBytes(table.data(), 4, kTableWords);
    writer.Add(kFatTable, table.data(), table.size());
    const uint8_t fatByte = AreaByte(block, kFatByteWord);
    writer.Add(kFatByte, &fatByte, 1);
  }
}

// Archives of the old form kept only the first NTFS table word, and stored it with the log
// file's clusters and the MFT bitmap's clusters added.
void DecodeLegacyNtfsTable(PartitionParameters& block, RecordReader& reader) {
  block.loaded = 0;
  uint32_t stored = 0;
  reader.GetInteger(kNtfsLegacyTable, stored);
  uint64_t added = block.fsWordD;
  if (block.recordCount) {
    // Clusters of the MFT bitmap, one bit per file record; a zero size here is damage.
    if (!block.blockSectors || !block.sectorSize) throw Error(kImageCorrupted);
    added += (block.recordCount - 1) / block.blockSectors / block.sectorSize / 8 + 1;
  }
  if (stored <= added) throw Error(kImageCorrupted);
  block.fsData[0] = static_cast<uint32_t>(stored - added);
  const uint64_t clusterSectors = block.blockSectors;
  for (size_t i = 1; i < kTableWords && (clusterSectors << i) <= kLegacyTableSectors; ++i)
    block.fsData[i] = block.fsData[0];
}

void DecodeFileSystemRecords(PartitionParameters& block, RecordReader& reader) {
  if (IsExt(block.fsType)) {
    reader.GetInteger(kExtWord0, block.fsData[0]);
    reader.GetInteger(kExtWord1, block.fsData[1]);
    block.fsData[kExtFlagWord] = ReadFlagMarker(reader, kExtFlag);
  } else if (block.fsType == kFsNtfs) {
    TableBytes table;
    if (reader.Get(kNtfsTable, table.data(), table.size()))
      LoadTable(block, table);
    else
      DecodeLegacyNtfsTable(block, reader);
    for (size_t i = 0; i < kNtfsWordCount; ++i)
      reader.GetInteger(kFirstNtfsWord + i, block.fsData[kTableWords + i]);
    reader.GetInteger(kNtfsWord14, block.fsData[kNtfsWord14Index]);
    block.fsData[kNtfsFlagWord] = ReadFlagMarker(reader, kNtfsFlag);
  } else if (IsFat(block.fsType)) {
    TableBytes table;
    reader.Get(kFatTable, table.data(), table.size());
    TransposeBytes(table.data(), kTableWords, 4);
    LoadTable(block, table);
    uint8_t fatByte = 0;
    reader.Get(kFatByte, &fatByte, 1);
    block.fsData[kFatByteWord] = fatByte;
  }
}

}  // namespace

void EncodePartitionRecords(const PartitionParameters& block, RecordWriter& writer) {
  EncodeFsTypeMarker(writer, block.fsType);
  // Option values are not stored: a block read back says which options apply, never how.
  EncodeOptionRecords(writer, 0, block.options);
  for (const WordRecord& word : kRegionWords) writer.AddInteger(word.id, block.*word.field);
  writer.AddInteger(kFsSectors, block.fsSectors);
  writer.AddInteger(kBlockSectors, block.blockSectors);
  for (const WordRecord& word : kGeometryWords) writer.AddInteger(word.id, block.*word.field);
  writer.Add(kFatCount, &block.fatCount, 1);
  writer.Add(kLabel, block.label.data(), block.label.size());
  writer.Add(kVolumeId, block.volumeId.data(), block.volumeId.size());
  writer.AddInteger(kFileBytes, block.fileBytes);
  const auto statistics = Statistics(block);
  for (size_t i = 0; i < statistics.size(); ++i)
    writer.AddInteger(kFirstStatistic + i, *statistics[i]);
  if (block.errorMessage) {
    const uint8_t code = ErrorCode(block.errorMessage);
    writer.Add(kFsError, &code, 1);
  }
  if (!block.loaded) AddMarker(writer, kNotLoaded);
  EncodeTrackedSector(block, writer);
  for (size_t bit = 0; bit < kFlagIds.size(); ++bit)
    AddFlagMarker(writer, kFlagIds[bit], block.flags & (1u << bit));
  EncodeFileSystemRecords(block, writer);
}

void DecodePartitionParameters(PartitionParameters& block, RecordReader& reader) {
  ClearPartitionParameters(block);
  block.fsType = DecodeFsTypeMarker(reader);
  uint32_t optionValues = 0;
  DecodeOptionRecords(reader, optionValues, block.options);
  if (optionValues) throw Error(kUnsupportedImageVersion);
  for (const WordRecord& word : kRegionWords) reader.GetInteger(word.id, block.*word.field);
  if (!reader.GetInteger(kFsSectors, block.fsSectors)) block.fsSectors = block.regionSectors;
  if (!reader.GetInteger(kBlockSectors, block.blockSectors)) block.blockSectors = 1;
  for (const WordRecord& word : kGeometryWords) reader.GetInteger(word.id, block.*word.field);
  reader.Get(kFatCount, &block.fatCount, 1);
  reader.Get(kLabel, block.label.data(), block.label.size());
  reader.Get(kVolumeId, block.volumeId.data(), block.volumeId.size());
  reader.GetInteger(kFileBytes, block.fileBytes);
  const auto statistics = Statistics(block);
  for (size_t i = 0; i < statistics.size(); ++i)
    reader.GetInteger(kFirstStatistic + i, *statistics[i]);
  uint8_t errorCode = 0;
  if (reader.Get(kFsError, &errorCode, 1)) block.errorMessage = GetErrorMessage(errorCode);
  block.loaded = HasMarker(reader, kNotLoaded) ? 0 : 1;
  uint32_t tracked = 0;
  if (reader.GetInteger(kTrackedSector, tracked))
    block.trackedSectors[0] = block.startSector + tracked;
  for (size_t bit = 0; bit < kFlagIds.size(); ++bit)
    if (HasMarker(reader, kFlagIds[bit])) block.flags |= 1u << bit;
  uint8_t ignored = 0;
  reader.Get(kIgnoredByte, &ignored, 1);
  DecodeFileSystemRecords(block, reader);
}

}  // namespace resizer
