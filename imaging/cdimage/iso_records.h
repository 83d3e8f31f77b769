#pragma once
// The ISO 9660, Joliet and El Torito structures that a session is made of, laid out byte by byte
// into caller-provided sectors. Every multi-byte field of ISO 9660 is written both-endian unless
// it is a path-table field of one byte order.

#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>

#include "imaging/cdimage/cd_image_file.h"

namespace backupmedia {

using CDSector = std::span<uint8_t, kCDSectorSize>;

// Offsets within a volume descriptor and a directory record.
inline constexpr uint32_t kVolumeSpaceSizeOffset = 80;
inline constexpr uint32_t kRecordDataLengthOffset = 10;
inline constexpr uint32_t kDirectoryRecordHeader = 33;  // bytes before the name
inline constexpr uint8_t kDirectoryFlag = 2;

void PutBoth16(uint8_t* at, uint16_t value);
void PutBoth32(uint8_t* at, uint32_t value);
// The little-endian half of a both-endian 32-bit field.
uint32_t LittleHalf32(const uint8_t* at);

// The local time with the local offset from UTC.
CDImageDate CDDateOf(std::time_t when);

// Bytes a child's directory record takes: the header, the UCS-2 name and a padding byte.
inline uint32_t ChildRecordLength(std::u16string_view name) {
  return kDirectoryRecordHeader + 2 * uint32_t(name.size()) + 1;
}

// One directory record. name holds the bytes of the name as stored; length is the whole record.
struct IsoDirectoryRecord {
  uint32_t location;
  uint32_t size;
  CDImageDate date;
  uint8_t flags;
  std::span<const uint8_t> name;
};
// Writes the record at at; returns its length (even).
uint32_t PutDirectoryRecord(uint8_t* at, const IsoDirectoryRecord& record);
// A name in UCS-2 big-endian.
void PutUcs2Name(uint8_t* at, std::u16string_view name);

// Where a session's descriptors point.
struct CDDescriptorPlaces {
  uint32_t volumeSpaceSize;  // sectors
  uint32_t pathTableSize;    // bytes
  uint32_t littlePathTable;  // sector
  uint32_t bigPathTable;     // sector
  uint32_t rootLocation;
  uint32_t rootSize;
  CDImageDate rootDate;
};
void PutPrimaryDescriptor(CDSector sector, const CDDescriptorPlaces& places);
void PutJolietDescriptor(CDSector sector, const CDDescriptorPlaces& places);
void PutBootRecord(CDSector sector, uint32_t catalogueSector);
void PutTerminator(CDSector sector);

// The primary tree's root: ".", ".." and the empty "JOLIET.FS;1".
void PutPrimaryRoot(CDSector sector, uint32_t location, const CDImageDate& date);
// A one-record path table for the primary root, in the given byte order.
void PutPrimaryPathTable(CDSector sector, uint32_t rootLocation, bool bigEndian);

// The El Torito catalogue: the validation entry and a no-emulation default entry.
void PutBootCatalogue(CDSector sector, uint32_t imageLocation);

}  // namespace backupmedia
