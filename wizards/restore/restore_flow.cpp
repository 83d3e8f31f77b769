// The restore wizard's page flow: which page follows which, what leaving a page forward or back
// does to the engine's journal and to the browsers' stacks, and what each page sets up when it is
// shown. A negative answer of canLeave names the page to go to instead; the frame asks again
// for that page before it moves.

#include <memory>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/program/verb_handlers.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "disk/da_journal.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/resize_params_fs.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/window.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/restore/check_disk_op.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/restore/restore_letter_box.h"

static const FXMapEntry restoreWizardMap[] = {
    fxmapentry<&FXVRestoreImageWizard::onSourceBrowserChange>(
        MsgChanged, FXVRestoreImageWizard::IdSourceBrowser),
    fxmapentry<&FXVRestoreImageWizard::onTargetBrowserChange>(
        MsgChanged, FXVRestoreImageWizard::IdTargetBrowser),
    fxmapentry<&FXVRestoreImageWizard::onCancel>(MsgCommand, FXVWizardDialog::IdCancel),
};
FX_REGISTER_ABSTRACT_CLASS(FXVRestoreImageWizard, FXVArchiveWizard, restoreWizardMap);

// Named apart: the folder's unity batches join the restore wizard's files.
namespace restore_flow {
namespace {

constexpr int kNoEntryText = 732;
constexpr uint32_t kErrorBox = 1;
// The location's medium: a local or a network file system.
constexpr int32_t kLocalFileSystem = 131;
constexpr int32_t kNetworkFileSystem = 132;
constexpr intptr_t kLayoutLetterB = 'B';
// Engine values the flow reads: whether a disk can be restored from, and the first of a
// disk walk.
constexpr int kQueryDiskUsable = 189;
constexpr intptr_t kFromFirst = 0;

bool isPartitionWithFileSystem(const FXVBrowserItem* item) {
  const auto* holder = daItemAs<FXVDaHolder>(item);
  if (holder == nullptr) return false;
  const int32_t kind = holder->getKind();
  const bool partition = kind == FXVDaBrowserItem::KindPrimary ||
                         kind == FXVDaBrowserItem::KindLogical ||
                         kind == FXVDaBrowserItem::KindVolume;
  return partition && holder->fsKind != 0 && holder->problemCode == 0;
}

// The item's layout letter, read from the engine first.
intptr_t layoutLetterOf(const FXVBrowserItem* item) {
  if (auto* disk = const_cast<FXVDaDisk*>(daItemAs<FXVDaDisk>(item))) {
    disk->load();
    return disk->layoutLetter;
  }
  if (auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item))) {
    holder->load();
    return holder->layoutLetter;
  }
  return 0;
}

void setNextEnabled(FXVWizardButton* next, bool enabled) {
  if (next == nullptr) return;
  enabled ? next->enable() : next->disable();
}

void focusRadio(FXVWizardRadio* radio) {
  if (radio != nullptr && radio->widget != nullptr) radio->widget->setFocus();
}

// Shows the variable again in every radio of the group: the page was built before it changed.
void showChoice(FXVWizardRadio* const* radios, int count) {
  for (int k = 0; k < count; ++k)
    if (radios[k] != nullptr && radios[k]->widget != nullptr) radios[k]->writeValue(0);
}

void setRadioEnabled(FXVWizardRadio* radio, bool enabled) {
  if (radio == nullptr || radio->widget == nullptr) return;
  enabled ? radio->enable() : radio->disable();
}

struct WorkerStep {
  FXVRestoreImageWizard* wizard;
  bool (FXVRestoreImageWizard::*step)();
};

int32_t runWorkerStep(void* argument) {
  auto* run = static_cast<WorkerStep*>(argument);
  return (run->wizard->*run->step)() ? 1 : 0;
}

// The wait cursor and the busy state for the time of a page decision.
class DecisionBusy {
 public:
  explicit DecisionBusy(FXApp* application) : application(application), busy(application) {
    application->beginWaitCursor();
  }
  ~DecisionBusy() { application->endWaitCursor(); }
  DecisionBusy(const DecisionBusy&) = delete;
  DecisionBusy& operator=(const DecisionBusy&) = delete;

 private:
  FXApp* application;
  wizards::BusyScope busy;
};

}  // namespace
}  // namespace restore_flow

// --- the order of the pages ---

// The hooks read and change the engine with the GUI given up: the engine answers a lock through
// its callbacks, which take the GUI after the engine's callback stack.
int32_t FXVRestoreImageWizard::nextPageId(int32_t id) {
  return wizards::withEngineBesideGui([&] { return pageAfter(id); });
}

int32_t FXVRestoreImageWizard::pageAfter(int32_t id) {
  switch (id) {
    case BeforeFirst:
      return isNested() ? PageArchive : PageWelcome;
    case PageWelcome:
      return PageArchive;
    case PageBackupPoint:
    case PageSafeholdEntry:
    case PageArchive:
    case PagePassword:
      return PageMount;
    case PageMount:
      return PageSource;
    case PageSource:
    case PageNextSource:
      return pageAfterSource();
    case PageRestoreMode: {
      const FXVBrowserItem* source = sourceTop();
      return source != nullptr && restore::isDiskKind(source->getKind()) ? PageTargetDisk
                                                                         : PageTargetPartition;
    }
    case PageTargetPartition:
      return restore_flow::layoutLetterOf(targetBrowser->getItemInState(FXVBrowser::SetSelected)) ==
                     restore_flow::kLayoutLetterB
                 ? PageOverwriteLayoutB
                 : PagePartitionKind;
    case PageTargetDisk: {
      const FXVBrowserItem* disk = targetBrowser->getItemInState(FXVBrowser::SetSelected);
      if (hasNoAllocatedPartition(targetBrowser, disk)) return PageMore;
      return restore_flow::layoutLetterOf(disk) == restore_flow::kLayoutLetterB
                 ? PageOverwriteLayoutB
                 : PageOverwrite;
    }
    case PageOverwrite:
      return PageMore;
    case PageOverwriteLayoutB: {
      const FXVBrowserItem* target = targetTop();
      return target != nullptr && restore::isDiskKind(target->getKind()) ? PageMore
                                                                         : PagePartitionKind;
    }
    case PagePartitionKind:
      return hasFileSystemChoice() ? PageFileSystem : PageSize;
    case PageFileSystem:
      ensureEngine();
      return isVolumeTarget() ? PageMore : PageSize;
    case PageSize:
      ensureEngine();
      return PageMore;
    case PageLetter:
    case PageCheck:
      return PageMore;
    case PageMore:
      if (doneAnswer == 0) return PageNextSource;
      return isNested() ? AfterLast : PageSummary;
    default:
      return AfterLast;
  }
}

int32_t FXVRestoreImageWizard::pageAfterSource() {
  std::unique_ptr<FXVBrowserItem> item(findSelectedDiskItem(sourceBrowser));
  if (auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item.get()))) holder->load();
  const bool disk = item != nullptr && restore::isDiskKind(item->getKind());
  if (disk || restore_flow::isPartitionWithFileSystem(item.get())) {
    // An archive read from a file system or the safehold can be restored with its file system
    // handled; from elsewhere the user is asked.
    if (!isBackupPlace() && !isFileSystemLocation()) return PageRestoreMode;
    exactCopy = 0;
  } else {
    exactCopy = 1;
  }
  return disk ? PageTargetDisk : PageTargetPartition;
}

bool FXVRestoreImageWizard::isFileSystemLocation() const {
  FXVFileBrowserItem* file = locationBrowser != nullptr ? locationBrowser->currentFileItem() : nullptr;
  if (file == nullptr) return false;
  const int32_t kind = file->mediaKind();
  return kind == restore_flow::kLocalFileSystem || kind == restore_flow::kNetworkFileSystem;
}

// --- leaving a page forward ---

int32_t FXVRestoreImageWizard::canGoForward(int32_t nextId) {
  restore_flow::DecisionBusy busy(getApp());
  return wizards::withEngineBesideGui([&] { return canLeave(nextId); });
}

int32_t FXVRestoreImageWizard::canLeave(int32_t nextId) {
  const int32_t left = leaveCurrentPage(nextId);
  if (left != 1) return left;
  return enterNextPage(nextId);
}

int32_t FXVRestoreImageWizard::leaveCurrentPage(int32_t nextId) {
  switch (currentPageId) {
    case PageBackupPoint:
      chosenDiskFilters.push_back(diskFilter);
      selectArchive();
      return 1;
    case PageSafeholdEntry:
      chosenEntryIds.push_back(int32_t(entryId));
      openArchive();
      return 1;
    case PageArchive: {
      if (isBackupPlace()) return 1;
      const bool opened = selectArchive();
      const bool needsPassword = isPasswordRequired();
      if (!opened && !needsPassword) return 0;
      if (needsPassword && nextId != PagePassword) return -PagePassword;
      return 1;
    }
    case PagePassword:
      if (session != nullptr) session->attachDisk();
      archiveComputer = restore::query(da_qry::kCurrentComputer);
      return 1;
    case PageSource:
    case PageNextSource: {
      FXVBrowserItem* chosen = findSelectedDiskItem(sourceBrowser);
      if (chosen == nullptr) return 0;
      sourceBrowser->pushItem(chosen, true);
      return 1;
    }
    case PageTargetPartition:
    case PageTargetDisk:
      return runOnWorker(&FXVRestoreImageWizard::applyTargetChoice) ? 1 : 0;
    case PagePartitionKind:
      return applyPartitionKind() ? 1 : 0;
    case PageFileSystem:
      return applyFileSystemChoice() ? 1 : 0;
    case PageSize:
      return applyResize() ? 1 : 0;
    case PageLetter:
      return applyLetterChoice() ? 1 : 0;
    case PageMore:
      if (doneAnswer == 0) selectArchive();
      return 1;
    case PageMount:
      if (mountAnswer == 1 && session != nullptr) {
        beginKeptSteps();
        session->mount(password, false);
        endKeptSteps();
      }
      return 1;
    case PageCheck:
      if (checkAnswer == 1) checkList.push_back(restore::query(da_qry::kPartitionHandle));
      return 1;
    default:
      return 1;
  }
}

int32_t FXVRestoreImageWizard::enterNextPage(int32_t nextId) {
  switch (nextId) {
    case PageArchive:
      return ensureEngine() || currentPageId != PageWelcome ? 1 : 0;
    case PageMount:
      return countBeforeMount();
    case PageTargetPartition:
    case PageTargetDisk:
      return runOnWorker(&FXVRestoreImageWizard::prepareTargets) ? 1 : 0;
    case PagePartitionKind:
      if (!restoreItems.empty()) {
        const RestoreItemInfo& record = restoreItems.front();
        if (restore::query(da_qry::kOneKindOnly) == 0) restore::command(da_cmd::kWantPrimary, record.primary);
        if (record.active != 0) restore::command(da_cmd::kSetActive, 0);
      }
      return 1;
    case PageFileSystem:
      if (!restoreItems.empty()) restore::command(da_cmd::kFsType, restoreItems.front().fsKind);
      return 1;
    case PageSize:
      restore::command(da_cmd::kRecord, 1);
      return 1;
    case PageMore:
      return runOnWorker(&FXVRestoreImageWizard::buildDiskRestore) ? 1 : 0;
    case PageSummary:
      queueDiskChecks();
      return 1;
    default:
      return 1;
  }
}

// The archive's backup points (or the safehold's entries of it) are counted before the source
// pages: with several the user chooses one first.
int32_t FXVRestoreImageWizard::countBeforeMount() {
  if (isBackupPlace()) {
    if (currentPageId != PageSafeholdEntry) {
      selectArchive();
      const int32_t entries = countArchiveDisks();
      if (entries == 0) {
        askUser(restore_flow::kErrorBox, diskadmin::catalogue(restore_flow::kNoEntryText));
        return 0;
      }
      if (entries > 1) return -PageSafeholdEntry;
    }
  } else if (currentPageId != PageBackupPoint) {
    selectArchive();
    if (countArchiveDisks() > 1) return -PageBackupPoint;
  }
  sourceBrowser->clearItemState(FXVBrowser::SetChecked, false);
  return 1;
}

bool FXVRestoreImageWizard::runOnWorker(bool (FXVRestoreImageWizard::*step)()) {
  restore_flow::WorkerStep run{this, step};
  auto* application = dynamic_cast<FXVelmoraApp*>(getApp());
  if (application == nullptr || !application->isGuiThread())
    return restore_flow::runWorkerStep(&run) != 0;
  // The wait's nested loop hands the GUI to the worker's calls: it must hold it.
  return wizards::withGuiHeld([&] {
    restore_flow::DecisionBusy busy(application);
    return application->runInWorkerThread(restore_flow::runWorkerStep, &run) != 0;
  });
}

// --- going back ---

bool FXVRestoreImageWizard::canGoBack(int32_t targetId) {
  restore_flow::DecisionBusy busy(getApp());
  return wizards::withEngineBesideGui([&] {
    goBackFrom(currentPageId);
    goBackTo(targetId);
    return true;
  });
}

void FXVRestoreImageWizard::goBackFrom(int32_t page) {
  RestoreItemInfo* record = restoreItems.empty() ? nullptr : &restoreItems.front();
  switch (page) {
    case PageRestoreMode:
    case PageTargetPartition:
    case PageTargetDisk:
      selectArchive();
      break;
    case PagePartitionKind:
      if (record != nullptr) {
        record->primary = partitionKindChoice != 1 ? 1 : 0;
        record->active = partitionKindChoice == 2 ? 1 : 0;
      }
      break;
    case PageFileSystem: {
      const FXVResizeParamsFS* panel =
          resizeParamsItem != nullptr ? resizeParamsItem->getPanel() : nullptr;
      if (record != nullptr && panel != nullptr) record->fsKind = panel->getChosenKind();
      break;
    }
    case PageSize:
      if (record != nullptr) {
        if (FXVSpinnerDA* spinner = freeBeforeItem != nullptr ? freeBeforeItem->spinner() : nullptr)
          record->freeBefore = uint64_t(spinner->getValue());
        if (FXVSpinnerDA* spinner = sizeItem != nullptr ? sizeItem->spinner() : nullptr)
          record->size = uint64_t(spinner->getValue());
      }
      restore::command(da_cmd::kRecord, 0);
      break;
    case PageLetter:
      if (record != nullptr) {
        record->letterMode = letterMode;
        record->letter = letter;
      }
      break;
    case PageMore:
      if (const FXVBrowserItem* target = targetTop()) {
        if (restore::isDiskKind(target->getKind())) undoLastStep(false);
        targetBrowser->popItem(false);
      }
      break;
    case PageSummary:
      if (!checkList.empty()) undoLastStep(false);
      break;
    default:
      break;
  }
}

void FXVRestoreImageWizard::goBackTo(int32_t page) {
  const RestoreItemInfo* record = restoreItems.empty() ? nullptr : &restoreItems.front();
  switch (page) {
    case PageBackupPoint:
      if (!chosenDiskFilters.empty()) chosenDiskFilters.pop_back();
      diskFilter = chosenDiskFilters.empty() ? kNoDiskFilter : chosenDiskFilters.back();
      break;
    case PageSafeholdEntry:
      if (!chosenEntryIds.empty()) chosenEntryIds.pop_back();
      entryId = chosenEntryIds.empty() ? 0 : uint32_t(chosenEntryIds.back());
      [[fallthrough]];
    case PageArchive:
      sourceBrowser->clearItemState(FXVBrowser::SetChecked, false);
      da_refresh();
      closeArchive();
      break;
    case PageSource:
    case PageNextSource:
      undoSourceChoice();
      break;
    case PageTargetPartition:
    case PageTargetDisk:
      undoTargetChoice();
      break;
    case PagePartitionKind:
      undoLastStep(true);
      if (record != nullptr && record->primaryFixed == 0)
        restore::command(da_cmd::kWantPrimary, record->primary);
      break;
    case PageFileSystem:
      undoLastStep(true);
      if (record != nullptr) restore::command(da_cmd::kFsType, record->fsKind);
      break;
    case PageSize:
      undoLastStep(true);
      restore::command(da_cmd::kRecord, 1);
      break;
    case PageLetter:
      undoLastStep(true);
      ensureEngine();
      break;
    case PageMount:
      if (mountAnswer == 1) undoLastStep(false);
      break;
    case PageCheck:
      if (checkAnswer == 1 && !checkList.empty()) checkList.pop_back();
      break;
    default:
      break;
  }
}

// --- showing a page ---

void FXVRestoreImageWizard::onEnterPage(int32_t id) {
  FXVArchiveWizard::onEnterPage(id);
  wizards::withEngineBesideGui([&] {
    beforePageShown(id);
    return true;
  });
}

void FXVRestoreImageWizard::beforePageShown(int32_t id) {
  const RestoreItemInfo* record = restoreItems.empty() ? nullptr : &restoreItems.front();
  switch (id) {
    case PageSource:
    case PageNextSource:
      offerSourceDisks();
      break;
    case PageRestoreMode:
      restore_flow::focusRadio(exactCopyRadios[exactCopy != 0 ? 1 : 0]);
      break;
    case PagePartitionKind:
      if (record != nullptr)
        partitionKindChoice = record->active != 0 ? 2 : record->primary != 0 ? 0 : 1;
      restore_flow::showChoice(partitionKindRadios, 3);
      restore_flow::focusRadio(partitionKindRadios[partitionKindChoice]);
      break;
    case PageSize:
      if (record != nullptr && record->freeBefore != 0) {
        if (FXVSpinnerDA* spinner = freeBeforeItem != nullptr ? freeBeforeItem->spinner() : nullptr)
          spinner->setValue(int64_t(record->freeBefore));
        if (FXVSpinnerDA* spinner = sizeItem != nullptr ? sizeItem->spinner() : nullptr)
          spinner->setValue(int64_t(record->size));
      }
      if (sizeItem != nullptr) {
        if (restore::query(da_qry::kPendingFsType) != 0)
          sizeItem->enable();
        else
          sizeItem->disable();
      }
      break;
    case PageLetter:
      if (record != nullptr) {
        letterMode = record->letterMode;
        letter = uint8_t(record->letter);
      }
      restore_flow::showChoice(letterRadios, 2);
      restore_flow::focusRadio(letterRadios[letterMode != 0 ? 1 : 0]);
      break;
    case PageMore:
      restore_flow::focusRadio(doneRadios[doneAnswer != 0 ? 1 : 0]);
      break;
    default:
      break;
  }
}

// The archive's disks that can be restored from are offered; the partition left pending by the
// last pass is dropped.
void FXVRestoreImageWizard::offerSourceDisks() {
  restore::command(da_cmd::kFinishPending, 0);
  sourceBrowser->clearItemState(FXVBrowser::SetChecked, false);
  std::vector<std::unique_ptr<FXVBrowserItem>> disks;
  {
    std::unique_ptr<FXVBrowserIterator> children(sourceBrowser->createIterator(nullptr, 1));
    for (; children != nullptr && children->isValid(); children->next())
      if (restore::isDiskKind(children->current()->getKind()))
        disks.emplace_back(children->current()->clone());
  }
  for (auto& item : disks) {
    auto* disk = const_cast<FXVDaDisk*>(daItemAs<FXVDaDisk>(item.get()));
    if (disk == nullptr) continue;
    disk->load();
    disk->selectInEngine();
    const bool usable = restore::query(restore_flow::kQueryDiskUsable) != 0 &&
                        !hasNoAllocatedPartition(sourceBrowser, disk);
    sourceBrowser->setItemEnabled(disk, usable, false);
  }
  if (diskFilter != kNoDiskFilter) restore::command(da_cmd::kSetBackupSetFilter, diskFilter);
}

void FXVRestoreImageWizard::onPageShown(int32_t id) {
  FXVArchiveWizard::onPageShown(id);
  wizards::withEngineBesideGui([&] {
    afterPageShown(id);
    return true;
  });
}

void FXVRestoreImageWizard::afterPageShown(int32_t id) {
  switch (id) {
    case PageArchive:
      onLocationChanged(this, 0, nullptr);
      break;
    case PageSource:
    case PageNextSource:
      updateNextButton(sourceBrowser);
      break;
    case PageTargetPartition:
      updateNextButton(targetBrowser);
      break;
    case PageTargetDisk:
      showFirstTargetDisk();
      updateNextButton(targetBrowser);
      break;
    case PagePartitionKind:
      enablePartitionKinds();
      break;
    default:
      break;
  }
}

// Without a disk as the current target, the first disk of the local computer becomes current: the
// engine's first, whatever handle it has.
void FXVRestoreImageWizard::showFirstTargetDisk() {
  const FXVBrowserItem* current = targetBrowser->getCurrentItem();
  if (current != nullptr && restore::isDiskKind(current->getKind())) return;
  intptr_t computer = 0;
  intptr_t disk = 0;
  {
    diskadmin::EngineStateBracket saved(
        {diskadmin::SavedComputer, diskadmin::SavedDisk, da_cmd::kSelectPartition}, false);
    restore::command(da_cmd::kSelectLocalComputer, 0);
    computer = restore::query(da_qry::kCurrentComputer);
    restore::command(da_cmd::kSelectPartition, 0);
    restore::command(da_cmd::kSelectDisk, restore_flow::kFromFirst);
    restore::command(da_cmd::kNextDisk, 1);
    disk = restore::query(da_qry::kCurrentDisk);
  }
  if (computer == 0 || disk == 0) return;
  std::unique_ptr<FXVBrowserItem> first(FXVDaBrowser::makeDaItem(computer, disk, 0));
  if (first != nullptr) targetBrowser->setCurrentItem(first.get(), true);
}

// Primary with or without the active mark, or logical: what the target allows.
void FXVRestoreImageWizard::enablePartitionKinds() {
  if (restoreItems.empty()) return;
  const RestoreItemInfo& record = restoreItems.front();
  FXVWizardRadio* primary = partitionKindRadios[0];
  FXVWizardRadio* logical = partitionKindRadios[1];
  FXVWizardRadio* active = partitionKindRadios[2];
  if (restore::query(da_qry::kOneKindOnly) == 0) {
    restore_flow::setRadioEnabled(primary, record.primaryBlocked == 0);
    restore_flow::setRadioEnabled(logical, true);
    restore_flow::setRadioEnabled(active, true);
    return;
  }
  if (partitionKindChoice == 1) {
    restore_flow::setRadioEnabled(primary, false);
    restore_flow::setRadioEnabled(active, false);
  } else {
    restore_flow::setRadioEnabled(primary, record.primaryBlocked == 0);
    restore_flow::setRadioEnabled(active, true);
  }
  restore_flow::setRadioEnabled(logical, false);
}

int32_t FXVRestoreImageWizard::onPageUpdate(FXObject* sender, int32_t pageId, void* data) {
  return wizards::withEngineBesideGui([&] { return updateControl(sender, pageId, data); });
}

int32_t FXVRestoreImageWizard::updateControl(FXObject* control, int32_t pageId, void* subitem) {
  switch (pageId) {
    case PageSafeholdEntry:
      restore_flow::setNextEnabled(getNextButton(), entryId != 0);
      break;
    case PageOverwrite:
    case PageOverwriteLayoutB:
      restore_flow::setNextEnabled(getNextButton(), overwriteAnswer == 0);
      break;
    case PageLetter:
      if (letterBox != nullptr && letterBox->widget != nullptr)
        letterMode == 1 ? letterBox->enable() : letterBox->disable();
      break;
    default:
      break;
  }
  return FXVArchiveWizard::onPageUpdate(control, pageId, subitem);
}

// --- the browsers' notices ---

int32_t FXVRestoreImageWizard::syncCheckedDisk(FXVDaRestoreBrowser* browser) {
  const FXVBrowser::LastChange& change = browser->getLastChange();
  if (change.set != FXVBrowser::SetChecked || daItemAs<FXVDaDisk>(change.item) == nullptr) return 0;
  if (change.kind == FXVBrowser::EnteredSet)
    browser->setChildrenState(FXVBrowser::SetChecked, change.item, true, false, false);
  else if (change.kind == FXVBrowser::LeftSet)
    browser->setChildrenState(FXVBrowser::SetChecked, change.item, false, false, false);
  return 0;
}

void FXVRestoreImageWizard::updateNextButton(FXVDaRestoreBrowser* browser) {
  const int32_t pickSet =
      browser == sourceBrowser ? FXVBrowser::SetChecked : FXVBrowser::SetSelected;
  restore_flow::setNextEnabled(getNextButton(), !browser->isItemStateEmpty(pickSet));
}

int32_t FXVRestoreImageWizard::onSourceBrowserChange(FXObject*, uint32_t, void*) {
  syncCheckedDisk(sourceBrowser);
  updateNextButton(sourceBrowser);
  return 1;
}

int32_t FXVRestoreImageWizard::onTargetBrowserChange(FXObject*, uint32_t, void*) {
  syncCheckedDisk(targetBrowser);
  updateNextButton(targetBrowser);
  return 1;
}

// --- the summary ---

// The partitions chosen for a check get their check operations in one kept group, in order.
void FXVRestoreImageWizard::queueDiskChecks() {
  if (checkList.empty()) return;
  beginKeptSteps();
  auto* application = dynamic_cast<FXVDaApp*>(getApp());
  bool first = true;
  for (intptr_t partition : checkList) {
    // The registry keeps the operation until the engine lets its journal entry go.
    (new CheckDiskOp(application, partition, first))->Enqueue();
    first = false;
  }
  endKeptSteps();
}

void registerRestoreImageWizard() {
  addStartedWizard({"restore_image", [](FXVSBShellWindow* window) -> FXDialogBox* {
                      return new FXVRestoreImageWizard(window, 0);
                    }});
}
