#include "wizards/restore/whole_disk_layout.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "appframe/message_box_params.h"
#include "disk/da_ids.h"
#include "diskadmin/da_texts.h"
#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "wizards/framework/wizard_box.h"

namespace restorelayout {
namespace {

constexpr int kMarkText = 2168;
constexpr uint8_t kSafeholdType = 0xBC;
constexpr int32_t kSwapKind = 10;
// Errors of a placement that a smaller partition before it can cure.
constexpr int32_t kNoRoomErrors[] = {5, 2};
// The most entries a disk walk visits, so that an engine that never ends its walk cannot hang
// the worker.
constexpr int kMostEntries = 1 << 16;
constexpr uint64_t kLargestCount = 0xFFFFFFFF;

int command(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }
intptr_t query(int id) { return DaProcessor::Engine().Query(id); }
uint32_t query32(int id) { return uint32_t(query(id)); }
void undoTrial() { DaProcessor::Engine().UndoToMark(); }

// Query 197 answers the disk's last sector, one less than its capacity. The layouts take it as
// the capacity all the same: they plan one sector short, which never overfills the target.
uint32_t plannedCapacity() { return query32(da_qry::kLastSector); }

// The cylinder of the selected disk, or 0 when it does not fit the engine's 32-bit sizes.
uint32_t selectedCylinder() {
  const uint64_t unit = cylinderUnit(int32_t(query(da_qry::kHighestHead)),
                                     int32_t(query(da_qry::kSectorsPerTrack)));
  return unit > kLargestCount ? 0 : uint32_t(unit);
}

struct DiskShape {
  uint32_t capacity = 0;
  int32_t lastHead = 0;
  int32_t sectorsPerTrack = 0;
};

DiskShape shapeOf(intptr_t disk) {
  command(da_cmd::kSelectDisk, disk);
  return {plannedCapacity(), int32_t(query(da_qry::kHighestHead)),
          int32_t(query(da_qry::kSectorsPerTrack))};
}

bool isNoRoomError(int32_t error) {
  return std::find(std::begin(kNoRoomErrors), std::end(kNoRoomErrors), error) !=
         std::end(kNoRoomErrors);
}

uint32_t clampedCount(uint64_t count) { return uint32_t(std::min(count, kLargestCount)); }

// Steps to the selected disk's next entry, in disk order. The engine's view walk (command 29)
// leaves out the partitions of an archive, which sit on no local disk; the disk's own list
// (command 16) holds them, as it holds a local disk's.
void nextEntry() { command(da_cmd::kNextPartitionOnDisk, 0); }

}  // namespace

intptr_t restoreJournalMark() {
  return reinterpret_cast<intptr_t>(DaProcessor::CatalogTextOrEmpty(kMarkText));
}

WholeDiskLayout::WholeDiskLayout(FXWindow* owner) : owner_(owner) {}

bool WholeDiskLayout::isHugeDisk(intptr_t disk) {
  if (disk == 0) return false;
  command(da_cmd::kPushValue, da_cmd::kSelectDisk);
  command(da_cmd::kSelectDisk, disk);
  const bool huge = query32(da_qry::kLastSector) == HugeDiskLastSector;
  command(da_cmd::kPopValue, da_cmd::kSelectDisk);
  return huge;
}

void WholeDiskLayout::tellHugeDisk() const {
  FXVMessageBoxParams request;
  request.parent = owner_;
  request.kind = 1;
  request.text = diskadmin::catalogue(HugeDiskText);
  showWizardBox(request);
}

bool WholeDiskLayout::diskFits(intptr_t sourceDisk, intptr_t targetDisk, bool resize) {
  if (sourceDisk == 0 || targetDisk == 0) return false;
  if (isHugeDisk(sourceDisk) || isHugeDisk(targetDisk)) return false;
  command(da_cmd::kPushValue, da_cmd::kSelectDisk);
  bool fits = false;
  if (!resize) {
    const DiskShape source = shapeOf(sourceDisk);
    const DiskShape target = shapeOf(targetDisk);
    fits = query(da_qry::kCanWrite) != 0 && source.capacity <= target.capacity &&
           source.lastHead == target.lastHead && source.sectorsPerTrack == target.sectorsPerTrack;
  } else {
    command(da_cmd::kSelectDisk, targetDisk);
    if (query(da_qry::kCanWrite) != 0) {
      command(da_cmd::kJournalOff, 0);
      command(da_cmd::kStepMark, restoreJournalMark());
      fits = buildDiskCopy(sourceDisk, targetDisk, true);
      command(da_cmd::kJournalOff, 1);
      undoTrial();
    }
  }
  command(da_cmd::kPopValue, da_cmd::kSelectDisk);
  return fits;
}

bool WholeDiskLayout::buildDiskCopy(intptr_t sourceDisk, intptr_t targetDisk, bool resize) {
  if (sourceDisk == 0 || targetDisk == 0) return false;
  if (isHugeDisk(sourceDisk) || isHugeDisk(targetDisk)) {
    status_ = {LayoutStatus::LayoutTooSmall, 0, 0};
    tellHugeDisk();
    return false;
  }
  command(da_cmd::kSelectDisk, targetDisk);
  if (!resize) {
    command(da_cmd::kCloneDisk, sourceDisk);
    // A copy the engine refused is not built.
    return query(da_qry::kLastError) == 0;
  }
  command(da_cmd::kEraseDisk, 0);
  status_ = {LayoutStatus::LayoutGoing, 0, 0};
  const bool laidOut = layoutDiskProportionally(sourceDisk, targetDisk, status_);
  command(da_cmd::kSelectDisk, targetDisk);
  return laidOut && status_.status == LayoutStatus::LayoutGoing;
}

void WholeDiskLayout::walkDisk(intptr_t disk) {
  command(da_cmd::kSelectDisk, disk);
  command(da_cmd::kListComputerFilter, query(da_qry::kCurrentComputer));
  command(da_cmd::kListDiskFilter, disk);
}

bool WholeDiskLayout::layoutDiskProportionally(intptr_t sourceDisk, intptr_t targetDisk,
                                               LayoutStatus& status) {
  command(da_cmd::kJournalOff, 1);
  const uint32_t sourceCapacity = shapeOf(sourceDisk).capacity;
  const uint32_t targetCapacity = shapeOf(targetDisk).capacity;
  // An empty disk on either side leaves nothing to share out.
  if (targetCapacity == 0 || sourceCapacity == 0) {
    status = {LayoutStatus::LayoutTooSmall, 0, 0};
    return false;
  }
  walkDisk(sourceDisk);
  const bool sized = computePartitionSizes(sourceDisk, targetDisk, status) &&
                     status.status == LayoutStatus::LayoutGoing;
  if (sized) {
    command(da_cmd::kJournalOff, 0);
    walkDisk(sourceDisk);
    int32_t cursor = 0;
    const uint32_t unit = selectedCylinder();
    bool firstPass = true;
    ResizePartitionInfo& last = *items_.back();
    // The engine chooses the last partition's size on every trial, so taking a cylinder from it
    // changes nothing: were it a shrink candidate, a placement refused for good would be retried
    // forever. Only the partitions before it give up cylinders, and those run out.
    last.fixed = 1;
    while (status.status == LayoutStatus::LayoutGoing) {
      if (firstPass) command(da_cmd::kStepMark, restoreJournalMark());
      // The engine chooses the last partition's size.
      last.sizeSectors = 0;
      createTargetPartitions(targetDisk, status);
      bool retry = false;
      if (last.sizeSectors < last.sourceSize && sourceCapacity < targetCapacity) {
        last.sizeSectors = last.sourceSize;
        retry = true;
      }
      if (status.status == LayoutStatus::LayoutRefused && isNoRoomError(status.error)) retry = true;
      if (retry) {
        status.status = LayoutStatus::LayoutGoing;
        shrinkNextPartition(unit, cursor);
        if (cursor == -1) status.status = LayoutStatus::LayoutTooSmall;
      } else if (firstPass) {
        // The marked pass showed the layout works: it is built once more to stay.
        firstPass = false;
      } else {
        break;
      }
      if (status.status == LayoutStatus::LayoutGoing) undoTrial();
    }
  }
  items_.clear();
  command(da_cmd::kJournalOff, 1);
  command(da_cmd::kFinishPending, 0);
  command(da_cmd::kJournalOff, 0);
  return sized;
}

bool WholeDiskLayout::computePartitionSizes(intptr_t sourceDisk, intptr_t targetDisk,
                                            LayoutStatus& status) {
  status.status = LayoutStatus::LayoutGoing;
  command(da_cmd::kSelectDisk, targetDisk);
  const uint32_t capacity = plannedCapacity();
  const uint32_t unit = selectedCylinder();
  collectSourcePartitions(sourceDisk, targetDisk, false, status);
  if (status.status != LayoutStatus::LayoutGoing) return false;
  // Each pass that does not complete fixes one more item, so there are at most items + 1.
  for (size_t pass = 0; pass <= items_.size(); ++pass) {
    const uint64_t fixedSum = fixedSizeSum(items_);
    if (capacity < fixedSum) {
      status = {LayoutStatus::LayoutTooSmall, status.error, clampedCount(fixedSum)};
      return false;
    }
    if (distributeFreeSpace(uint32_t(capacity - fixedSum), unit)) {
      status.status = LayoutStatus::LayoutGoing;
      return true;
    }
  }
  status = {LayoutStatus::LayoutTooSmall, status.error, clampedCount(fixedSizeSum(items_))};
  return false;
}

void WholeDiskLayout::collectSourcePartitions(intptr_t sourceDisk, intptr_t targetDisk,
                                              bool withFreeRegions, LayoutStatus& status) {
  walkDisk(sourceDisk);
  command(da_cmd::kSelectPartition, 0);
  int32_t count = 0;
  for (int step = 0; step < kMostEntries; ++step) {
    nextEntry();
    if (query(da_qry::kCurrentPartition) == 0) break;
    if (query(da_qry::kIsPartition) != 0 || (withFreeRegions && query(da_qry::kIsFree) != 0))
      ++count;
  }
  items_.clear();
  collected_ = CollectedValues{};
  if (count == 0) {
    status.status = LayoutStatus::LayoutNothing;
    return;
  }
  for (int32_t index = 0; index < count; ++index)
    items_.push_back(std::make_unique<ResizePartitionInfo>());
  collected_.itemCount = count;
  command(da_cmd::kSelectPartition, 0);
  int32_t index = 0;
  for (int step = 0; step < kMostEntries && index < count; ++step) {
    nextEntry();
    const intptr_t entry = query(da_qry::kCurrentPartition);
    if (entry == 0) break;
    const bool partition = query(da_qry::kIsPartition) != 0;
    if (partition || (withFreeRegions && query(da_qry::kIsFree) != 0)) {
      loadItem(index++, sourceDisk, targetDisk, withFreeRegions, status);
      if (status.status != LayoutStatus::LayoutGoing) return;
    }
    command(da_cmd::kSelectPartition, entry);
  }
  status.status = LayoutStatus::LayoutGoing;
}

void WholeDiskLayout::loadItem(int32_t index, intptr_t sourceDisk, intptr_t targetDisk,
                               bool withFreeRegions, LayoutStatus& status) {
  ResizePartitionInfo& item = *items_[size_t(index)];
  const bool partition = query(da_qry::kIsPartition) != 0;
  item.load();
  if (!partition && withFreeRegions) {
    item.pendingValueB = int32_t(item.sourceSize);
    item.pendingValueA = int32_t(item.sourceSize);
    return;
  }
  collected_.sourceDisk = sourceDisk;
  collected_.partitionNumber = int32_t(query(da_qry::kPartitionNumber));
  collected_.itemIndex = index;
  if (sourceDisk == targetDisk) {
    item.pendingValueB = int32_t(query(da_qry::kMinSize));
    item.pendingValueA = int32_t(query(da_qry::kMaxSize));
    item.sizeSectors = item.sourceSize;
    return;
  }
  item.sourceRef = item.partition;
  command(da_cmd::kBeginCopy, 0);
  command(da_cmd::kTargetDisk, targetDisk);
  command(da_cmd::kFsType, item.fsKind);
  command(da_cmd::kWantPrimary, item.kind == FXVDaBrowserItem::KindPrimary ? 1 : 0);
  if (query(da_qry::kPlaced) == 0) {
    // Not placeable with its file system: copied sector by sector, at its own size.
    item.fixed = 1;
    command(da_cmd::kFsType, 0);
  }
  if (uint8_t(query(da_qry::kPartitionType)) == kSafeholdType ||
      query(da_qry::kFsType) == kSwapKind)
    item.fixed = 1;
  if (query(da_qry::kPlaced) == 0) {
    status = {LayoutStatus::LayoutRefused, int32_t(query(da_qry::kLastError)), uint32_t(index)};
    command(da_cmd::kFinishPending, 0);
    return;
  }
  item.pendingValueB = int32_t(query(da_qry::kMinSize));
  item.pendingValueA = int32_t(query(da_qry::kMaxSize));
  if (!item.fixed && item.pendingValueB == item.pendingValueA) {
    item.fixed = 1;
    item.sizeSectors = uint32_t(item.pendingValueA);
  }
  command(da_cmd::kFinishPending, 0);
}

bool WholeDiskLayout::distributeFreeSpace(uint32_t free, uint32_t unit) {
  return distributeSizes(items_, free, unit);
}

bool WholeDiskLayout::placeItem(ResizePartitionInfo& item, intptr_t targetDisk, uint32_t& start,
                                LayoutStatus& status) {
  command(da_cmd::kSelectPartitionByHandle, item.sourceRef);
  command(da_cmd::kBeginCopy, 0);
  command(da_cmd::kTargetDisk, targetDisk);
  command(da_cmd::kFsType, item.fsKind);
  command(da_cmd::kWantPrimary, item.kind == FXVDaBrowserItem::KindPrimary ? 1 : 0);
  command(da_cmd::kRequestedStart, start);
  command(da_cmd::kRequestedSize, item.sizeSectors);
  status.error = int32_t(query(da_qry::kLastError));
  if (query(da_qry::kPlaced) == 0) command(da_cmd::kFsType, 0);
  // Where and how large the engine placed it.
  start = query32(da_qry::kStart);
  item.sizeSectors = query32(da_qry::kSize);
  if (query(da_qry::kPlaced) == 0) {
    status.status = LayoutStatus::LayoutRefused;
    status.number = query32(da_qry::kExtraValue);
    return false;
  }
  command(da_cmd::kSetUserValue, item.sourceRef);
  return true;
}

void WholeDiskLayout::createTargetPartitions(intptr_t targetDisk, LayoutStatus& status) {
  uint64_t start = 0;
  for (auto& owned : items_) {
    ResizePartitionInfo& item = *owned;
    if (item.kind != FXVDaBrowserItem::KindUnallocated) {
      auto placedStart = uint32_t(start);
      if (!placeItem(item, targetDisk, placedStart, status)) break;
      start = placedStart;
    }
    start += item.sizeSectors;
    if (start > kLargestCount) {
      // The next start cannot be said in the engine's numbers: the disk cannot hold the layout.
      status.status = LayoutStatus::LayoutTooSmall;
      status.number = clampedCount(start);
      break;
    }
  }
  command(da_cmd::kFinishPending, 0);
}

void WholeDiskLayout::shrinkNextPartition(uint32_t unit, int32_t& cursor) {
  // Without a cylinder (no geometry, or one beyond 32 bits) nothing would ever get smaller.
  if (unit == 0) {
    cursor = -1;
    return;
  }
  const int32_t from = cursor;
  shrinkNext(items_, cursor, unit);
  // The last partition, which used to carry the cursor to the end and so back to the first, is
  // no candidate any more: the search goes round once before it gives up.
  if (cursor == -1 && from > 0 && size_t(from) < items_.size()) {
    cursor = 0;
    shrinkNext(items_, cursor, unit);
  }
}

}  // namespace restorelayout
