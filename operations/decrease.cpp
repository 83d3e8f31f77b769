#include "operations/decrease.h"

#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/engine_trial.h"

namespace DaProcessor {

bool Decrease::IsResizable() {
  intptr_t current = Engine().Query(da_qry::kPartitionHandle);
  return (target() != nullptr && current != 0 && current == intptr_t(target()->Handle())) ||
         SizeOperation::IsResizable();
}

bool Decrease::ComputeLimits() {
  if (!SelectUsableDisk()) return false;
  target()->Select();
  sector_size_ = uint32_t(Engine().Query(da_qry::kSectorSize));
  OpenResizeEdit();
  largest_size_ = uint32_t(Engine().Query(da_qry::kResultSize));
  smallest_size_ = uint32_t(Engine().Query(da_qry::kMinSize));
  Engine().Command(da_cmd::kFinishPending, 0);
  return smallest_size_ < largest_size_;
}

bool Decrease::Prepare() {
  if (!BeginPlan()) return false;
  uint32_t new_size = RequestedSectors();
  if (new_size == 0) return AbandonPlan();
  if (partitions_.empty()) {
    target()->Select();
    intptr_t start = Engine().Query(da_qry::kStart);
    OpenResizeEdit();
    Engine().Command(da_cmd::kRequestedStart, start);
    Engine().Command(da_cmd::kRequestedSize, new_size);
    EndPlan();
    return true;
  }
  PutMark();
  uint32_t count = CountPartitions();
  uint32_t index = TargetIndex();
  if (index == 0) {
    Engine().UndoToMark();
    return AbandonPlan();
  }
  LayoutPartitions(TargetPosition(target()->Handle()), count, false);
  Plan before = ReadPlan();
  target()->Select();
  OpenResizeEdit();
  Engine().Command(da_cmd::kRequestedSize, new_size);
  Engine().Command(da_cmd::kRequestedStart, Engine().Query(da_qry::kRegionStart));
  int64_t gain = int64_t(Engine().Query(da_qry::kRegionStart)) +
                 int64_t(Engine().Query(da_qry::kRegionSize)) - int64_t(new_size) -
                 int64_t(Engine().Query(da_qry::kResultStart));
  std::vector<uint32_t> sizes = GrowShares(before, gain > 0 ? uint64_t(gain) : 0);
  sizes[index - 1] = new_size;
  LayoutPartitions(0, count, false);
  Plan plan = PackDown(sizes);
  Engine().UndoToMark();
  ApplyLayout(plan, index);
  EndPlan();
  return Engine().Query(da_qry::kPlaced) != 0;
}

}  // namespace DaProcessor
