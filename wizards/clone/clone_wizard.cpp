#include "wizards/clone/clone_wizard.h"

#include <memory>

#include "app/program/verb_handlers.h"
#include "appframe/browser/browser_item.h"
#include "appframe/message_box_params.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_page.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/packer.h"
#include "wizards/art/wizard_art.h"
#include "wizards/clone/clone_layout.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/halt_after_commit.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/mover/mover_callback.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

FX_REGISTER_CLASS_WITH(FXVCloneWizard, &FXVMoverWizard::classSlot, nullptr, nullptr, 0);

// File-local helpers under a name of their own: the folder's unity batches join the wizards' files.
namespace clone_wizard {
namespace {

constexpr int kNotDiskSourceText = 860;
constexpr int kEmptySourceText = 777;
constexpr int kConfirmText = 1596;
constexpr int kConfirmCaption = 1597;
constexpr uint32_t kErrorBox = 1;
constexpr uint32_t kInformationBox = 2;
// File-system kinds of Linux: ReiserFS, JFS, ext3, ext2, XFS.
constexpr int32_t kFirstLinuxFs = 1;
constexpr int32_t kLastLinuxFs = 5;

FXIcon* loadPicture(FXWindow* owner, const char* name) {
  if (owner == nullptr) return nullptr;
  return loadWizardPicture(owner->getApp(), name);
}


void tellUser(FXWindow* parent, int text, int caption) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kErrorBox;
  request.text = diskadmin::catalogue(text);
  if (caption != 0) request.caption = diskadmin::catalogue(caption);
  showWizardBox(request);
}

void setShown(FXWindow* widget, bool shown) {
  if (widget == nullptr) return;
  if (shown == widget->isShown()) return;
  shown ? widget->show() : widget->hide();
  if (widget->getParent() != nullptr) widget->getParent()->layout();
}

void setShown(FXVWizardBaseSubitem* subitem, bool shown) {
  if (subitem != nullptr) setShown(subitem->widget, shown);
}

void setEnabled(FXVWizardButton* button, bool enabled) {
  if (button == nullptr) return;
  enabled ? button->enable() : button->disable();
}

bool isSourceStep(int32_t step) {
  return step == FXVCloneWizard::StepSourceAuto || step == FXVCloneWizard::StepSourceManual;
}

bool isTargetStep(int32_t step) {
  return step == FXVCloneWizard::StepTargetAuto || step == FXVCloneWizard::StepTargetManual;
}

bool isConfirmStep(int32_t step) {
  switch (step) {
    case FXVCloneWizard::StepConfirmAuto:
    case FXVCloneWizard::StepConfirmLayoutBAuto:
    case FXVCloneWizard::StepConfirmManual:
    case FXVCloneWizard::StepConfirmLayoutBManual:
      return true;
    default:
      return false;
  }
}

// The first step of the loop copy that holds the step, or 0.
int32_t loopStartOf(int32_t step) {
  for (int32_t start :
       {FXVCloneWizard::StepLoopA, FXVCloneWizard::StepLoopB, FXVCloneWizard::StepLoopC})
    if (step >= start && step < start + 6) return start;
  return 0;
}

bool isLoopStep(int32_t step) { return loopStartOf(step) != 0; }

bool isOverviewStep(int32_t step) {
  switch (step) {
    case FXVCloneWizard::StepOverviewAuto:
    case FXVCloneWizard::StepOverviewKept:
    case FXVCloneWizard::StepOverviewScaled:
    case FXVCloneWizard::StepOverviewKeptKeep:
    case FXVCloneWizard::StepOverviewScaledKeep:
      return true;
    default:
      return false;
  }
}

bool isManualLayoutStep(int32_t step) {
  return step == FXVCloneWizard::StepManualLayout || step == FXVCloneWizard::StepManualLayoutKeep;
}

bool isChoiceStep(int32_t step) {
  return step == FXVCloneWizard::StepPartitionChoice ||
         step == FXVCloneWizard::StepPartitionChoiceKeep;
}

bool isSizeStep(int32_t step) {
  return step == FXVCloneWizard::StepPartitionSize ||
         step == FXVCloneWizard::StepPartitionSizeKeep;
}

// The step after a disk was chosen: the confirmation for a disk of layout letter B, none for an
// empty disk, else the plain one.
int32_t stepAfterTarget(FXVCloneWizard& wizard, int32_t layoutB, int32_t empty, int32_t plain) {
  const intptr_t disk = wizard.targetDisk();
  if (wizard.hasLayoutB(disk)) return layoutB;
  return wizard.isDiskEmpty(disk) ? empty : plain;
}

}  // namespace
}  // namespace clone_wizard

FXVCloneWizard::FXVCloneWizard(FXWindow* owner)
    : FXVMoverWizard(owner, diskadmin::catalogue(TitleText),
                     clone_wizard::loadPicture(owner, "banner_clone_hdd.png"),
                     clone_wizard::loadPicture(owner, "image_operation_disk_clone.png"),
                     clone_wizard::loadPicture(owner, "banner_url.png")),
      layout(std::make_unique<FXVCloneLayout>(*this)) {
  setSettingsName(u"CloneWizard");
  setHelpTopic(HelpTopic);
  sourceBrowser = makeBrowser();
  sourceBrowser->setTarget(this, IdSourceBrowser);
  layoutBrowser = makeBrowser();
  // Only the target's partitions can be chosen for a change by hand.
  layoutBrowser->resetKindFilter(false, false);
  layoutBrowser->setKindInFilter(FXVDaBrowserItem::KindPrimary, true, false);
  layoutBrowser->setKindInFilter(FXVDaBrowserItem::KindLogical, true, false);
  addClonePages();
}

FXVCloneWizard::~FXVCloneWizard() {
  // The pages' views hold the browsers: they go first, as the base's destructor would take them.
  for (FXVWizardItemInfo* entry = pageList; entry != nullptr; entry = entry->next) {
    delete entry->pageWindow;
    entry->pageWindow = nullptr;
    delete entry->pageObject;
    entry->pageObject = nullptr;
  }
  layout.reset();
  releaseBrowser(layoutBrowser);
}

intptr_t FXVCloneWizard::sourceDisk() const {
  return sourceBrowser != nullptr ? diskOf(sourceBrowser->getCurrentItem()) : 0;
}

// ---------------------------------------------------------------------------------------------
// Steps and pages.

int32_t FXVCloneWizard::nextPageId(int32_t step) {
  return wizards::withEngineBesideGui([&] { return nextStep(step); });
}

int32_t FXVCloneWizard::nextStep(int32_t step) {
  switch (step) {
    case BeforeFirst:
      return StepWelcome;
    case StepWelcome:
      return StepMode;
    case StepMode:
      return cloneMode == ModeManual ? StepSourceManual : StepSourceAuto;
    case StepSourceAuto:
      return StepTargetAuto;
    case StepTargetAuto:
      return clone_wizard::stepAfterTarget(*this, StepConfirmLayoutBAuto, StepOverviewAuto,
                                           StepConfirmAuto);
    case StepConfirmAuto:
    case StepConfirmLayoutBAuto:
      return StepOverviewAuto;
    case StepOverviewAuto:
      return StepSummaryAuto;
    case StepSourceManual:
      return StepTargetManual;
    case StepTargetManual:
      return clone_wizard::stepAfterTarget(*this, StepConfirmLayoutBManual, StepSourceUse,
                                           StepConfirmManual);
    case StepConfirmManual:
    case StepConfirmLayoutBManual:
      return StepSourceUse;
    case StepSourceUse:
      if (sourceDiskUse == SourceNewPartitions) return StepTargetLayout;
      return sourceDiskUse == SourceWiped ? StepWipeMethod : StepTargetLayoutKeep;
    case StepWipeMethod:
      return StepTargetLayoutKeep;
    case StepTargetLayout:
      if (targetLayout == LayoutKept) return StepOverviewKept;
      return targetLayout == LayoutScaled ? StepOverviewScaled : StepManualLayout;
    case StepOverviewKept:
      return StepLoopA;
    case StepOverviewScaled:
      return StepLoopB;
    case StepManualLayout:
      return changePartition != 0 ? StepPartitionChoice : StepLoopC;
    case StepPartitionChoice:
      return StepPartitionSize;
    case StepPartitionSize:
      return StepManualLayout;
    case StepTargetLayoutKeep:
      if (targetLayout == LayoutKept) return StepOverviewKeptKeep;
      return targetLayout == LayoutScaled ? StepOverviewScaledKeep : StepManualLayoutKeep;
    case StepOverviewKeptKeep:
    case StepOverviewScaledKeep:
      return StepSummary;
    case StepManualLayoutKeep:
      return changePartition != 0 ? int32_t(StepPartitionChoiceKeep) : int32_t(StepSummary);
    case StepPartitionChoiceKeep:
      return StepPartitionSizeKeep;
    case StepPartitionSizeKeep:
      return StepManualLayoutKeep;
    default:
      break;
  }
  if (clone_wizard::isLoopStep(step)) return loopNextStep(step, StepSummary);
  return AfterLast;
}

int32_t FXVCloneWizard::mapPageId(int32_t step) {
  switch (step) {
    case StepMode:
      return PageMode;
    case StepSourceAuto:
    case StepSourceManual:
      return PageSourceDisk;
    case StepTargetAuto:
    case StepTargetManual:
      return PageTargetDisk;
    case StepConfirmAuto:
    case StepConfirmManual:
      return PageConfirm;
    case StepConfirmLayoutBAuto:
    case StepConfirmLayoutBManual:
      return PageConfirmLayoutB;
    case StepSummaryAuto:
      return PageSummary;
    case StepSourceUse:
      return PageSourceUse;
    case StepWipeMethod:
      return PageWipeMethod;
    case StepTargetLayout:
    case StepTargetLayoutKeep:
      return PageTargetLayout;
    default:
      break;
  }
  if (clone_wizard::isOverviewStep(step)) return PageOverview;
  if (clone_wizard::isManualLayoutStep(step)) return PageManualLayout;
  if (clone_wizard::isChoiceStep(step)) return PagePartitionChoice;
  if (clone_wizard::isSizeStep(step)) return PagePartitionSize;
  if (const int32_t start = clone_wizard::loopStartOf(step)) return PageLoop + (step - start);
  return FXVMoverWizard::mapPageId(step);
}

// ---------------------------------------------------------------------------------------------
// Going forward.

int32_t FXVCloneWizard::canGoForward(int32_t targetStep) {
  wizards::BusyScope busy(getApp());
  const int32_t step = getCurrentPageId();
  if (!wizards::withEngineBesideGui([&] { return leaveStep(step); })) return 0;
  return enterStep(targetStep);
}

bool FXVCloneWizard::leaveStep(int32_t step) {
  if (step == StepWelcome) return startWizard();
  if (clone_wizard::isSourceStep(step)) return leaveSourcePage();
  if (clone_wizard::isTargetStep(step)) {
    // The disk views tell only their browser of a change, so Next is not always disabled in time.
    if (targetDisk() <= 0 || targetDisk() == sourceDisk()) return false;
    bindTargetToSource();
    workBrowser->setLocation(diskBrowser->getCurrentItem(), false);
    return true;
  }
  if (clone_wizard::isConfirmStep(step)) {
    if (confirmed == 0) {
      clone_wizard::tellUser(this, clone_wizard::kConfirmText, clone_wizard::kConfirmCaption);
      return false;
    }
    const intptr_t disk = targetDisk();
    return isDiskEmpty(disk) || clearDisk(disk);
  }
  if (clone_wizard::isChoiceStep(step)) {
    if (const auto* item = daItemAs<FXVDaBrowserItem>(layoutBrowser->getCurrentItem()))
      item->selectInEngine();
    return true;
  }
  if (clone_wizard::isSizeStep(step)) {
    // The resize is queued whatever the engine answers: the manual layout shows the outcome.
    getApp()->beginWaitCursor();
    QueueStatus status;
    queuePartitionEdit(false, status);
    getApp()->endWaitCursor();
    return true;
  }
  if (clone_wizard::isLoopStep(step)) return loopCanGoForward(step, AfterLast) != 0;
  return true;
}

bool FXVCloneWizard::leaveSourcePage() {
  const auto* item = daItemAs<FXVDaBrowserItem>(sourceBrowser->getActiveItem());
  if (item == nullptr || isHugeDisk(item)) return false;
  if (item->kind == FXVDaBrowserItem::KindLetterDisk || item->kind == FXVDaBrowserItem::KindBDisk) {
    clone_wizard::tellUser(this, clone_wizard::kNotDiskSourceText, 0);
    return false;
  }
  if (isDiskEmpty(diskOf(item))) {
    clone_wizard::tellUser(this, clone_wizard::kEmptySourceText, 0);
    return false;
  }
  scanSourceForLinux();
  if (targetDisk() == sourceDisk()) diskBrowser->setCurrentItem(nullptr, false);
  daCommand(da_cmd::kSelectDisk, targetDisk());
  return true;
}

int32_t FXVCloneWizard::enterStep(int32_t targetStep) {
  if (clone_wizard::isOverviewStep(targetStep) || clone_wizard::isManualLayoutStep(targetStep))
    return enterLayoutStep(targetStep);
  return wizards::withEngineBesideGui([&] { return enterEngineStep(targetStep); });
}

int32_t FXVCloneWizard::enterEngineStep(int32_t targetStep) {
  if (clone_wizard::isSourceStep(targetStep)) return enterSourcePage();
  if (clone_wizard::isTargetStep(targetStep)) {
    enterTargetPage();
    return 1;
  }
  if (targetStep == StepSummary || targetStep == StepSummaryAuto) {
    prepareSummary();
    if (sourceDiskUse == SourceWiped) wipeSourceDisk();
    return 1;
  }
  if (clone_wizard::isChoiceStep(targetStep)) {
    enterPartitionChoice();
    return 1;
  }
  if (clone_wizard::isSizeStep(targetStep)) {
    enterPartitionSize();
    return 1;
  }
  if (clone_wizard::isLoopStep(targetStep)) {
    if (targetStep == clone_wizard::loopStartOf(targetStep)) return enterLoopPage(targetStep);
    return loopCanGoForward(BeforeFirst, targetStep);
  }
  return 1;
}

int32_t FXVCloneWizard::enterSourcePage() {
  if (cloneMode == ModeAutomatic && autoPickDisks()) {
    // Checked here too: the skipped source page is where the Linux warning's condition is read.
    scanSourceForLinux();
    bindTargetToSource();
    workBrowser->setLocation(diskBrowser->getCurrentItem(), false);
    return -StepOverviewAuto;
  }
  // Sizes of 2^32 sectors and more cannot be laid out: such disks cannot be the source either.
  disableHugeDisks(sourceBrowser);
  if (sourceBrowser->getActiveItem() != nullptr) return 1;
  std::unique_ptr<FXVBrowserIterator> disks(sourceBrowser->createIterator(nullptr, 1));
  const FXVBrowserItem* chosen = nullptr;
  for (; disks != nullptr && disks->isValid(); disks->next()) {
    if (!sourceBrowser->isItemEnabled(disks->current())) continue;
    chosen = disks->current();
    if (!isDiskEmpty(diskOf(chosen))) break;
  }
  if (chosen != nullptr) {
    std::unique_ptr<FXVBrowserItem> picked(chosen->clone());
    disks.reset();
    sourceBrowser->activateItem(picked.get(), 0, 0, true);
    sourceBrowser->setLocation(picked.get(), true);
  }
  return 1;
}

void FXVCloneWizard::enterTargetPage() {
  diskBrowser->resetKindFilter(true, false);
  const FXVBrowserItem* source = sourceBrowser->getActiveItem();
  std::unique_ptr<FXVBrowserIterator> disks(diskBrowser->createIterator(nullptr, 1));
  std::unique_ptr<FXVBrowserItem> picked;
  for (; disks != nullptr && disks->isValid(); disks->next()) {
    const FXVBrowserItem* item = disks->current();
    if (source != nullptr && diskOf(item) == diskOf(source)) {
      diskBrowser->setItemEnabled(item, false, true);
    } else if (picked == nullptr) {
      picked.reset(item->clone());
    }
  }
  disks.reset();
  if (picked != nullptr) {
    diskBrowser->activateItem(picked.get(), 0, 0, true);
    diskBrowser->setLocation(picked.get(), true);
  }
  disableHugeDisks(diskBrowser);
}

bool FXVCloneWizard::enterLoopPage(int32_t targetStep) {
  if (getAnchorPageId() == targetStep) {
    ++loopCount;
    return true;
  }
  loopCount = 0;
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kFinishPending, 0);
  daCommand(da_cmd::kJournalOff, 1);
  const intptr_t disk = sourceDisk();
  if (!beginPartitionLoop(disk)) return false;
  return clearDisk(disk);
}

void FXVCloneWizard::enterPartitionChoice() {
  const intptr_t target = targetDisk();
  const auto* item = daItemAs<FXVDaBrowserItem>(layoutBrowser->getCurrentItem());
  if (item != nullptr) item->selectInEngine();
  const bool onTarget = item != nullptr &&
                        (item->kind == FXVDaBrowserItem::KindPrimary || item->kind == FXVDaBrowserItem::KindLogical) &&
                        daQuery(da_qry::kCurrentDisk) == target;
  if (!onTarget) selectFirstPartition(target);
  layoutBrowser->setLocation(diskBrowser->getCurrentItem(), false);
  layoutBrowser->locateCurrentObject(false);
}

void FXVCloneWizard::enterPartitionSize() {
  setJournalMark(MarkManualResize);
  daCommand(da_cmd::kEndEdit, 1);
  if (daQuery(da_qry::kErrorCode) != 0) daCommand(da_cmd::kFsType, 0);
}

int32_t FXVCloneWizard::enterLayoutStep(int32_t targetStep) {
  layout->setDisks(sourceDisk(), targetDisk());
  FXVCloneLayoutStatus status;
  if (clone_wizard::isManualLayoutStep(targetStep)) {
    // Back from the size page the copies follow the user's change; from before, a fresh start.
    if (getAnchorPageId() == targetStep) {
      ++manualPassCount;
      layout->reapplyManualLayout(status);
    } else {
      manualPassCount = 0;
      layout->runLayout(true, status);
    }
    return layoutAnswer(status);
  }
  if (targetStep == StepOverviewKept || targetStep == StepOverviewKeptKeep) {
    getApp()->beginWaitCursor();
    layout->runLayout(false, status);
    getApp()->endWaitCursor();
    return layoutAnswer(status);
  }
  if (layout->runLayout(true, status)) return 1;
  // A computation that failed without a cause of its own (a disk it could not lock) may go
  // through on a second try: the user stays on the page.
  return status.status == FXVCloneLayoutStatus::Success ? 0 : -StepLayoutFailed;
}

int32_t FXVCloneWizard::layoutAnswer(const FXVCloneLayoutStatus& status) {
  return status.status == FXVCloneLayoutStatus::Success ? 1 : -StepLayoutFailed;
}

// ---------------------------------------------------------------------------------------------
// Showing a page and its controls.

void FXVCloneWizard::onEnterPage(int32_t step) {
  wizards::withEngineBesideGui([&] {
    enterPage(step);
    return true;
  });
}

void FXVCloneWizard::enterPage(int32_t step) {
  const bool errorReported = callback != nullptr && callback->lastErrorCode != 0;
  if (clone_wizard::isOverviewStep(step)) clone_wizard::setShown(layoutNotice, errorReported);
  if (clone_wizard::isManualLayoutStep(step)) {
    if (manualRedoItem != nullptr)
      clone_wizard::setShown(static_cast<FXWindow*>(manualRedoItem->frame), manualPassCount != 0);
    clone_wizard::setShown(manualNotice, errorReported);
  }
  if (clone_wizard::isLoopStep(step)) loopEnterPage(step);
  FXVMoverWizard::onEnterPage(step);
}

int32_t FXVCloneWizard::onPageUpdate(FXObject* sender, int32_t step, void* data) {
  return wizards::withEngineBesideGui([&] { return updatePageControl(sender, step, data); });
}

int32_t FXVCloneWizard::updatePageControl(FXObject* sender, int32_t step, void* data) {
  FXVWizardButton* next = getNextButton();
  if (clone_wizard::isSourceStep(step)) {
    const intptr_t disk = diskOf(sourceBrowser->getActiveItem());
    clone_wizard::setEnabled(next, disk != 0 && !isDiskEmpty(disk));
    return 1;
  }
  if (clone_wizard::isTargetStep(step)) {
    const intptr_t disk = targetDisk();
    clone_wizard::setEnabled(next, disk > 0 && disk != sourceDisk());
    return 1;
  }
  if (clone_wizard::isConfirmStep(step)) {
    clone_wizard::setEnabled(next, confirmed == 1);
    return 1;
  }
  if (clone_wizard::isChoiceStep(step)) {
    const bool partition = daQuery(da_qry::kIsPartition) != 0;
    clone_wizard::setEnabled(next, partition);
    clone_wizard::setShown(partitionHint, !partition);
    return 1;
  }
  if (clone_wizard::isLoopStep(step)) return loopPageUpdate(sender, step, data);
  return FXVMoverWizard::onPageUpdate(sender, step, data);
}

// ---------------------------------------------------------------------------------------------
// Going back.

bool FXVCloneWizard::canGoBack(int32_t targetStep) {
  return wizards::withEngineBesideGui([&] { return goBack(targetStep); });
}

bool FXVCloneWizard::goBack(int32_t targetStep) {
  const int32_t step = getCurrentPageId();
  // By the step left: each group queued on the way here leaves the journal, newest first.
  if (step == StepSummary || step == StepSummaryAuto) rollBackToMark(MarkSummary);
  if (clone_wizard::isLoopStep(step) || clone_wizard::isLoopStep(targetStep))
    loopCanGoBack(step, targetStep);
  if (clone_wizard::isOverviewStep(step) || clone_wizard::isManualLayoutStep(step)) {
    rollBackToMark(MarkLayout);
    manualPassCount = 0;
    freeRegion = 0;
  }
  if (clone_wizard::isSizeStep(step)) rollBackToMark(MarkManualResize);
  // By the step gone to.
  // The automatic clone that skipped the disk pages bound the disks on the way.
  if (targetStep == StepMode && step == StepOverviewAuto) rollBackToMark(MarkTargetBound);
  if (targetStep == StepMode) {
    getApp()->beginWaitCursor();
    da_refresh();
    getApp()->endWaitCursor();
  }
  if (clone_wizard::isSourceStep(targetStep)) confirmed = 0;
  if (clone_wizard::isConfirmStep(targetStep) && confirmed == 1) rollBackToMark(MarkDiskCleared);
  // The binding is queued when the target page is left, so it goes when that page comes back:
  // leaving a confirmation again does not bind the disks anew.
  if (clone_wizard::isTargetStep(targetStep)) rollBackToMark(MarkTargetBound);
  FXVMoverWizard::canGoBack(targetStep);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Finish.

void FXVCloneWizard::onFinish() {
  if (!commitsOnFinish()) return;
  hide();
  const bool movesLinux = cloneMode == ModeAutomatic || targetLayout != LayoutKept;
  if (movesLinux && sourceHasLinux != 0 && !confirmLinuxWarning(getOwner())) return;
  if (commitJournal(sourceDisk(), targetDisk()) != 0) return;
  FXVMessageBoxParams box;
  box.parent = getOwner();
  box.kind = clone_wizard::kInformationBox;
  box.text = diskadmin::catalogue(ClonedText);
  const bool restart = DaProcessor::Engine().Query(da_qry::kNeedsRestart) != 0;
  if (restart) {
    box.text.append(FXUnicodeString::fromUtf16(u"\n\n"));
    box.text.append(diskadmin::catalogue(RestartText));
  }
  showWizardBox(box);
  if (restart) wizards::haltAfterCommit(*getApp());
}

// ---------------------------------------------------------------------------------------------
// Engine sequences.

bool FXVCloneWizard::autoPickDisks() {
  if (daQuery(da_qry::kDiskCount) <= 1) return false;
  intptr_t empty = 0;
  intptr_t full = 0;
  daCommand(da_cmd::kSelectDisk, 0);
  for (int round = 0; round < 2; ++round) {
    daCommand(da_cmd::kNextDisk, 0);
    const intptr_t disk = daQuery(da_qry::kCurrentDisk);
    if (disk == 0) continue;
    if (isDiskEmpty(disk)) {
      if (empty == 0) empty = disk;
    } else if (full == 0) {
      full = disk;
    }
  }
  if (empty == 0 || full == 0) return false;
  daCommand(da_cmd::kSelectDisk, full);
  daCommand(da_cmd::kSelectPartition, 0);
  sourceBrowser->locateCurrentObject(true);
  daCommand(da_cmd::kSelectDisk, empty);
  daCommand(da_cmd::kSelectPartition, 0);
  diskBrowser->locateCurrentObject(true);
  return daQuery(da_qry::kDiskCount) == 2;
}

void FXVCloneWizard::bindTargetToSource() {
  diskadmin::EngineStateBracket saved({da_cmd::kJournalOff}, false);
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kStepMark, MarkTargetBound);
  daCommand(da_cmd::kSelectDisk, targetDisk());
  daCommand(da_cmd::kTakeGeometry, sourceDisk());
}

void FXVCloneWizard::prepareSummary() {
  diskadmin::EngineStateBracket saved({da_cmd::kJournalOff}, false);
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kStepMark, MarkSummary);
  daCommand(da_cmd::kSelectDisk, targetDisk());
  daCommand(da_cmd::kFinishPending, 0);
  daCommand(da_cmd::kCopyBootTrack, sourceDisk());
}

void FXVCloneWizard::wipeSourceDisk() {
  diskadmin::EngineStateBracket saved({diskadmin::SavedDisk, da_cmd::kJournalOff}, false);
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kSelectDisk, sourceDisk());
  daCommand(da_cmd::kEraseDisk, wipeMethod + 1);
}

void FXVCloneWizard::selectFirstPartition(intptr_t disk) {
  daCommand(da_cmd::kSelectDisk, disk);
  // The cursor keeps to the disk only inside its computer's filter; without it the walk would
  // reach the other disks' partitions first.
  daCommand(da_cmd::kListComputerFilter, daQuery(diskadmin::QueryComputer));
  daCommand(da_cmd::kListDiskFilter, disk);
  daCommand(da_cmd::kSelectPartition, 0);
  for (;;) {
    daCommand(da_cmd::kNextViewNode, 0);
    if (daQuery(diskadmin::QueryPartitionObject) == 0) return;
    if (daQuery(da_qry::kIsPartition) != 0 && daQuery(da_qry::kCurrentDisk) == disk) return;
  }
}

void FXVCloneWizard::scanSourceForLinux() {
  sourceHasLinux = 0;
  const auto* disk = daItemAs<FXVDaBrowserItem>(sourceBrowser->getCurrentItem());
  if (disk == nullptr || !FXVDaBrowserItem::isDiskKind(disk->kind)) return;
  std::unique_ptr<FXVBrowserIterator> children(sourceBrowser->createIterator(disk, 1));
  for (; children != nullptr && children->isValid(); children->next()) {
    auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(children->current()));
    if (holder == nullptr || !FXVDaBrowserItem::isPartitionKind(holder->kind)) continue;
    holder->load();
    const bool partition =
        holder->kind == FXVDaBrowserItem::KindPrimary || holder->kind == FXVDaBrowserItem::KindLogical;
    if (partition && holder->fsKind >= clone_wizard::kFirstLinuxFs &&
        holder->fsKind <= clone_wizard::kLastLinuxFs)
      sourceHasLinux = 1;
  }
}

void registerCloneWizard() {
  addStartedWizard({"clone_bootable", [](FXVSBShellWindow* window) -> FXDialogBox* {
                      return new FXVCloneWizard(window);
                    }});
}
