// The restore's protection of the archive it reads and of the safehold: the partition or disk
// that holds the archive cannot be overwritten, and overwriting a safehold asks first.
#include <memory>

#include "app/browsers/place_items.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "operations/backup_place.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"

namespace {

using restore::command;
using restore::query;
using restore::diskHandle;
using restore::kMostSteps;

constexpr intptr_t kSafeholdType = 0xBC;

}  // namespace

namespace restore {

std::vector<std::unique_ptr<FXVBrowserItem>> diskEntries(intptr_t computer, intptr_t disk) {
  std::vector<intptr_t> objects;
  {
    diskadmin::EngineStateBracket saved(
        {da_cmd::kSelectComputer, da_cmd::kSelectDisk, da_cmd::kSelectPartition, da_cmd::kListDiskFilter}, false);
    command(da_cmd::kSelectComputer, computer);
    command(da_cmd::kSelectDisk, disk);
    command(da_cmd::kListDiskFilter, disk);
    command(da_cmd::kSelectPartition, 0);
    for (int step = 0; step < kMostSteps; ++step) {
      command(da_cmd::kNextPartitionOnDisk, 0);
      const intptr_t object = query(da_qry::kCurrentPartition);
      if (object == 0) break;
      if (query(da_qry::kIsTable) == 0) objects.push_back(object);
    }
  }
  std::vector<std::unique_ptr<FXVBrowserItem>> entries;
  for (intptr_t object : objects)
    entries.emplace_back(FXVDaBrowser::makeDaItem(computer, disk, object));
  return entries;
}

intptr_t computerHandle(const FXVBrowserItem* item) {
  if (const auto* disk = daItemAs<FXVDaDisk>(item)) return disk->computer;
  if (const auto* holder = daItemAs<FXVDaHolder>(item)) return holder->computer;
  return 0;
}

}  // namespace restore

FXVRestoreImageWizard::ArchiveHolder FXVRestoreImageWizard::findArchiveHolder() {
  ArchiveHolder holder;
  const FXVBrowserItem* location =
      locationBrowser != nullptr ? locationBrowser->getCurrentItem() : nullptr;
  if (location == nullptr) return holder;
  if (isBackupPlace()) {
    const auto* placeItem = dynamic_cast<const FXVBackupPlaceItem*>(location);
    const DaProcessor::BackupPlace* place = placeItem != nullptr ? placeItem->getPlace() : nullptr;
    if (place == nullptr || !DaProcessor::SelectPlacePartition(*place)) return holder;
    holder.partition = query(da_qry::kPartitionHandle);
    holder.disk = query(da_qry::kCurrentDisk);
    return holder;
  }
  const auto* file = dynamic_cast<const FXVFileBrowserItem*>(location);
  i_dir* directory = file != nullptr ? file->getDir() : nullptr;
  if (directory == nullptr) return holder;
  // The engine takes the file object itself, the virtual base of the directory.
  file_object* object = directory;
  command(da_cmd::kSelectByObject, reinterpret_cast<intptr_t>(object));
  holder.partition = query(da_qry::kPartitionHandle);
  if (holder.partition != 0) holder.disk = query(da_qry::kCurrentDisk);
  return holder;
}

bool FXVRestoreImageWizard::checkTargetNotArchiveHolder(const FXVBrowserItem* target) {
  const auto* holder = daItemAs<FXVDaHolder>(target);
  if (holder == nullptr || holder->getKind() < FXVDaBrowserItem::KindPrimary) return true;
  const ArchiveHolder archive = findArchiveHolder();
  if (archive.partition == 0 || holder->partition != archive.partition) return true;
  askUser(1, diskadmin::catalogue(ArchivePartitionText));
  return false;
}

bool FXVRestoreImageWizard::confirmSafeholdTarget(const FXVBrowserItem* target) {
  const auto* holder = daItemAs<FXVDaHolder>(target);
  if (holder == nullptr || holder->typeByte != kSafeholdType) return true;
  return askUser(3, diskadmin::catalogue(SafeholdPartitionText), QuestionButtons) == AnswerYes;
}

bool FXVRestoreImageWizard::checkTargetDiskNotArchiveHolder(const FXVBrowserItem* target) {
  const intptr_t targetDisk = diskHandle(target);
  const ArchiveHolder archive = findArchiveHolder();
  if (archive.disk == 0 || archive.disk != targetDisk) return true;
  bool passes = false;
  if (isBackupPlace()) {
    // The safehold may stay only where the restored layout leaves its sectors alone.
    command(da_cmd::kSelectPartitionByHandle, archive.partition);
    if (command(da_cmd::kLockOtherPartitions, 1) == 0) return false;
    const uint64_t start = uint64_t(query(da_qry::kStart));
    const uint64_t length = uint64_t(query(da_qry::kSize));
    const FXVBrowserItem* source = sourceTop();
    if (source != nullptr && !findOverlappingPartition(source, start, length, true)) {
      beginKeptSteps();
      command(da_cmd::kSelectDisk, targetDisk);
      command(da_cmd::kCloneDisk, diskHandle(source));
      endKeptSteps();
      passes = !findOverlappingPartition(target, start, length, false);
      DaProcessor::Engine().UndoToMark();
    }
  }
  if (passes) return true;
  askUser(1, diskadmin::catalogue(ArchiveDiskText));
  return false;
}

bool FXVRestoreImageWizard::confirmSafeholdOnTargetDisk(const FXVBrowserItem* target) {
  const intptr_t targetDisk = diskHandle(target);
  if (isBackupPlace() && findArchiveHolder().disk == targetDisk) return true;
  for (auto& entry : restore::diskEntries(restore::computerHandle(target), targetDisk)) {
    auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(entry.get()));
    if (holder == nullptr || !restore::isPartitionKind(holder->getKind())) continue;
    holder->load();
    if (holder->typeByte != kSafeholdType) continue;
    return askUser(3, diskadmin::catalogue(SafeholdDiskText), QuestionButtons) == AnswerYes;
  }
  return true;
}

bool FXVRestoreImageWizard::findOverlappingPartition(const FXVBrowserItem* disk, uint64_t start,
                                                     uint64_t length, bool strict) {
  const auto* item = daItemOf(disk);
  if (item == nullptr) return false;
  diskadmin::EngineStateBracket saved({da_cmd::kListComputerFilter, da_cmd::kListDiskFilter}, false);
  item->selectInEngine();
  command(da_cmd::kListComputerFilter, query(da_qry::kCurrentComputer));
  command(da_cmd::kListDiskFilter, query(da_qry::kCurrentDisk));
  command(da_cmd::kSelectPartitionByNumber, 0);
  bool overlaps = false;
  bool hasSafehold = false;
  // The view walk (command 29) never visits an archive computer's partitions, and the source disk
  // lies in the archive: the disk's own cursor walks both kinds of disk.
  command(da_cmd::kSelectPartition, 0);
  for (int step = 0; step < kMostSteps; ++step) {
    command(da_cmd::kNextPartitionOnDisk, 0);
    if (query(da_qry::kCurrentPartition) == 0) break;
    if (query(da_qry::kPartitionType) == kSafeholdType) hasSafehold = true;
    if (query(strict ? da_qry::kIsPartition : da_qry::kIsTable) == 0) continue;
    const uint64_t itsStart = uint64_t(query(da_qry::kStart));
    const uint64_t itsLength = uint64_t(query(da_qry::kSize));
    if ((itsStart >= start && itsStart < start + length) ||
        (start >= itsStart && start < itsStart + itsLength))
      overlaps = true;
  }
  return overlaps || (!strict && !hasSafehold);
}

bool FXVRestoreImageWizard::hasNoAllocatedPartition(FXVDaBrowser* browser,
                                                    const FXVBrowserItem* disk) {
  if (browser == nullptr || disk == nullptr) return true;
  for (const auto& entry : restore::diskEntries(restore::computerHandle(disk), diskHandle(disk)))
    if (entry != nullptr && entry->getKind() >= FXVDaBrowserItem::KindPrimary) return false;
  return true;
}

bool FXVRestoreImageWizard::isArchiveOnVolume() {
  const FXVBrowserItem* location =
      locationBrowser != nullptr ? locationBrowser->getCurrentItem() : nullptr;
  const auto* file = dynamic_cast<const FXVFileBrowserItem*>(location);
  i_dir* directory = file != nullptr ? file->getDir() : nullptr;
  if (directory == nullptr) return false;
  // The engine takes the file object itself, the virtual base of the directory.
  file_object* object = directory;
  command(da_cmd::kSelectByObject, reinterpret_cast<intptr_t>(object));
  return query(da_qry::kPartitionHandle) != 0 && query(da_qry::kIsVolumeDisk) != 0;
}
