#pragma once
// The layout of an image archive, as far as it is shared by every writer and reader: the chunk
// maps of disk and partition items, the item blocks, the tail block and the 8-byte trailer.
// The builder, appender, reader and verifier all go through these functions, so the bytes of an
// archive are decided here and nowhere else. Failures are thrown as resizer::Error: "Image
// corrupted" for structural faults, "Unsupported image version" for records of a newer format.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/md5_crypt.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/archive/record.h"

namespace resizer {

inline constexpr uint32_t kArchiveMagic = 0x94E18A2B;
inline constexpr size_t kTrailerSize = 8;

enum class ArchiveItemKind : uint8_t { kBackupSet = 1, kDisk = 2, kPartition = 3 };

// Record ids of chunk-map headers, item blocks and the tail.
namespace archive_id {
inline constexpr uint32_t kMapOffset = 0;  // item: chunk map; tail: first item block
inline constexpr uint32_t kMapLength = 1;  // item: chunk map; tail: all item blocks
inline constexpr uint32_t kSectorSize = 2;
inline constexpr uint32_t kSectorsPerCluster = 3;
inline constexpr uint32_t kClustersPerChunk = 4;  // sectors per chunk in a disk map
inline constexpr uint32_t kGridOffset = 5;
inline constexpr uint32_t kChunkCount = 6;
inline constexpr uint32_t kStoredClusters = 7;
inline constexpr uint32_t kWideComment = 34;
inline constexpr uint32_t kDiskMarker = 72;
inline constexpr uint32_t kLegacyPasswordCheck = 89;
inline constexpr uint32_t kDigestOffset = 93;
inline constexpr uint32_t kDigestLength = 94;
inline constexpr uint32_t kCreationTime = 96;
inline constexpr uint32_t kComment = 97;
inline constexpr uint32_t kPasswordCheck = 98;
inline constexpr uint32_t kIgnoredSetWord = 136;
}  // namespace archive_id

// ---- Chunk maps ----

struct PartitionChunkEntry {
  uint64_t offset;      // 0 for an absent chunk
  uint32_t storedSize;  // 0 for an absent chunk
  bool operator==(const PartitionChunkEntry&) const = default;
};

struct DiskChunkEntry {
  uint64_t offset;
  uint32_t storedSize;
  uint32_t firstSector;
  bool operator==(const DiskChunkEntry&) const = default;
};

struct PartitionMapHeader {
  uint32_t sectorSize;
  uint32_t sectorsPerCluster;
  uint32_t clustersPerChunk;
  uint32_t gridOffset;
  uint32_t storedClusters;  // clusters stored by this backup run
  bool stored;              // chunks coded by method 0
};

struct DiskMapHeader {
  uint32_t sectorSize;
  uint32_t sectorsPerChunk;
  bool stored;  // chunks coded by method 0
};

// The whole map: header length, header records, then the table (offsets delta-coded,
// byte-planar, coded by `coder`). The chunk count is the table's length for a disk map and one
// more than the last present entry for a partition map (trailing absent entries are dropped).
std::vector<uint8_t> EncodePartitionChunkMap(const PartitionMapHeader& header,
                                             std::span<const PartitionChunkEntry> entries,
                                             Compressor& coder);
std::vector<uint8_t> EncodeDiskChunkMap(const DiskMapHeader& header,
                                        std::span<const DiskChunkEntry> entries, Compressor& coder);

// Reverse the encoders; the decoder is chosen from the header's method marker. Entries come back
// with absolute offsets; an entry of stored size 0 is absent (offset 0). "Image corrupted" for a
// header length of 0 or not below the map length, a table that does not decode to exactly one
// row per chunk, an offset that runs below 0 or past 2^64, and a zero sector size, cluster size
// or chunk size (readers divide by them); "Unsupported image version" for an unknown header
// record or a value wider than its field.
void DecodePartitionChunkMap(std::span<const uint8_t> map, PartitionMapHeader& header,
                             std::vector<PartitionChunkEntry>& entries);
void DecodeDiskChunkMap(std::span<const uint8_t> map, DiskMapHeader& header,
                        std::vector<DiskChunkEntry>& entries);

// Throws an internal error for a comment that no archive may carry: one beginning FF FE (readers
// take it for damage) or one longer than a record holds.
void CheckWritableComment(std::string_view comment);

// ---- Item blocks ----

// Appends one item block to `out`: u16 length (counting itself) and the records. A block without
// records or one that does not fit in 16 bits throws an internal error.
void AppendItemBlock(const RecordWriter& records, std::vector<uint8_t>& out);

// Calls `visit` with the record block of every item block of the area, in order. A length below
// 2 or beyond the area, or one byte left over, is "Image corrupted".
void ForEachItemBlock(std::span<const uint8_t> area,
                      const std::function<void(std::span<const uint8_t>)>& visit);

// The records of a backup set: the creation time (always written, also 0) and the comment when
// there is one. A comment beginning FF FE throws an internal error, as in the tail.
void EncodeBackupSetRecords(RecordWriter& writer, uint32_t creationTime,
                            const std::string* comment);

// The kind of a parsed item block: record 96 makes a backup set, marker 72 a disk, anything else
// a partition. Counts the record that decided as used.
ArchiveItemKind DecideItemKind(RecordReader& reader);

// Reads records 96, 97 and the ignored 136 of a backup set; the caller runs CheckAllUsed. A
// comment beginning FF FE is "Image corrupted".
void DecodeBackupSetRecords(RecordReader& reader, uint32_t& creationTime,
                            std::optional<std::string>& comment);

// ---- Tail and trailer ----

struct ArchiveTail {
  uint64_t itemsOffset = 0;
  uint32_t itemsLength = 0;
  std::optional<std::string> comment;         // record 97, 8-bit
  std::optional<std::u16string> wideComment;  // record 34, read only when 97 is absent
  bool passwordProtected = false;
  std::array<uint8_t, Processor::kPasswordRecordSize> passwordCheck{};  // salt + digest
};

// The tail block followed by the trailer, ready for one write. A comment beginning FF FE throws
// an internal error: readers would refuse the archive, so check a user's comment before the
// backup starts. The wide comment is never written.
std::vector<uint8_t> EncodeTailAndTrailer(const ArchiveTail& tail);

// The tail-block length from the last 8 bytes of an archive; "Image corrupted" for a length of 0
// or another magic.
uint32_t DecodeTrailer(std::span<const uint8_t, kTrailerSize> trailer);

// The tail from its block; record 89 fills the check but leaves the archive unprotected. Any
// unknown record is "Unsupported image version"; a comment beginning FF FE is "Image corrupted".
ArchiveTail DecodeTail(std::span<const uint8_t> block);

}  // namespace resizer
