#pragma once
// The partition resizer as a wizard subitem: the resizer (not its packer) is the widget, and
// showing the page re-reads the bar from the engine with the page's mask. GUI thread.

#include <cstdint>

#include "diskadmin/wizard/da_wizard_subitem.h"

class FXVDaResizer;

class FXVWizardDaResizer : public FXVWizardDABaseSubitem {
 public:
  explicit FXVWizardDaResizer(uint32_t widgetOptions);
  FXWindow* createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) override;
  // The resizer's update with the flag's bits and 0x400 (read the bar from the engine); 0x11 in
  // the flag also finds the partition it shows again.
  void writeValue(int32_t flag) override;
  FXVDaResizer* resizer() const;
};
