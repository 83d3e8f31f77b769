#pragma once
// A packer that sets its children in a grid, in list order: down the rows of a column (or, by
// columns, along the columns of a row), each column as wide as its widest child and each row as
// tall as its tallest; columns and rows whose children all ask to stretch share the free space.
// The arrow keys move the focus by cell. A grid holds at most 511 columns and 511 rows; children
// past that get no cell and are sized 0 x 0. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

// Matrix option: the count is the number of columns and children run along the rows.
inline constexpr uint32_t MatrixByColumns = 0x20000;
// The matrix reads the packing-side bits as stretch marks of the child's column and row.
inline constexpr uint32_t LayoutStretchColumn = 0x1;
inline constexpr uint32_t LayoutStretchRow = 0x2;

class FXMatrix : public FXPacker {
  FX_CLASS(FXMatrix)

 public:
  // The largest number of rows or columns.
  static constexpr int32_t MaxCells = 511;

  // Object loading.
  FXMatrix();
  // `count` is the number of rows, or of columns with MatrixByColumns; kept within 1..511.
  FXMatrix(FXComposite* parent, int32_t count, uint32_t options, int32_t x, int32_t y,
           int32_t width, int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
           int32_t padBottom, int32_t horizontalSpacing, int32_t verticalSpacing);
  ~FXMatrix() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  // Outside 1..511 stops the program. Only the counted dimension can be set; no layout is asked.
  void setNumRows(int32_t rows);
  void setNumColumns(int32_t columns);
  // Over the shown children.
  int32_t getNumRows() const;
  int32_t getNumColumns() const;

  // The child in the cell, or none.
  FXWindow* childAtRowColumn(int32_t row, int32_t column) const;
  int32_t rowOfChild(const FXWindow* child) const;
  int32_t columnOfChild(const FXWindow* child) const;

  void setMatrixStyle(uint32_t style);
  uint32_t getMatrixStyle() const { return options & MatrixByColumns; }

  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);

 private:
  bool byColumns() const { return (options & MatrixByColumns) != 0; }
  // The cell of list index `index`.
  int32_t rowOfIndex(int32_t index) const;
  int32_t columnOfIndex(int32_t index) const;
  // Steps the focus from the focus child's cell by (rowStep, columnStep), over hidden children
  // and ones that cannot take it; 0 once the step leaves the grid.
  int32_t moveFocusByCell(int32_t rowStep, int32_t columnStep, uint32_t selector, void* data);

  int32_t count = 1;
};
