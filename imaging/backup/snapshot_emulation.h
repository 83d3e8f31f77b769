#pragma once
// A snapshot over a plain disk region, for partitions that no live snapshot can serve: it reads
// the region where it lies, so it is consistent only while nothing else writes there. It has no
// units to preserve, a stamp of 0 and a block size of one sector. Used by one backup on its
// thread; it lends one transfer buffer at a time.

#include <cstdint>
#include <memory>

class simpledisk;
class snapshot_volume;

namespace resizer::detail {

// The snapshot of sectors startSector .. startSector + sectorCount - 1 of disk, which must
// outlive it. Reads past the region fail.
std::unique_ptr<snapshot_volume> CreateSnapshotEmulation(simpledisk& disk, uint32_t startSector,
                                                         uint32_t sectorCount);

}  // namespace resizer::detail
