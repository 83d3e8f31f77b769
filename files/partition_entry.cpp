#include "files/partition_entry.h"

#include "core/byte_order.h"

namespace {

constexpr unsigned kTableOffset = 446;
constexpr unsigned kEntrySize = 16;
constexpr unsigned kEntryCount = 4;
constexpr unsigned kSignatureOffset = 510;
constexpr uint16_t kBootSignature = 0xAA55;

bool IsExtendedType(uint8_t type) { return type == 0x05 || type == 0x0F; }

}  // namespace

const uint8_t* FindPartitionEntry(const uint8_t* sector, bool extended) {
  if (Processor::LoadLe<uint16_t>(sector + kSignatureOffset) != kBootSignature) return nullptr;
  for (unsigned i = 0; i < kEntryCount; ++i) {
    const uint8_t* entry = sector + kTableOffset + i * kEntrySize;
    uint8_t type = entry[4];
    uint32_t sectors = Processor::LoadLe<uint32_t>(entry + 12);
    if (type != 0 && sectors != 0 && IsExtendedType(type) == extended) return entry;
  }
  return nullptr;
}

uint8_t* FindPartitionEntry(uint8_t* sector, bool extended) {
  return const_cast<uint8_t*>(FindPartitionEntry(static_cast<const uint8_t*>(sector), extended));
}
