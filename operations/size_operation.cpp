#include "operations/size_operation.h"

#include <functional>

#include "disk/fs_kind.h"
#include "operations/da_commit.h"
#include "operations/da_holder.h"
#include "operations/engine_seam.h"
#include "operations/engine_trial.h"

namespace DaProcessor {
namespace {

constexpr int kSwapKind = 10;
constexpr int kLargestKind = 10;

// The kinds whose partitions the Linux side must look at again after a move or resize.
bool IsLinuxKind(intptr_t kind) { return kind >= 1 && kind <= 5; }

uint32_t Query32(int id) { return uint32_t(Engine().Query(id)); }

}  // namespace

void NameOwnKind() { Engine().Command(da_cmd::kFsType, Engine().Query(da_qry::kFsType)); }

void OpenResizeEdit() {
  Engine().Command(da_cmd::kEndEdit, 0);
  NameOwnKind();
}

uint32_t LeastWithMargin(uint32_t least) { return uint32_t(double(least) * 1.1); }

uint32_t ShrunkShare(uint32_t size, uint32_t shrunk, uint64_t deficit, double can_give) {
  if (can_give <= 0) return size;
  double share = double(deficit) * (double(size) - double(shrunk)) / can_give;
  if (share < 0) share = 0;
  auto taken = uint64_t(share);
  return taken >= size ? 0 : uint32_t(size - taken);
}

uint32_t GrownShare(uint32_t size, uint64_t gain, uint64_t sum) {
  if (sum == 0) return size;
  return uint32_t(size + uint64_t(double(size) * double(gain) / double(sum)));
}

SizeOperation::SizeOperation() = default;

SizeOperation::~SizeOperation() {
  Revert();
  Engine().Command(da_cmd::kDiscardRedo, 0);
  if (target_ != nullptr) {
    Engine().Command(da_cmd::kSelectDisk, target_->DiskHandle());
    Engine().Command(da_cmd::kLockDiskPartitions, 0);
  }
  ClearPartitions();
  delete target_;
}

bool SizeOperation::SetTarget(DaHolder* target) {
  if (target == nullptr) return false;
  delete target_;
  target_ = target;
  return true;
}

bool SizeOperation::AddPartition(DaPartition* partition) {
  if (partition == nullptr) return false;
  partitions_.push_back(partition);
  return true;
}

void SizeOperation::ClearPartitions() {
  for (DaPartition* partition : partitions_) delete partition;
  partitions_.clear();
}

void SizeOperation::Revert() {
  if (planned_ == 0) return;
  Engine().UndoToMark();
  planned_ = 0;
}

uint32_t SizeOperation::CountPartitions() {
  uint32_t count = 0;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsPartition) != 0) ++count;
    return true;
  });
  return count;
}

void SizeOperation::SelectPartition(uint32_t n) {
  intptr_t handle = 0;
  uint32_t seen = 0;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsPartition) != 0 && ++seen == n)
      handle = Engine().Query(da_qry::kPartitionHandle);
    return handle == 0;
  });
  if (handle != 0) Engine().Command(da_cmd::kSelectPartitionByHandle, handle);
}

void SizeOperation::BeginPartitionEdit() {
  if (IsResizable())
    OpenResizeEdit();
  else
    Engine().Command(da_cmd::kEndEditClearingFsType, 0);
}

bool SizeOperation::TryStart(uint32_t sector) {
  bool was_open = Engine().Query(da_qry::kIsPendingPartition) != 0;
  bool changed = false;
  RunTrial([&] {
    if (!was_open) BeginPartitionEdit();
    intptr_t before = Engine().Query(da_qry::kResultStart);
    Engine().Command(da_cmd::kRequestedStart, sector);
    changed = Engine().Query(da_qry::kResultStart) != before;
  });
  if (was_open) BeginPartitionEdit();
  if (changed) Engine().Command(da_cmd::kRequestedStart, sector);
  return changed;
}

uint32_t SizeOperation::SectorSize() {
  if (sector_size_ != 0) return sector_size_;
  uint32_t bytes = Engine().DiskSectorSize(int(Engine().Query(da_qry::kCurrentDisk)));
  if (bytes == 0) Engine().Command(da_cmd::kSetLastError, 3);
  return bytes;
}

void SizeOperation::Apply() {
  if (planned_ == 0) return;
  Commit commit;
  commit.Begin(false);
  Engine().CommitJournal();
  commit.End();
  planned_ = 0;
}

bool SizeOperation::Verify() { return true; }

bool SizeOperation::IsResizable() { return IsListed(); }

bool SizeOperation::IsListed() {
  intptr_t current = Engine().Query(da_qry::kPartitionHandle);
  for (DaPartition* partition : partitions_)
    if (current != 0 && intptr_t(partition->Handle()) == current) return true;
  return false;
}

void SizeOperation::MarkLinuxChange() {
  if (IsLinuxKind(Engine().Query(da_qry::kFsType))) linux_changed_ = 1;
}

void SizeOperation::MoveToEnd(uint32_t n, bool low, bool shrink,
                              const std::vector<uint32_t>* sizes) {
  SelectPartition(n);
  uint32_t size = Query32(da_qry::kSize);
  uint32_t start = 0;
  bool resized = false;
  bool moved = false;
  RunTrial([&] {
    BeginPartitionEdit();
    if (shrink && IsResizable()) {
      uint32_t wanted =
          sizes != nullptr ? (*sizes)[n - 1] : LeastWithMargin(Query32(da_qry::kMinSize));
      if (wanted < size && Engine().Query(da_qry::kFsType) != kSwapKind) {
        size = wanted;
        resized = true;
        Engine().Command(da_cmd::kRequestedSize, size);
      }
    }
    start = low ? Query32(da_qry::kRegionStart) : HighestStart(size);
    moved = TryStart(start);
  });
  if (resized || moved) PlaceCurrent(moved ? start : Query32(da_qry::kStart), size);
}

uint32_t SizeOperation::LayoutPartitions(LayoutPosition position, uint32_t count, bool shrink,
                                         const std::vector<uint32_t>* sizes) {
  bool by_handle = position < 0;
  intptr_t target = by_handle ? intptr_t(-position) : 0;
  auto is_target = [&](uint32_t n) {
    if (!by_handle) return false;
    SelectPartition(n);
    return Engine().Query(da_qry::kPartitionHandle) == target;
  };
  uint32_t last_forward = by_handle ? count : uint32_t(position);
  for (uint32_t n = 1; n <= last_forward && !is_target(n); ++n) MoveToEnd(n, true, shrink, sizes);
  uint32_t first_backward = by_handle ? 1 : uint32_t(position) + 1;
  for (uint32_t n = count; n >= first_backward && n > 0 && !is_target(n); --n)
    MoveToEnd(n, false, shrink, sizes);
  return RoomAt(position);
}

uint32_t SizeOperation::RoomAt(LayoutPosition position) {
  uint32_t room = 0;
  if (position < 0) {
    Engine().Command(da_cmd::kSelectPartitionByHandle, intptr_t(-position));
    return TargetRoom();
  }
  auto partitions_before = uint32_t(position);
  uint32_t seen = 0;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsPartition) != 0) {
      ++seen;
      return true;
    }
    if (seen < partitions_before || Engine().Query(da_qry::kIsFree) == 0) return true;
    room = Query32(da_qry::kSize);
    return false;
  });
  return room;
}

uint32_t SizeOperation::TargetRoom() {
  OpenResizeEdit();
  fs_kind_ = int32_t(Engine().Query(da_qry::kFsType));
  uint32_t room = Query32(da_qry::kRegionSize);
  uint32_t allowed = Query32(da_qry::kMaxSize);
  kind_most_ = allowed;
  if (room > allowed) {
    int32_t original = fs_kind_;
    for (int kind = 0; kind <= kLargestKind && allowed < room; ++kind) {
      if (kind == original || !fs_kind_compatible(original, kind)) continue;
      Engine().Command(da_cmd::kFsType, kind);
      uint32_t most = Query32(da_qry::kMaxSize);
      if (most > allowed) {
        allowed = most;
        fs_kind_ = kind;
      }
    }
  }
  Engine().Command(da_cmd::kFinishPending, 0);
  return room < allowed ? room : allowed;
}

Plan SizeOperation::ReadPlan() {
  Plan plan;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsPartition) != 0)
      plan.push_back({Query32(da_qry::kStart), Query32(da_qry::kSize), IsListed()});
    return true;
  });
  return plan;
}

std::vector<uint32_t> SizeOperation::ShrinkShares(const Plan& plan, const Plan& shrunk,
                                                  uint64_t deficit) {
  double can_give = 0;
  for (size_t i = 0; i < plan.size() && i < shrunk.size(); ++i)
    if (plan[i].listed) can_give += double(plan[i].size) - double(shrunk[i].size);
  std::vector<uint32_t> sizes;
  for (size_t i = 0; i < plan.size(); ++i) {
    bool gives = plan[i].listed && i < shrunk.size();
    sizes.push_back(gives ? ShrunkShare(plan[i].size, shrunk[i].size, deficit, can_give)
                          : plan[i].size);
  }
  return sizes;
}

std::vector<uint32_t> SizeOperation::GrowShares(const Plan& plan, uint64_t gain) {
  uint64_t sum = 0;
  for (const PlannedPartition& entry : plan)
    if (entry.listed) sum += entry.size;
  std::vector<uint32_t> sizes;
  for (const PlannedPartition& entry : plan)
    sizes.push_back(entry.listed ? GrownShare(entry.size, gain, sum) : entry.size);
  return sizes;
}

Plan SizeOperation::PackDown(const std::vector<uint32_t>& sizes) {
  Plan plan;
  auto count = uint32_t(sizes.size());
  for (uint32_t n = 1; n <= count; ++n) {
    SelectPartition(n);
    bool listed = IsListed();
    if (listed)
      OpenResizeEdit();
    else
      Engine().Command(da_cmd::kEndEditClearingFsType, 0);
    Engine().Command(da_cmd::kRequestedStart, Engine().Query(da_qry::kRegionStart));
    Engine().Command(da_cmd::kRequestedSize, sizes[n - 1]);
    plan.push_back({Query32(da_qry::kResultStart), sizes[n - 1], listed});
  }
  return plan;
}

bool SizeOperation::PlaceAroundGap(uint32_t g, const std::vector<uint32_t>& sizes,
                                   bool new_partition) {
  for (uint32_t n = g; n >= 1; --n) {
    SelectPartition(n);
    uint32_t size = IsResizable() ? sizes[n - 1] : Query32(da_qry::kSize);
    uint32_t start = 0;
    bool moved = false;
    RunTrial([&] {
      BeginPartitionEdit();
      Engine().Command(da_cmd::kRequestedSize, size);
      start = HighestStart(size);
      moved = TryStart(start);
    });
    PlaceCurrent(moved ? start : Query32(da_qry::kStart), size);
  }
  uint32_t count = CountPartitions();
  for (uint32_t n = g + 2; n <= count; ++n) {
    uint32_t entry = new_partition ? n - 1 : n;
    if (entry == 0 || entry > sizes.size()) continue;
    SelectPartition(n);
    uint32_t size = IsResizable() ? sizes[entry - 1] : Query32(da_qry::kSize);
    uint32_t start = 0;
    bool moved = false;
    RunTrial([&] {
      BeginPartitionEdit();
      start = Query32(da_qry::kRegionStart);
      moved = TryStart(start);
    });
    PlaceCurrent(moved ? start : Query32(da_qry::kStart), size);
  }
  return Engine().Query(da_qry::kPlaced) != 0;
}

void SizeOperation::PlaceCurrent(uint32_t start, uint32_t size) {
  BeginPartitionEdit();
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, size);
}

void SizeOperation::ApplyLayout(const Plan& plan, uint32_t target_index) {
  linux_changed_ = 0;
  auto count = uint32_t(plan.size());
  auto may_resize = [&](uint32_t n) { return n == target_index || IsListed(); };
  // Each resize keeps the start, each move the size: the engine would otherwise fill the room.
  auto resize_where = [&](const std::function<bool(uint32_t, uint32_t)>& wanted) {
    for (uint32_t n = 1; n <= count; ++n) {
      SelectPartition(n);
      uint32_t size = Query32(da_qry::kSize);
      if (!may_resize(n) || !wanted(size, plan[n - 1].size)) continue;
      uint32_t start = Query32(da_qry::kStart);
      OpenResizeEdit();
      Engine().Command(da_cmd::kRequestedStart, start);
      Engine().Command(da_cmd::kRequestedSize, plan[n - 1].size);
      MarkLinuxChange();
    }
  };
  resize_where([](uint32_t size, uint32_t planned_size) { return size > planned_size; });
  // Down-moves from the low end and up-moves from the high end, so that each partition moves
  // into room its neighbours have already left.
  auto move = [&](uint32_t n, bool down) {
    SelectPartition(n);
    uint32_t start = Query32(da_qry::kStart);
    if (down ? start <= plan[n - 1].start : start >= plan[n - 1].start) return;
    uint32_t size = Query32(da_qry::kSize);
    // The shrink in place fitted the end to the grid as seen from the old start: at the new start
    // the planned size is the one that lands on the planned end.
    if (may_resize(n) && plan[n - 1].size < size) size = plan[n - 1].size;
    BeginPartitionEdit();
    if (!TryStart(plan[n - 1].start)) return;
    Engine().Command(da_cmd::kRequestedSize, size);
    MarkLinuxChange();
  };
  for (uint32_t low = 1, high = count; low <= count; ++low, --high) {
    move(low, true);
    move(high, false);
  }
  resize_where([](uint32_t size, uint32_t planned_size) { return size < planned_size; });
}

bool SizeOperation::BeginPlan() {
  planned_ = 0;
  if (target_ == nullptr || requested_size_ == 0) return false;
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kJournalOff, 0);
  PutMark();
  intptr_t disk = target_->DiskHandle();
  Engine().Command(da_cmd::kSelectDisk, disk);
  Engine().Command(da_cmd::kListDiskFilter, disk);
  return Engine().Command(da_cmd::kLockDiskPartitions, 1) == 1 || AbandonPlan();
}

uint32_t SizeOperation::HighestStart(uint32_t size) {
  int64_t start = int64_t(Engine().Query(da_qry::kRegionStart)) +
                  int64_t(Engine().Query(da_qry::kRegionSize)) - int64_t(size);
  return start > 0 ? uint32_t(start) : 0;
}

bool SizeOperation::AbandonPlan() {
  Engine().UndoToMark();
  Engine().Command(da_cmd::kJournalOff, 1);
  return false;
}

bool SizeOperation::SelectUsableDisk() {
  if (target_ == nullptr) return false;
  Engine().Command(da_cmd::kSelectDisk, target_->DiskHandle());
  return Engine().Query(da_qry::kCanWrite) != 0 &&
         Engine().Command(da_cmd::kLockDiskPartitions, 1) == 1;
}

void SizeOperation::EndPlan() {
  Engine().Command(da_cmd::kJournalOff, 1);
  planned_ = 1;
}

uint32_t SizeOperation::TargetIndex() {
  if (target_ == nullptr) return 0;
  intptr_t handle = target_->Handle();
  uint32_t index = 0;
  uint32_t seen = 0;
  WalkEntries([&] {
    if (Engine().Query(da_qry::kIsPartition) == 0) return true;
    ++seen;
    if (Engine().Query(da_qry::kPartitionHandle) == handle) index = seen;
    return index == 0;
  });
  return index;
}

uint32_t SizeOperation::RequestedSectors() {
  uint32_t bytes = SectorSize();
  return bytes == 0 ? 0 : uint32_t(requested_size_ / bytes);
}

}  // namespace DaProcessor
