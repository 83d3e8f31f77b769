#pragma once
// FXVWizardFilePage: a wizard page holding a file selector over a file browser that the page's
// descriptor brings; base of the backup wizards' file pages. Next goes on only when the selector
// accepts its current entry (which may ask the user). The selector enables the wizard's Next
// button with the acceptability of the current entry. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_page.h"
#include "core/ref_object.h"

class FXVBrowserItem;
class FXVFileBrowser;
class FXVWizardFileSelector;

class FXVWizardFilePage : public FXVWizardPage {
  FX_CLASS(FXVWizardFilePage)

 public:
  // Selector options of a page whose descriptor gives none.
  static constexpr uint32_t DefaultSelectorOptions = 1548;

  // A file page descriptor's user data: the browser (one reference held) and the selector's
  // options.
  class UserData : public Processor::RefObject {
   public:
    UserData(FXVFileBrowser* browser, uint32_t options);
    void Destroy() override { delete this; }
    FXVFileBrowser* getBrowser() const { return browser; }
    uint32_t getOptions() const { return options; }

   protected:
    ~UserData() override;

   private:
    FXVFileBrowser* browser;
    uint32_t options;
  };

  FXVWizardFilePage() = default;

  int32_t setup(const FXVWizardSetup& record) override;
  int32_t canGoForward() override;
  void setUserData(Processor::RefObject* data) override;

  // Called by the selector after it updated its accept state.
  virtual void onSelectionChanged(const FXVBrowserItem* item);
  // Called by the selector after it updated itself for the browser's change mask, before
  // onSelectionChanged; nothing by default.
  virtual void showLocationNote(uint32_t mask);
  // Turns an item (or none) into the proposed new file: the selector's proposal by default. Takes
  // and deletes the item; the caller owns the result (null: none). May run on a worker thread.
  virtual FXVBrowserItem* analyseItem(FXVBrowserItem* item);
  // Makes the selector in the page window.
  virtual void createSelector();
  virtual int32_t isAcceptable(const FXVBrowserItem* item);
  // May ask the user, and refuse.
  virtual int32_t confirmItem(const FXVBrowserItem* item);
  // Whether the selector lists the item; 0 by default.
  virtual int32_t filterItem(const FXVBrowserItem* item);

  void setNameFieldEnabled(bool enable);
  void setNameText(const FXUnicodeString& text, bool select);
  void selectPath(const FXUnicodeString& path);

  FXVFileBrowser* getFileBrowser() const { return fileBrowser; }
  FXVWizardFileSelector* getFileSelector() const { return fileSelector; }
  uint32_t getSelectorOptions() const { return selectorOptions; }

 protected:
  FXVFileBrowser* fileBrowser = nullptr;  // the user data's
  FXVWizardFileSelector* fileSelector = nullptr;  // the page window's child
  uint32_t selectorOptions = DefaultSelectorOptions;
};
