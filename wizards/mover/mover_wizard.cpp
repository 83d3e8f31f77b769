#include "wizards/mover/mover_wizard.h"

#include <array>
#include <memory>

#include "appframe/browser/browser_item.h"
#include "appframe/message_box_params.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_page.h"
#include "toolkit/layout/packer.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "files/resource_store.h"
#include "operations/callback.h"
#include "toolkit/draw/png_image.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/mover/resize_partition_info.h"
#include "wizards/safehold/journal_probe.h"
#include "wizards/safehold/manage_wizard_callback.h"

using diskadmin::daCommand;
using diskadmin::daQuery;

namespace {

// The engine's value stack: 60 pushes a setting (139 a marker), 59 restores (139: to the marker).
constexpr int kQueryLayoutLetter = 200;
constexpr int kQueryDiskCount = 201;
constexpr int kQueryIsPartition = 231;
constexpr int kLetterB = 66;
constexpr uint32_t kStyleWithHelp = 0xF2720000;
constexpr uint32_t kStyleWithoutHelp = 0xE0720000;
constexpr uint32_t kAttentionTransparent = 0xff000000;
constexpr uint32_t kComputerWithProgress = 3;
constexpr int kTooFewDisksText = 1634;
constexpr int kTooFewDisksCaption = 1635;

struct FsKindRow {
  int32_t kind;
  int caption;
  int help;
};
constexpr std::array<FsKindRow, FXVMoverWizard::FsKindRows> kFsKindTable{{
    {0, 484, 485},
    {8, 460, 461},
    {9, 462, 463},
    {6, 486, 487},
    {4, 456, 457},
    {3, 458, 459},
    {10, 479, 480},
    {1, 490, 491},
    {5, 502, 503},
    {2, 471, 472},
}};

// Read once for every mover wizard; kept until exit.
struct StaticData {
  bool loaded = false;
  std::unique_ptr<uint8_t[]> attention;
  size_t attentionLength = 0;
  std::array<FXUnicodeString, FXVMoverWizard::FsKindRows> captions;
  std::array<FXUnicodeString, FXVMoverWizard::FsKindRows> helps;
};

StaticData& staticData() {
  static StaticData data;
  return data;
}


void tellUser(FXWindow* parent, int text, int caption) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = 1;
  request.text = diskadmin::catalogue(text);
  if (caption != 0) request.caption = diskadmin::catalogue(caption);
  showWizardBox(request);
}

FXVDaApp* daApp(FXApp* application) { return dynamic_cast<FXVDaApp*>(application); }

}  // namespace

static const FXMapEntry moverWizardMap[] = {
    fxmapentry<&FXVMoverWizard::onCancel>(MsgCommand, FXVMoverWizard::IdMoverCancel),
    fxmapentry<&FXVMoverWizard::onCloseWindow>(MsgClose, 0),
};
FX_REGISTER_ABSTRACT_CLASS(FXVMoverWizard, FXVWizardDialog, moverWizardMap);

FXVMoverWizard::FXVMoverWizard(FXWindow* owner, const FXUnicodeString& title, FXIcon* bannerImage,
                               FXIcon* sideImage, FXIcon* linkImage)
    : FXVWizardDialog(
          owner, title, bannerImage, sideImage, linkImage, FXUnicodeString(), FXUnicodeString(),
          owner->getApp()->hasHelp() ? kStyleWithHelp : kStyleWithoutHelp, 10, 10, 500, 400, 4, 4) {
  loadStaticData();
  callback = std::make_unique<FXVMoverCallback>(daApp(getApp()));
  const StaticData& data = staticData();
  if (data.attention != nullptr)
    attentionIcon = std::make_unique<FXPNGIcon>(getApp(), data.attention.get(),
                                                data.attentionLength, kAttentionTransparent, 0);
  diskBrowser = makeBrowser();
  workBrowser = makeBrowser();
  // Only free regions can be chosen on the work disk; the filter enables, it does not hide.
  workBrowser->resetKindFilter(false, false);
  workBrowser->setKindInFilter(FXVDaBrowserItem::KindUnallocated, true, false);
  addSharedPages();
}

FXVMoverWizard::~FXVMoverWizard() {
  // The pages' views hold the browsers: they go before the browsers are released.
  for (FXVWizardItemInfo* entry = pageList; entry != nullptr; entry = entry->next) {
    delete entry->pageWindow;
    entry->pageWindow = nullptr;
    delete entry->pageObject;
    entry->pageObject = nullptr;
  }
  records.clear();
  attentionIcon.reset();
  callback.reset();
  releaseBrowser(sourceBrowser);
  releaseBrowser(diskBrowser);
  releaseBrowser(workBrowser);
}

FXVDaBrowser* FXVMoverWizard::makeBrowser() {
  return new FXVDaBrowser(dynamic_cast<FXVelmoraApp*>(getApp()), nullptr, 0);
}

void FXVMoverWizard::releaseBrowser(FXVDaBrowser*& browser) {
  if (browser != nullptr) browser->Release();
  browser = nullptr;
}

void FXVMoverWizard::loadStaticData() {
  StaticData& data = staticData();
  if (data.loaded) return;
  data.loaded = true;
  data.attention = ReadResource("attention.png", data.attentionLength);
  for (int32_t row = 0; row < FsKindRows; ++row) {
    data.captions[size_t(row)] = diskadmin::catalogue(kFsKindTable[size_t(row)].caption);
    data.helps[size_t(row)] = diskadmin::catalogue(kFsKindTable[size_t(row)].help);
  }
}

int32_t FXVMoverWizard::fsKindIndex(int32_t kind) {
  for (int32_t row = 0; row < FsKindRows; ++row)
    if (kFsKindTable[size_t(row)].kind == kind) return row;
  return FsKindRows;
}

int32_t FXVMoverWizard::fsKindAt(int32_t row) {
  if (row < 0 || row >= FsKindRows) return 0;
  return kFsKindTable[size_t(row)].kind;
}

const FXUnicodeString& FXVMoverWizard::fsKindCaption(int32_t row) {
  static const FXUnicodeString none;
  if (row < 0 || row >= FsKindRows) return none;
  return staticData().captions[size_t(row)];
}

const FXUnicodeString& FXVMoverWizard::fsKindHelp(int32_t row) {
  static const FXUnicodeString none;
  if (row < 0 || row >= FsKindRows) return none;
  return staticData().helps[size_t(row)];
}

int32_t FXVMoverWizard::mapPageId(int32_t step) {
  switch (step) {
    case StepWelcome:
      return PageWelcome;
    case StepSummary:
      return PageSummary;
    case StepLayoutFailed:
      return PageLayoutFailed;
    case StepNothingQueued:
      return PageNothingQueued;
    default:
      return AfterLast;
  }
}

void FXVMoverWizard::destroy() {
  if (callbackPushed != 0) {
    DaProcessor::PopCallback(callback.get());
    callbackPushed = 0;
  }
  FXVWizardDialog::destroy();
}

bool FXVMoverWizard::canGoBack(int32_t) {
  FXVDaApp* app = daApp(getApp());
  const int32_t busy = app != nullptr ? app->beginBusy() : 0;
  const int32_t step = getCurrentPageId();
  if (step == StepLayoutFailed || step == StepNothingQueued) commitOnFinish = 1;
  if (app != nullptr) app->endBusy(busy);
  return true;
}

void FXVMoverWizard::onEnterPage(int32_t step) {
  // Finish on an end page only closes the wizard.
  if (step == StepLayoutFailed || step == StepNothingQueued) commitOnFinish = 0;
  if (step == StepSummary && canFinish() && getNextButton() != nullptr) getNextButton()->enable();
}

bool FXVMoverWizard::canFinish() { return true; }

bool FXVMoverWizard::startWizard() {
  FXVDaApp* app = daApp(getApp());
  if (app != nullptr && !app->openComputerWithProgress(kComputerWithProgress)) return false;
  // The first wizard of a run may have made its browsers before the computer was attached.
  for (FXVDaBrowser* browser : {sourceBrowser, diskBrowser, workBrowser})
    if (browser != nullptr) browser->rootAtCurrentComputer();
  if (callbackPushed == 0) {
    callbackPushed = 1;
    DaProcessor::PushCallback(callback.get());
  }
  if (daQuery(kQueryDiskCount) < 2) {
    tellUser(this, kTooFewDisksText, kTooFewDisksCaption);
    return false;
  }
  // A partition left current (the main window's choice, an earlier wizard's loop) would make the
  // located object that partition instead of the disk.
  if (sourceBrowser != nullptr) {
    daCommand(da_cmd::kSelectNthDisk, 1);
    daCommand(da_cmd::kSelectPartition, 0);
    sourceBrowser->locateCurrentObject(false);
  }
  daCommand(da_cmd::kSelectNthDisk, 2);
  daCommand(da_cmd::kSelectPartition, 0);
  diskBrowser->locateCurrentObject(false);
  disableHugeDisks(diskBrowser);
  return true;
}

void FXVMoverWizard::setJournalMark(int32_t mark) {
  daCommand(da_cmd::kPushValue, da_cmd::kJournalOff);
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kStepMark, mark);
  daCommand(da_cmd::kPopValue, da_cmd::kJournalOff);
}

void FXVMoverWizard::rollBackToMark(int32_t mark) {
  getApp()->beginWaitCursor();
  std::unique_ptr<FXVBrowserItem> remembered(FXVDaBrowser::findDaItemForEngineSelection());
  wizards::withEngineBesideGui([mark] { undoJournalToMark(mark); });
  if (const auto* item = daItemAs<FXVDaBrowserItem>(remembered.get())) item->selectInEngine();
  remembered.reset();
  getApp()->endWaitCursor();
}

void FXVMoverWizard::undoJournalToMark(int32_t mark) {
  daCommand(da_cmd::kPushValue, da_cmd::kJournalOff);
  daCommand(da_cmd::kJournalOff, 0);
  wizards::JournalProbe& journal = wizards::journal();
  while (journal.lastMarkValue() != mark) {
    const intptr_t valueBefore = journal.lastMarkValue();
    const intptr_t positionBefore = journal.undoPosition();
    DaProcessor::Engine().UndoToMark();
    // A journal that no longer moves has no such mark.
    if (journal.lastMarkValue() == valueBefore && journal.undoPosition() == positionBefore) break;
  }
  DaProcessor::Engine().UndoToMark();
  daCommand(da_cmd::kPopValue, da_cmd::kJournalOff);
  daCommand(da_cmd::kFinishPending, 0);
}

intptr_t FXVMoverWizard::diskOf(const FXVBrowserItem* item) {
  const auto* disk = daItemAs<FXVDaDisk>(item);
  if (disk == nullptr || !FXVDaBrowserItem::isDiskKind(disk->getKind())) return 0;
  return disk->disk;
}

intptr_t FXVMoverWizard::targetDisk() const {
  return diskBrowser != nullptr ? diskOf(diskBrowser->getCurrentItem()) : 0;
}

intptr_t FXVMoverWizard::workDisk() const {
  return workBrowser != nullptr ? diskOf(workBrowser->getLocation()) : 0;
}

bool FXVMoverWizard::isDiskEmpty(intptr_t disk) {
  diskadmin::EngineStateBracket saved({diskadmin::SavedDisk, diskadmin::SavedCursorDisk, diskadmin::SavedPartition,
                      da_cmd::kListComputerFilter}, false);
  daCommand(da_cmd::kSelectDisk, disk);
  // The cursor keeps to the disk only inside its computer's filter; without it the walk would
  // see every disk's partitions.
  daCommand(da_cmd::kListComputerFilter, daQuery(diskadmin::QueryComputer));
  daCommand(da_cmd::kListDiskFilter, disk);
  if (daQuery(kQueryLayoutLetter) != 0) return false;
  daCommand(da_cmd::kSelectPartition, 0);
  for (;;) {
    daCommand(da_cmd::kNextViewNode, 0);
    if (daQuery(diskadmin::QueryPartitionObject) == 0) return true;
    if (daQuery(kQueryIsPartition) != 0) return false;
  }
}

bool FXVMoverWizard::hasLayoutB(intptr_t disk) {
  diskadmin::EngineStateBracket saved({diskadmin::SavedComputer, diskadmin::SavedDisk, diskadmin::SavedPartition}, false);
  daCommand(da_cmd::kSelectDisk, disk);
  return daQuery(kQueryLayoutLetter) == kLetterB;
}

bool FXVMoverWizard::clearDisk(intptr_t disk) {
  diskadmin::EngineStateBracket saved({diskadmin::SavedDisk, da_cmd::kJournalOff}, false);
  daCommand(da_cmd::kSelectDisk, disk);
  if (DaProcessor::Engine().Command(da_cmd::kLockDiskPartitions, 1) == 0) return false;
  daCommand(da_cmd::kJournalOff, 0);
  daCommand(da_cmd::kStepMark, MarkDiskCleared);
  daCommand(da_cmd::kSelectDisk, disk);
  daCommand(da_cmd::kEraseDisk, 0);
  return true;
}

bool FXVMoverWizard::isHugeDisk(const FXVBrowserItem* item) {
  auto* disk = const_cast<FXVDaDisk*>(daItemAs<FXVDaDisk>(item));
  if (disk == nullptr) return false;
  if (!disk->isLoaded()) disk->load();
  return (disk->flags & FXVDaBrowserItem::FlagHugeDisk) != 0;
}

bool FXVMoverWizard::disableHugeDisks(FXVDaBrowser* browser) {
  if (browser == nullptr) return false;
  bool disabled = false;
  bool currentDisabled = false;
  // The computer's disks.
  std::unique_ptr<FXVBrowserIterator> disks(browser->createIterator(nullptr, 1));
  if (!disks) return false;
  for (; disks->isValid(); disks->next()) {
    const FXVBrowserItem* item = disks->current();
    if (item == nullptr || !isHugeDisk(item)) continue;
    browser->setItemEnabled(item, false, true);
    disabled = true;
    const FXVBrowserItem* current = browser->getCurrentItem();
    if (current != nullptr && diskOf(current) == diskOf(item)) currentDisabled = true;
  }
  disks.reset();
  if (currentDisabled) {
    browser->setCurrentItem(nullptr, true);
    tellUser(this, HugeDiskText, 0);
  }
  return disabled;
}

bool FXVMoverWizard::confirmLinuxWarning(FXWindow* owner) { return ::confirmLinuxWarning(owner); }

int32_t FXVMoverWizard::commitJournal(intptr_t source, intptr_t target) {
  FXVDaApp* app = daApp(getApp());
  // The program's own volume handlers would hold the locks the commit needs.
  for (intptr_t disk : {source, target})
    if (disk != 0) wizards::releaseVolumesOnDisk(disk);
  callback->activate(source, target);
  const int32_t result = app != nullptr ? app->commit() : DaCommitNotStarted;
  callback->powerOffAfterCommit();
  return result;
}

void FXVMoverWizard::discardQueued() {
  if (callbackPushed == 0) return;
  // The open edit is not in the journal: the rewind alone would leave it on the disk's model.
  endLoopEdit();
  // Every operation the wizard queued goes with the journal back to its start. The rewind relocks
  // the disks' volumes through the engine's callbacks, so not with the GUI lock held.
  wizards::withEngineBesideGui([] { wizards::journal().undoToStart(); });
}

int32_t FXVMoverWizard::onCancel(FXObject* sender, uint32_t selector, void* data) {
  discardQueued();
  return FXVWizardDialog::onCmdCancel(sender, selector, data);
}

int32_t FXVMoverWizard::onCloseWindow(FXObject* sender, uint32_t selector, void* data) {
  const bool wasShown = isShown();
  const int32_t handled = FXVWizardDialog::onClose(sender, selector, data);
  // Only a close that took the wizard away throws its work away; a page may keep it open.
  if (wasShown && !isShown()) discardQueued();
  return handled;
}
