#include "toolkit/layout/matrix.h"

#include <algorithm>

#include "toolkit/core/diagnostics.h"
#include "toolkit/layout/matrix_axis.h"

static const FXMapEntry matrixMap[] = {
    fxmapentry<&FXMatrix::onFocusRight>(MsgFocusRight, 0),
    fxmapentry<&FXMatrix::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXMatrix::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXMatrix::onFocusUp>(MsgFocusUp, 0),
};
FX_REGISTER_CLASS(FXMatrix, FXPacker, matrixMap);

FXMatrix::FXMatrix() = default;

FXMatrix::FXMatrix(FXComposite* parent, int32_t count, uint32_t options, int32_t x, int32_t y,
                   int32_t width, int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                   int32_t padBottom, int32_t horizontalSpacing, int32_t verticalSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
               horizontalSpacing, verticalSpacing),
      count(std::clamp(count, 1, MaxCells)) {}

FXMatrix::~FXMatrix() = default;

void FXMatrix::setNumRows(int32_t rows) {
  if (rows < 1 || rows > MaxCells) {
    fxfatal("%s::setNumRows: bad number of rows specified.\n", getClassName());
  }
  if (!byColumns()) count = rows;
}

void FXMatrix::setNumColumns(int32_t columns) {
  if (columns < 1 || columns > MaxCells) {
    fxfatal("%s::setNumColumns: bad number of columns specified.\n", getClassName());
  }
  if (byColumns()) count = columns;
}

int32_t FXMatrix::getNumRows() const {
  if (!byColumns()) return count;
  int32_t shown = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) shown += child->isShown();
  return (count + shown - 1) / count;
}

int32_t FXMatrix::getNumColumns() const {
  if (byColumns()) return count;
  int32_t shown = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) shown += child->isShown();
  return (count + shown - 1) / count;
}

int32_t FXMatrix::rowOfIndex(int32_t index) const {
  return byColumns() ? index / count : index % count;
}

int32_t FXMatrix::columnOfIndex(int32_t index) const {
  return byColumns() ? index % count : index / count;
}

FXWindow* FXMatrix::childAtRowColumn(int32_t row, int32_t column) const {
  const int32_t counted = byColumns() ? column : row;
  const int64_t free = byColumns() ? row : column;
  if (counted < 0 || counted >= count || free < 0) return nullptr;
  const int64_t index = free * count + counted;
  if (index > INT32_MAX) return nullptr;
  return childAtIndex(int32_t(index));
}

int32_t FXMatrix::rowOfChild(const FXWindow* child) const {
  const int32_t index = indexOfChild(child);
  return index < 0 ? -1 : rowOfIndex(index);
}

int32_t FXMatrix::columnOfChild(const FXWindow* child) const {
  const int32_t index = indexOfChild(child);
  return index < 0 ? -1 : columnOfIndex(index);
}

void FXMatrix::setMatrixStyle(uint32_t style) {
  const uint32_t newOptions = (style & MatrixByColumns) | (options & ~MatrixByColumns);
  if (newOptions == options) return;
  options = newOptions;
  requestLayout();
  update();
}
