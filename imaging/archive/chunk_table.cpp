// Chunk maps of disk and partition items: one length byte, the header records, then the chunk
// table. The table's offsets are delta-coded against the running end of the previous chunk (so
// chunks written one after another store small numbers), its rows are made byte-planar, and the
// result is coded like any chunk.
#include "imaging/archive/archive_format.h"

#include <cstring>
#include <limits>
#include <memory>

#include "core/byte_order.h"
#include "fsproc/generic/error.h"
#include "imaging/archive/record_markers.h"
#include "imaging/archive/transpose_bytes.h"

namespace resizer {

namespace {

const char kHeaderTooLong[] = "\001Internal error: chunk map header does not fit its length byte";
const char kDeltaTooLarge[] = "\001Internal error: chunk offset too far from the previous chunk";

constexpr size_t kPartitionRow = 12;
constexpr size_t kDiskRow = 16;
constexpr size_t kMaxHeaderLength = 255;
// Deflate cannot expand data by more than this factor; a chunk count that needs more is a lie.
constexpr uint64_t kMaxInflateRatio = 1032;

// The method whose marker the header carries: 0 (stored) or any deflate method.
constexpr int kStoredMethod = 0;
constexpr int kDeflateMethod = 2;

// A row of the table before coding: the offset as a signed delta, the size and, for disk
// tables, the first sector.
struct TableRow {
  uint64_t offset;
  uint32_t storedSize;
  uint32_t firstSector;
};

// Delta from the running end, stored as twice its magnitude plus 1 when negative.
uint64_t CodeDelta(uint64_t offset, uint64_t runningEnd) {
  const bool negative = offset < runningEnd;
  const uint64_t magnitude = negative ? runningEnd - offset : offset - runningEnd;
  if (magnitude > std::numeric_limits<uint64_t>::max() / 2) throw Error(kDeltaTooLarge);
  return magnitude * 2 + (negative ? 1 : 0);
}

// Offsets of present rows become deltas; absent rows (size 0) store 0 and leave the running end.
void DeltaCode(std::vector<TableRow>& rows) {
  uint64_t runningEnd = 0;
  for (TableRow& row : rows) {
    if (row.storedSize == 0) {
      row.offset = 0;
      continue;
    }
    const uint64_t end = row.offset + row.storedSize;
    row.offset = CodeDelta(row.offset, runningEnd);
    runningEnd = end;
  }
}

// The reverse: every row's value moves the running position, then its size does. A position that
// leaves the 64-bit range is corrupt.
void DeltaDecode(std::vector<TableRow>& rows) {
  uint64_t position = 0;
  for (TableRow& row : rows) {
    const uint64_t step = row.offset / 2;
    if (row.offset % 2) {
      if (step > position) throw Error(kImageCorrupted);
      position -= step;
    } else {
      if (step > std::numeric_limits<uint64_t>::max() - position) throw Error(kImageCorrupted);
      position += step;
    }
    row.offset = row.storedSize ? position : 0;
    if (row.storedSize > std::numeric_limits<uint64_t>::max() - position)
      throw Error(kImageCorrupted);
    position += row.storedSize;
  }
}

std::vector<uint8_t> PackRows(const std::vector<TableRow>& rows, size_t rowLength) {
  // One spare byte keeps the buffer non-empty for a table of no rows.
  std::vector<uint8_t> packed(rows.size() * rowLength + 1);
  uint8_t* out = packed.data();
  for (const TableRow& row : rows) {
    Processor::StoreLe<uint64_t>(out, row.offset);
    Processor::StoreLe<uint32_t>(out + 8, row.storedSize);
    if (rowLength == kDiskRow) Processor::StoreLe<uint32_t>(out + 12, row.firstSector);
    out += rowLength;
  }
  TransposeBytes(packed.data(), uint32_t(rowLength), uint32_t(rows.size()));
  return packed;
}

std::vector<TableRow> UnpackRows(std::vector<uint8_t>& packed, size_t rowLength, uint32_t count) {
  TransposeBytes(packed.data(), count, uint32_t(rowLength));
  std::vector<TableRow> rows(count);
  const uint8_t* in = packed.data();
  for (TableRow& row : rows) {
    row.offset = Processor::LoadLe<uint64_t>(in);
    row.storedSize = Processor::LoadLe<uint32_t>(in + 8);
    row.firstSector = rowLength == kDiskRow ? Processor::LoadLe<uint32_t>(in + 12) : 0;
    in += rowLength;
  }
  return rows;
}

// Length byte, header records, coded table.
std::vector<uint8_t> AssembleMap(const RecordWriter& header, std::vector<TableRow> rows,
                                 size_t rowLength, Compressor& coder) {
  const size_t headerLength = header.UsedSize();
  if (headerLength == 0 || headerLength > kMaxHeaderLength) throw Error(kHeaderTooLong);
  DeltaCode(rows);
  const std::vector<uint8_t> table = PackRows(rows, rowLength);
  const size_t tableLength = rows.size() * rowLength;
  std::vector<uint8_t> map(1 + headerLength + coder.Bound(tableLength));
  map[0] = uint8_t(headerLength);
  header.Write(map.data() + 1);
  const size_t coded = coder.Process(table.data(), tableLength, map.data() + 1 + headerLength,
                                     map.size() - 1 - headerLength);
  map.resize(1 + headerLength + coded);
  return map;
}

// Splits a map into its parsed header and its coded table.
std::span<const uint8_t> ParseMapHeader(std::span<const uint8_t> map, RecordReader& header) {
  if (map.empty()) throw Error(kImageCorrupted);
  const size_t headerLength = map[0];
  if (headerLength == 0 || headerLength >= map.size()) throw Error(kImageCorrupted);
  header.Parse(map.data() + 1, headerLength);
  return map.subspan(1 + headerLength);
}

// Decodes the coded table into `count` rows of `rowLength` bytes, refusing any other size before
// allocating for it.
std::vector<TableRow> DecodeTable(std::span<const uint8_t> coded, bool stored, uint32_t count,
                                  size_t rowLength) {
  const uint64_t expected = uint64_t(count) * rowLength;
  if (stored ? coded.size() != expected + 4 : expected > coded.size() * kMaxInflateRatio)
    throw Error(kImageCorrupted);
  std::unique_ptr<Compressor> decoder = CreateDecompressor(stored ? kStoredMethod : kDeflateMethod);
  // One byte more than expected, so that a longer table shows in the length.
  std::vector<uint8_t> table(expected + 1);
  const size_t decoded = decoder->Process(coded.data(), coded.size(), table.data(), table.size());
  if (decoded != expected) throw Error(kImageCorrupted);
  std::vector<TableRow> rows = UnpackRows(table, rowLength, count);
  DeltaDecode(rows);
  return rows;
}

void AddStoredMarker(RecordWriter& writer, bool stored) {
  EncodeCompressionAlgorithm(writer, stored ? kStoredMethod : kDeflateMethod);
}

bool ReadStoredMarker(RecordReader& reader) {
  return DecodeCompressionAlgorithm(reader) == kStoredMethod;
}

uint32_t ReadU32(RecordReader& reader, uint32_t id) {
  uint32_t value = 0;
  reader.GetInteger(id, value);
  return value;
}

}  // namespace

std::vector<uint8_t> EncodePartitionChunkMap(const PartitionMapHeader& header,
                                             std::span<const PartitionChunkEntry> entries,
                                             Compressor& coder) {
  size_t count = entries.size();
  while (count > 0 && entries[count - 1].storedSize == 0) --count;
  RecordWriter records;
  records.AddInteger(archive_id::kSectorSize, header.sectorSize);
  records.AddInteger(archive_id::kSectorsPerCluster, header.sectorsPerCluster);
  records.AddInteger(archive_id::kClustersPerChunk, header.clustersPerChunk);
  records.AddInteger(archive_id::kGridOffset, header.gridOffset);
  records.AddInteger(archive_id::kChunkCount, uint32_t(count));
  records.AddInteger(archive_id::kStoredClusters, header.storedClusters);
  AddStoredMarker(records, header.stored);
  std::vector<TableRow> rows;
  rows.reserve(count);
  for (const PartitionChunkEntry& entry : entries.first(count))
    rows.push_back({entry.offset, entry.storedSize, 0});
  return AssembleMap(records, std::move(rows), kPartitionRow, coder);
}

std::vector<uint8_t> EncodeDiskChunkMap(const DiskMapHeader& header,
                                        std::span<const DiskChunkEntry> entries,
                                        Compressor& coder) {
  RecordWriter records;
  records.AddInteger(archive_id::kSectorSize, header.sectorSize);
  records.AddInteger(archive_id::kClustersPerChunk, header.sectorsPerChunk);
  records.AddInteger(archive_id::kChunkCount, uint32_t(entries.size()));
  AddStoredMarker(records, header.stored);
  std::vector<TableRow> rows;
  rows.reserve(entries.size());
  for (const DiskChunkEntry& entry : entries)
    rows.push_back({entry.offset, entry.storedSize, entry.firstSector});
  return AssembleMap(records, std::move(rows), kDiskRow, coder);
}

void DecodePartitionChunkMap(std::span<const uint8_t> map, PartitionMapHeader& header,
                             std::vector<PartitionChunkEntry>& entries) {
  RecordReader records;
  const std::span<const uint8_t> coded = ParseMapHeader(map, records);
  PartitionMapHeader decoded{};
  decoded.sectorSize = ReadU32(records, archive_id::kSectorSize);
  decoded.sectorsPerCluster = ReadU32(records, archive_id::kSectorsPerCluster);
  decoded.clustersPerChunk = ReadU32(records, archive_id::kClustersPerChunk);
  decoded.gridOffset = ReadU32(records, archive_id::kGridOffset);
  const uint32_t count = ReadU32(records, archive_id::kChunkCount);
  decoded.storedClusters = ReadU32(records, archive_id::kStoredClusters);
  decoded.stored = ReadStoredMarker(records);
  records.CheckAllUsed();
  if (decoded.sectorSize == 0 || decoded.sectorsPerCluster == 0 || decoded.clustersPerChunk == 0)
    throw Error(kImageCorrupted);
  const std::vector<TableRow> rows = DecodeTable(coded, decoded.stored, count, kPartitionRow);
  std::vector<PartitionChunkEntry> table;
  table.reserve(rows.size());
  for (const TableRow& row : rows) table.push_back({row.offset, row.storedSize});
  header = decoded;
  entries = std::move(table);
}

void DecodeDiskChunkMap(std::span<const uint8_t> map, DiskMapHeader& header,
                        std::vector<DiskChunkEntry>& entries) {
  RecordReader records;
  const std::span<const uint8_t> coded = ParseMapHeader(map, records);
  DiskMapHeader decoded{};
  decoded.sectorSize = ReadU32(records, archive_id::kSectorSize);
  decoded.sectorsPerChunk = ReadU32(records, archive_id::kClustersPerChunk);
  const uint32_t count = ReadU32(records, archive_id::kChunkCount);
  decoded.stored = ReadStoredMarker(records);
  records.CheckAllUsed();
  if (decoded.sectorSize == 0 || decoded.sectorsPerChunk == 0) throw Error(kImageCorrupted);
  const std::vector<TableRow> rows = DecodeTable(coded, decoded.stored, count, kDiskRow);
  std::vector<DiskChunkEntry> table;
  table.reserve(rows.size());
  for (const TableRow& row : rows) table.push_back({row.offset, row.storedSize, row.firstSector});
  header = decoded;
  entries = std::move(table);
}

}  // namespace resizer
