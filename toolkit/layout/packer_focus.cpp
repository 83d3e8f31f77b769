// The packer's geometric focus moves, one for each direction.

#include "toolkit/layout/packer.h"

int32_t FXPacker::onFocusUp(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(true, true, selector, data);
}

int32_t FXPacker::onFocusDown(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(true, false, selector, data);
}

int32_t FXPacker::onFocusLeft(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(false, true, selector, data);
}

int32_t FXPacker::onFocusRight(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(false, false, selector, data);
}
