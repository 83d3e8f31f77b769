#include "imaging/archive/transpose_bytes.h"

#include <cstddef>
#include <vector>

namespace resizer {

void TransposeBytes(void* buffer, uint32_t row_length, uint32_t rows) {
  if (row_length <= 1 || rows <= 1) return;  // a single row or column is its own transpose
  auto* bytes = static_cast<uint8_t*>(buffer);
  const size_t total = size_t(row_length) * rows;
  std::vector<bool> visited(total);
  // Follow each permutation cycle once, carrying one byte along it.
  for (size_t start = 0; start < total; ++start) {
    if (visited[start]) continue;
    uint8_t carried = bytes[start];
    size_t position = start;
    do {
      const size_t target = (position % row_length) * rows + position / row_length;
      const uint8_t displaced = bytes[target];
      bytes[target] = carried;
      visited[target] = true;
      carried = displaced;
      position = target;
    } while (position != start);
  }
}

}  // namespace resizer
