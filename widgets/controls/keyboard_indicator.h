#pragma once
// A small label in the screen's bottom-right corner that names the keyboard layout in use and
// follows the Ctrl+Shift switch. The application makes one on its root window when the graphics
// layer knows more than one layout. GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"

class FXVKeyboardIndicator : public FXLabel {
  FX_CLASS(FXVKeyboardIndicator)

 public:
  // The catalogue slot of the tooltip.
  static constexpr int TipTextSlot = 1268;
  // The options the application creates it with on the root window.
  static constexpr uint32_t RootOptions = 0x3014;

  // For the factory.
  FXVKeyboardIndicator();
  // Reads "EN" unless the keyboard has a current layout.
  FXVKeyboardIndicator(FXComposite* parent, uint32_t options);

  // The application's maker (its keyboardIndicator slot): one on `parent` with the root's
  // options, answering with `identifier`; the application places it.
  static FXWindow* make(FXComposite* parent, uint32_t identifier);

  // Data: the new layout's name, NUL-terminated UTF-16.
  int32_t onKeyboardLayout(FXObject* sender, uint32_t selector, void* data);
};
