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
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive_format.h"
#include "imaging/backup_image_builder_imp.h"

namespace resizer {

class JobQueue;

class BackupImageBuilderImp::OutputStream : public simpledisk {
 public:
  // block is the block stored with the item; sectorCopy when the partition is imaged sector by
  // sector (grid offset 0).
  OutputStream(BackupImageBuilderImp& builder, const PartitionParameters& block, bool sectorCopy);
  ~OutputStream() override;

  // Code 3 only: the partition's sectors, ascending within each chunk. Other codes throw
  // "Internal error: attempt to read from PartitionOutputStream".
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override;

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
  // The rest is the implementation's.
};

}  // namespace resizer
