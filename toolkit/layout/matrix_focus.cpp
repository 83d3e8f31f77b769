// The matrix's arrow-key focus moves, by cell instead of by position.

#include "toolkit/layout/matrix.h"

int32_t FXMatrix::moveFocusByCell(int32_t rowStep, int32_t columnStep, uint32_t selector,
                                  void* data) {
  int32_t row = rowOfChild(getFocus());
  int32_t column = columnOfChild(getFocus());
  for (;;) {
    row += rowStep;
    column += columnStep;
    FXWindow* child = childAtRowColumn(row, column);
    if (!child) return 0;
    if (!child->isShown()) continue;
    if (child->isEnabled() && child->canFocus()) {
      child->handle(this, fxsel(MsgFocusSelf, 0), data);
      return 1;
    }
    if (child->routesKeys() && child->handle(this, selector, data)) return 1;
  }
}

int32_t FXMatrix::onFocusUp(FXObject* sender, uint32_t selector, void* data) {
  if (!getFocus()) return FXPacker::onFocusUp(sender, selector, data);
  return moveFocusByCell(-1, 0, selector, data);
}

int32_t FXMatrix::onFocusDown(FXObject* sender, uint32_t selector, void* data) {
  if (!getFocus()) return FXPacker::onFocusDown(sender, selector, data);
  return moveFocusByCell(1, 0, selector, data);
}

int32_t FXMatrix::onFocusLeft(FXObject* sender, uint32_t selector, void* data) {
  if (!getFocus()) return FXPacker::onFocusLeft(sender, selector, data);
  return moveFocusByCell(0, -1, selector, data);
}

int32_t FXMatrix::onFocusRight(FXObject* sender, uint32_t selector, void* data) {
  if (!getFocus()) return FXPacker::onFocusRight(sender, selector, data);
  return moveFocusByCell(0, 1, selector, data);
}
