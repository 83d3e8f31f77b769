#pragma once
// FXVWizardChoosePage: the page that a choice descriptor makes, built wholly from the descriptor's
// items and their subitems. The items and subitems belong to the descriptor and keep the values
// in the wizard's variables; the page only lays out their widgets, relays the widgets' reports
// into those variables and tells the wizard. A widget's message id carries its item and subitem
// index (10000 + (subitem << 8 | item)). GUI thread.

#include <cstdint>
#include <memory>

#include "appframe/wizard/wizard_page.h"

class FXVWizardBaseItem;
class FXVWizardBaseSubitem;

class FXVWizardChoosePage : public FXVWizardPage {
  FX_CLASS(FXVWizardChoosePage)

 public:

  FXVWizardChoosePage() = default;
  ~FXVWizardChoosePage() override;

  int32_t setup(const FXVWizardSetup& record) override;
  void release() override;
  void onShown() override;
  void onLeave() override;
  void setItems(FXVWizardBaseItem* first) override;

  FXVWizardBaseItem* getItems() const { return items; }
  // The item at that position of the list, or null.
  FXVWizardBaseItem* findItem(int32_t index) const;

  int32_t onChgReload(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelected(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeselected(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Left to derived pages; freed with the page.
  std::unique_ptr<int32_t[]> pageArray;

 private:
  // Builds one choice item's caption, frame and subitem widgets; answers the widget that asks
  // for the focus, else `focus`.
  FXWindow* buildChoiceItem(FXVWizardBaseItem* item, int32_t index, FXComposite* parent,
                            FXWindow* focus);
  // Selection and deselection notices: applied through the item's own operation, the wizard
  // told with the same type; always answered 1.
  int32_t relayNotice(FXObject* sender, uint32_t selector, void* data, bool selected);
  void refreshAll();

  FXVWizardBaseItem* items = nullptr;  // the descriptor's; not owned
};
