#pragma once
// The partition placement record: how a partition sits on its disk, as the disk engine describes
// it when the partition is backed up and as restore reads it back. Stored in a partition item
// beside the partition's PartitionParameters records. Failures are thrown as resizer::Error.

#include <array>
#include <cstdint>

#include "imaging/archive/name_record.h"
#include "imaging/archive/record.h"

namespace resizer {

inline constexpr size_t kPlacementByteCount = 9;
inline constexpr size_t kPlacementWordCount = 3;
inline constexpr uint8_t kPlacementByteUnset = 127;
inline constexpr uint32_t kPlacementWordUnset = 0xFFFF;

// How a partition is hidden in its table: not at all, by its type, or behind an empty type.
enum HideMode : uint32_t { kVisible = 0, kHiddenByType = 1, kHiddenByEmptyType = 2 };

struct PartitionPlacement {
  uint8_t sectorCopy;  // image the partition sector by sector
  uint8_t flagA;
  uint8_t flagB;
  uint32_t hideMode;  // HideMode
  uint8_t placementByte;
  // 127 = not set. The last one is a drive letter 'C' to 'Z', or 0.
  std::array<uint8_t, kPlacementByteCount> placementBytes;
  std::array<uint32_t, kPlacementWordCount> placementWords;  // 0xFFFF = not set
  // The partition's volume GUID as four words; an appender matches partitions by it.
  std::array<uint32_t, 4> volumeGuid;
  std::array<char16_t, kNameCapacity> name;  // zero-terminated, at most 255 characters stored
};

// A record with nothing set: zeros, with the placement bytes and words "not set".
PartitionPlacement UnsetPartitionPlacement();

// Adds the placement's records; a hide mode other than 0, 1 and 2 throws an internal error.
void EncodePartitionExtra(const PartitionPlacement& placement, RecordWriter& writer);

// Fills the placement from the records, starting from UnsetPartitionPlacement(). A malformed
// name is "Image corrupted". Leaves the completeness check to the caller.
void DecodePartitionExtra(PartitionPlacement& placement, RecordReader& reader);

}  // namespace resizer
