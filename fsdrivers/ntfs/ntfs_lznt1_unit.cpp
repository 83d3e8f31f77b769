#include "fsdrivers/ntfs/ntfs_lznt1_unit.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/byte_order.h"
#include "files/file_error.h"
#include "fsproc/ntfs/ntfs_lznt1.h"

namespace ntfs {

namespace {

constexpr uint16_t kCompressedFirst = 0xB000;
constexpr uint16_t kCompressedLast = 0xBFFF;

bool IsCompressed(uint16_t header) {
  return header >= kCompressedFirst && header <= kCompressedLast;
}
bool IsStored(uint16_t header) {
  return (header & resizer::kLznt1SizeMask) == resizer::kLznt1SizeMask;
}

// One chunk's 4096 bytes into out, of which room bytes are kept.
void DecodeChunk(uint16_t header, const uint8_t* body, uint32_t size, uint8_t* out, size_t room) {
  std::array<uint8_t, resizer::kLznt1ChunkBytes> chunk{};
  if (IsCompressed(header)) {
    if (!resizer::ExpandLznt1Chunk(body, size, chunk.data())) throw fe_corrupted;
  } else {
    std::memcpy(chunk.data(), body, chunk.size());
  }
  std::memcpy(out, chunk.data(), std::min(room, chunk.size()));
}

}  // namespace

void DecompressUnit(const uint8_t* stored, size_t stored_bytes, uint8_t* unit, size_t unit_bytes) {
  std::memset(unit, 0, unit_bytes);
  size_t at = 0;
  for (size_t out = 0; out < unit_bytes && stored_bytes - at >= 2;
       out += resizer::kLznt1ChunkBytes) {
    const auto header = Processor::LoadLe<uint16_t>(stored + at);
    if (header == 0) return;
    if (!IsCompressed(header) && !IsStored(header)) throw fe_corrupted;
    const uint32_t size = (header & resizer::kLznt1SizeMask) + 1u;
    if (size > stored_bytes - at - 2) throw fe_corrupted;
    DecodeChunk(header, stored + at + 2, size, unit + out, unit_bytes - out);
    at += 2 + size;
  }
}

}  // namespace ntfs
