#include "wizards/mover/mover_wizard.h"

#include "appframe/velmora_app.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"
#include "toolkit/draw/png_image.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/mover/resize_partition_info.h"

static const FXMapEntry moverWizardMap[] = {
    fxmapentry<&FXVMoverWizard::onCancel>(MsgCommand, FXVMoverWizard::IdMoverCancel),
};
FX_REGISTER_ABSTRACT_CLASS(FXVMoverWizard, FXVWizardDialog, moverWizardMap);

FXVMoverWizard::FXVMoverWizard(FXWindow* owner, const FXUnicodeString& title,
                               FXIcon* bannerImage, FXIcon* sideImage, FXIcon* linkImage)
    : FXVWizardDialog(owner, title, bannerImage, sideImage, linkImage, FXUnicodeString(),
                      FXUnicodeString(), 0xE0720000, 10, 10, 500, 400, 4, 4) {
  diskBrowser = makeBrowser();
  workBrowser = makeBrowser();
  workBrowser->resetKindFilter(false, false);
  workBrowser->setKindInFilter(9, true, false);
}

FXVMoverWizard::~FXVMoverWizard() {
  releaseBrowser(diskBrowser);
  releaseBrowser(workBrowser);
}

void FXVMoverWizard::destroy() { FXVWizardDialog::destroy(); }
int32_t FXVMoverWizard::mapPageId(int32_t step) { return step; }
bool FXVMoverWizard::canGoBack(int32_t) { return true; }
void FXVMoverWizard::onEnterPage(int32_t) {}
bool FXVMoverWizard::canFinish() { return true; }
bool FXVMoverWizard::startWizard() { return false; }
void FXVMoverWizard::setJournalMark(int32_t mark) {
  DaProcessor::Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  DaProcessor::Engine().Command(da_cmd::kJournalOff, 0);
  DaProcessor::Engine().Command(da_cmd::kStepMark, mark);
  DaProcessor::Engine().Command(da_cmd::kPopValue, da_cmd::kJournalOff);
}
void FXVMoverWizard::rollBackToMark(int32_t) {
  DaProcessor::Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  DaProcessor::Engine().Command(da_cmd::kJournalOff, 0);
  DaProcessor::Engine().UndoToMark();
  DaProcessor::Engine().Command(da_cmd::kPopValue, da_cmd::kJournalOff);
  DaProcessor::Engine().Command(da_cmd::kFinishPending, 0);
}
intptr_t FXVMoverWizard::diskOf(const FXVBrowserItem* item) {
  const auto* disk = dynamic_cast<const FXVDaDisk*>(item);
  return disk != nullptr ? disk->disk : 0;
}
intptr_t FXVMoverWizard::targetDisk() const { return diskOf(diskBrowser->getCurrentItem()); }
intptr_t FXVMoverWizard::workDisk() const { return diskOf(workBrowser->getLocation()); }
bool FXVMoverWizard::isDiskEmpty(intptr_t) { return false; }
bool FXVMoverWizard::hasLayoutB(intptr_t) { return false; }
bool FXVMoverWizard::clearDisk(intptr_t) { return false; }
bool FXVMoverWizard::isHugeDisk(const FXVBrowserItem*) { return false; }
bool FXVMoverWizard::disableHugeDisks(FXVDaBrowser*) { return false; }
bool FXVMoverWizard::confirmLinuxWarning(FXWindow*) { return true; }
namespace {
constexpr int32_t kFsKindTable[FXVMoverWizard::FsKindRows] = {0, 8, 9, 6, 4, 3, 10, 1, 5, 2};
}
int32_t FXVMoverWizard::fsKindIndex(int32_t kind) {
  for (int32_t row = 0; row < FsKindRows; ++row)
    if (kFsKindTable[row] == kind) return row;
  return FsKindRows;
}
int32_t FXVMoverWizard::fsKindAt(int32_t row) {
  return row >= 0 && row < FsKindRows ? kFsKindTable[row] : 0;
}
const FXUnicodeString& FXVMoverWizard::fsKindCaption(int32_t) {
  static const FXUnicodeString none;
  return none;
}
const FXUnicodeString& FXVMoverWizard::fsKindHelp(int32_t row) { return fsKindCaption(row); }
void FXVMoverWizard::loadStaticData() {}
int32_t FXVMoverWizard::commitJournal(intptr_t, intptr_t) { return 0; }
int32_t FXVMoverWizard::onCancel(FXObject* sender, uint32_t selector, void* data) {
  return FXVWizardDialog::onCmdCancel(sender, selector, data);
}
void FXVMoverWizard::addSharedPages() {}
FXVDaBrowser* FXVMoverWizard::makeBrowser() {
  return new FXVDaBrowser(dynamic_cast<FXVelmoraApp*>(getApp()), nullptr, 0);
}
void FXVMoverWizard::releaseBrowser(FXVDaBrowser*& browser) {
  delete browser;
  browser = nullptr;
}
