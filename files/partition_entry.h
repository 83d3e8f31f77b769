#pragma once
// A look-up in the partition table of a master boot record.

#include <cstdint>

// The first of the four entries of a 512-byte boot sector that is in use (type and sector count
// not 0) and whose type is extended (0x05, 0x0F) exactly when extended is set; null when there
// is none or the sector carries no boot signature. The result points into sector.
const uint8_t* FindPartitionEntry(const uint8_t* sector, bool extended);
uint8_t* FindPartitionEntry(uint8_t* sector, bool extended);
