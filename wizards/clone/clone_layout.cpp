#include "wizards/clone/clone_layout.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "appframe/velmora_app.h"
#include "disk/da_ids.h"
#include "operations/engine_seam.h"
#include "toolkit/app/app.h"
#include "wizards/mover/mover_wizard.h"
#include "wizards/mover/resize_partition_info.h"

namespace {

// The value-stack id that pushes a bare marker and pops back to it.
constexpr int kSelectionMarker = 139;
constexpr uint64_t kLargestSectorCount = std::numeric_limits<uint32_t>::max();
constexpr intptr_t kTypeSafehold = 0xBC;
constexpr intptr_t kFsKindSwap = 10;
// The engine's answers for a copy that found no room.
constexpr intptr_t kErrorNoRoom = 5;
constexpr intptr_t kErrorTooLarge = 2;

int layoutCommand(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }
intptr_t layoutQuery(int id) { return DaProcessor::Engine().Query(id); }

// The engine's selection (marker, disk, partition-cursor disk, partition, no-recompute switch)
// saved on its value stack for the scope's life.
class SavedSelection {
 public:
  SavedSelection() {
    layoutCommand(da_cmd::kPushValue, kSelectionMarker);
    for (int setting : {da_cmd::kSelectDisk, da_cmd::kListDiskFilter, da_cmd::kSelectPartition,
                        da_cmd::kJournalOff})
      layoutCommand(da_cmd::kPushValue, setting);
  }
  ~SavedSelection() { layoutCommand(da_cmd::kPopValue, kSelectionMarker); }
  SavedSelection(const SavedSelection&) = delete;
  SavedSelection& operator=(const SavedSelection&) = delete;
};

void selectForWalk(intptr_t disk) {
  layoutCommand(da_cmd::kSelectDisk, disk);
  layoutCommand(da_cmd::kListDiskFilter, disk);
}

// The partition cursor steps through every disk's entries: only those of the walked disk count.
intptr_t nextEntryOf(intptr_t disk) {
  for (;;) {
    layoutCommand(da_cmd::kNextViewNode, 0);
    const intptr_t entry = layoutQuery(da_qry::kCurrentPartition);
    if (entry == 0 || layoutQuery(da_qry::kCurrentDisk) == disk) return entry;
  }
}

bool isPartitionRecord(const ResizePartitionInfo& record) {
  return record.getKind() == FXVDaBrowserItem::KindPrimary ||
         record.getKind() == FXVDaBrowserItem::KindLogical;
}

int32_t asBound(intptr_t sectors) { return int32_t(uint32_t(sectors)); }

// A sector count of the engine as the 32-bit count the layout works with; a disk beyond it is
// capped, so that no size wraps.
uint32_t clampedSectors(uint64_t sectors) {
  return uint32_t(std::min<uint64_t>(sectors, kLargestSectorCount));
}

struct LayoutRun {
  FXVCloneLayout* layout;
  bool scaled;
  FXVCloneLayoutStatus* status;
};

int32_t computeOnWorker(void* argument) {
  auto* run = static_cast<LayoutRun*>(argument);
  return run->layout->computeLayout(run->scaled, *run->status) ? 1 : 0;
}

}  // namespace

FXVCloneLayout::FXVCloneLayout(FXVMoverWizard& owner) : wizard(owner) {}

void FXVCloneLayout::setDisks(intptr_t sourceDisk, intptr_t targetDisk) {
  source = sourceDisk;
  target = targetDisk;
}

uint32_t FXVCloneLayout::currentUnit() {
  const uint64_t unit = cylinderUnit(int32_t(layoutQuery(da_qry::kHighestHead)),
                                     int32_t(layoutQuery(da_qry::kSectorsPerTrack)));
  if (unit == 0) return 1;
  return clampedSectors(unit);
}

void FXVCloneLayout::collectPartitions(ResizeRecords& records, int32_t& count, intptr_t fromDisk,
                                       intptr_t toDisk, bool includeFree,
                                       FXVCloneLayoutStatus& status) {
  layoutCommand(da_cmd::kListDiskFilter, fromDisk);
  layoutCommand(da_cmd::kSelectPartition, 0);
  auto counts = [includeFree] {
    return layoutQuery(da_qry::kIsPartition) != 0 ||
           (includeFree && layoutQuery(da_qry::kIsFree) != 0);
  };
  int32_t entries = 0;
  while (nextEntryOf(fromDisk) != 0)
    if (counts()) ++entries;
  records.clear();
  count = 0;
  if (entries == 0) {
    status.status = FXVCloneLayoutStatus::EmptySource;
    return;
  }
  layoutCommand(da_cmd::kSelectPartition, 0);
  for (intptr_t entry = nextEntryOf(fromDisk); entry != 0 && count < entries;
       entry = nextEntryOf(fromDisk)) {
    if (!counts()) continue;
    const bool partition = layoutQuery(da_qry::kIsPartition) != 0;
    auto record = std::make_unique<ResizePartitionInfo>();
    record->load();
    if (partition) {
      if (!collectPartition(*record, fromDisk, toDisk, count, status)) return;
    } else {
      record->pendingValueA = asBound(record->sourceSize);
      record->pendingValueB = asBound(record->sourceSize);
    }
    records.push_back(std::move(record));
    count = int32_t(records.size());
    // The trial copy moved the selection: the walk goes on from the entry.
    layoutCommand(da_cmd::kSelectPartition, entry);
  }
  status.status = FXVCloneLayoutStatus::Success;
}

bool FXVCloneLayout::collectPartition(ResizePartitionInfo& record, intptr_t fromDisk,
                                      intptr_t toDisk, int32_t done,
                                      FXVCloneLayoutStatus& status) {
  if (fromDisk == toDisk) {
    record.pendingValueB = asBound(layoutQuery(da_qry::kMinSize));
    record.pendingValueA = asBound(layoutQuery(da_qry::kMaxSize));
    record.sizeSectors = record.sourceSize;
    return true;
  }
  record.sourceRef = int32_t(layoutQuery(da_qry::kPartitionHandle));
  layoutCommand(da_cmd::kBeginCopy, 0);
  layoutCommand(da_cmd::kTargetDisk, toDisk);
  if (layoutQuery(da_qry::kPlaced) == 0) {
    // A file system the engine cannot copy goes sector by sector, at its own size.
    record.fixed = 1;
    layoutCommand(da_cmd::kFsType, 0);
  }
  if (layoutQuery(da_qry::kPartitionType) == kTypeSafehold ||
      layoutQuery(da_qry::kFsType) == kFsKindSwap)
    record.fixed = 1;
  if (layoutQuery(da_qry::kPlaced) == 0) {
    status.status = FXVCloneLayoutStatus::Refused;
    status.error = int32_t(layoutQuery(da_qry::kLastError));
    status.detail = done;
    layoutCommand(da_cmd::kFinishPending, 0);
    return false;
  }
  record.pendingValueB = asBound(layoutQuery(da_qry::kMinSize));
  record.pendingValueA = asBound(layoutQuery(da_qry::kMaxSize));
  if (record.fixed == 0 && record.pendingValueA == record.pendingValueB) {
    record.fixed = 1;
    record.sizeSectors = uint32_t(record.pendingValueA);
  }
  layoutCommand(da_cmd::kFinishPending, 0);
  return true;
}

bool FXVCloneLayout::fitLayout(bool scaled, FXVCloneLayoutStatus& status) {
  status.status = FXVCloneLayoutStatus::Success;
  for (intptr_t disk : {source, target}) {
    layoutCommand(da_cmd::kSelectDisk, disk);
    if (layoutCommand(da_cmd::kLockDiskPartitions, 1) == 0) return false;
  }
  // The last sector's number: one sector short of the count, as the engine plans with it.
  const uint32_t capacity = clampedSectors(uint64_t(layoutQuery(da_qry::kLastSector)));
  const uint32_t unit = currentUnit();
  collectPartitions(wizard.records, wizard.recordCount, source, target, !scaled, status);
  if (status.status != FXVCloneLayoutStatus::Success) return false;
  if (!scaled) {
    for (auto& record : wizard.records) record->sizeSectors = record->sourceSize;
  } else {
    // Each round fixes one more record at a bound, so the rounds end.
    for (;;) {
      const uint64_t fixedSum = fixedSizeSum(wizard.records);
      if (fixedSum > capacity) {
        status.status = FXVCloneLayoutStatus::NoFit;
        status.detail = int32_t(clampedSectors(fixedSum));
        return false;
      }
      if (distributeSizes(wizard.records, uint32_t(capacity - fixedSum), unit)) break;
    }
  }
  status.status = FXVCloneLayoutStatus::Success;
  return true;
}

void FXVCloneLayout::queueCopies(FXVCloneLayoutStatus& status) {
  uint64_t start = 0;
  for (auto& entry : wizard.records) {
    ResizePartitionInfo& record = *entry;
    if (start > kLargestSectorCount) {
      // The entries before this one already reach past what a sector number can name.
      status.status = FXVCloneLayoutStatus::NoFit;
      status.detail = int32_t(kLargestSectorCount);
      break;
    }
    if (isPartitionRecord(record)) {
      layoutCommand(da_cmd::kSelectPartitionByHandle, record.sourceRef);
      layoutCommand(da_cmd::kBeginCopy, 0);
      layoutCommand(da_cmd::kTargetDisk, target);
      layoutCommand(da_cmd::kCopyAttributes, 1);
      layoutCommand(da_cmd::kRequestedStart, intptr_t(start));
      layoutCommand(da_cmd::kRequestedSize, record.sizeSectors);
      status.error = int32_t(layoutQuery(da_qry::kLastError));
      if (layoutQuery(da_qry::kPlaced) == 0) layoutCommand(da_cmd::kFsType, 0);
      start = uint32_t(layoutQuery(da_qry::kStart));
      record.sizeSectors = uint32_t(layoutQuery(da_qry::kSize));
      if (layoutQuery(da_qry::kPlaced) == 0) {
        status.status = FXVCloneLayoutStatus::Refused;
        status.detail = int32_t(layoutQuery(da_qry::kExtraValue));
        break;
      }
      layoutCommand(da_cmd::kSetUserValue, record.sourceRef);
    }
    start += record.sizeSectors;
  }
  layoutCommand(da_cmd::kFinishPending, 0);
}

bool FXVCloneLayout::computeLayout(bool scaled, FXVCloneLayoutStatus& status) {
  bool fitted = false;
  {
    SavedSelection saved;
    layoutCommand(da_cmd::kSelectDisk, source);
    if (layoutCommand(da_cmd::kLockDiskPartitions, 1) != 0) {
      layoutCommand(da_cmd::kLoadDiskDetails, 0);
      const uint64_t sourceCapacity = uint64_t(layoutQuery(da_qry::kLastSector));
      layoutCommand(da_cmd::kSelectDisk, target);
      const uint64_t targetCapacity = uint64_t(layoutQuery(da_qry::kLastSector));
      if (targetCapacity == 0) {
        status.status = FXVCloneLayoutStatus::NoFit;
      } else {
        selectForWalk(source);
        fitted = fitLayout(scaled, status) && status.status == FXVCloneLayoutStatus::Success;
        if (fitted) runTrials(scaled, sourceCapacity, targetCapacity, status);
      }
    }
  }
  layoutCommand(da_cmd::kFinishPending, 0);
  return fitted;
}

void FXVCloneLayout::runTrials(bool scaled, uint64_t sourceCapacity, uint64_t targetCapacity,
                               FXVCloneLayoutStatus& status) {
  layoutCommand(da_cmd::kJournalOff, 0);
  selectForWalk(source);
  int32_t position = 0;
  const uint32_t unit = currentUnit();
  // Each trial takes one unit from a record; an engine that answers a shrunk size with the old
  // one must not keep the loop going, so the trials are bounded by the units there are.
  uint64_t trialsLeft = 1;
  for (const auto& record : wizard.records) trialsLeft += record->sizeSectors / unit + 1;
  ResizePartitionInfo& last = *wizard.records.back();
  while (status.status == FXVCloneLayoutStatus::Success) {
    wizard.setJournalMark(FXVMoverWizard::MarkLayoutTrial);
    if (scaled) last.sizeSectors = 0;
    queueCopies(status);
    if (!scaled) break;
    const bool lastShortOnLargerDisk =
        last.sizeSectors < last.sourceSize && targetCapacity > sourceCapacity;
    if (lastShortOnLargerDisk) {
      last.sizeSectors = last.sourceSize;
    } else if (status.status != FXVCloneLayoutStatus::Refused ||
               (status.error != kErrorNoRoom && status.error != kErrorTooLarge)) {
      break;
    }
    status.status = FXVCloneLayoutStatus::Success;
    shrinkNext(wizard.records, position, unit);
    if (position == -1 || --trialsLeft == 0) status.status = FXVCloneLayoutStatus::NoFit;
    FXVMoverWizard::undoJournalToMark(FXVMoverWizard::MarkLayoutTrial);
  }
}

bool FXVCloneLayout::runLayout(bool scaled, FXVCloneLayoutStatus& status) {
  auto* application = dynamic_cast<FXVelmoraApp*>(wizard.getApp());
  const int32_t busy = application != nullptr ? application->beginBusy() : 0;
  wizard.setJournalMark(FXVMoverWizard::MarkLayout);
  LayoutRun run{this, scaled, &status};
  const bool onWorker = application != nullptr && application->isGuiThread();
  const bool computed =
      (onWorker ? application->runInWorkerThread(computeOnWorker, &run) : computeOnWorker(&run)) != 0;
  const bool done = computed && status.status == FXVCloneLayoutStatus::Success;
  if (!done) wizard.rollBackToMark(FXVMoverWizard::MarkLayout);
  if (application != nullptr) application->endBusy(busy);
  return done;
}

void FXVCloneLayout::reapplyManualLayout(FXVCloneLayoutStatus& status) {
  {
    SavedSelection saved;
    selectForWalk(target);
    std::vector<int32_t> sources;
    for (const auto& record : wizard.records)
      if (isPartitionRecord(*record)) sources.push_back(record->sourceRef);
    collectPartitions(wizard.records, wizard.recordCount, target, target, true, status);
    size_t next = 0;
    for (auto& record : wizard.records)
      if (isPartitionRecord(*record)) record->sourceRef = next < sources.size() ? sources[next++] : 0;
    const size_t partitions = size_t(std::count_if(
        wizard.records.begin(), wizard.records.end(),
        [](const auto& record) { return isPartitionRecord(*record); }));
    wizard.rollBackToMark(FXVMoverWizard::MarkLayout);
    // Copies are only queued again when every partition on the target still has its source.
    if (status.status == FXVCloneLayoutStatus::Success && partitions != sources.size()) {
      status.status = FXVCloneLayoutStatus::Refused;
      status.detail = int32_t(partitions);
    }
    layoutCommand(da_cmd::kJournalOff, 0);
    selectForWalk(source);
    wizard.setJournalMark(FXVMoverWizard::MarkLayout);
    if (status.status == FXVCloneLayoutStatus::Success) queueCopies(status);
    if (status.status != FXVCloneLayoutStatus::Success)
      wizard.rollBackToMark(FXVMoverWizard::MarkLayout);
  }
  layoutCommand(da_cmd::kFinishPending, 0);
}
