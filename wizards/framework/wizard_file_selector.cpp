// The wizard file selector's hooks into its page.
#include "wizards/framework/wizard_file_selector.h"

#include "app/files/file_browser.h"
#include "wizards/framework/wizard_file_page.h"

FX_REGISTER_CLASS(FXVWizardFileSelector, FXVFileSelector, nullptr);

FXVWizardFileSelector::FXVWizardFileSelector(FXComposite* parent, FXVFileBrowser* browser,
                                             FXObject* target, uint32_t selector, uint32_t style,
                                             uint32_t options, FXVWizardFilePage* owner)
    : FXVFileSelector(parent, browser, target, selector, style, options), page(owner) {}

void FXVWizardFileSelector::updateFromTarget(uint32_t mask) {
  FXVFileSelector::updateFromTarget(mask);
  if (page == nullptr) return;
  page->showLocationNote(mask);
  page->onSelectionChanged(getBrowser()->getCurrentItem());
}

FXVFileBrowserItem* FXVWizardFileSelector::proposeNewItem(FXVFileBrowserItem* item) {
  if (page == nullptr) return FXVFileSelector::proposeNewItem(item);
  FXVBrowserItem* proposed = page->analyseItem(item);
  if (proposed == nullptr) return nullptr;
  if (auto* file = dynamic_cast<FXVFileBrowserItem*>(proposed)) return file;
  delete proposed;
  return nullptr;
}

int32_t FXVWizardFileSelector::filterItem(const FXVBrowserItem* item) {
  return page != nullptr ? page->filterItem(item) : 0;
}
