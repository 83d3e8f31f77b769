#pragma once
// A colour value in an object stream as one 64-bit item: the colour word low, the flag word
// (without the owned-cell bit, which belongs to this process) high.

#include "toolkit/draw/colour_value.h"
#include "toolkit/io/stream.h"

inline void fxsavecolouritem(FXStream& stream, const FXColorValue& value) {
  const uint32_t flags = value.getFlags() & ~FXColorValue::OwnedCell;
  stream.save64((uint64_t(flags) << 32) | value.getColor());
}

inline void fxloadcolouritem(FXStream& stream, FXColorValue& value) {
  uint64_t item = 0;
  stream.load64(item);
  value = FXColorValue(uint32_t(item));
  value.setFlags(uint32_t(item >> 32));
}
