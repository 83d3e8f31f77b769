#pragma once
// Archives with partition items, laid out as the partition pipeline writes them (bitmap and coded
// payload per chunk, the chunk map, the digest table), for the reader and restore tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/backup_image_builder_imp.h"

namespace vtest {

struct PartitionLayout {
  uint32_t sectorSize = 512;
  uint32_t sectorsPerCluster = 8;
  uint32_t clustersPerChunk = 64;
  uint32_t gridOffset = 0;
  int method = 5;  // compression code
  bool digests = true;
};

// A raw (type 0) block of fsSectors sectors, as a sector-by-sector backup stores it.
resizer::PartitionParameters RawPartitionBlock(uint32_t sectorSize, uint32_t fsSectors);

class PartitionArchiveBuilder : public resizer::BackupImageBuilderImp {
 public:
  using BackupImageBuilderImp::BackupImageBuilderImp;

  // Adds a partition item. Cluster c of the grid (grid sector = partition sector + grid offset)
  // is stored when stored[c] is true; its bytes come from source (partition sector n at
  // n x sector size; sectors outside source, and grid sectors below the grid offset, are zeros).
  // Chunks are written in chunkOrder when given (a permutation of the present chunks), else in
  // chunk order. The stored-cluster count is the number of stored clusters.
  void AddPartition(const resizer::PartitionParameters& block,
                    const resizer::PartitionPlacement& placement, const PartitionLayout& layout,
                    const std::vector<uint8_t>& source, const std::vector<bool>& stored,
                    const std::vector<uint32_t>& chunkOrder = {});
};

}  // namespace vtest
