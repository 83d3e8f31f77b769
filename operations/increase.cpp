#include "operations/increase.h"

#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/engine_trial.h"

namespace DaProcessor {

bool Increase::ComputeLimits() {
  if (!SelectUsableDisk()) return false;
  target()->Select();
  sector_size_ = uint32_t(Engine().Query(da_qry::kSectorSize));
  OpenResizeEdit();
  smallest_size_ = uint32_t(Engine().Query(da_qry::kResultSize));
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kListDiskFilter, target()->DiskHandle());
  Engine().Command(da_cmd::kJournalOff, 0);
  PutMark();
  largest_size_ = LayoutPartitions(TargetPosition(target()->Handle()), CountPartitions(), true);
  Engine().Command(da_cmd::kJournalOff, 1);
  Engine().UndoToMark();
  return smallest_size_ < largest_size_;
}

void Increase::PlaceTarget(uint32_t index, const Plan& laid_out, const std::vector<uint32_t>& sizes,
                           bool shrinking) {
  uint32_t new_size = sizes[index - 1];
  uint32_t start = laid_out[index - 1].start;
  if (shrinking) {
    // The partitions before it begin where the first one does, not at sector 0.
    start = laid_out[0].start;
    for (uint32_t n = 1; n < index; ++n) start += sizes[n - 1];
  } else if (uint64_t(start) + new_size >
             uint64_t(Engine().Query(da_qry::kRegionStart)) + Engine().Query(da_qry::kRegionSize)) {
    start = HighestStart(new_size);
  }
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, new_size);
}

bool Increase::Prepare() {
  if (!BeginPlan()) return false;
  uint32_t new_size = RequestedSectors();
  if (new_size == 0) return AbandonPlan();
  PutMark();
  LayoutPosition position = TargetPosition(target()->Handle());
  uint32_t count = CountPartitions();
  LayoutPartitions(position, count, false);
  Plan laid_out = ReadPlan();
  uint32_t index = TargetIndex();
  if (index == 0) {
    Engine().UndoToMark();
    return AbandonPlan();
  }
  target()->Select();
  OpenResizeEdit();
  uint32_t room = uint32_t(Engine().Query(da_qry::kRegionSize));
  std::vector<uint32_t> sizes;
  for (const PlannedPartition& entry : laid_out) sizes.push_back(entry.size);
  bool shrinking = room < new_size;
  if (shrinking) {
    LayoutPartitions(position, count, true);
    sizes = ShrinkShares(laid_out, ReadPlan(), new_size - room);
  }
  sizes[index - 1] = new_size;
  PlaceTarget(index, laid_out, sizes, shrinking);
  if (shrinking) PlaceAroundGap(index - 1, sizes, false);
  Plan plan = ReadPlan();
  Engine().UndoToMark();
  ApplyLayout(plan, index);
  // Another kind only where the target's own cannot take the new size; the new kind's edit
  // starts from the largest size, so the size is given again.
  target()->Select();
  if (Engine().Query(da_qry::kFsType) != fs_kind_ && new_size > kind_most_) {
    OpenResizeEdit();
    Engine().Command(da_cmd::kFsType, fs_kind_);
    Engine().Command(da_cmd::kRequestedSize, new_size);
  }
  EndPlan();
  return Engine().Query(da_qry::kPlaced) != 0;
}

}  // namespace DaProcessor
