#pragma once
// FXVWizardFileSelector: the file selector of a wizard's file page. It reports every change of
// its accept state to the page and asks the page which items to list. Made and owned by the page
// window; GUI thread.

#include "app/files/file_selector.h"

class FXVWizardFilePage;

class FXVWizardFileSelector : public FXVFileSelector {
  FX_CLASS(FXVWizardFileSelector)

 public:
  // For the class registry only.
  FXVWizardFileSelector() = default;
  FXVWizardFileSelector(FXComposite* parent, FXVFileBrowser* browser, FXObject* target,
                        uint32_t selector, uint32_t style, uint32_t options,
                        FXVWizardFilePage* page);

  // The selector's own accept state first, then the page hears of the mask and the current item.
  void updateFromTarget(uint32_t mask) override;
  // The page's analysis of the item.
  FXVFileBrowserItem* proposeNewItem(FXVFileBrowserItem* item) override;
  // Whether the item is listed: the page decides.
  virtual int32_t filterItem(const FXVBrowserItem* item);

  FXVWizardFilePage* getPage() const { return page; }

 private:
  FXVWizardFilePage* page = nullptr;
};
