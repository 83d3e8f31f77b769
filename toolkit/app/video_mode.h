#pragma once
// The screen mode the application asks for and runs in. The graphics layer may correct the three
// sizes when it opens or re-reads the screen, so they are kept as the integers it writes to.

#include <cstdint>

struct FXVideoMode {
  int32_t width = 800;
  int32_t height = 600;
  // Bits per pixel: 4 (planar), 8, 15, 16, 24 or 32.
  int32_t depth = 16;
  // Passed to the graphics layer as it is.
  int32_t extra = 0;
};
