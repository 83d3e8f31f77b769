#pragma once
// The primary-or-logical choice of the operation dialog, over the pending operation's primary
// flag. Disabled while the engine fixes that flag itself. GUI thread.

#include <cstdint>

#include "toolkit/controls/combo_box.h"

class FXVDaPTComboBox : public FXComboBox {
  FX_CLASS(FXVDaPTComboBox)

 public:
  // Object loading.
  FXVDaPTComboBox() = default;
  FXVDaPTComboBox(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options);

  void updateFromTarget(uint32_t mask) override;

  int32_t onCmdChoose(FXObject* sender, uint32_t selector, void* data);
};
