#include "appframe/wizard/wizard_page.h"

#include "toolkit/windows/shell.h"

namespace {

// The answers of the consent and text commands are the low byte of the operation's result.
int32_t lowByte(int32_t result) { return result & 0xff; }

}  // namespace

static const FXMapEntry wizardPageMap[] = {
    fxmapentry<&FXVWizardPage::onCmdSetup>(MsgCommand, FXVWizardPage::IdSetup),
    fxmapentry<&FXVWizardPage::onCmdRelease>(MsgCommand, FXVWizardPage::IdRelease),
    fxmapentry<&FXVWizardPage::onCmdHelp>(MsgCommand, FXVWizardPage::IdHelp),
    fxmapentry<&FXVWizardPage::onCmdNext>(MsgCommand, FXVWizardPage::IdNext),
    fxmapentry<&FXVWizardPage::onCmdBack>(MsgCommand, FXVWizardPage::IdBack),
    fxmapentry<&FXVWizardPage::onCmdCancel>(MsgCommand, FXVWizardPage::IdCancel),
    fxmapentry<&FXVWizardPage::onCmdTitle>(MsgCommand, FXVWizardPage::IdTitle),
    fxmapentry<&FXVWizardPage::onCmdDescription>(MsgCommand, FXVWizardPage::IdDescription),
    fxmapentry<&FXVWizardPage::onCmdShown>(MsgCommand, FXVWizardPage::IdShown),
    fxmapentry<&FXVWizardPage::onCmdLeft>(MsgCommand, FXVWizardPage::IdLeft),
};
FX_REGISTER_ABSTRACT_CLASS(FXVWizardPage, FXId, wizardPageMap);

FXVWizardPage::FXVWizardPage() = default;

FXVWizardPage::~FXVWizardPage() = default;

int32_t FXVWizardPage::setup(const FXVWizardSetup& record) {
  wizard = record.wizard;
  pageId = int32_t(record.pageId);
  pageWindow = record.pageWindow;
  target = record.target;
  messageId = int32_t(record.messageId);
  return 1;
}

void FXVWizardPage::release() {}
int32_t FXVWizardPage::canHelp() { return 1; }
int32_t FXVWizardPage::canGoForward() { return 1; }
int32_t FXVWizardPage::canGoBack() { return 1; }
int32_t FXVWizardPage::canCancel() { return 1; }
int32_t FXVWizardPage::getTitle(FXUnicodeString*) { return 0; }
int32_t FXVWizardPage::getDescription(FXUnicodeString*) { return 0; }
void FXVWizardPage::onShown() {}
void FXVWizardPage::onLeave() {}
void FXVWizardPage::setItems(FXVWizardBaseItem*) {}
void FXVWizardPage::setUserData(Processor::RefObject*) {}
void FXVWizardPage::setPageData(uintptr_t word) { pageData = word; }

uint32_t FXVWizardPage::shellKey(int32_t key) const {
  return (uint32_t(pageId) << 16) | (uint32_t(key) & 0xffffu);
}

void FXVWizardPage::addWindowText(int32_t key, FXWindow* window, int32_t text) {
  if (pageWindow == nullptr) return;
  auto* shell = static_cast<FXShell*>(pageWindow->getShell());
  shell->addShellValue(shellKey(key), window, text);
}

void FXVWizardPage::setWindowText(int32_t key, int32_t text) {
  if (pageWindow == nullptr) return;
  auto* shell = static_cast<FXShell*>(pageWindow->getShell());
  shell->setShellValue(shellKey(key), text);
}

int32_t FXVWizardPage::onCmdSetup(FXObject*, uint32_t, void* data) {
  return lowByte(setup(*static_cast<const FXVWizardSetup*>(data)));
}

int32_t FXVWizardPage::onCmdRelease(FXObject*, uint32_t, void*) {
  release();
  return 1;
}

int32_t FXVWizardPage::onCmdHelp(FXObject*, uint32_t, void*) { return lowByte(canHelp()); }
int32_t FXVWizardPage::onCmdNext(FXObject*, uint32_t, void*) { return lowByte(canGoForward()); }
int32_t FXVWizardPage::onCmdBack(FXObject*, uint32_t, void*) { return lowByte(canGoBack()); }
int32_t FXVWizardPage::onCmdCancel(FXObject*, uint32_t, void*) { return lowByte(canCancel()); }

int32_t FXVWizardPage::onCmdTitle(FXObject*, uint32_t, void* data) {
  return lowByte(getTitle(static_cast<FXUnicodeString*>(data)));
}

int32_t FXVWizardPage::onCmdDescription(FXObject*, uint32_t, void* data) {
  return lowByte(getDescription(static_cast<FXUnicodeString*>(data)));
}

int32_t FXVWizardPage::onCmdShown(FXObject*, uint32_t, void*) {
  onShown();
  return 0;
}

int32_t FXVWizardPage::onCmdLeft(FXObject*, uint32_t, void*) {
  onLeave();
  return 0;
}
