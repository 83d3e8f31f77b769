#pragma once
// What a shell or a window hands the application when help is asked for: a shell's help topic
// (kind 0) or a window's value in its shell's table with the window's screen position (kind 3).
// Fields a kind does not use carry no meaning. Plain value.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXWindow;

struct FXHelpRequest {
  static constexpr uint32_t KindTopic = 0;
  static constexpr uint32_t KindValue = 3;

  FXUnicodeString text;
  uint32_t kind = KindTopic;
  FXWindow* shell = nullptr;
  int32_t topic = 0;
  int32_t value = 0;
  int16_t x = 0;
  int16_t y = 0;
};
