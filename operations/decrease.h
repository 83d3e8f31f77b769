#pragma once
// Shrinks a partition and hands the room gained to the listed partitions, each in proportion to
// its size. Engine thread.

#include "operations/size_operation.h"

namespace DaProcessor {

class Decrease : public SizeOperation {
 public:
  bool Prepare() override;
  // Largest: the target's size; smallest: what its contents need.
  bool ComputeLimits() override;
  // The target may change size too.
  bool IsResizable() override;
};

}  // namespace DaProcessor
