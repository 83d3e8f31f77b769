#pragma once
// The wizard's push button: its enabling survives the wizard's holding of the buttons during a
// page transition. Bit 0 of the enable state is the wish of the last enable or disable, bit 1
// the wizard's hold; the button is enabled only when wished and not held. It has no class record
// of its own. The parent owns it. GUI thread only.

#include <cstdint>

#include "toolkit/controls/button.h"

class FXVWizardButton : public FXButton {
 public:
  enum : uint32_t { Wanted = 0x1, Held = 0x2 };

  FXVWizardButton(FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                  uint32_t selector, uint32_t options, int32_t padding);

  // Record the wish; while held only the wish changes.
  void enable() override;
  void disable() override;
  // Disables the window, keeping the wish.
  void hold();
  // Applies the wish.
  void release();

  uint32_t enableState() const { return state_; }

 private:
  uint32_t state_ = Wanted;
};
