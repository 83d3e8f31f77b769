#pragma once
// The PKZIP records the ZIP reader uses, read field by field from their little-endian bytes.
// Only the fields the reader needs are decoded; the rest of each record is skipped.

#include <cstdint>

#include "core/byte_order.h"

namespace zip_records {

inline constexpr uint32_t kEndSignature = 0x06054B50;
inline constexpr uint32_t kLocalSignature = 0x04034B50;
inline constexpr uint32_t kEndSize = 22;
inline constexpr uint32_t kCentralSize = 46;
inline constexpr uint32_t kLocalSize = 30;
inline constexpr uint16_t kStored = 0;
inline constexpr uint16_t kDeflated = 8;
inline constexpr uint16_t kSizesInDescriptor = 0x8;

struct EndRecord {
  uint16_t this_disk;
  uint16_t directory_disk;
  uint16_t disk_entries;
  uint16_t total_entries;
  uint32_t directory_size;
  uint32_t directory_offset;

  static EndRecord Parse(const uint8_t* bytes) {
    using Processor::LoadLe;
    return {LoadLe<uint16_t>(bytes + 4),  LoadLe<uint16_t>(bytes + 6),
            LoadLe<uint16_t>(bytes + 8),  LoadLe<uint16_t>(bytes + 10),
            LoadLe<uint32_t>(bytes + 12), LoadLe<uint32_t>(bytes + 16)};
  }
};

// A central-directory entry; the name follows the fixed part.
struct CentralEntry {
  uint16_t method;
  uint32_t crc;
  uint32_t packed_size;
  uint32_t unpacked_size;
  uint16_t name_length;
  uint16_t extra_length;
  uint16_t comment_length;
  uint32_t local_offset;

  static CentralEntry Parse(const uint8_t* bytes) {
    using Processor::LoadLe;
    return {LoadLe<uint16_t>(bytes + 10), LoadLe<uint32_t>(bytes + 16),
            LoadLe<uint32_t>(bytes + 20), LoadLe<uint32_t>(bytes + 24),
            LoadLe<uint16_t>(bytes + 28), LoadLe<uint16_t>(bytes + 30),
            LoadLe<uint16_t>(bytes + 32), LoadLe<uint32_t>(bytes + 42)};
  }
  uint32_t TotalSize() const {
    return kCentralSize + uint32_t(name_length) + extra_length + comment_length;
  }
};

struct LocalHeader {
  uint32_t signature;
  uint16_t flags;
  uint16_t method;
  uint32_t crc;
  uint32_t packed_size;
  uint32_t unpacked_size;
  uint16_t name_length;
  uint16_t extra_length;

  static LocalHeader Parse(const uint8_t* bytes) {
    using Processor::LoadLe;
    return {LoadLe<uint32_t>(bytes),      LoadLe<uint16_t>(bytes + 6),
            LoadLe<uint16_t>(bytes + 8),  LoadLe<uint32_t>(bytes + 14),
            LoadLe<uint32_t>(bytes + 18), LoadLe<uint32_t>(bytes + 22),
            LoadLe<uint16_t>(bytes + 26), LoadLe<uint16_t>(bytes + 28)};
  }
};

}  // namespace zip_records
