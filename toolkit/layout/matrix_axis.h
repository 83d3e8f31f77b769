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
  // Starting at list index `index`.
  FXMatrixCellWalk(int32_t count, bool byColumns, int32_t index)
      : count(count), byColumns(byColumns), counted(index % count), free(index / count) {}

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

// What the measuring pass learnt of each shown child, in list order, for the placing pass: the
// child, its hints and cell, and the default sizes it was asked (a default height with the width
// it was asked for), so that placing walks a table instead of the children and asks nothing
// twice. A child without a cell has row -1. Holds the first `Kept` shown children; the placing
// pass walks the list again from `rest` for any after them. Plain value, lives on the stack for
// one layout.
struct FXMatrixCell {
  FXWindow* child;
  uint32_t hints;
  int16_t row;
  int16_t column;
  int32_t defaultWidth;
  int32_t heightFor;
  int32_t defaultHeight;
};

class FXMatrixMeasured {
 public:
  static constexpr int32_t Kept = 1024;

  // The entry to fill for the shown child at list `index`; once the table is full, a scratch
  // entry, and `rest` is the first child not kept, at list `restIndex`.
  FXMatrixCell& take(FXWindow* child, int32_t index) {
    if (used < Kept) return cells[used++];
    if (rest == nullptr) {
      rest = child;
      restIndex = index;
    }
    return scratch;
  }
  const FXMatrixCell* begin() const { return cells; }
  const FXMatrixCell* end() const { return cells + used; }

  FXWindow* rest = nullptr;
  int32_t restIndex = 0;

 private:
  FXMatrixCell cells[Kept];
  FXMatrixCell scratch;
  int32_t used = 0;
};

// The placed grid, the spacings and the uniform sizes (when the option is set), for placing
// each child in its cell.
struct FXMatrixGrid {
  const FXMatrixAxis& columns;
  const FXMatrixAxis& rows;
  int32_t hSpacing;
  int32_t vSpacing;
  bool uniformWidth;
  bool uniformHeight;
  int32_t uniformW;
  int32_t uniformH;
};
