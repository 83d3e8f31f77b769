#include "fsproc/ntfs/ntfs_lznt1.h"

#include "core/byte_order.h"

namespace resizer {

namespace {

// The split between a back-reference's offset and length bits moves with the bytes already
// written: the more there are, the farther back it may reach.
uint32_t LengthBits(uint32_t done) {
  uint32_t bits = 12;
  for (uint32_t p = done - 1; done > 0 && p >= 0x10; p >>= 1) --bits;
  return bits;
}

}  // namespace

bool ExpandLznt1Chunk(const uint8_t* in, uint32_t size, uint8_t* out) {
  uint32_t at = 0;
  uint32_t done = 0;
  while (at < size) {
    const uint8_t flags = in[at++];
    for (uint32_t bit = 0; bit < 8 && at < size; ++bit) {
      if (!(flags >> bit & 1)) {
        if (done >= kLznt1ChunkBytes) return false;
        out[done++] = in[at++];
        continue;
      }
      if (at + 2 > size) return false;
      const auto token = Processor::LoadLe<uint16_t>(in + at);
      at += 2;
      const uint32_t length_bits = LengthBits(done);
      const uint32_t offset = (token >> length_bits) + 1u;
      const uint32_t length = (token & ((1u << length_bits) - 1)) + 3u;
      if (offset > done || length > kLznt1ChunkBytes - done) return false;
      for (uint32_t i = 0; i < length; ++i, ++done) out[done] = out[done - offset];
    }
  }
  return true;
}

}  // namespace resizer
