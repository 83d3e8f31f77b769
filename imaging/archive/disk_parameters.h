#pragma once
// The disk parameter block of a whole-disk archive item: the disk engine fills it from the disk
// being imaged, the image builder adds the stored-sector count, and the archive reader rebuilds
// the archive's disks from it. Failures are thrown as resizer::Error.

#include <array>
#include <cstdint>

#include "imaging/archive/name_record.h"
#include "imaging/archive/record.h"

namespace resizer {

inline constexpr size_t kDiskModelBytes = 64;  // 63 characters and a terminator
inline constexpr uint32_t kLastInterfaceType = 8;
inline constexpr uint32_t kDefaultTableKind = 2;
inline constexpr uint32_t kMarkedTableKind = 3;

struct DiskParameters {
  uint32_t diskNumber;
  uint8_t diskFlag;
  uint32_t lastSector;  // sector count - 1
  uint8_t sectorsPerTrack;
  uint8_t highestHead;  // heads - 1
  uint32_t cylinders;
  uint32_t sectorSize;
  uint8_t diskBytePresent;
  uint8_t diskByte;
  uint32_t interfaceType;  // 0 none, 1 to 8
  std::array<uint32_t, 3> diskWords;
  std::array<char, kDiskModelBytes> model;   // 8-bit, zero-terminated
  uint32_t tableKind;                        // 2 or 3
  std::array<char16_t, kNameCapacity> name;  // zero-terminated, at most 255 characters stored
  uint32_t storedSectors;
};

// Adds the disk's records. An interface type above 8 throws an internal error. The cylinder
// count is not stored: it follows from the size and the geometry.
void EncodeDiskParameters(const DiskParameters& disk, RecordWriter& writer);

// Clears the block and fills it from the records. A disk without sectors or without sectors per
// track is "Unsupported image version"; a malformed name is "Image corrupted". Leaves the
// completeness check to the caller.
void DecodeDiskParameters(DiskParameters& disk, RecordReader& reader);

}  // namespace resizer
