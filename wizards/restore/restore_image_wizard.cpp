#include "wizards/restore/restore_image_wizard.h"

#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_page.h"
#include "toolkit/layout/packer.h"
#include "disk/da_journal.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_callback.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/resize_params_fs.h"
#include "operations/callback.h"
#include "widgets/dialogs/message_arg.h"
#include "wizards/art/wizard_art.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_wizard_callback.h"
#include "wizards/restore/whole_disk_layout.h"

namespace {

using restore::command;
using restore::query;

// The browsers' modes: the source is ticked, the target selected.
constexpr uint32_t kSourceMode = 19;
constexpr uint32_t kTargetMode = 3;
// The kinds the source browser offers, and the kinds it never offers.
constexpr int32_t kSourceOffered[] = {2, 11, 10};
constexpr int32_t kSourceRefused = 5;
constexpr int32_t kSourceVolume = 12;
constexpr uint32_t kAttachFlags = 3;

// The value of a page spinner, or the fallback when the page is not built.
uint64_t spinnerValue(FXVWizardDANumber* item, uint64_t fallback) {
  FXVSpinnerDA* spinner = item != nullptr ? item->spinner() : nullptr;
  return spinner != nullptr ? uint64_t(spinner->getValue()) : fallback;
}

}  // namespace

FXVRestoreImageWizard::FXVRestoreImageWizard(FXWindow* owner, uint32_t subwizardFlags)
    : FXVArchiveWizard(owner, subwizardFlags) {
  setTitle(diskadmin::catalogue(TitleText));
  FXApp* application = getApp();
  setSideIcon(loadWizardPicture(application, "banner_restore.png"));
  setBannerIcon(loadWizardPicture(application, "image_restore.png"));
  setBannerImage(loadWizardPicture(application, "banner_url.png"));
  callback = std::make_unique<FXVRestoreWizardCallback>(dynamic_cast<FXVDaApp*>(getApp()), this);
  setSettingsName(u"RestoreImageWizard");
  setHelpTopic(HelpTopic);
  // The pages' descriptors hold the browsers: they are made first.
  makeBrowsers();
  declarePages();
}

FXVRestoreImageWizard::~FXVRestoreImageWizard() {
  // The pages' views show the browsers: they go before the browsers do.
  for (FXVWizardItemInfo* entry = pageList; entry != nullptr; entry = entry->next) {
    delete entry->pageWindow;
    entry->pageWindow = nullptr;
    delete entry->pageObject;
    entry->pageObject = nullptr;
  }
  // A wizard deleted without its window destroy still has its callback on the engine's stack.
  if (callback && engineReady != 0) DaProcessor::PopCallback(callback.get());
  callback.reset();
  if (sourceBrowser != nullptr) sourceBrowser->Release();
  if (targetBrowser != nullptr) targetBrowser->Release();
  sourceBrowser = nullptr;
  targetBrowser = nullptr;
  checkList.clear();
  chosenEntryIds.clear();
  chosenDiskFilters.clear();
  restoreItems.clear();
}

void FXVRestoreImageWizard::destroy() {
  // The engine must not call a callback that is gone.
  if (callback && engineReady != 0) DaProcessor::PopCallback(callback.get());
  engineReady = 0;
  callback.reset();
  FXVArchiveWizard::destroy();
}

void FXVRestoreImageWizard::makeBrowsers() {
  auto* application = dynamic_cast<FXVelmoraApp*>(getApp());
  if (application == nullptr) application = FXVelmoraApp::current();
  sourceBrowser = new FXVDaRestoreBrowser(application, nullptr, 0);
  sourceBrowser->markFromStack1 = true;
  sourceBrowser->resetKindFilter(false, false);
  for (int32_t kind : kSourceOffered) sourceBrowser->setKindInFilter(kind, true, false);
  sourceBrowser->setKindInFilter(kSourceRefused, false, false);
  sourceBrowser->setKindInFilter(kSourceVolume, true, false);
  sourceBrowser->setKindInSecondSet(4, false, false);
  sourceBrowser->setKindInSecondSet(5, true, false);
  sourceBrowser->setTarget(this, IdSourceBrowser);
  sourceBrowser->setMode(kSourceMode);
  sourceBrowser->setActivationSet(FXVBrowser::SetChecked);

  targetBrowser = new FXVDaRestoreBrowser(application, nullptr, 0);
  targetBrowser->markFromStack1 = false;
  targetBrowser->setTarget(this, IdTargetBrowser);
  targetBrowser->setMode(kTargetMode);
  targetBrowser->setActivationSet(FXVBrowser::SetSelected);
  // Each browser owns its processor, and the processor its properties operation.
  for (FXVDaRestoreBrowser* browser : {sourceBrowser, targetBrowser}) {
    auto* processor = new FXVDaProcessor(browser, nullptr, 0);
    browser->setProcessor(processor);
    new FXVDaProperties(processor);
  }
}

bool FXVRestoreImageWizard::ensureEngine() {
  if (engineReady == 0) {
    auto* application = dynamic_cast<FXVDaApp*>(getApp());
    // The attach waits for its worker in a nested loop, which needs the GUI held.
    if (application == nullptr ||
        !wizards::withGuiHeld([&] { return application->openComputerWithProgress(kAttachFlags); }))
      return false;
    engineReady = 1;
    if (callback) DaProcessor::PushCallback(callback.get());
  }
  command(da_cmd::kSelectLocalComputer, 0);
  // The first wizard of a run makes its browsers before the computer is attached: without a
  // root they would list nothing. Taking one refreshes their views, which needs the GUI.
  wizards::withGuiHeld([this] {
    for (FXVDaRestoreBrowser* browser : {sourceBrowser, targetBrowser})
      if (browser != nullptr) browser->rootAtCurrentComputer();
  });
  return true;
}

int32_t FXVRestoreImageWizard::onCancel(FXObject* sender, uint32_t selector, void* data) {
  if (engineReady != 0) {
    // The undo gives the locks back through the engine's callbacks: not with the GUI held.
    wizards::withEngineBesideGui([] {
      da_set_undo_position(false, true, 0);
      return true;
    });
  }
  return onCmdCancel(sender, selector, data);
}

// --- helpers ---

uint32_t FXVRestoreImageWizard::askUser(uint32_t kind, const FXUnicodeString& text,
                                        uint32_t buttons) {
  FXVMessageBoxParams request;
  request.parent = this;
  request.kind = kind;
  request.text = text;
  request.buttons = buttons;
  return wizards::withGuiHeld([&] { return showWizardBox(request); });
}

FXVBrowserItem* FXVRestoreImageWizard::sourceTop() const {
  return sourceBrowser != nullptr ? sourceBrowser->topItem(true) : nullptr;
}

FXVBrowserItem* FXVRestoreImageWizard::targetTop() const {
  return targetBrowser != nullptr ? targetBrowser->topItem(true) : nullptr;
}

void FXVRestoreImageWizard::beginKeptSteps() {
  command(da_cmd::kJournalOff, 0);
  command(da_cmd::kStepMark, restorelayout::restoreJournalMark());
}

void FXVRestoreImageWizard::endKeptSteps() { command(da_cmd::kJournalOff, 1); }

// --- the source ---

bool FXVRestoreImageWizard::recordSource(bool replace) {
  const auto* source = daItemAs<FXVDaHolder>(sourceTop());
  if (source == nullptr || !restore::isPartitionKind(source->getKind())) return true;
  command(da_cmd::kFinishPending, 0);
  command(da_cmd::kSelectPartitionByHandle, source->partition);
  RestoreItemInfo record;
  record.sourceLocked = int32_t(query(da_qry::kIsPartition));
  if (record.sourceLocked != 0 && command(da_cmd::kLockVolume, 1) == 0) return false;
  record.sourceDisk = query(da_qry::kCurrentDisk);
  record.sourceStart = uint32_t(query(da_qry::kStart));
  record.sourcePartition = query(da_qry::kPartitionHandle);
  record.fsKind = int32_t(query(da_qry::kFsType));
  record.primary = int32_t(query(da_qry::kIsPrimary));
  record.letter = int32_t(query(da_qry::kDriveLetter));
  record.letterMode = record.letter >= 'C' && record.letter <= 'Z' ? 1 : 0;
  command(da_cmd::kBeginCopy, 0);
  record.fitFsKind = int32_t(query(da_qry::kPendingFsType));
  if (record.fsKind == 0 || record.fitFsKind != 0) exactCopy = 1;
  if (replace && !restoreItems.empty()) restoreItems.pop_front();
  restoreItems.push_front(record);
  return true;
}

void FXVRestoreImageWizard::applySourceFileSystem() {
  if (restoreItems.empty()) return;
  RestoreItemInfo& record = restoreItems.front();
  if (exactCopy == 0) {
    command(da_cmd::kFsType, record.fsKind);
    record.fitFsKind = record.fsKind;
  }
  record.sourceObject = query(da_qry::kCurrentPartition);
}

bool FXVRestoreImageWizard::prepareTargets() {
  if (!recordSource(false)) return false;
  const FXVBrowserItem* source = sourceTop();
  const int32_t kind = source != nullptr ? source->getKind() : 0;
  if (restore::isDiskKind(kind)) {
    ensureEngine();
    markDiskTargets();
  } else if (restore::isPartitionKind(kind) && !restoreItems.empty()) {
    command(da_cmd::kPushValue, da_cmd::kSelectPartition);
    if (exactCopy == 0) {
      const RestoreItemInfo& record = restoreItems.front();
      command(da_cmd::kSelectDisk, record.sourceDisk);
      command(da_cmd::kSelectPartitionByHandle, record.sourcePartition);
      command(da_cmd::kProbeFileSystem, 0);
      if (query(da_qry::kLastError) == ProbeFailedError) {
        if (query(da_qry::kProbeCode) == ArchiveGoneProblem) {
          command(da_cmd::kPopValue, da_cmd::kSelectPartition);
          selectArchive();
          return false;
        }
        exactCopy = 1;
      }
    }
    command(da_cmd::kPopValue, da_cmd::kSelectPartition);
    applySourceFileSystem();
    ensureEngine();
    markPartitionTargets();
  }
  targetBrowser->clearItemState(FXVBrowser::SetSelected, false);
  ensureEngine();
  return true;
}

// --- page steps ---

bool FXVRestoreImageWizard::applyPartitionKind() {
  if (restoreItems.empty()) return false;
  RestoreItemInfo& record = restoreItems.front();
  record.primary = partitionKindChoice != 1 ? 1 : 0;
  record.active = partitionKindChoice == 2 ? 1 : 0;
  if (query(da_qry::kOneKindOnly) == 0) {
    record.primaryFixed = 0;
    command(da_cmd::kWantPrimary, record.primary);
    const bool fits = query(da_qry::kPlaced) != 0;
    command(da_cmd::kFinishPending, 0);
    if (!fits) {
      const int32_t kindText = record.primary != 0 ? PrimaryKindText : LogicalKindText;
      askUser(1, diskadmin::pattern(KindRefusedText, {diskadmin::catalogue(kindText)}));
      return false;
    }
  } else {
    record.primaryFixed = 1;
  }
  beginKeptSteps();
  if (record.primaryFixed == 0) command(da_cmd::kWantPrimary, record.primary);
  if (record.active != 0) command(da_cmd::kSetActive, 0);
  record.freeBefore = uint64_t(query(da_qry::kPendingStart));
  record.size = uint64_t(query(da_qry::kPendingSize));
  endKeptSteps();
  return true;
}

bool FXVRestoreImageWizard::applyFileSystemChoice() {
  if (restoreItems.empty()) return false;
  RestoreItemInfo& record = restoreItems.front();
  const FXVResizeParamsFS* panel =
      resizeParamsItem != nullptr ? resizeParamsItem->getPanel() : nullptr;
  const int32_t kind = panel != nullptr ? panel->getChosenKind() : chosenFsKind;
  record.fsKind = kind;
  command(da_cmd::kFsType, kind);
  command(da_cmd::kBlockSectorsWanted, 0);
  const bool fits = query(da_qry::kPlaced) != 0;
  command(da_cmd::kFinishPending, 0);
  if (!fits) {
    askUser(1, diskadmin::pattern(FileSystemRefusedText, {fileSystemName(kind)}));
    return false;
  }
  beginKeptSteps();
  command(da_cmd::kFsType, kind);
  command(da_cmd::kBlockSectorsWanted, 0);
  endKeptSteps();
  return true;
}

bool FXVRestoreImageWizard::applyResize() {
  if (restoreItems.empty()) return false;
  if (query(da_qry::kPlaced) == 0) {
    askUser(1, diskadmin::catalogue(ResizeRefusedText));
    return false;
  }
  command(da_cmd::kFinishPending, 0);
  beginKeptSteps();
  command(da_cmd::kReplayRecorded, 0);
  endKeptSteps();
  RestoreItemInfo& record = restoreItems.front();
  record.freeBefore = spinnerValue(freeBeforeItem, chosenFreeBefore);
  record.size = spinnerValue(sizeItem, chosenSize);
  return true;
}

bool FXVRestoreImageWizard::applyLetterChoice() {
  if (restoreItems.empty()) return false;
  RestoreItemInfo& record = restoreItems.front();
  record.letterMode = letterMode;
  record.letter = letter;
  command(da_cmd::kFinishPending, 0);
  beginKeptSteps();
  command(da_cmd::kSetDriveLetter, letterMode == 1 ? letter : 0);
  endKeptSteps();
  return true;
}

bool FXVRestoreImageWizard::hasFileSystemChoice() {
  if (restoreItems.empty()) return false;
  const int32_t current = restoreItems.front().fsKind;
  int32_t choices = 0;
  for (int32_t kind = 0; kind <= 10; ++kind)
    if (fs_kind_compatible(current, kind)) ++choices;
  return choices > 1;
}

bool FXVRestoreImageWizard::isVolumeTarget() {
  const FXVBrowserItem* target = targetTop();
  if (target == nullptr && targetBrowser != nullptr)
    target = targetBrowser->getItemInState(FXVBrowser::SetSelected);
  return target != nullptr && target->getKind() == FXVDaBrowserItem::KindVolume;
}

// --- back steps ---

void FXVRestoreImageWizard::undoLastStep(bool endEdit) {
  command(da_cmd::kPushValue, da_cmd::kSelectComputer);
  command(da_cmd::kRecord, 0);
  DaProcessor::Engine().UndoToMark();
  command(da_cmd::kPopValue, da_cmd::kSelectComputer);
  if (endEdit) command(da_cmd::kEndEdit, 0);
}

bool FXVRestoreImageWizard::undoSourceChoice() {
  FXVBrowserItem* source = sourceTop();
  if (source != nullptr && !restore::isDiskKind(source->getKind()) && !restoreItems.empty())
    restoreItems.pop_front();
  command(da_cmd::kFinishPending, 0);
  selectArchive();
  sourceBrowser->clearItemState(FXVBrowser::SetChecked, false);
  if (source != nullptr) {
    sourceBrowser->setItemState(FXVBrowser::SetChecked, source, true, false);
    sourceBrowser->setCurrentItem(source, false);
    sourceBrowser->popItem(true);
  }
  return true;
}

bool FXVRestoreImageWizard::undoTargetChoice() {
  FXVBrowserItem* target = targetTop();
  if (target == nullptr) return true;
  targetBrowser->clearItemState(FXVBrowser::SetSelected, false);
  targetBrowser->setItemState(FXVBrowser::SetSelected, target, true, false);
  targetBrowser->setCurrentItem(target, false);
  if (restore::isPartitionKind(target->getKind())) {
    undoLastStep(false);
    const auto* holder = daItemAs<FXVDaHolder>(target);
    if (holder != nullptr && (holder->flags & FXVDaHolder::FlagMarked) != 0)
      DaProcessor::Engine().UndoToMark();
    if (!restoreItems.empty()) {
      const RestoreItemInfo& record = restoreItems.front();
      if (record.lockedTarget != 0) {
        command(da_cmd::kSelectPartitionByHandle, record.lockedTarget);
        command(da_cmd::kLockVolume, 0);
      }
      if (record.sourceLocked == 0) {
        command(da_cmd::kSelectBySector, record.sourceStart);
      } else {
        command(da_cmd::kSelectPartitionByHandle, record.sourcePartition);
        command(da_cmd::kLockVolume, 0);
      }
    }
    recordSource(true);
    applySourceFileSystem();
    markPartitionTargets();
  } else if (restore::isDiskKind(target->getKind())) {
    markDiskTargets();
  }
  targetBrowser->popItem(true);
  ensureEngine();
  return true;
}

// --- the whole-disk layout ---

bool FXVRestoreImageWizard::diskFits(intptr_t sourceDisk, intptr_t targetDisk, bool resize) {
  restorelayout::WholeDiskLayout layout(this);
  return layout.diskFits(sourceDisk, targetDisk, resize);
}

bool FXVRestoreImageWizard::buildDiskCopy(intptr_t sourceDisk, intptr_t targetDisk, bool resize) {
  restorelayout::WholeDiskLayout layout(this);
  return layout.buildDiskCopy(sourceDisk, targetDisk, resize);
}
