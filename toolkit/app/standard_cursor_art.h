#pragma once
// The standard cursors' art, drawn at build time (toolkit/artmaker) and embedded in the library.

#include <cstdint>

struct FXStandardCursorArt {
  // A PNG picture, or a bitmap cursor's source bits followed by its mask bits; none (size 0)
  // for a cursor without art of its own.
  const uint8_t* data;
  uint32_t size;
};

// Indexed by standard cursor, then the wait cursor.
extern const FXStandardCursorArt kFXStandardCursorArt[24];
