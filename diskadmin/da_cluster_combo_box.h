#pragma once
// The cluster-size choice of the operation dialog: the engine's default and every power of two
// from 1 to 128 sectors that the engine accepts for the pending operation's file system, found
// by trying each and putting the pending choice back afterwards. Only the resizable kinds have
// a choice. GUI thread.

#include <cstdint>

#include "toolkit/controls/combo_box.h"

class FXVDaClusterComboBox : public FXComboBox {
  FX_CLASS(FXVDaClusterComboBox)

 public:
  // Object loading.
  FXVDaClusterComboBox() = default;
  FXVDaClusterComboBox(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options);

  void updateFromTarget(uint32_t mask) override;

  int32_t onCmdChoose(FXObject* sender, uint32_t selector, void* data);

 private:
  void listSizes();
};
