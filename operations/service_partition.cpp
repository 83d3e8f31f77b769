#include "operations/service_partition.h"

#include <string>

#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/engine_trial.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

constexpr int kFat32Kind = 9;

}  // namespace

CreateServicePartition::CreateServicePartition(VolumeRootFactory fat_root) : fat_root_(fat_root) {}

uint32_t CreateServicePartition::InsertPosition() { return CountPartitions(); }

void CreateServicePartition::TryPlacement(intptr_t disk, intptr_t start, int primary) {
  Engine().Command(42, disk);
  Engine().Command(48, start);
  if (Engine().Query(primary != 0 ? 226 : 225) == 0) return;
  Engine().Command(12, 0);
  Engine().Command(74, disk);
  Engine().Command(76, start);
  if (Engine().Query(232) == 0) Engine().Command(91, primary);
  Engine().Command(82, kFat32Kind);
  Engine().Command(78, 0);
  auto most = uint32_t(Engine().Query(246));
  auto least = uint32_t(Engine().Query(247));
  if (most > largest_size_) largest_size_ = most;
  if (least != 0 && (smallest_size_ == 0 || least < smallest_size_)) smallest_size_ = least;
  Engine().Command(15, 0);
}

bool CreateServicePartition::ComputeLimits() {
  if (target() == nullptr || !target()->IsDisk() || !SelectUsableDisk()) return false;
  target()->Select();
  sector_size_ = uint32_t(Engine().Query(261));
  intptr_t disk = target()->DiskHandle();
  Engine().Command(133, disk);
  Engine().Command(142, 0);
  PutMark();
  largest_size_ = 0;
  smallest_size_ = 0;
  uint32_t position = InsertPosition();
  if (LayoutPartitions(position, CountPartitions(), true) != 0) {
    SelectLastFreeBlock();
    intptr_t start = Engine().Query(76);
    TryPlacement(disk, start, 0);
    TryPlacement(disk, start, 1);
  }
  Engine().Command(142, 1);
  Engine().UndoToMark();
  return smallest_size_ != 0;
}

uint32_t CreateServicePartition::SelectLastFreeBlock() {
  intptr_t start = -1;
  uint32_t size = 0;
  WalkEntries([&] {
    if (Engine().Query(227) != 0) {
      start = Engine().Query(76);
      size = uint32_t(Engine().Query(93));
    }
    return true;
  });
  if (start < 0) return 0;
  Engine().Command(48, start);
  return size;
}

bool CreateServicePartition::PlaceNewPartition(bool with_label) {
  uint32_t size = RequestedSectors();
  if (SelectLastFreeBlock() == 0 || size == 0) return false;
  intptr_t disk = target()->DiskHandle();
  // Read while the free block is current: the engine answers for the current entry.
  intptr_t start = Engine().Query(76);
  int primary = Engine().Query(226) != 0 ? 1 : 0;
  Engine().Command(12, 0);
  Engine().Command(74, disk);
  Engine().Command(76, start);
  Engine().Command(93, size);
  Engine().Command(91, primary);
  Engine().Command(82, kFat32Kind);
  Engine().Command(78, 0);
  Engine().Command(65, kServicePartitionType);
  Engine().Command(76, HighestStart(size));
  Engine().Command(93, size);
  if (with_label) {
    SetVolumeLabel(kServicePartitionLabel,
                   int32_t(std::char_traits<char16_t>::length(kServicePartitionLabel)));
    created_handle_ = int32_t(Engine().Query(51));
  }
  return Engine().Query(223) != 0;
}

bool CreateServicePartition::Prepare() {
  if (!BeginPlan()) return false;
  uint32_t new_size = RequestedSectors();
  if (new_size == 0) return AbandonPlan();
  PutMark();
  uint32_t position = InsertPosition();
  uint32_t count = CountPartitions();
  uint32_t block = SelectLastFreeBlock();
  if (block < new_size) block = LayoutPartitions(position, count, false);
  Plan plan = ReadPlan();
  if (block < new_size) {
    LayoutPartitions(position, count, true);
    std::vector<uint32_t> sizes = ShrinkShares(plan, ReadPlan(), new_size - block);
    PlaceNewPartition(false);
    Engine().Command(15, 0);
    PlaceAroundGap(position, sizes, true);
    plan = ReadPlan();
    // The plan holds the partitions as they were, without the new one.
    if (position < plan.size()) plan.erase(plan.begin() + position);
  }
  Engine().UndoToMark();
  ApplyLayout(plan, 0);
  planned_ = PlaceNewPartition(true) ? 1 : 0;
  Engine().Command(142, 1);
  Engine().Command(15, 0);
  // A refused placement leaves nothing behind.
  if (planned_ == 0) Engine().UndoToMark();
  return planned_ != 0;
}

bool CreateServicePartition::Verify() {
  if (created_handle_ == 0) return false;
  std::unique_ptr<rio_dir> root = OpenVolumeRoot(fat_root_, created_handle_);
  if (!root) return false;
  std::unique_ptr<i_dir::iterator> entry = root->iterate_at(kServicePartitionMarker);
  return entry != nullptr && entry->last_error == fe_none;
}

bool DeleteServicePartition::Prepare() {
  planned_ = 0;
  if (target() == nullptr) return false;
  Engine().Command(15, 0);
  Engine().Command(142, 0);
  PutMark();
  intptr_t disk = target()->DiskHandle();
  Engine().Command(42, disk);
  Engine().Command(133, disk);
  target()->Select();
  if (Engine().Command(117, 1) != 1) return AbandonPlan();
  Engine().Command(13, 0);
  if (partitions_.empty()) {
    EndPlan();
    return true;
  }
  if (Engine().Command(112, 1) != 1) return AbandonPlan();
  PutMark();
  uint32_t count = CountPartitions();
  Plan before = ReadPlan();
  uint32_t room = LayoutPartitions(count, count, false);
  std::vector<uint32_t> sizes = GrowShares(before, room);
  LayoutPartitions(0, count, false);
  Plan plan = PackDown(sizes);
  Engine().UndoToMark();
  ApplyLayout(plan, 0);
  EndPlan();
  return Engine().Query(223) != 0;
}

}  // namespace DaProcessor
