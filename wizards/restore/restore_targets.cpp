// The targets of a restore: which local partitions, free regions and disks can take the chosen
// source, and the restore operations journaled for the chosen target.
#include <memory>

#include "app/browsers/restore_browser.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/restore/whole_disk_layout.h"

namespace {

using restore::command;
using restore::query;
using restore::diskHandle;
using restore::kMostSteps;

constexpr intptr_t kLayoutLetterB = 'B';

std::unique_ptr<FXVBrowserItem> engineSelectionItem() {
  return std::unique_ptr<FXVBrowserItem>(FXVDaBrowser::findDaItemForEngineSelection());
}


}  // namespace

// --- the fit tests ---

bool FXVRestoreImageWizard::tryPrimaryToggle(bool keep) {
  if (query(da_qry::kPlaced) != 0) return true;
  const intptr_t primary = query(da_qry::kIsPrimary);
  command(da_cmd::kWantPrimary, primary == 0 ? 1 : 0);
  const bool fits = query(da_qry::kPlaced) != 0;
  if (!(keep && fits)) command(da_cmd::kWantPrimary, primary);
  return fits;
}

bool FXVRestoreImageWizard::tryFileSystemKinds(bool keep, int32_t kind) {
  if (tryPrimaryToggle(keep)) return true;
  // The FAT kinds fit where little else does; a raw copy is the last resort.
  command(da_cmd::kFsType, kind != 0 ? 8 : 0);
  bool fits = tryPrimaryToggle(keep);
  if (keep && fits) return true;
  if (!fits) {
    command(da_cmd::kFsType, 0);
    fits = tryPrimaryToggle(keep);
  }
  if (!(keep && fits)) command(da_cmd::kFsType, kind);
  return fits;
}

bool FXVRestoreImageWizard::tryTargetPlacement(intptr_t sourceObject, bool keep, int32_t kind) {
  const intptr_t disk = query(da_qry::kDiskHandle);
  const intptr_t start = query(da_qry::kStart);
  const intptr_t partition =
      query(da_qry::kIsPartition) != 0 ? query(da_qry::kPartitionHandle) : 0;
  command(da_cmd::kSelectPartition, sourceObject);
  if (partition != 0) {
    command(da_cmd::kReplacePartition, partition);
  } else {
    command(da_cmd::kTargetDisk, disk);
    command(da_cmd::kRequestedStart, start);
    command(da_cmd::kWantPrimary, query(da_qry::kIsPrimary));
  }
  return tryFileSystemKinds(keep, kind);
}

// --- partition targets ---

bool FXVRestoreImageWizard::markPartitionTargets() {
  ensureEngine();
  targetBrowser->resetKindFilter(false, false);
  for (int32_t kind : {10, 11, 9}) targetBrowser->setKindInFilter(kind, true, false);
  targetBrowser->setKindInFilter(5, false, false);
  for (int32_t kind : {12, 8}) targetBrowser->setKindInFilter(kind, true, false);

  // Disks of layout letter B are tested as if emptied: their partitions go or stay together.
  std::map<intptr_t, bool> layoutBDisks;
  beginKeptSteps();
  command(da_cmd::kPushValue, kStackMarker);
  const intptr_t disks = query(da_qry::kDiskCount);
  command(da_cmd::kSelectPartition, 0);
  command(da_cmd::kSelectDisk, 0);
  for (intptr_t n = 0; n < disks; ++n) {
    command(da_cmd::kNextDisk, 1);
    if (query(da_qry::kIsArchiveComputer) != 0) continue;
    std::unique_ptr<FXVBrowserItem> item = engineSelectionItem();
    if (item == nullptr || item->getKind() != FXVDaBrowserItem::KindBDisk) continue;
    command(da_cmd::kEraseDisk, 0);
    layoutBDisks[query(da_qry::kCurrentDisk)] = false;
  }
  command(da_cmd::kPopValue, kStackMarker);
  endKeptSteps();

  markPartitionPass(true, layoutBDisks);
  markPartitionPass(false, layoutBDisks);

  command(da_cmd::kFinishPending, 0);
  DaProcessor::Engine().UndoToMark();
  for (const auto& [disk, fits] : layoutBDisks) {
    command(da_cmd::kSelectPartition, 0);
    command(da_cmd::kSelectDisk, disk);
    for (const auto& entry : restore::diskEntries(query(da_qry::kCurrentComputer), disk))
      if (entry != nullptr && restore::isPartitionKind(entry->getKind()))
        targetBrowser->setItemEnabled(entry.get(), fits, false);
  }
  return true;
}

void FXVRestoreImageWizard::markPartitionPass(bool allocated,
                                              std::map<intptr_t, bool>& layoutBDisks) {
  if (allocated) {
    command(da_cmd::kSelectPartitionByNumber, 0);
    for (int step = 0; step < kMostSteps; ++step) {
      command(da_cmd::kNextPartitionAnywhere, 0);
      const intptr_t partition = query(da_qry::kCurrentPartition);
      if (partition == 0) break;
      markPartitionEntry(partition, true, layoutBDisks);
    }
    return;
  }
  // The engine's walk over every disk (command 17) visits allocated partitions only: the free
  // regions are walked disk by disk with the disk's own cursor.
  command(da_cmd::kPushValue, kStackMarker);
  command(da_cmd::kPushValue, da_cmd::kListDiskFilter);
  const intptr_t disks = query(da_qry::kDiskCount);
  command(da_cmd::kSelectPartition, 0);
  command(da_cmd::kSelectDisk, 0);
  for (intptr_t n = 0; n < disks; ++n) {
    command(da_cmd::kNextDisk, 1);
    const intptr_t disk = query(da_qry::kCurrentDisk);
    command(da_cmd::kListDiskFilter, disk);
    command(da_cmd::kSelectPartition, 0);
    for (int step = 0; step < kMostSteps; ++step) {
      command(da_cmd::kNextPartitionOnDisk, 0);
      const intptr_t partition = query(da_qry::kCurrentPartition);
      if (partition == 0) break;
      markPartitionEntry(partition, false, layoutBDisks);
    }
    command(da_cmd::kSelectPartition, 0);
    command(da_cmd::kSelectDisk, disk);
  }
  command(da_cmd::kPopValue, kStackMarker);
}

void FXVRestoreImageWizard::markPartitionEntry(intptr_t partition, bool allocated,
                                               std::map<intptr_t, bool>& layoutBDisks) {
  const intptr_t passValue = query(allocated ? da_qry::kIsPartition : da_qry::kIsFree);
  if (passValue == 0 || query(da_qry::kIsArchiveComputer) != 0) return;
  const RestoreItemInfo* record = restoreItems.empty() ? nullptr : &restoreItems.front();
  bool fits = record != nullptr;
  if (fits && allocated) {
    const intptr_t handle = query(da_qry::kPartitionHandle);
    for (const RestoreItemInfo& earlier : restoreItems)
      if (earlier.targetPartition == handle) fits = false;
  }
  if (fits) {
    fits = tryTargetPlacement(record->sourceObject, false, record->fitFsKind);
    command(da_cmd::kReplacePartition, 0);
    command(da_cmd::kSelectPartition, partition);
  }
  const auto bDisk = layoutBDisks.find(query(da_qry::kCurrentDisk));
  if (bDisk != layoutBDisks.end()) {
    bDisk->second = fits;
    return;
  }
  std::unique_ptr<FXVBrowserItem> item = engineSelectionItem();
  if (item != nullptr) targetBrowser->setItemEnabled(item.get(), fits, false);
}

// --- disk targets ---

bool FXVRestoreImageWizard::markDiskTargets() {
  const FXVBrowserItem* source = sourceTop();
  if (source == nullptr || !restore::isDiskKind(source->getKind())) return false;
  const intptr_t sourceDisk = diskHandle(source);
  targetBrowser->resetKindFilter(false, false);
  targetBrowser->setKindInFilter(2, true, false);
  targetBrowser->setKindInSecondSet(4, true, false);
  targetBrowser->setKindInFilter(4, true, false);
  targetBrowser->setKindInSecondSet(5, false, false);
  targetBrowser->setKindInFilter(5, false, false);

  ensureEngine();
  command(da_cmd::kPushValue, kStackMarker);
  command(da_cmd::kPushValue, da_cmd::kListComputerFilter);
  command(da_cmd::kPushValue, da_cmd::kSelectPartition);
  command(da_cmd::kListComputerFilter, query(da_qry::kCurrentComputer));
  const intptr_t disks = query(da_qry::kDiskCount);
  command(da_cmd::kSelectPartition, 0);
  command(da_cmd::kSelectDisk, 0);
  bool hugeDiskLeftOut = false;
  for (intptr_t n = 0; n < disks; ++n) {
    command(da_cmd::kNextDisk, 1);
    const intptr_t target = query(da_qry::kCurrentDisk);
    const bool huge = restorelayout::WholeDiskLayout::isHugeDisk(target);
    hugeDiskLeftOut = hugeDiskLeftOut || huge;
    const bool fits = !huge && (diskFits(sourceDisk, target, false) ||
                                (exactCopy == 0 && diskFits(sourceDisk, target, true)));
    command(da_cmd::kSelectDisk, target);
    std::unique_ptr<FXVBrowserItem> item = engineSelectionItem();
    if (item != nullptr) targetBrowser->setItemEnabled(item.get(), fits, false);
  }
  command(da_cmd::kPopValue, kStackMarker);
  if (hugeDiskLeftOut && !hugeDiskTold) {
    hugeDiskTold = true;
    restorelayout::WholeDiskLayout(this).tellHugeDisk();
  }
  return true;
}

// --- the chosen target ---

bool FXVRestoreImageWizard::applyTargetChoice() {
  const FXVBrowserItem* selected = targetBrowser->getItemInState(FXVBrowser::SetSelected);
  if (selected == nullptr) return false;
  std::unique_ptr<FXVBrowserItem> target(selected->clone());
  bool ok = true;
  if (restore::isPartitionKind(target->getKind()))
    applyPartitionTarget(target.get(), ok);
  else if (restore::isDiskKind(target->getKind()))
    ok = checkTargetDiskNotArchiveHolder(target.get()) && confirmSafeholdOnTargetDisk(target.get());
  if (!ok) return false;
  targetBrowser->pushItem(target.release(), true);
  return true;
}

void FXVRestoreImageWizard::applyPartitionTarget(FXVBrowserItem* target, bool& ok) {
  ok = false;
  auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(target));
  if (holder == nullptr || restoreItems.empty()) return;
  holder->load();
  if (!checkTargetNotArchiveHolder(target) || !confirmSafeholdTarget(target)) return;
  holder->selectInEngine();
  const intptr_t start = query(da_qry::kStart);
  const intptr_t disk = query(da_qry::kCurrentDisk);
  const intptr_t computer = query(da_qry::kCurrentComputer);
  if (holder->layoutLetter == kLayoutLetterB) {
    if (command(da_cmd::kLockDiskPartitions, 1) == 0) return;
    beginKeptSteps();
    holder->selectInEngine();
    holder->flags |= FXVDaHolder::FlagMarked;
    command(da_cmd::kEraseDisk, 0);
    endKeptSteps();
  }
  RestoreItemInfo& record = restoreItems.front();
  command(da_cmd::kSelectDisk, record.sourceDisk);
  command(da_cmd::kSelectPartitionByHandle, record.sourcePartition);
  command(da_cmd::kFinishPending, 0);
  command(da_cmd::kBeginCopy, 0);
  command(da_cmd::kRecord, 1);
  applySourceFileSystem();
  if ((holder->flags & FXVDaHolder::FlagMarked) == 0) {
    holder->selectInEngine();
    if (query(da_qry::kIsPartition) == 0 && query(da_qry::kIsFree) != 0 &&
        command(da_cmd::kLockDiskRoot, 1) == 0)
      return;
    if (query(da_qry::kIsPartition) != 0) {
      if (command(da_cmd::kLockVolume, 1) == 0) return;
      record.lockedTarget = query(da_qry::kPartitionHandle);
    }
  } else {
    command(da_cmd::kSelectComputer, computer);
    command(da_cmd::kSelectDisk, disk);
    command(da_cmd::kSelectBySector, start);
  }
  tryTargetPlacement(record.sourceObject, true, record.fitFsKind);
  command(da_cmd::kFinishPending, 0);

  beginKeptSteps();
  command(da_cmd::kSelectDisk, record.sourceDisk);
  command(da_cmd::kSelectPartitionByHandle, record.sourcePartition);
  command(da_cmd::kBeginCopy, 0);
  command(da_cmd::kReplayRecorded, 0);
  endKeptSteps();

  record.fsKind = int32_t(query(da_qry::kPendingFsType));
  record.targetPartition = query(da_qry::kPartitionHandle);
  record.freeBefore = 0;
  record.size = 0;
  record.primary = int32_t(query(da_qry::kIsPrimary));
  record.active = int32_t(query(da_qry::kIsActive));
  if (record.primary == 0 && query(da_qry::kOneKindOnly) == 0) {
    command(da_cmd::kJournalOff, 0);
    command(da_cmd::kWantPrimary, 1);
    command(da_cmd::kJournalOff, 1);
    record.primaryBlocked = query(da_qry::kIsActive) != 0 ? 1 : 0;
    command(da_cmd::kJournalOff, 0);
    command(da_cmd::kWantPrimary, record.primary);
    command(da_cmd::kJournalOff, 1);
  } else if (record.primary != 0) {
    record.primaryBlocked = record.active != 0 ? 1 : 0;
  }
  ok = true;
}

// --- the whole disk ---

bool FXVRestoreImageWizard::buildDiskRestore() {
  const FXVBrowserItem* target = targetTop();
  if (target == nullptr) return false;
  if (restore::isDiskKind(target->getKind())) {
    const FXVBrowserItem* source = sourceTop();
    if (source == nullptr || !restore::isDiskKind(source->getKind())) return false;
    const intptr_t sourceDisk = diskHandle(source);
    const intptr_t targetDisk = diskHandle(target);
    const bool archiveOnTarget = isBackupPlace() && findArchiveHolder().disk == targetDisk;
    command(da_cmd::kSelectDisk, targetDisk);
    const int lock = archiveOnTarget ? da_cmd::kLockOtherPartitions : da_cmd::kLockDiskPartitions;
    if (command(lock, 1) == 0) return false;
    beginKeptSteps();
    const bool fits = diskFits(sourceDisk, targetDisk, false);
    const bool built = buildDiskCopy(sourceDisk, targetDisk, !fits);
    endKeptSteps();
    if (!built) {
      DaProcessor::Engine().UndoToMark();
      return false;
    }
  }
  targetBrowser->pushItem(FXVDaBrowser::findDaItemForEngineSelection(), false);
  return true;
}
