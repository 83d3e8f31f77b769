// DecompressUnit: one LZNT1 compression unit expanded in place, for copies that store compressed
// units whole. The data comes from the disk, so every chunk is checked against both buffers.

#include <cstring>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_lznt1.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kInvalidUnitSize[] = "\001Internal error: invalid size to decompress";

constexpr uint32_t kChunkBytes = kLznt1ChunkBytes;
constexpr uint16_t kChunkCompressed = 0x8000;
constexpr uint16_t kChunkSizeMask = kLznt1SizeMask;

// Damaged compressed data stops the copy: zeros in its place would pass for a good copy.
[[noreturn]] void Damaged() { throw Error(kInvalidFormat); }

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
      if (!ExpandLznt1Chunk(chunk, stored, buffer + out)) Damaged();
    } else {
      std::memcpy(buffer + out, chunk, kChunkBytes);
    }
    at += 2 + stored;
  }
}

}  // namespace resizer
