#pragma once
// Byte-planar rearrangement of the archive's chunk tables: a table of fixed-width entries
// compresses far better when all first bytes come together, then all second bytes, and so on.

#include <cstdint>

namespace resizer {

// Rearranges, in place, `rows` groups of `row_length` bytes into `row_length` groups of `rows`
// bytes: byte j of group k moves to position j * rows + k. Calling it again with the two counts
// swapped restores the first order. Extra memory is one bit per byte.
void TransposeBytes(void* buffer, uint32_t row_length, uint32_t rows);

}  // namespace resizer
