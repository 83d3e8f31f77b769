#pragma once
// The drive-letter choice of the operation dialog: the free letters C to Z, the partition's own
// letter, and "no letter". GUI thread.

#include <cstdint>

#include "toolkit/controls/combo_box.h"

class FXVDaLetterComboBox : public FXComboBox {
  FX_CLASS(FXVDaLetterComboBox)

 public:
  // Object loading.
  FXVDaLetterComboBox() = default;
  // The value of the "no letter" item, as the engine takes it.
  static constexpr int32_t NoLetter = 127;
  static constexpr int32_t MostRows = 10;

  FXVDaLetterComboBox(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options);

  void updateFromTarget(uint32_t mask) override;

  int32_t onCmdChoose(FXObject* sender, uint32_t selector, void* data);
};
