// The file page: its selector over the descriptor's browser, Next only for an accepted entry, and
// the descriptor form that carries browser and options.
#include "wizards/framework/wizard_file_page.h"

#include "app/files/file_browser.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "wizards/framework/wizard_file_selector.h"

namespace {

constexpr uint32_t kFillBoth = 0xC00;

}  // namespace

FX_REGISTER_CLASS(FXVWizardFilePage, FXVWizardPage, nullptr);

FXVWizardFilePage::UserData::UserData(FXVFileBrowser* given, uint32_t selectorOptions)
    : browser(given), options(selectorOptions) {
  if (browser != nullptr) browser->AddRef();
}

FXVWizardFilePage::UserData::~UserData() {
  if (browser != nullptr) browser->Release();
}

void FXVWizardItemInfo::setFileUserData(FXVFileBrowser* browser, uint32_t options,
                                        const FXClassSlot* pageClass) {
  replaceUserData(new FXVWizardFilePage::UserData(browser, options), pageClass);
}

void FXVWizardFilePage::setUserData(Processor::RefObject* data) {
  auto* fileData = dynamic_cast<UserData*>(data);
  if (fileData == nullptr) return;
  fileBrowser = fileData->getBrowser();
  selectorOptions = fileData->getOptions();
}

int32_t FXVWizardFilePage::setup(const FXVWizardSetup& record) {
  if (FXVWizardPage::setup(record) == 0) return 0;
  createSelector();
  if (fileSelector != nullptr && wizard != nullptr)
    fileSelector->setAcceptButton(wizard->getNextButton());
  return 1;
}

void FXVWizardFilePage::createSelector() {
  fileSelector = new FXVWizardFileSelector(pageWindow, fileBrowser, nullptr, 0, selectorOptions,
                                           kFillBoth, this);
}

int32_t FXVWizardFilePage::canGoForward() {
  if (fileSelector == nullptr) return 0;
  return fileSelector->handle(this, fxsel(MsgCommand, FXVFileSelector::ID_ACCEPT), nullptr) == 1
             ? 1
             : 0;
}

void FXVWizardFilePage::onSelectionChanged(const FXVBrowserItem*) {}

void FXVWizardFilePage::showLocationNote(uint32_t) {}

FXVBrowserItem* FXVWizardFilePage::analyseItem(FXVBrowserItem* item) {
  auto* fileItem = dynamic_cast<FXVFileBrowserItem*>(item);
  if (fileSelector == nullptr || (item != nullptr && fileItem == nullptr)) {
    delete item;
    return nullptr;
  }
  return fileSelector->FXVFileSelector::proposeNewItem(fileItem);
}

int32_t FXVWizardFilePage::isAcceptable(const FXVBrowserItem* item) {
  return fileSelector != nullptr && fileSelector->acceptsItem(item) ? 1 : 0;
}

int32_t FXVWizardFilePage::confirmItem(const FXVBrowserItem* item) {
  return fileSelector != nullptr && fileSelector->confirmItem(item) ? 1 : 0;
}

int32_t FXVWizardFilePage::filterItem(const FXVBrowserItem*) { return 0; }

void FXVWizardFilePage::setNameFieldEnabled(bool enable) { fileSelector->enableNameField(enable); }

void FXVWizardFilePage::setNameText(const FXUnicodeString& text, bool select) {
  fileSelector->setFileNameText(text, select);
}

void FXVWizardFilePage::selectPath(const FXUnicodeString& path) { fileSelector->setFileName(path); }
