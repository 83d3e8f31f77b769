#pragma once
// A partition item of an archive as a read-only sector device: sector s of the partition lies in
// the chunk grid shifted by the grid offset; stored clusters come from the decoded chunk, the
// others and everything past the last chunk read as zeros. The stream reads through its reader's
// archive, so it lives no longer than the reader, and one thread uses both at a time; while the
// stream is read chunk after chunk, workers read and decode the next chunks ahead of it
// (chunk_read_ahead.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "disk/simpledisk.h"
#include "imaging/backup/backup_image_reader_imp.h"
#include "imaging/backup/chunk_read_ahead.h"

namespace resizer {

// For the engine: sector_op throws resizer::Error on every failure.
class BackupImageReaderImp::InputStream : public simpledisk, public BackupImageOpener::InputStream {
 public:
  // Sector size from the map, last sector = the block's file-system sector count - 1, geometry
  // 63 sectors per track and 16 heads.
  InputStream(BackupImageOpener& opener, const PartitionItem& item);
  ~InputStream() override;

  // Reads only (op 2); any other op throws "Internal error: attempt to write to InputStream". A
  // range running past the last sector is read up to it (done counts those sectors) and then
  // fails with "Internal error: end sector is outside input stream".
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;

 protected:
  // Without read-ahead every chunk is read and decoded on the reading thread.
  InputStream(BackupImageOpener& opener, const PartitionItem& item, bool readAhead);

 private:
  void ReadSectors(uint64_t gridSector, uint8_t* out, uint32_t count);
  void CopyFromChunk(uint32_t within, uint8_t* out, uint32_t count);
  void LoadChunk(uint32_t chunk);

  uint64_t sectorCount_;              // the file system's sectors; 0 leaves nothing to read
  std::vector<uint8_t> clearBitmap_;  // the bitmap of a chunk that stores no cluster
  const uint8_t* held_ = nullptr;     // bitmap + decoded data of the chunk read last
  PartitionChunks chunks_;
  ChunkReadAhead readAhead_;
};

// For callers outside the engine: asks the medium to make the chunks available ("PRLD") when it
// is built, and a failed read returns false instead of throwing. It reads nothing ahead: its
// callers read here and there, and may read other items of the same archive between its reads,
// which no worker may then be reading.
class BackupImageReaderImp::SafeInputStream : public BackupImageReaderImp::InputStream {
 public:
  SafeInputStream(BackupImageOpener& opener, const PartitionItem& item);

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
};

namespace detail {
// A read-only sector device over a disk item (disk_input_stream.cpp). Every failure of a read,
// and a sector that was not stored, makes sector_op return false.
std::unique_ptr<simpledisk> OpenDiskInputStream(BackupImageOpener& opener, const DiskItem& item);
}  // namespace detail

}  // namespace resizer
