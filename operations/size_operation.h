#pragma once
// The base of the operations that size partitions: a target, the partitions the user lets change,
// the requested size and the limits, and the layout pass that gathers a disk's free room at one
// place. Prepare leaves its edits in the engine's journal after a mark (planned); Apply carries
// them out at once, Revert or the destructor undoes them. While planned the target's disk stays
// locked for the operation. Engine thread.

#include <cstdint>
#include <vector>

#include "operations/da_operation.h"

namespace DaProcessor {

class DaHolder;
class DaPartition;

// A partition's start and size in sectors, in disk order.
struct PlannedPartition {
  uint32_t start = 0;
  uint32_t size = 0;
  // One of the partitions the user lets change (the target not included).
  bool listed = false;
};
using Plan = std::vector<PlannedPartition>;

class SizeOperation : public Operation {
 public:
  SizeOperation();
  ~SizeOperation() override;
  SizeOperation(const SizeOperation&) = delete;
  SizeOperation& operator=(const SizeOperation&) = delete;

  // False for null; otherwise takes the item in place of the previous target.
  bool SetTarget(DaHolder* target);
  // False for null; otherwise takes the item into the list of partitions that may change.
  bool AddPartition(DaPartition* partition);
  void ClearPartitions();
  // Undoes the planned edits to the journal's last mark.
  void Revert();
  // Partitions of the current disk.
  uint32_t CountPartitions();
  // Selects the n-th partition (from 1) of the current disk; nothing when there are fewer.
  void SelectPartition(uint32_t n);
  // Opens an edit of the current partition: a resize when it may change size, else a move.
  void BeginPartitionEdit();
  // Whether the engine moves the current partition when asked to start at sector; when it does,
  // the start is set for real.
  bool TryStart(uint32_t sector);
  // Bytes per sector of the target's disk, else of the selected disk; 0 (engine error 3) when
  // neither is known.
  uint32_t SectorSize();

  // Records the edits in the engine's journal; true when the engine accepts the result.
  virtual bool Prepare() = 0;
  // Fills the limits and the sector size; true when the operation is possible.
  virtual bool ComputeLimits() = 0;
  // Carries the planned edits out at once through a commit of its own.
  virtual void Apply();
  virtual bool Verify();
  // Whether the current partition is one of the listed ones.
  virtual bool IsResizable();

  uint64_t requested_size() const { return requested_size_; }
  void set_requested_size(uint64_t bytes) { requested_size_ = bytes; }
  uint32_t largest_size() const { return largest_size_; }
  uint32_t smallest_size() const { return smallest_size_; }
  bool planned() const { return planned_ != 0; }
  bool linux_changed() const { return linux_changed_ != 0; }
  DaHolder* target() const { return target_; }

 protected:
  // A partition index from 0 up to the partition count, or the negated handle of the target.
  using LayoutPosition = int64_t;
  static LayoutPosition TargetPosition(uint32_t handle) { return -LayoutPosition(handle); }

  // Moves the partitions before the position down the disk and those after it up, shrinking the
  // listed ones when asked (to sizes[n - 1] when given, else to what their contents need). The
  // room gathered at the position, in sectors.
  uint32_t LayoutPartitions(LayoutPosition position, uint32_t count, bool shrink,
                            const std::vector<uint32_t>* sizes = nullptr);
  // Replays a plan made in trials: shrinks, moves from both ends toward the middle, grows.
  // target_index is the target's 1-based place (0: none).
  void ApplyLayout(const Plan& plan, uint32_t target_index);
  // Places the partitions around a gap after partition g at their planned sizes, those before it
  // as far up and those after it as far down as they go. With new_partition set the plan was
  // counted before a new partition was put in the gap. Whether the engine accepts the result.
  bool PlaceAroundGap(uint32_t g, const std::vector<uint32_t>& sizes, bool new_partition);
  // The starts and sizes of the current disk's partitions.
  Plan ReadPlan();
  // The sizes of a plan, with the listed partitions' shares of a deficit taken from what each
  // gave in the shrunk plan.
  static std::vector<uint32_t> ShrinkShares(const Plan& plan, const Plan& shrunk, uint64_t deficit);
  // The sizes of a plan, with the listed partitions' shares of a gain added.
  static std::vector<uint32_t> GrowShares(const Plan& plan, uint64_t gain);
  // Moves every partition to its lowest start, the listed ones at their planned sizes; the plan
  // that results.
  Plan PackDown(const std::vector<uint32_t>& sizes);

  // Clears the pending edit, turns recomputing off, puts a mark and locks the target's disk.
  // False (after undoing) without a target, a requested size or the lock.
  bool BeginPlan();
  // Recomputing on again; planned.
  void EndPlan();
  // Back to the plan's mark, recomputing on again; false.
  bool AbandonPlan();
  // Selects the target's disk and locks it for the operation; false when it cannot be worked on
  // or locked.
  bool SelectUsableDisk();
  // The target's 1-based place among the partitions of its disk, 0 when it is not there.
  uint32_t TargetIndex();
  // The highest start an edit of size sectors can take in the current room, 0 when none.
  static uint32_t HighestStart(uint32_t size);
  // Whether the current partition is a listed one (the target not included).
  bool IsListed();
  // The requested size in sectors, 0 when no sector size is known.
  uint32_t RequestedSectors();

  std::vector<DaPartition*> partitions_;
  uint64_t requested_size_ = 0;
  uint32_t largest_size_ = 0;
  uint32_t smallest_size_ = 0;
  uint32_t sector_size_ = 0;
  int32_t fs_kind_ = 0;
  // The most the target's own kind allows in its room, from the layout pass.
  uint32_t kind_most_ = 0;
  uint8_t planned_ = 0;
  uint8_t linux_changed_ = 0;

 private:
  // One partition moved toward one end in a trial, then for real; shrunk when allowed.
  void MoveToEnd(uint32_t n, bool low, bool shrink, const std::vector<uint32_t>* sizes);
  // The room at the position once the layout pass has moved the partitions.
  uint32_t RoomAt(LayoutPosition position);
  // The target's room, switching its kind to a compatible one that allows more when needed.
  uint32_t TargetRoom();
  // The current partition's edit at start with size sectors.
  void PlaceCurrent(uint32_t start, uint32_t size);
  void MarkLinuxChange();

  DaHolder* target_ = nullptr;
};

// The engine works out an edit's limits (queries 246 and 247) for a kind named in the edit only:
// names the current partition's own kind again, which keeps its file system as it is.
void NameOwnKind();
// Command 8 with the own kind named.
void OpenResizeEdit();
// The size wanted when shrinking to what the contents need: 1.1 times the least, truncated.
uint32_t LeastWithMargin(uint32_t least);
// A listed partition's size after giving its share of deficit: the share is proportional to what
// it can give (size - shrunk) against what all can give; negative shares are 0; with nothing to
// give the size stays.
uint32_t ShrunkShare(uint32_t size, uint32_t shrunk, uint64_t deficit, double can_give);
// A listed partition's size after taking its share of gain, proportional to its size against sum;
// with a sum of 0 the size stays.
uint32_t GrownShare(uint32_t size, uint64_t gain, uint64_t sum);

}  // namespace DaProcessor
