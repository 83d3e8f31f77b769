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
  Engine().Command(da_cmd::kSelectDisk, disk);
  Engine().Command(da_cmd::kSelectBySector, start);
  if (Engine().Query(primary != 0 ? da_qry::kFreeByOption3 : da_qry::kFreeAligned) == 0) return;
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk);
  Engine().Command(da_cmd::kRequestedStart, start);
  if (Engine().Query(da_qry::kOneKindOnly) == 0) Engine().Command(da_cmd::kWantPrimary, primary);
  Engine().Command(da_cmd::kFsType, kFat32Kind);
  Engine().Command(da_cmd::kBlockSectorsWanted, 0);
  auto most = uint32_t(Engine().Query(da_qry::kMaxSize));
  auto least = uint32_t(Engine().Query(da_qry::kMinSize));
  if (most > largest_size_) largest_size_ = most;
  if (least != 0 && (smallest_size_ == 0 || least < smallest_size_)) smallest_size_ = least;
  Engine().Command(da_cmd::kFinishPending, 0);
}

bool CreateServicePartition::ComputeLimits() {
  if (target() == nullptr || !target()->IsDisk() || !SelectUsableDisk()) return false;
  target()->Select();
  sector_size_ = uint32_t(Engine().Query(da_qry::kSectorSize));
  intptr_t disk = target()->DiskHandle();
  Engine().Command(da_cmd::kListDiskFilter, disk);
  Engine().Command(da_cmd::kJournalOff, 0);
  PutMark();
  largest_size_ = 0;
  smallest_size_ = 0;
  uint32_t position = InsertPosition();
  if (LayoutPartitions(position, CountPartitions(), true) != 0) {
    SelectLastFreeBlock();
    intptr_t start = Engine().Query(da_qry::kStart);
    TryPlacement(disk, start, 0);
    TryPlacement(disk, start, 1);
  }
  Engine().Command(da_cmd::kJournalOff, 1);
  Engine().UndoToMark();
  return smallest_size_ != 0;
}

uint32_t CreateServicePartition::SelectLastFreeBlock() {
  intptr_t start = -1;
  uint32_t size = 0;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsFree) != 0) {
      start = Engine().Query(da_qry::kStart);
      size = uint32_t(Engine().Query(da_qry::kSize));
    }
    return true;
  });
  if (start < 0) return 0;
  Engine().Command(da_cmd::kSelectBySector, start);
  return size;
}

bool CreateServicePartition::PlaceNewPartition(bool with_label) {
  uint32_t size = RequestedSectors();
  if (SelectLastFreeBlock() == 0 || size == 0) return false;
  intptr_t disk = target()->DiskHandle();
  // Read while the free block is current: the engine answers for the current entry.
  intptr_t start = Engine().Query(da_qry::kStart);
  int primary = Engine().Query(da_qry::kFreeByOption3) != 0 ? 1 : 0;
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk);
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, size);
  Engine().Command(da_cmd::kWantPrimary, primary);
  Engine().Command(da_cmd::kFsType, kFat32Kind);
  Engine().Command(da_cmd::kBlockSectorsWanted, 0);
  Engine().Command(da_cmd::kSetPartitionType, kServicePartitionType);
  Engine().Command(da_cmd::kRequestedStart, HighestStart(size));
  Engine().Command(da_cmd::kRequestedSize, size);
  if (with_label) {
    SetVolumeLabel(kServicePartitionLabel,
                   int32_t(std::char_traits<char16_t>::length(kServicePartitionLabel)));
    created_handle_ = int32_t(Engine().Query(da_qry::kPartitionHandle));
  }
  return Engine().Query(da_qry::kPlaced) != 0;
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
    Engine().Command(da_cmd::kFinishPending, 0);
    PlaceAroundGap(position, sizes, true);
    plan = ReadPlan();
    // The plan holds the partitions as they were, without the new one.
    if (position < plan.size()) plan.erase(plan.begin() + position);
  }
  Engine().UndoToMark();
  ApplyLayout(plan, 0);
  planned_ = PlaceNewPartition(true) ? 1 : 0;
  Engine().Command(da_cmd::kJournalOff, 1);
  Engine().Command(da_cmd::kFinishPending, 0);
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
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kJournalOff, 0);
  PutMark();
  intptr_t disk = target()->DiskHandle();
  Engine().Command(da_cmd::kSelectDisk, disk);
  Engine().Command(da_cmd::kListDiskFilter, disk);
  target()->Select();
  if (Engine().Command(da_cmd::kLockVolume, 1) != 1) return AbandonPlan();
  Engine().Command(da_cmd::kRemovePartition, 0);
  if (partitions_.empty()) {
    EndPlan();
    return true;
  }
  if (Engine().Command(da_cmd::kLockDiskPartitions, 1) != 1) return AbandonPlan();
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
  return Engine().Query(da_qry::kPlaced) != 0;
}

}  // namespace DaProcessor
