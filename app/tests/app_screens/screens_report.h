#pragma once
// The "@@" lines by which app_screens reports to the rescue-medium harness on the serial line,
// and the screen boxes of windows in them.

#include <cstdint>
#include <cstdio>
#include <string>

#include "toolkit/windows/window.h"

namespace screens {

inline void say(const std::string& line) {
  std::printf("@@ %s\n", line.c_str());
  std::fflush(stdout);
}

// "X Y W H" of the rectangle of window, on the screen.
inline std::string box(const FXWindow& window, int32_t x, int32_t y, int32_t width,
                       int32_t height) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  window.translateToScreen(screenX, screenY);
  return std::to_string(screenX) + " " + std::to_string(screenY) + " " + std::to_string(width) +
         " " + std::to_string(height);
}

inline std::string box(const FXWindow& window) {
  return box(window, 0, 0, window.getWidth(), window.getHeight());
}

}  // namespace screens
