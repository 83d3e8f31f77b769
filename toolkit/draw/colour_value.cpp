#include "toolkit/draw/colour_value.h"

FXColorValue::FXColorValue(uint32_t colour, uint32_t flags) : colour_(colour), flags_(flags) {
  if (flags & OwnedCell) cell_ = new uint32_t(colour);
}

FXColorValue& FXColorValue::assign(const FXColorValue& source) {
  if (this == &source) return *this;
  if (source.cell_ != nullptr) {
    if (cell_ == nullptr) cell_ = new uint32_t;
    *cell_ = *source.cell_;
    colour_ = *source.cell_;
  } else {
    release();
    colour_ = source.colour_;
  }
  flags_ = source.flags_;
  return *this;
}

void FXColorValue::release() {
  if (cell_ == nullptr) return;
  colour_ = *cell_;
  delete cell_;
  cell_ = nullptr;
  flags_ &= ~OwnedCell;
}

void FXColorValue::setColor(uint32_t colour) {
  colour_ = colour;
  if (cell_ != nullptr) *cell_ = colour;
}
