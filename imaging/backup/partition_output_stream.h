#pragma once
// The partition output stream: the sector device into which a partition backup writes the used
// sectors of a partition. It cuts them into chunks of clusters on a grid, hashes and codes each
// chunk on compress workers (one per online processor), and one write worker writes the chunks
// in completion order, recording where each went; Finish writes the chunk map and the digest
// table. An appender's earlier chunk map may seed it, so that unchanged chunks are not written
// again.
//
// Threads: the caller's thread assembles chunks; the workers only touch the job they carry and
// that job's table and digest slots. Destruction stops both queues without processing what is
// left.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_builder_imp.h"

namespace resizer {

class JobQueue;
namespace detail {
struct ChunkJob;
}

class BackupImageBuilderImp::OutputStream : public simpledisk {
 public:
  // Writes through stream with the builder's options; block is the block stored with the item;
  // sectorCopy when the partition is imaged sector by sector (grid offset 0); seed, an earlier
  // map of the partition to build on.
  OutputStream(StreamWrapper& stream, const Parameters& options, const PartitionParameters& block,
               bool sectorCopy, std::optional<ChunkMapSeed> seed);
  // The same with the builder's stream, options and resolved seed.
  OutputStream(BackupImageBuilderImp& builder, const PartitionParameters& block, bool sectorCopy);
  ~OutputStream() override;

  // Code 3 only: the partition's sectors, ascending within each chunk. Other codes throw
  // "Internal error: attempt to read from PartitionOutputStream".
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;

  // Submits the last chunk, waits for the workers (rethrowing the first failure), writes the map
  // and the digest table and gives their locations (0, 0 for no digest table).
  void Finish(uint64_t& mapOffset, uint32_t& mapLength, uint64_t& digestOffset,
              uint32_t& digestLength);

  uint32_t SectorsPerCluster() const { return sectorsPerCluster_; }
  uint32_t ClustersPerChunk() const { return clustersPerChunk_; }
  uint32_t GridOffset() const { return gridOffset_; }
  uint32_t ChunkCapacity() const { return chunkCapacity_; }

 private:
  uint32_t sectorsPerCluster_ = 1;
  uint32_t clustersPerChunk_ = 1;
  uint32_t gridOffset_ = 0;
  uint32_t chunkCapacity_ = 0;

  void TakeGeometry(const PartitionParameters& block, bool sectorCopy, uint32_t chunkSize,
                    std::optional<ChunkMapSeed> seed);
  void StartQueues();
  // Appends count sectors at grid sector `within` of the chunk being assembled.
  void Append(uint32_t within, const uint8_t* sectors, uint32_t count);
  void StartChunk(uint32_t chunk);
  void AppendZeros(uint32_t count);
  void MarkCluster(uint32_t cluster);
  // Pads the last cluster with zero sectors and hands the chunk to the coders.
  void SubmitAssembled();
  // Drops the entries of chunks not assembled in this backup and packs the digests of the
  // others to the front; returns how many there are.
  uint32_t PackDigests();
  void WriteDigests(uint32_t count, uint64_t& offset, uint32_t& length);

  StreamWrapper& stream_;
  uint32_t span_ = 1;  // sectors per chunk on the grid
  size_t bitmapBytes_ = 1;
  size_t jobCapacity_ = 0;  // the largest payload and 4 spare bytes
  int method_;
  bool digests_;
  std::vector<PartitionChunkEntry> chunkTable_;
  std::vector<uint8_t> digestTable_;  // 16 bytes a chunk, with digests only
  Bitmap assembled_;                  // chunks assembled in this backup
  uint32_t storedClusters_ = 0;

  std::unique_ptr<detail::ChunkJob> job_;  // the chunk being assembled, or null
  uint32_t jobChunk_ = 0;
  uint32_t fill_ = 0;  // the next grid sector of that chunk that may come

  // The coders feed the writer, so the compress queue is declared last and stopped first.
  std::unique_ptr<JobQueue> writeQueue_;
  std::unique_ptr<JobQueue> compressQueue_;
};

}  // namespace resizer
