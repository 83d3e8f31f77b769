#pragma once
// The safehold's creation as the management wizard makes it: the service partition's creation,
// except that safeholds and the partition labelled "VELMORA SVC" at the end of the picked list
// give no room. Engine thread.

#include <cstdint>

#include "operations/service_partition.h"

namespace wizards {

class CreateVSHOperation : public DaProcessor::CreateServicePartition {
 public:
  // labelledPartition: the engine handle of the "VELMORA SVC" partition, 0 when there is none.
  explicit CreateVSHOperation(uint32_t labelledPartition = 0,
                              VolumeRootFactory fatRoot = nullptr);

  // How many list entries, from the first, may give room: the list's length less the safeholds
  // and the labelled partition at its end. Moves the engine's selection.
  virtual uint32_t shrinkCount();
  // Only the list entries up to the shrink count are shrunk: the count is taken before the
  // planning and the queueing, whose edits must not move the engine's selection.
  bool ComputeLimits() override;
  bool Prepare() override;
  bool IsResizable() override;

  uint32_t labelledPartition() const { return labelled; }

 private:
  // Whether the list entry's partition gives no room: a safehold or the labelled partition.
  bool keepsItsRoom(DaProcessor::DaPartition* entry);
  void takeShrinkCount();

  uint32_t labelled;
  uint32_t shrinkable = 0;
};

}  // namespace wizards
