// The wizard file selector's two hooks into its page.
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
  if (page != nullptr) page->onSelectionChanged(getBrowser()->getCurrentItem());
}

int32_t FXVWizardFileSelector::filterItem(const FXVBrowserItem* item) {
  return page != nullptr ? page->filterItem(item) : 0;
}
