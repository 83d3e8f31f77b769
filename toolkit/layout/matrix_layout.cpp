// The matrix's default sizes and layout: arithmetic on the grid tables, nothing allocated.

#include <algorithm>
#include <limits>

#include "toolkit/layout/matrix.h"
#include "toolkit/layout/matrix_axis.h"

namespace {

bool hasHint(uint32_t hints, uint32_t bit) { return (hints & bit) != 0; }

// The width a cell's default height was asked for when it was not asked.
constexpr int32_t NotAsked = std::numeric_limits<int32_t>::min();

// Sizes and positions a child that layout measured in its cell of the placed grid.
inline void placeInCell(const FXMatrixCell& cell, const FXMatrixGrid& grid) {
  FXWindow* child = cell.child;
  if (cell.row < 0) {
    // Past the tables: no cell, so nothing to show.
    child->position(child->getX(), child->getY(), 0, 0);
    return;
  }
  const uint32_t hints = cell.hints;
  int32_t x = grid.columns.start(cell.column);
  const int32_t cellWidth = grid.columns.start(cell.column + 1) - x - grid.hSpacing;
  int32_t y = grid.rows.start(cell.row);
  const int32_t cellHeight = grid.rows.start(cell.row + 1) - y - grid.vSpacing;
  int32_t w;
  if (hasHint(hints, LayoutKeepWidth))
    w = child->getWidth();
  else if (hasHint(hints, LayoutStretchX))
    w = cellWidth;
  else if (grid.uniformWidth)
    w = grid.uniformW;
  else
    w = cell.defaultWidth;
  if (hasHint(hints, LayoutMiddleX))
    x += (cellWidth - w) / 2;
  else if (hasHint(hints, LayoutAlignRight))
    x += cellWidth - w;
  int32_t h;
  if (hasHint(hints, LayoutKeepHeight))
    h = child->getHeight();
  else if (hasHint(hints, LayoutStretchY))
    h = cellHeight;
  else if (grid.uniformHeight)
    h = grid.uniformH;
  else
    h = cell.heightFor == w ? cell.defaultHeight : child->getDefaultHeight(w);
  if (hasHint(hints, LayoutMiddleY))
    y += (cellHeight - h) / 2;
  else if (hasHint(hints, LayoutAlignBottom))
    y += cellHeight - h;
  child->position(x, y, w, h);
}

}  // namespace

int32_t FXMatrix::getDefaultWidth() {
  FXMatrixAxis columns;
  const int32_t uniformW = uniformWidth();
  FXMatrixCellWalk cell(count, byColumns());
  for (FXWindow* child = getFirst(); child; child = child->getNext(), cell.next()) {
    if (!child->isShown() || !cell.hasCell()) continue;
    const int32_t column = cell.column();
    const uint32_t hints = child->getLayoutHints();
    int32_t w;
    if (hasHint(hints, LayoutKeepWidth))
      w = child->getWidth();
    else if (options & PackUniformWidth)
      w = uniformW;
    else if (hasHint(hints, LayoutNoDefaultWidth))
      w = 0;
    else
      w = child->getDefaultWidth();
    columns.take(column, w);
  }
  return getPadLeft() + getPadRight() + columns.total(getHSpacing()) + 2 * getBorderWidth();
}

int32_t FXMatrix::getDefaultHeight(int32_t width) {
  FXMatrixAxis rows;
  const int32_t inner = width - getPadLeft() - getPadRight() - 2 * getBorderWidth();
  const int32_t uniformH = uniformHeight(inner);
  FXMatrixCellWalk cell(count, byColumns());
  for (FXWindow* child = getFirst(); child; child = child->getNext(), cell.next()) {
    if (!child->isShown() || !cell.hasCell()) continue;
    const int32_t row = cell.row();
    int32_t h;
    if (hasHint(child->getLayoutHints(), LayoutKeepHeight))
      h = child->getHeight();
    else if (options & PackUniformHeight)
      h = uniformH;
    else
      h = child->getDefaultHeight(inner);
    rows.take(row, h);
  }
  return getPadTop() + getPadBottom() + rows.total(getVSpacing()) + 2 * getBorderWidth();
}

void FXMatrix::layout() {
  const int32_t border = getBorderWidth();
  const int32_t freeWidth = width - 2 * border - getPadLeft() - getPadRight();
  const int32_t freeHeight = height - 2 * border - getPadTop() - getPadBottom();
  const bool uniformW = (options & PackUniformWidth) != 0;
  const bool uniformH = (options & PackUniformHeight) != 0;
  const int32_t widest = uniformWidth();
  const int32_t tallest = uniformHeight(freeWidth);
  FXMatrixAxis columns;
  FXMatrixAxis rows;

  // Measure: each cell as large as its largest child; one non-stretching child pins its cell.
  // The default sizes asked here are kept for the placing pass, which would ask them again.
  const LayoutPass pass;
  FXMatrixMeasured measured;
  int32_t children = 0;
  FXMatrixCellWalk walk(count, byColumns());
  for (FXWindow* child = getFirst(); child; child = child->getNext(), walk.next()) {
    const int32_t index = children++;
    if (!child->isShown()) continue;
    FXMatrixCell& cell = measured.take(child, index);
    cell.child = child;
    const uint32_t hints = cell.hints = child->getLayoutHints();
    cell.heightFor = NotAsked;
    if (!walk.hasCell()) {
      cell.row = -1;
      continue;
    }
    const int32_t row = walk.row();
    const int32_t column = walk.column();
    cell.row = int16_t(row);
    cell.column = int16_t(column);
    int32_t w;
    if (hasHint(hints, LayoutKeepWidth)) {
      w = child->getWidth();
    } else if (uniformW) {
      w = widest;
    } else {
      cell.defaultWidth = child->getDefaultWidth();
      w = std::min(cell.defaultWidth, freeWidth);
    }
    int32_t h;
    if (hasHint(hints, LayoutKeepHeight)) {
      h = child->getHeight();
    } else if (uniformH) {
      h = tallest;
    } else {
      h = child->getDefaultHeight(w);
      cell.heightFor = w;
      cell.defaultHeight = h;
    }
    columns.take(column, w);
    rows.take(row, h);
    if (!hasHint(hints, LayoutStretchColumn)) columns.stretches[column] = false;
    if (!hasHint(hints, LayoutStretchRow)) rows.stretches[row] = false;
  }

  const int32_t other = (count + children - 1) / count;
  const int32_t numColumns = std::min(byColumns() ? count : other, MaxCells);
  const int32_t numRows = std::min(byColumns() ? other : count, MaxCells);
  columns.place(numColumns, border + getPadLeft(), freeWidth, getHSpacing());
  rows.place(numRows, border + getPadTop(), freeHeight, getVSpacing());

  const FXMatrixGrid grid{columns, rows, getHSpacing(), getVSpacing(),
                          uniformW, uniformH, widest, tallest};
  for (const FXMatrixCell& cell : measured) placeInCell(cell, grid);
  // Children past the table: measured again as they are placed.
  FXMatrixCellWalk placed(count, byColumns(), measured.restIndex);
  for (FXWindow* child = measured.rest; child; child = child->getNext(), placed.next()) {
    if (!child->isShown()) continue;
    FXMatrixCell cell{child, child->getLayoutHints(), -1, 0, 0, NotAsked, 0};
    if (placed.hasCell()) {
      cell.row = int16_t(placed.row());
      cell.column = int16_t(placed.column());
      cell.defaultWidth = child->getDefaultWidth();
    }
    placeInCell(cell, grid);
  }
  flags &= ~FlagNeedsLayout;
}
