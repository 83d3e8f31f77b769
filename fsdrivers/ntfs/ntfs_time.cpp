#include "fsdrivers/ntfs/ntfs_time.h"

#include "files/clock.h"

namespace ntfs {

uint64_t DiskTimeNow() { return DiskTimeOf(static_cast<int64_t>(CurrentTimeMs())); }

}  // namespace ntfs
