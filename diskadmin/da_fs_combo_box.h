#pragma once
// The file-system choice of the operation dialog: every kind of the processor's file-system
// manager that the engine accepts for the pending operation, found by trying each kind and
// putting the pending operation back afterwards. GUI thread.

#include <cstdint>

#include "toolkit/controls/combo_box.h"

class FXVDaProcessor;

class FXVDaFSComboBox : public FXComboBox {
  FX_CLASS(FXVDaFSComboBox)

 public:
  // Object loading.
  FXVDaFSComboBox() = default;
  FXVDaFSComboBox(FXComposite* parent, FXVDaProcessor* owner, FXObject* target, uint32_t message,
                  uint32_t options);

  void updateFromTarget(uint32_t mask) override;

  FXVDaProcessor* getOwner() const { return owner; }

  int32_t onCmdChoose(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVDaProcessor* owner = nullptr;
};
