#pragma once
// One dimension of the matrix's grid during a layout or size query: each column's (or row's)
// size and whether every child in it asks to stretch, in fixed tables so that a layout
// allocates nothing. Placing turns the sizes into start positions in the same table, with the
// end of the last cell in the entry after it. Plain value, lives on the stack for one pass.

#include <cstdint>

#include "toolkit/windows/share_carry.h"
#include "toolkit/windows/window.h"

struct FXMatrixAxis {
  // 511 cells plus the end position.
  static constexpr int32_t TableSize = 512;

  FXMatrixAxis() {
    for (bool& mark : stretches) mark = true;
  }

  // The cell is at least `size`; a cell counts as used once it is non-zero.
  void take(int32_t cell, int32_t size) {
    if (size <= extent[cell]) return;
    if (extent[cell] == 0) ++used;
    extent[cell] = size;
  }

  // Sum of the cell sizes with `spacing` between used cells.
  int32_t total(int32_t spacing) const {
    int32_t sum = 0;
    for (int32_t cell = 0; cell < TableSize - 1; ++cell) sum += extent[cell];
    return used > 1 ? sum + (used - 1) * spacing : sum;
  }

  // Turns the sizes of the first `cells` cells into start positions from `origin`, the
  // stretching cells sharing out what `space` leaves after the fixed cells and the spacing.
  void place(int32_t cells, int32_t origin, int32_t space, int32_t spacing) {
    FXShareCarry shares;
    for (int32_t cell = 0; cell < cells; ++cell) {
      if (extent[cell] == 0) continue;
      if (stretches[cell]) {
        shares.sizeSum += extent[cell];
        ++shares.count;
      } else {
        space -= extent[cell];
      }
    }
    if (used > 1) space -= (used - 1) * spacing;
    shares.space = space;
    int32_t position = origin;
    for (int32_t cell = 0; cell < cells; ++cell) {
      const int32_t size = extent[cell];
      extent[cell] = position;
      if (size == 0) continue;
      position += (stretches[cell] ? shares.share(size) : size) + spacing;
    }
    extent[cells] = position;
  }

  // After place: the room of a cell, its start to the next start less the spacing.
  int32_t start(int32_t cell) const { return extent[cell]; }
  int32_t room(int32_t cell, int32_t spacing) const {
    return extent[cell + 1] - extent[cell] - spacing;
  }

  int32_t extent[TableSize] = {};
  bool stretches[TableSize];
  int32_t used = 0;
};

// The cell of each child in list order, stepped without a division per child: along the counted
// dimension, then on to the next row (or column) of the free one.
struct FXMatrixCellWalk {
  FXMatrixCellWalk(int32_t count, bool byColumns) : count(count), byColumns(byColumns) {}

  int32_t row() const { return byColumns ? free : counted; }
  int32_t column() const { return byColumns ? counted : free; }
  // The counted dimension never exceeds the tables; the free one may.
  bool hasCell() const { return free < FXMatrixAxis::TableSize - 1; }
  void next() {
    if (++counted < count) return;
    counted = 0;
    ++free;
  }

  const int32_t count;
  const bool byColumns;
  int32_t counted = 0;
  int32_t free = 0;
};

// The default sizes the measuring pass asked of the first children, so that the placing pass of
// the same layout does not ask them again; the rest are asked again. A default height is kept
// with the width it was asked for. Plain value, lives on the stack for one layout.
class FXMatrixMeasured {
 public:
  static constexpr int32_t Kept = 1024;

  int32_t keepWidth(int32_t index, int32_t defaultWidth) {
    if (index < Kept) kept[index].defaultWidth = defaultWidth;
    return defaultWidth;
  }
  int32_t keepHeight(int32_t index, int32_t forWidth, int32_t defaultHeight) {
    if (index < Kept) {
      kept[index].heightFor = forWidth;
      kept[index].defaultHeight = defaultHeight;
    }
    return defaultHeight;
  }
  // Only after keepWidth for the same child in this layout, where the index is kept.
  int32_t width(int32_t index, FXWindow* child) const {
    return index < Kept ? kept[index].defaultWidth : child->getDefaultWidth();
  }
  int32_t height(int32_t index, FXWindow* child, int32_t forWidth) {
    if (index < Kept && kept[index].heightFor == forWidth) return kept[index].defaultHeight;
    return child->getDefaultHeight(forWidth);
  }

 private:
  struct Sizes {
    int32_t defaultWidth;
    int32_t heightFor;
    int32_t defaultHeight;
  };
  Sizes kept[Kept];
};
