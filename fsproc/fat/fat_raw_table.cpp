#include "fsproc/fat/fat_raw_table.h"

#include <cmath>

#include "fsproc/generic/error.h"

namespace resizer {

namespace {

const char kGetFromEmpty[] = "\001Internal error: attempt to get element from empty compact array";
const char kBadGetIndex[] = "\001Internal error: invalid compact array index to get";
const char kSetInEmpty[] = "\001Internal error: attempt to set element in empty compact array";
const char kBadSetIndex[] = "\001Internal error: invalid compact array index to set";

constexpr uint32_t kStoredOffset = 3;  // -3 .. clusters - 1 kept as 0 .. clusters + 2

uint32_t IntegerSquareRoot(uint64_t value) {
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<uint32_t>(root);
}

// A block and the table of block pointers come out about the same size: the block length is
// the square root of a quarter of the flat array's bytes.
uint32_t BlockLengthFor(uint32_t count, uint32_t maxStored) {
  if (count == 0) return 1;
  const uint64_t flatBytes = NumberArray::StorageBytes(count, maxStored);
  const uint32_t length = IntegerSquareRoot(flatBytes / 4);
  return length == 0 ? 1 : length;
}

}  // namespace

FATRawTable::FATRawTable(uint32_t count, uint32_t clusters)
    : count_(count),
      maxStored_(clusters + 2),
      blockLength_(BlockLengthFor(count, clusters + 2)),
      blocks_((uint64_t{count} + blockLength_ - 1) / blockLength_) {}

uint32_t FATRawTable::Get(uint32_t index) const {
  if (count_ == 0) throw Error(kGetFromEmpty);
  if (index >= count_) throw Error(kBadGetIndex);
  const auto& block = blocks_[index / blockLength_];
  if (!block) return kNone;
  return block->Get(index % blockLength_) - kStoredOffset;
}

void FATRawTable::Set(uint32_t index, uint32_t value) {
  if (count_ == 0) throw Error(kSetInEmpty);
  if (index >= count_) throw Error(kBadSetIndex);
  auto& block = blocks_[index / blockLength_];
  if (!block) {
    const uint32_t first = index / blockLength_ * blockLength_;
    const uint32_t length = count_ - first < blockLength_ ? count_ - first : blockLength_;
    auto created = std::make_unique<NumberArray>();
    created->Resize(length, maxStored_);
    block = std::move(created);
  }
  block->Set(index % blockLength_, value + kStoredOffset);
}

uint32_t FATRawTable::BlocksAllocated() const {
  uint32_t allocated = 0;
  for (const auto& block : blocks_) allocated += block ? 1 : 0;
  return allocated;
}

}  // namespace resizer
