#include "wizards/mover/mover_wizard.h"

#include "diskadmin/da_browser.h"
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
                      FXUnicodeString(), 0xE0720000, 10, 10, 500, 400, 4, 4) {}

FXVMoverWizard::~FXVMoverWizard() = default;

void FXVMoverWizard::destroy() { FXVWizardDialog::destroy(); }
int32_t FXVMoverWizard::mapPageId(int32_t step) { return step; }
bool FXVMoverWizard::canGoBack(int32_t) { return true; }
void FXVMoverWizard::onEnterPage(int32_t) {}
bool FXVMoverWizard::canFinish() { return true; }
bool FXVMoverWizard::startWizard() { return false; }
void FXVMoverWizard::setJournalMark(int32_t) {}
void FXVMoverWizard::rollBackToMark(int32_t) {}
intptr_t FXVMoverWizard::diskOf(const FXVBrowserItem*) { return 0; }
intptr_t FXVMoverWizard::targetDisk() const { return 0; }
intptr_t FXVMoverWizard::workDisk() const { return 0; }
bool FXVMoverWizard::isDiskEmpty(intptr_t) { return false; }
bool FXVMoverWizard::hasLayoutB(intptr_t) { return false; }
bool FXVMoverWizard::clearDisk(intptr_t) { return false; }
bool FXVMoverWizard::isHugeDisk(const FXVBrowserItem*) { return false; }
bool FXVMoverWizard::disableHugeDisks(FXVDaBrowser*) { return false; }
bool FXVMoverWizard::confirmLinuxWarning(FXWindow*) { return true; }
int32_t FXVMoverWizard::fsKindIndex(int32_t) { return FsKindRows; }
int32_t FXVMoverWizard::fsKindAt(int32_t) { return 0; }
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
FXVDaBrowser* FXVMoverWizard::makeBrowser() { return nullptr; }
void FXVMoverWizard::releaseBrowser(FXVDaBrowser*& browser) { browser = nullptr; }
