#pragma once
// A message-box request as the widgets library's message box takes it. All texts empty and all
// numbers 0 at construction. Plain value.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXIcon;
class FXWindow;

struct FXVMessageBoxParams {
  FXWindow* parent = nullptr;
  // Bits 0-2 the kind 1 to 4; 0x8 offers the check box that stops the box from showing again;
  // 0x10 wants a countdown; 0x20 shows no buttons and waits for the countdown.
  uint32_t kind = 0;
  FXUnicodeString text;
  FXUnicodeString caption;
  // Bit b gives the button that answers 1 << b; the default button's index in bits 28-31.
  uint32_t buttons = 0;
  FXIcon* icon = nullptr;
  // Custom button captions separated by TAB.
  FXUnicodeString buttonCaptions;
  // The setting behind the check box, and the check box's text.
  FXUnicodeString settingKey;
  FXUnicodeString checkText;
  // Seconds before the box answers by itself; 0: none, or 15 with kind bit 0x10.
  uint32_t countdown = 0;
  // Pattern of the countdown line, {0} the seconds left; empty: the catalogue's.
  FXUnicodeString countdownText;
};
