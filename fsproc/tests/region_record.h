#pragma once
// The partition record of a region of a test disk, as the copy tests hand it to the processors.

#include <cstdint>

#include "disk/simpledisk.h"
#include "fsproc/generic/partition_parameters.h"

namespace fsproc_test {

struct Region {
  uint32_t start;
  uint32_t count;
};

inline resizer::PartitionParameters RegionRecord(simpledisk& disk, Region region) {
  resizer::PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = disk.sector_size;
  record.startSector = region.start;
  record.regionSectors = region.count;
  return record;
}

}  // namespace fsproc_test
