#pragma once
// 1-bit pictures as the graphics layer reads them: glyphs, stencils and their bits.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "graphics/font.h"

namespace GrText {

enum class BitOrder { LowFirst, HighFirst };

// A 1-bit picture: rows of bytesPerRow bytes, or with 0 one bit stream from bit 0.
struct Bits {
  int32_t width;
  int32_t height;
  int32_t bytesPerRow;
  const uint8_t* bits;
  BitOrder order;

  bool at(int32_t column, int32_t row) const {
    if (bytesPerRow == 0) {
      const uint64_t index = uint64_t(row) * uint64_t(width) + uint64_t(column);
      return (bits[index >> 3] >> (index & 7)) & 1;
    }
    const uint8_t byte = bits[ptrdiff_t{row} * bytesPerRow + (column >> 3)];
    const int bit = order == BitOrder::HighFirst ? 7 - (column & 7) : column & 7;
    return (byte >> bit) & 1;
  }

  // Calls visit(set) for columns from..to - 1 of `row` in turn. The fields are read once into
  // locals: the visits store pixels through byte pointers, which the compiler must assume may
  // change them.
  template <class Visit>
  void forEachBit(int32_t row, int32_t from, int32_t to, Visit visit) const {
    const uint8_t* const data = bits;
    if (bytesPerRow == 0) {
      uint64_t index = uint64_t(row) * uint64_t(width) + uint64_t(from);
      for (int32_t column = from; column < to; ++column, ++index)
        visit(((data[index >> 3] >> (index & 7)) & 1) != 0);
      return;
    }
    const uint8_t* const line = data + ptrdiff_t{row} * bytesPerRow;
    if (order == BitOrder::HighFirst) {
      for (int32_t column = from; column < to; ++column)
        visit(((line[column >> 3] << (column & 7)) & 0x80) != 0);
    } else {
      for (int32_t column = from; column < to; ++column)
        visit(((line[column >> 3] >> (column & 7)) & 1) != 0);
    }
  }

  // Calls visit(column) for each set bit of `row` in columns from..to - 1, passing over whole
  // clear bytes at once: glyph rows are mostly blank. Fields are read once, as forEachBit's.
  template <class Visit>
  void forEachSet(int32_t row, int32_t from, int32_t to, Visit visit) const {
    const uint8_t* const data = bits;
    if (bytesPerRow == 0) {
      // One bit stream from bit 0 of the first byte: the bits left in each byte at a time.
      uint64_t index = uint64_t(row) * uint64_t(width) + uint64_t(from);
      for (int32_t column = from; column < to;) {
        const uint32_t shift = uint32_t(index & 7);
        const int32_t run = int32_t(std::min<int64_t>(int64_t{to} - column, 8 - shift));
        const uint32_t left = uint32_t(data[index >> 3]) >> shift;
        for (int32_t k = 0; left != 0 && k < run; ++k)
          if ((left >> k) & 1) visit(column + k);
        column += run;
        index += uint64_t(run);
      }
      return;
    }
    const bool highFirst = order == BitOrder::HighFirst;
    const uint8_t* line = data + ptrdiff_t{row} * bytesPerRow;
    for (int64_t column = from; column < to;) {
      const uint8_t byte = line[column >> 3];
      const int64_t byteEnd = std::min<int64_t>(to, (column | 7) + 1);
      for (; byte != 0 && column < byteEnd; ++column) {
        const int bit = highFirst ? 7 - (column & 7) : column & 7;
        if ((byte >> bit) & 1) visit(int32_t(column));
      }
      column = byteEnd;
    }
  }
};

// A 1-bit glyph's picture as the text drawing reads it.
inline Bits BitsOf(const GrGlyph& glyph) {
  return Bits{glyph.width, glyph.height, glyph.bytesPerRow, glyph.bits, BitOrder::HighFirst};
}

inline int32_t saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace GrText
