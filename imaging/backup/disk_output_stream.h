#pragma once
// The stream of one whole-disk item: sectors arrive in ascending order, are packed as records of
// {u32 sector number, sector data} into chunks of sectors-per-chunk records, and each full chunk
// is coded and written at once on the caller's thread. Finishing writes the disk chunk map.
// Internal to the builder; lives for one BackupHardDisk call.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/archive/archive_format.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/stream_wrapper.h"

namespace resizer::detail {

class DiskOutputStream {
 public:
  // chunkCapacity bounds the number of chunks; one more is an internal error.
  DiskOutputStream(BackupImageBuilderImp::StreamWrapper& output, uint32_t sectorSize,
                   uint32_t sectorsPerChunk, int method, uint64_t chunkCapacity);
  DiskOutputStream(const DiskOutputStream&) = delete;
  DiskOutputStream& operator=(const DiskOutputStream&) = delete;

  // count sectors from firstSector on, sector size bytes each. A sector below one already
  // appended is an internal error.
  void Append(uint32_t firstSector, const uint8_t* data, uint32_t count);

  // Writes the last chunk and the map; gives the map's place in the archive.
  void Finish(uint64_t& mapOffset, uint32_t& mapLength);

 private:
  void Flush();

  BackupImageBuilderImp::StreamWrapper& output_;
  const uint32_t sectorSize_;
  const uint32_t sectorsPerChunk_;
  const bool stored_;
  std::unique_ptr<Compressor> compressor_;
  std::vector<uint8_t> records_;  // one chunk of {number, data} records
  uint32_t recordCount_ = 0;
  std::vector<uint8_t> coded_;
  std::vector<DiskChunkEntry> chunks_;
  const uint64_t chunkCapacity_;
  uint64_t nextSector_ = 0;  // the lowest sector still accepted
};

}  // namespace resizer::detail
