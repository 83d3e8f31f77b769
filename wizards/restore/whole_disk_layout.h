#pragma once
// The restore of a whole disk of an archive onto a local disk: whether the target takes the disk
// as it is, and otherwise a layout that gives every source partition a size in proportion to its
// source size, in whole cylinders of the target, within the limits the engine allows. The layout
// is built as restore operations in the engine's journal; a placement the engine refuses for lack
// of room, or a last partition that comes out smaller than its source on a larger disk, makes one
// partition a cylinder smaller and the whole layout is tried again.
//
// The engine's numbers are 32-bit: a disk of 2^32 sectors or more (last sector 0xFFFFFFFF) is no
// target, and every sum or product is made in 64 bits and checked before it is sent.
//
// Runs on the wizard's worker thread (nothing else drives the engine meanwhile); its one message
// box goes to the GUI thread through the message-box service.

#include <cstdint>

#include "wizards/layout/size_distribution.h"
#include "wizards/mover/resize_partition_info.h"

class FXWindow;

namespace restorelayout {

// How a layout went: status, the engine's error (query 116) and a number (the sectors needed for
// LayoutTooSmall; query 250 or the item's index for LayoutRefused).
struct LayoutStatus {
  enum : int32_t {
    LayoutGoing = 1,  // in progress, or done
    LayoutTooSmall = 2,
    LayoutRefused = 3,
    LayoutNothing = 5,  // the source disk has no partition
  };
  int32_t status = 0;
  int32_t error = 0;
  uint32_t number = 0;

  bool operator==(const LayoutStatus&) const = default;
};

// The journal mark of the restore's groups of steps (command 55): the catalogue text's pointer,
// the same for every caller.
intptr_t restoreJournalMark();

// The last sector the engine can count: a disk that reports it has 2^32 sectors or more.
inline constexpr uint32_t HugeDiskLastSector = 0xFFFFFFFF;
// The catalogue text that tells the user such a disk cannot be a target.
inline constexpr int HugeDiskText = 2026;

// Values the layout keeps of its items while it collects them: the item count when the array is
// made, and of the partition loaded last its source disk, its number (query 41) and its index.
struct CollectedValues {
  int32_t itemCount = 0;
  intptr_t sourceDisk = 0;
  int32_t partitionNumber = 0;
  int32_t itemIndex = 0;
};

class WholeDiskLayout {
 public:
  // owner: the parent of the message box shown for a disk too large; may be null.
  explicit WholeDiskLayout(FXWindow* owner = nullptr);

  // Whether the target takes the source disk: as it is (same geometry, enough room, writable),
  // or with resize through a trial layout that is taken back. False for a missing or huge disk.
  bool diskFits(intptr_t sourceDisk, intptr_t targetDisk, bool resize);
  // Builds the restore of the source disk onto the target in the engine: command 38 as it is, or
  // with resize the target cleared and laid out proportionally. False when it cannot be built.
  bool buildDiskCopy(intptr_t sourceDisk, intptr_t targetDisk, bool resize);

  // The steps of the proportional layout.
  bool layoutDiskProportionally(intptr_t sourceDisk, intptr_t targetDisk, LayoutStatus& status);
  bool computePartitionSizes(intptr_t sourceDisk, intptr_t targetDisk, LayoutStatus& status);
  void collectSourcePartitions(intptr_t sourceDisk, intptr_t targetDisk, bool withFreeRegions,
                               LayoutStatus& status);
  // One pass of proportional sizing over `free` sectors; false when it fixed one more item.
  bool distributeFreeSpace(uint32_t free, uint32_t unit);
  void createTargetPartitions(intptr_t targetDisk, LayoutStatus& status);
  // Takes one unit from the next adjustable item from cursor on; cursor -1 when none is left.
  void shrinkNextPartition(uint32_t unit, int32_t& cursor);

  // The disk reports 2^32 sectors or more; the engine's selection is kept.
  static bool isHugeDisk(intptr_t disk);
  // Tells the user that a disk too large cannot be the target (catalogue text 2026).
  void tellHugeDisk() const;

  // The status of the last buildDiskCopy with resize.
  const LayoutStatus& lastStatus() const { return status_; }
  // The items of the layout being computed; empty once a layout has ended.
  const ResizeRecords& items() const { return items_; }
  const CollectedValues& collected() const { return collected_; }

 private:
  // Selects the disk and makes it the disk the partition cursor walks on its computer.
  static void walkDisk(intptr_t disk);
  void loadItem(int32_t index, intptr_t sourceDisk, intptr_t targetDisk, bool withFreeRegions,
                LayoutStatus& status);
  // The target's restore operation of one item at start, which becomes the start the engine
  // chose; false when refused.
  bool placeItem(ResizePartitionInfo& item, intptr_t targetDisk, uint32_t& start,
                 LayoutStatus& status);

  FXWindow* owner_;
  ResizeRecords items_;
  CollectedValues collected_;
  LayoutStatus status_;
};

}  // namespace restorelayout
