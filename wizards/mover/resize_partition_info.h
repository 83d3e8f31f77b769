#pragma once
// ResizePartitionInfo: one entry of the clone's source disk (a partition or a free region) with
// the size it is to get on the target disk. The holder's pendingValueA and pendingValueB carry the
// largest and the smallest size the entry may get; startSector and sizeSectors the place wanted
// on the target. GUI thread.

#include <cstdint>

#include "diskadmin/da_items.h"

class ResizePartitionInfo : public FXVDaHolder {
 public:
  explicit ResizePartitionInfo(const FXVDaBrowserItem* parent = nullptr);
  ResizePartitionInfo(const ResizePartitionInfo& other);
  ~ResizePartitionInfo() override;

  FXVBrowserItem* clone() const override;
  // Reads the engine's current object (unless already loaded): its computer, disk, partition or
  // free region, start and size; then the holder's own values; sourceSize = sizeSectors, fixed
  // cleared, sourceRef from query 66.
  void load() override;

  int32_t largestSize() const { return pendingValueA; }
  int32_t smallestSize() const { return pendingValueB; }

  // The entry's size on the source disk, in sectors.
  uint32_t sourceSize = 0;
  // The layout computation may not change the size.
  uint8_t fixed = 0;
  // The engine value that names the entry's source (query 66, or the source partition's handle).
  int32_t sourceRef = 0;
};
