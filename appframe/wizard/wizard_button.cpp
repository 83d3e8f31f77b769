#include "appframe/wizard/wizard_button.h"

FXVWizardButton::FXVWizardButton(FXComposite* parent, const FXUnicodeString& text,
                                 FXObject* target, uint32_t selector, uint32_t options,
                                 int32_t padding)
    : FXButton(parent, text, nullptr, target, selector, options, 0, 0, 0, 0, padding, padding,
               padding, padding) {}

void FXVWizardButton::enable() {
  state_ |= Wanted;
  if ((state_ & Held) == 0) FXButton::enable();
}

void FXVWizardButton::disable() {
  state_ &= ~uint32_t(Wanted);
  FXButton::disable();
}

void FXVWizardButton::hold() {
  state_ |= Held;
  FXButton::disable();
}

void FXVWizardButton::release() {
  state_ &= ~uint32_t(Held);
  if ((state_ & Wanted) != 0) FXButton::enable();
}
