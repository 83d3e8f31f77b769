#include "fsproc/ntfs/ntfs_update_sequence.h"

#include "fsproc/ntfs/ntfs_fields.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

uint32_t StrideEnd(uint32_t i) { return (i + 1) * kUpdateSequenceStride - 2; }

}  // namespace

void ApplyUpdateSequence(uint8_t* p, uint32_t strides) {
  const uint32_t offset = U16(p, kRecUsaOffset);
  uint16_t number = static_cast<uint16_t>(U16(p, offset) + 1);
  if (number == 0) number = 1;
  Put16(p, offset, number);
  for (uint32_t i = 0; i < strides; ++i) {
    Put16(p, offset + 2 * (i + 1), U16(p, StrideEnd(i)));
    Put16(p, StrideEnd(i), number);
  }
}

bool UndoUpdateSequence(uint8_t* p, uint32_t strides, uint32_t min_offset, bool accept_zero) {
  const uint32_t offset = U16(p, kRecUsaOffset);
  const uint32_t count = U16(p, kRecUsaCount);
  if (count != strides + 1 || offset < min_offset ||
      offset + 2 * count > kUpdateSequenceStride - 2) {
    return false;
  }
  const uint16_t number = U16(p, offset);
  if (number == 0 && !accept_zero) return false;
  for (uint32_t i = 0; i < strides; ++i) {
    if (U16(p, StrideEnd(i)) != number) return false;
  }
  for (uint32_t i = 0; i < strides; ++i) Put16(p, StrideEnd(i), U16(p, offset + 2 * (i + 1)));
  return true;
}

}  // namespace resizer
