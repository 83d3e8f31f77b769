// DecompressUnit: one LZNT1 compression unit expanded in place, for copies that store compressed
// units whole. The data comes from the disk, so every chunk is checked against both buffers.

#include <cstring>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kInvalidUnitSize[] = "\001Internal error: invalid size to decompress";

constexpr uint32_t kChunkBytes = 4096;
constexpr uint16_t kChunkCompressed = 0x8000;
constexpr uint16_t kChunkSizeMask = 0x0FFF;

// Damaged compressed data stops the copy: zeros in its place would pass for a good copy.
[[noreturn]] void Damaged() { throw Error(kInvalidFormat); }

// Expands one compressed chunk of in[0, size) into out (kChunkBytes); the rest stays zero.
void ExpandChunk(const uint8_t* in, uint32_t size, uint8_t* out) {
  uint32_t at = 0;
  uint32_t done = 0;
  while (at < size) {
    const uint8_t flags = in[at++];
    for (uint32_t bit = 0; bit < 8 && at < size; ++bit) {
      if (!(flags >> bit & 1)) {
        if (done >= kChunkBytes) Damaged();
        out[done++] = in[at++];
        continue;
      }
      if (at + 2 > size) Damaged();
      const uint16_t token = U16(in, at);
      at += 2;
      // The split between offset and length moves with the bytes already written.
      uint32_t lengthBits = 12;
      for (uint32_t p = done - 1; done > 0 && p >= 0x10; p >>= 1) --lengthBits;
      const uint32_t offset = (token >> lengthBits) + 1u;
      const uint32_t length = (token & ((1u << lengthBits) - 1)) + 3u;
      if (offset > done || length > kChunkBytes - done) Damaged();
      for (uint32_t i = 0; i < length; ++i, ++done) out[done] = out[done - offset];
    }
  }
}

}  // namespace

void NTFSProcessor::DecompressUnit(uint8_t* buffer, uint32_t unitBytes) {
  if (unitBytes != 8192 && unitBytes != 16384 && unitBytes != 32768 && unitBytes != 65536) {
    throw Error(kInvalidUnitSize);
  }
  const std::vector<uint8_t> in(buffer, buffer + unitBytes);
  std::memset(buffer, 0, unitBytes);
  uint32_t at = 0;
  for (uint32_t out = 0; out < unitBytes && unitBytes - at >= 3; out += kChunkBytes) {
    const uint16_t header = U16(in.data(), at);
    const uint32_t stored = (header & kChunkSizeMask) + 1u;
    const bool compressed = (header & kChunkCompressed) != 0;
    if (!compressed && stored != kChunkBytes) break;
    if (stored > unitBytes - at - 2) Damaged();
    const uint8_t* chunk = in.data() + at + 2;
    if (compressed) {
      ExpandChunk(chunk, stored, buffer + out);
    } else {
      std::memcpy(buffer + out, chunk, kChunkBytes);
    }
    at += 2 + stored;
  }
}

}  // namespace resizer
