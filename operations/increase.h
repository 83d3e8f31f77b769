#pragma once
// Grows a partition: the partitions around it move away, and when that is not enough the listed
// ones shrink, each by a share of what it can give. Engine thread.

#include "operations/size_operation.h"

namespace DaProcessor {

class Increase : public SizeOperation {
 public:
  bool Prepare() override;
  // Smallest: the target's size; largest: its room with every listed partition shrunk.
  bool ComputeLimits() override;

 private:
  // Gives the target its new size, at a start where the planned partitions before it fit when
  // shrinking, else where it is unless it would run past its room.
  void PlaceTarget(uint32_t index, const Plan& laid_out, const std::vector<uint32_t>& sizes,
                   bool shrinking);
};

}  // namespace DaProcessor
