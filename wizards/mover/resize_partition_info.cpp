#include "wizards/mover/resize_partition_info.h"

#include "diskadmin/da_items_engine.h"

namespace {

constexpr int kInfoFreeRegion = 227;
constexpr int kInfoIsPartition = 231;

}  // namespace

ResizePartitionInfo::ResizePartitionInfo(const FXVDaBrowserItem* parent) : FXVDaHolder(parent) {}

ResizePartitionInfo::ResizePartitionInfo(const ResizePartitionInfo& other) = default;

// The holder's texts go with the holder's members.
ResizePartitionInfo::~ResizePartitionInfo() = default;

FXVBrowserItem* ResizePartitionInfo::clone() const { return new ResizePartitionInfo(*this); }

void ResizePartitionInfo::load() {
  if (isLoaded()) return;
  using diskadmin::daQuery;
  computer = daQuery(diskadmin::QueryComputer);
  disk = daQuery(diskadmin::QueryDisk);
  if (daQuery(kInfoIsPartition) != 0) {
    partition = daQuery(diskadmin::QueryPartition);
    kind = daQuery(diskadmin::QueryPrimary) != 0 ? KindPrimary : KindLogical;
  } else if (daQuery(kInfoFreeRegion) != 0) {
    kind = KindUnallocated;
  }
  startSector = uint32_t(daQuery(diskadmin::QueryStart));
  sizeSectors = uint32_t(daQuery(diskadmin::QuerySize));
  FXVDaHolder::load();
  sourceSize = sizeSectors;
  fixed = 0;
  sourceRef = int32_t(daQuery(diskadmin::QueryUserValue));
}
