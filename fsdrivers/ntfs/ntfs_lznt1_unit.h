#pragma once
// One LZNT1 compression unit of a compressed attribute decoded for reading.

#include <cstddef>
#include <cstdint>

namespace ntfs {

// Decodes the unit's stored bytes into unit (unit_bytes, zeroed first): a series of chunks, each
// filling the next 4096 bytes, ended by a 0 header, the stored bytes or a full unit. What no
// chunk reached reads as zeros. file_error 13 for a bad chunk.
void DecompressUnit(const uint8_t* stored, size_t stored_bytes, uint8_t* unit, size_t unit_bytes);

}  // namespace ntfs
