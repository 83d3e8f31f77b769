// The matrix's default sizes and layout: arithmetic on the grid tables, nothing allocated.

#include <algorithm>

#include "toolkit/layout/matrix.h"
#include "toolkit/layout/matrix_axis.h"

namespace {

bool hasHint(uint32_t hints, uint32_t bit) { return (hints & bit) != 0; }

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
  const int32_t hSpacing = getHSpacing();
  const int32_t vSpacing = getVSpacing();
  const int32_t freeWidth = width - 2 * border - getPadLeft() - getPadRight();
  const int32_t freeHeight = height - 2 * border - getPadTop() - getPadBottom();
  const int32_t uniformW = uniformWidth();
  const int32_t uniformH = uniformHeight(freeWidth);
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
    if (!child->isShown() || !walk.hasCell()) continue;
    const int32_t row = walk.row();
    const int32_t column = walk.column();
    const uint32_t hints = child->getLayoutHints();
    int32_t w;
    if (hasHint(hints, LayoutKeepWidth))
      w = child->getWidth();
    else if (options & PackUniformWidth)
      w = uniformW;
    else
      w = std::min(measured.keepWidth(index, child->getDefaultWidth()), freeWidth);
    int32_t h;
    if (hasHint(hints, LayoutKeepHeight))
      h = child->getHeight();
    else if (options & PackUniformHeight)
      h = uniformH;
    else
      h = measured.keepHeight(index, w, child->getDefaultHeight(w));
    columns.take(column, w);
    rows.take(row, h);
    if (!hasHint(hints, LayoutStretchColumn)) columns.stretches[column] = false;
    if (!hasHint(hints, LayoutStretchRow)) rows.stretches[row] = false;
  }

  const int32_t other = (count + children - 1) / count;
  const int32_t numColumns = std::min(byColumns() ? count : other, MaxCells);
  const int32_t numRows = std::min(byColumns() ? other : count, MaxCells);
  columns.place(numColumns, border + getPadLeft(), freeWidth, hSpacing);
  rows.place(numRows, border + getPadTop(), freeHeight, vSpacing);

  FXMatrixCellWalk placed(count, byColumns());
  int32_t index = -1;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), placed.next()) {
    ++index;
    if (!child->isShown()) continue;
    const int32_t row = placed.row();
    const int32_t column = placed.column();
    if (!placed.hasCell()) {
      // Past the tables: no cell, so nothing to show.
      child->position(child->getX(), child->getY(), 0, 0);
      continue;
    }
    const uint32_t hints = child->getLayoutHints();
    const int32_t cellWidth = columns.room(column, hSpacing);
    const int32_t cellHeight = rows.room(row, vSpacing);
    int32_t w;
    if (hasHint(hints, LayoutKeepWidth))
      w = child->getWidth();
    else if (hasHint(hints, LayoutStretchX))
      w = cellWidth;
    else if (options & PackUniformWidth)
      w = uniformW;
    else
      w = measured.width(index, child);
    int32_t x = columns.start(column);
    if (hasHint(hints, LayoutMiddleX))
      x += (cellWidth - w) / 2;
    else if (hasHint(hints, LayoutAlignRight))
      x += cellWidth - w;
    int32_t h;
    if (hasHint(hints, LayoutKeepHeight))
      h = child->getHeight();
    else if (hasHint(hints, LayoutStretchY))
      h = cellHeight;
    else if (options & PackUniformHeight)
      h = uniformH;
    else
      h = measured.height(index, child, w);
    int32_t y = rows.start(row);
    if (hasHint(hints, LayoutMiddleY))
      y += (cellHeight - h) / 2;
    else if (hasHint(hints, LayoutAlignBottom))
      y += cellHeight - h;
    child->position(x, y, w, h);
  }
  flags &= ~FlagNeedsLayout;
}
