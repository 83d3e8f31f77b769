#pragma once
// A help request as the application's help display takes it: popup help shows the text beside
// the asking window at a screen position; other requests go to the installed help handler with
// a topic. Plain value.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXWindow;

struct FXVHelpRequest {
  static constexpr uint32_t FlagPopup = 0x2;

  FXUnicodeString topic;
  uint32_t flags = 0;
  FXWindow* window = nullptr;
  const char16_t* text = nullptr;  // NUL-terminated
  int16_t x = 0;
  int16_t y = 0;
};
