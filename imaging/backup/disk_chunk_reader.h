#pragma once
// The chunks of a disk item, read and decoded one at a time: records of {u32 sector number, one
// sector}, in ascending sector order. The disk stream and the disk restore read through it.
// Failures are thrown as resizer::Error.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/backup_image_opener.h"

namespace resizer::detail {

class DiskChunkReader {
 public:
  // The map of the item; a disk imaged without ranges has none and stores nothing. "Image
  // corrupted" for a zero sector size or a chunk larger than a reader holds in memory.
  DiskChunkReader(BackupImageOpener& opener, const DiskItem& item);

  const DiskMapHeader& Header() const { return header_; }
  const std::vector<DiskChunkEntry>& Chunks() const { return chunks_; }

  // Reads and decodes chunk `index` unless it is the one loaded; returns its record count.
  uint32_t Load(uint32_t index);
  uint32_t RecordCount() const { return recordCount_; }
  uint32_t SectorOf(uint32_t record) const {
    return Processor::LoadLe<uint32_t>(records_.data() + record * RecordBytes());
  }
  const uint8_t* DataOf(uint32_t record) const {
    return records_.data() + record * RecordBytes() + kSectorNumberBytes;
  }

 private:
  static constexpr size_t kSectorNumberBytes = 4;
  size_t RecordBytes() const { return size_t(header_.sectorSize) + kSectorNumberBytes; }

  BackupImageOpener& opener_;
  DiskMapHeader header_{};
  std::vector<DiskChunkEntry> chunks_;
  std::unique_ptr<Compressor> decompressor_;
  std::vector<uint8_t> coded_;
  std::vector<uint8_t> records_;
  int64_t loaded_ = -1;
  uint32_t recordCount_ = 0;
};

}  // namespace resizer::detail
