#pragma once
// The chunks of a disk item, read and decoded one at a time: records of {u32 sector number, one
// sector}, in ascending sector order. The disk stream and the disk restore read through it; the
// restore, which reads chunk after chunk, has the next chunks decoded ahead on workers
// (chunk_read_ahead.h). Failures are thrown as resizer::Error.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/chunk_read_ahead.h"

namespace resizer::detail {

class DiskChunkReader : public ChunkReadAhead::Chunks {
 public:
  // The map of the item; a disk imaged without ranges has none and stores nothing. "Image
  // corrupted" for a zero sector size or a chunk larger than a reader holds in memory.
  DiskChunkReader(BackupImageOpener& opener, const DiskItem& item, bool readAhead = false);
  ~DiskChunkReader() override;

  const DiskMapHeader& Header() const { return header_; }
  const std::vector<DiskChunkEntry>& Chunks() const { return chunks_; }

  // Reads and decodes chunk `index` unless it is the one loaded; returns its record count.
  uint32_t Load(uint32_t index);
  uint32_t RecordCount() const { return recordCount_; }
  uint32_t SectorOf(uint32_t record) const {
    return Processor::LoadLe<uint32_t>(records_ + record * RecordBytes());
  }
  const uint8_t* DataOf(uint32_t record) const {
    return records_ + record * RecordBytes() + kSectorNumberBytes;
  }

  // As the read-ahead window sees the chunks.
  uint32_t Count() const override { return uint32_t(chunks_.size()); }
  ChunkReadAhead::Stored At(uint32_t chunk) const override {
    return {chunks_[chunk].offset, chunks_[chunk].storedSize};
  }
  int Coding() const override { return header_.stored ? 0 : 2; }
  size_t LargestStored() const override { return largestStored_; }
  size_t LargestDecoded() const override { return chunkBytes_; }
  void CheckStoredSize(uint32_t size) const override;
  size_t Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                Compressor& decompressor) const override;

 private:
  static constexpr size_t kSectorNumberBytes = 4;
  size_t RecordBytes() const { return size_t(header_.sectorSize) + kSectorNumberBytes; }

  DiskMapHeader header_{};
  std::vector<DiskChunkEntry> chunks_;
  size_t chunkBytes_ = 0;
  size_t largestStored_ = 0;
  std::unique_ptr<ChunkReadAhead> window_;
  const uint8_t* records_ = nullptr;
  int64_t loaded_ = -1;
  uint32_t recordCount_ = 0;
};

}  // namespace resizer::detail
