#pragma once
// The update sequence of NTFS multi-sector structures (FILE records, index blocks, log pages):
// the last two bytes of every 512-byte stride are swapped with the sequence number on writing,
// whatever the device's sector size, so that a torn write shows up on the next read.

#include <cstdint>

namespace resizer {

inline constexpr uint32_t kUpdateSequenceStride = 512;

// Protects a structure of strides strides (array at the header's offset 4) with the next update
// sequence number before it is written; 0xFFFF wraps to 1, never 0.
void ApplyUpdateSequence(uint8_t* p, uint32_t strides);
// Checks the array (count strides + 1, offset from min_offset up to 510 - 2 * count, every stride
// ending in the number, a number of 0 only when accept_zero) and puts the saved words back; false
// when a check fails.
bool UndoUpdateSequence(uint8_t* p, uint32_t strides, uint32_t min_offset, bool accept_zero);

}  // namespace resizer
