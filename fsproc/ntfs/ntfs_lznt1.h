#pragma once
// LZNT1 chunk decoding, shared by the processor's unit expansion and the driver's compressed reads.
// A compression unit is a series of chunks, each decoding to at most kLznt1ChunkBytes; how a
// unit's chunk headers are told apart is each caller's own rule.

#include <cstdint>

namespace resizer {

inline constexpr uint32_t kLznt1ChunkBytes = 4096;
// The low 12 bits of a chunk header: the chunk's stored bytes after the header, minus 1.
inline constexpr uint16_t kLznt1SizeMask = 0x0FFF;

// Expands the compressed chunk body in[0, size) into out (kLznt1ChunkBytes, zeroed by the caller);
// false when a back-reference reaches before the chunk or an item would pass its end.
bool ExpandLznt1Chunk(const uint8_t* in, uint32_t size, uint8_t* out);

}  // namespace resizer
