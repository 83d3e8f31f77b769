#pragma once
// The raw FAT values of the used clusters while a volume loads, by rank: a cluster index, -1
// (end of chain), -2 (bad) or -3 (anything else). A flat NumberArray for 2^28 clusters would be
// allocated up front although most volumes use few clusters, so the values live in blocks of
// equal length that are created on first store; a value never stored, or in a block never
// created, reads -3. Owned by the loading processor; no locking.

#include <cstdint>
#include <memory>
#include <vector>

#include "fsproc/generic/number_array.h"

namespace resizer {

class FATRawTable {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFD;  // -3

  // count entries for a volume of clusters clusters: values -3 to clusters - 1.
  FATRawTable(uint32_t count, uint32_t clusters);
  FATRawTable(const FATRawTable&) = delete;
  FATRawTable& operator=(const FATRawTable&) = delete;

  uint32_t Get(uint32_t index) const;
  // value is a cluster index below clusters, or -1, -2 or -3.
  void Set(uint32_t index, uint32_t value);

  uint32_t Count() const { return count_; }
  uint32_t BlockLength() const { return blockLength_; }
  // Blocks created so far (for tests of the lazy allocation).
  uint32_t BlocksAllocated() const;

 private:
  uint32_t count_;
  uint32_t maxStored_;  // clusters + 2: values are kept plus 3, so -3 is 0
  uint32_t blockLength_;
  std::vector<std::unique_ptr<NumberArray>> blocks_;
};

}  // namespace resizer
