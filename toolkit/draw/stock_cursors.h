#pragma once
// The built-in cursor pictures, one per stock kind. A picture is width x height characters, row
// by row from the top: '#' black, '%' dark grey, '*' light grey, '+' white, each inside the mask;
// a blank is outside it.

#include <cstdint>

struct FXStockCursorPicture {
  uint16_t width;
  uint16_t height;
  uint16_t hotX;
  uint16_t hotY;
  const char* const* rows;
};

// Stock kinds 1 to 12 (1 is the arrow of kind 2, 12 the hourglass of kind 4).
constexpr uint32_t FXStockCursorLastKind = 12;

// The picture of a stock kind, or none for a kind outside 1 to 12.
const FXStockCursorPicture* fxstockcursor(uint32_t kind);
